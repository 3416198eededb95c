/*
 * Synthesises small movies for tests and checks what pictures taken from them show. EncodeAll
 * turns a MediaFixture into a list of encoded streams, and a stream's position in that list
 * becomes its index in the file. Interleaved merges their packets by time, and they then go either
 * through FFmpeg's muxer or, as one list of payloads, to OpenDmlWriter. MakeFfmpegMovie takes
 * another road: it runs the ffmpeg program and keeps the results in a cache shared by the whole
 * process under a mutex. Both roads draw a frame's number as bars of the same brightness, so
 * FrameNumberOf can read either.
 */
#include "support/MediaFixtures.h"

#include "platform/ffmpeg.h"
#include "support/OpenDmlWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <utility>
#include <vector>

#include <QImage>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
}

namespace {

// The order matters: ChunkId uses the value as an index into its table of suffixes.
enum class Kind { Video, Audio, Subtitle };

// One encoded chunk with its times in units of its stream's timeBase. After encoding, pts is the
// chunk's place in the file, not always the time at which its picture is shown.
struct Packet {
    QByteArray data;
    int64_t pts = 0;
    int64_t duration = 0;
    bool key = true;
};

// A stream ready for writing by either muxer. The packets stay in the order they are to be stored,
// which for video with B-frames is decoding order.
struct EncodedStream {
    Kind kind = Kind::Video;
    CodecParameters parameters;
    AVRational timeBase{1, 1};
    QString name;
    std::vector<Packet> packets;

    // Gives streams with different time bases a common scale: pts 50 at 1/25 is 2.0 seconds.
    double Seconds(const Packet& packet) const { return double(packet.pts) * av_q2d(timeBase); }
};

constexpr int kSampleRate = 48000;
constexpr int kPcmBlockSamples = 1920;  // a PCM packet: 40 ms
constexpr int kAudioChunkBytes = 1000;  // a chunk of audio declared as bytes a second
constexpr int kSubtitleWidth = 16;
constexpr int kSubtitleHeight = 8;

// Runs configure between allocating and opening the context, since the encoder reads its settings
// when it opens. Returns null when the encoder is missing from the FFmpeg build or refuses the
// settings.
CodecContext OpenEncoder(AVCodecID id, const std::function<void(AVCodecContext&)>& configure) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec) return nullptr;
    CodecContext context(avcodec_alloc_context3(codec));
    if (!context) return nullptr;
    configure(*context);
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
    return context;
}

// Sends a frame (nullptr flushes) and collects the packets that come out, timed later by the caller.
bool Encode(AVCodecContext& context, const AVFrame* frame, std::vector<Packet>& packets) {
    if (avcodec_send_frame(&context, frame) < 0) return false;
    PacketPointer packet(av_packet_alloc());
    // One frame in may give no packet or several: an encoder with B-frames holds pictures back
    // until it has the next reference frame, and the flush brings out the rest. The loop ends at
    // the first nonzero result, such as EAGAIN or the end of the stream.
    while (avcodec_receive_packet(&context, packet.get()) == 0) {
        // The bytes are copied into a QByteArray because the packet is unreferenced and used again
        // on the next turn. The duration stays 0 here; callers set it when they build the stream's
        // own packets.
        packets.push_back({QByteArray(reinterpret_cast<const char*>(packet->data), packet->size), packet->pts, 0,
                           (packet->flags & AV_PKT_FLAG_KEY) != 0});
        av_packet_unref(packet.get());
    }
    return true;
}

// Takes the parameters from an opened context, so that headers the encoder made while opening (its
// extradata) come along. The packets are left for the caller to add.
EncodedStream Described(Kind kind, const AVCodecContext& context, const QString& name) {
    EncodedStream stream;
    stream.kind = kind;
    stream.parameters.reset(avcodec_parameters_alloc());
    avcodec_parameters_from_context(stream.parameters.get(), &context);
    stream.timeBase = context.time_base;
    stream.name = name;
    return stream;
}

// Frames divided by the rate: 10 frames at 25/1 last 0.4 seconds, 30 frames at 30000/1001 last
// 1.001 seconds.
double DurationSeconds(const MediaFixture& fixture) {
    return double(fixture.frames) * fixture.rateDenominator / fixture.rateNumerator;
}

// Settings shared by still and numbered video. The time base is one frame, so a pts is simply a
// frame number.
CodecContext OpenVideoEncoder(const MediaFixture& fixture) {
    const bool numbered = fixture.numberedFrames;
    return OpenEncoder(AV_CODEC_ID_MPEG4, [&](AVCodecContext& c) {
        c.width = fixture.width;
        c.height = fixture.height;
        c.pix_fmt = AV_PIX_FMT_YUV420P;
        c.time_base = {fixture.rateDenominator, fixture.rateNumerator};
        c.framerate = {fixture.rateNumerator, fixture.rateDenominator};
        // Far longer than the usual keyInterval, so that key frames come from the callers: forced
        // by picture type in numbered video, repeated by hand in still video.
        c.gop_size = 600;
        // Still video takes no B-frames, so its two frames come out as two packets in the order
        // they went in.
        c.max_b_frames = numbered ? fixture.bFrames : 0;
        c.codec_tag = MKTAG('D', 'I', 'V', 'X');
        if (!numbered) return;
        if (fixture.closedGroups) c.flags |= AV_CODEC_FLAG_CLOSED_GOP;
        c.flags |= AV_CODEC_FLAG_QSCALE;  // fine enough for the numbers' bars to survive
        c.global_quality = FF_QP2LAMBDA * 2;
        av_opt_set_int(c.priv_data, "sc_threshold", 1000000000, 0);  // key frames only where asked
    });
}

// The buffer is reference counted and the encoder may keep a reference to it after a send. Callers
// therefore call av_frame_make_writable before drawing the next picture into the same frame.
FramePointer VideoFrame(const MediaFixture& fixture) {
    FramePointer frame(av_frame_alloc());
    if (!frame) return nullptr;
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = fixture.width;
    frame->height = fixture.height;
    if (av_frame_get_buffer(frame.get(), 0) < 0) return nullptr;
    return frame;
}

void FillPlane(AVFrame& frame, int plane, uint8_t value) {
    // Chroma planes of YUV 4:2:0 have half the rows: a 48-row frame has 24 in planes 1 and 2. The
    // fill covers the whole linesize, padding included.
    const int rows = plane == 0 ? frame.height : frame.height / 2;
    std::memset(frame.data[plane], value, size_t(frame.linesize[plane]) * size_t(rows));
}

constexpr uint8_t kBlack = 16;
constexpr uint8_t kWhite = 235;

// The bars of number on grey chroma, with grained a grain of up to 24 levels
// either way that the number moves, and with redBar a pure red bottom quarter
// (red 255 after decoding: its chroma lies past what the conversion keeps).
void DrawNumber(AVFrame& frame, int number, int bars, bool redBar, bool grained) {
    // Without redBar the top of the bar is the frame's height, so no row counts as red and the
    // chroma loop below has nothing to do. With it, a 48-row frame turns red from row 36.
    const int barTop = redBar ? frame.height * 3 / 4 : frame.height;
    for (int y = 0; y < frame.height; ++y) {
        uint8_t* row = frame.data[0] + ptrdiff_t(y) * frame.linesize[0];
        for (int x = 0; x < frame.width; ++x) {
            // Column to bit, the highest on the left: at width 64 with 8 bars, x 0 to 7 gives bit
            // 7 and x 56 to 63 gives bit 0.
            const int bit = bars - 1 - x * bars / frame.width;
            // The remainder runs from 0 to 48, so the grain runs from -24 to 24. Black reaches at
            // most 40 and white falls to at least 211, both well clear of the threshold of 128 in
            // FrameNumberOf. The clamp catches the other ends, 16 - 24 and 235 + 24, which would
            // wrap in a byte.
            const int grain = grained ? (x * 7 + y * 13 + number * 29) % 49 - 24 : 0;
            row[x] = y >= barTop ? 82 : uint8_t(std::clamp(((number >> bit) & 1 ? kWhite : kBlack) + grain, 0, 255));
        }
    }
    FillPlane(frame, 1, 128);
    FillPlane(frame, 2, 128);
    // Chroma rows cover two luma rows each, so a red part from luma row 36 of 48 starts at chroma
    // row 18.
    for (int y = barTop / 2; y < frame.height / 2; ++y) {
        std::memset(frame.data[1] + ptrdiff_t(y) * frame.linesize[1], 85, size_t(frame.width / 2));
        std::memset(frame.data[2] + ptrdiff_t(y) * frame.linesize[2], 255, size_t(frame.width / 2));
    }
}

// A key frame and one following frame of a still picture; the movie repeats them.
bool EncodeStillVideo(const MediaFixture& fixture, EncodedStream& stream) {
    CodecContext context = OpenVideoEncoder(fixture);
    FramePointer frame = VideoFrame(fixture);
    if (!context || !frame) return false;
    std::vector<Packet> encoded;
    for (int64_t pts = 0; pts < 2; ++pts) {
        // The encoder may still refer to the picture sent before; this gives the frame a buffer of
        // its own when it does.
        if (av_frame_make_writable(frame.get()) < 0) return false;
        for (int plane = 0; plane < 3; ++plane) FillPlane(*frame, plane, plane == 0 ? 90 : 128);
        frame->pts = pts;
        if (!Encode(*context, frame.get(), encoded)) return false;
    }
    // The loop below needs both packets: the first as every key frame, the second as every frame
    // between.
    if (!Encode(*context, nullptr, encoded) || encoded.size() < 2) return false;
    stream = Described(Kind::Video, *context, fixture.videoName);
    const int interval = std::max(1, fixture.keyInterval);
    for (int k = 0; k < fixture.frames; ++k) {
        // With keyInterval 5, frames 0 and 5 repeat the key packet and the others the second one.
        // As the picture never changes, that second packet fits after any of them. An interval of
        // 0 or less counts as 1, which also avoids a division by zero.
        const bool key = k % interval == 0;
        stream.packets.push_back({encoded[key ? 0 : 1].data, k, 1, key});
    }
    return true;
}

constexpr int kBVop = 2;  // the coding type of a B-frame in its VOP header

// Where an MPEG-4 frame's first VOP header starts, after the stream's headers; -1 without one.
qsizetype VopAt(const QByteArray& data) { return data.indexOf(QByteArray("\0\0\1\xB6", 4)); }

}  // namespace

// The type is the top two bits of the byte after the four-byte start code: 0x56 is 01010110 in
// binary, which gives 1, a P-frame. A start code with no byte after it also gives -1.
int VopCodingType(const QByteArray& data) {
    const qsizetype at = VopAt(data);
    return at >= 0 && at + 4 < data.size() ? uint8_t(data[at + 4]) >> 6 : -1;
}

// Builds the VOP header bit by bit. For 25/1 and number 27 the increment is 2, written in 5 bits:
// 0101, 00010, 100, then 1111 to fill the byte, which makes the bytes 0x51 0x4F after the start
// code.
QByteArray NotCodedPicture(const MediaFixture& fixture, int64_t number) {
    const int resolution = fixture.rateNumerator;  // ticks a second, as the encoder writes them
    // The ticks since the last whole second: at 30000/1001, number 30 is 30030 ticks, which leaves
    // 30.
    const int64_t increment = number * fixture.rateDenominator % resolution;
    std::vector<bool> bits = {false, true, false, true};  // P, no second passed, marker
    // The field is as wide as the largest increment needs, resolution - 1: for 25 that is 24, so
    // bits 4 to 0. A decoder takes the width from the stream's headers, so any other width would
    // shift all that follows.
    for (int bit = av_log2(unsigned(resolution - 1)); bit >= 0; --bit) bits.push_back((increment >> bit) & 1);
    bits.insert(bits.end(), {true, false, false});  // marker, not coded, stuffing to the byte
    while (bits.size() % 8) bits.push_back(true);
    // The length is given because the literal begins with zero bytes, at which a QByteArray made
    // from a plain C string would end.
    QByteArray frame("\0\0\1\xB6", 4);  // a VOP header
    for (size_t at = 0; at < bits.size(); at += 8) {
        uint8_t byte = 0;
        for (size_t bit = 0; bit < 8; ++bit) byte = uint8_t(byte << 1 | bits[at + bit]);
        frame += char(byte);
    }
    return frame;
}

namespace {

// Packets in decoding order, packed: each reference frame with the first
// B-frame after it, the other B-frames alone, then a not-coded frame in the
// reference frame's place; key frames tell the decoder of the packing.
std::vector<Packet> PackedBFrames(const MediaFixture& fixture, std::vector<Packet> decoding) {
    // The user data goes in just before the VOP start code, so after any stream headers in the
    // same packet. Its length of 17 is the 4 bytes of the start code and the 13 characters of
    // text.
    for (Packet& packet : decoding)
        if (packet.key)
            packet.data.insert(VopAt(packet.data), QByteArray("\0\0\1\xB2"
                                                              "DivX503b1393p",
                                                              17));
    std::vector<Packet> chunks;
    // Each turn takes one reference frame and the run of B-frames after it. I0 P3 B1 B2 becomes
    // [I0] [P3+B1] [B2] [N], or [I0] [P3+B1] [N] [B2] with packedNotCodedFirst. A run of n
    // B-frames gives n + 1 chunks, as many as went in, which EncodeNumberedVideo relies on when it
    // hands out places.
    for (size_t i = 0; i < decoding.size();) {
        size_t next = i + 1;
        while (next < decoding.size() && VopCodingType(decoding[next].data) == kBVop) ++next;
        chunks.push_back(decoding[i]);
        if (next > i + 1) {
            chunks.back().data += decoding[i + 1].data;
            // Carries the reference frame's own pts, as NotCodedPicture needs the time of the
            // frame decoded just before it.
            const Packet notCoded{NotCodedPicture(fixture, decoding[i].pts), decoding[i].pts, 1, false};
            if (fixture.packedNotCodedFirst) chunks.push_back(notCoded);
            // Starts two past the reference frame, since the first B-frame already shares its
            // chunk; with a single B-frame the range is empty.
            chunks.insert(chunks.end(), decoding.begin() + ptrdiff_t(i) + 2, decoding.begin() + ptrdiff_t(next));
            if (!fixture.packedNotCodedFirst) chunks.push_back(notCoded);
        }
        i = next;
    }
    return chunks;
}

// The type a numbered frame is made: a key frame every keyInterval, the
// encoder's choice between them.
AVPictureType PictureTypeOf(const MediaFixture& fixture, int k) {
    const bool last = k == fixture.frames - 1;
    if (k % std::max(1, fixture.keyInterval) == 0 || (fixture.lastChunkKey && last)) return AV_PICTURE_TYPE_I;
    return fixture.lastChunkKey && k == fixture.frames - 2 ? AV_PICTURE_TYPE_P : AV_PICTURE_TYPE_NONE;
}

// Every frame but the dropped ones, each with its number; each chunk in the
// place of the frame it comes in, in decoding order.
bool EncodeNumberedVideo(const MediaFixture& fixture, EncodedStream& stream) {
    CodecContext context = OpenVideoEncoder(fixture);
    FramePointer frame = VideoFrame(fixture);
    if (!context || !frame) return false;
    std::vector<int> numbers;
    std::vector<Packet> encoded;
    for (int k = 0; k < fixture.frames; ++k) {
        // A dropped frame is never encoded, so its pts and its place in numbers are skipped. If it
        // was due to be a key frame, none is forced in its stead.
        if (std::find(fixture.droppedFrames.begin(), fixture.droppedFrames.end(), k) != fixture.droppedFrames.end())
            continue;
        if (av_frame_make_writable(frame.get()) < 0) return false;
        DrawNumber(*frame, k, fixture.numberBars, fixture.redBar, fixture.grained);
        frame->pts = k;
        frame->pict_type = PictureTypeOf(fixture, k);
        if (!Encode(*context, frame.get(), encoded)) return false;
        numbers.push_back(k);
    }
    // The i-th packet takes the i-th entry of numbers as its place, so the counts must agree once
    // the encoder is flushed.
    if (!Encode(*context, nullptr, encoded) || encoded.size() != numbers.size()) return false;
    if (fixture.packedBFrames) encoded = PackedBFrames(fixture, std::move(encoded));
    stream = Described(Kind::Video, *context, fixture.videoName);
    // The muxer writes an empty chunk wherever a chunk's place is skipped.
    const int later = fixture.emptyChunkAfterFirst ? 1 : 0;
    // Packets are in decoding order while numbers ascends, so I0 P3 B1 B2 take places 0 1 2 3 and
    // the P-frame sits at place 1. With emptyChunkAfterFirst they take 0 2 3 4, leaving place 1
    // unused.
    for (size_t i = 0; i < encoded.size(); ++i)
        stream.packets.push_back({encoded[i].data, numbers[i] + (i > 0 ? later : 0), 1, encoded[i].key});
    return true;
}

bool EncodeVideo(const MediaFixture& fixture, std::vector<EncodedStream>& streams) {
    EncodedStream stream;
    if (!(fixture.numberedFrames ? EncodeNumberedVideo(fixture, stream) : EncodeStillVideo(fixture, stream)))
        return false;
    // Done after encoding, so chunk sizes, places and key flags remain those of a sound stream.
    if (fixture.damagedVideo)
        for (Packet& packet : stream.packets) packet.data.fill('\0');
    streams.push_back(std::move(stream));
    return true;
}

// The sample format has to be one the encoder accepts: interleaved 16-bit for PCM, planar float
// for the other two. The sound is mono at 64000 bits a second, so compressed streams run at 8000
// bytes a second.
CodecContext OpenAudioEncoder(AudioCodec codec) {
    const AVCodecID id = codec == AudioCodec::Mp3   ? AV_CODEC_ID_MP3
                         : codec == AudioCodec::Pcm ? AV_CODEC_ID_PCM_S16LE
                                                    : AV_CODEC_ID_AC3;
    return OpenEncoder(id, [codec](AVCodecContext& c) {
        c.sample_fmt = codec == AudioCodec::Pcm ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLTP;
        c.sample_rate = kSampleRate;
        av_channel_layout_default(&c.ch_layout, 1);
        c.bit_rate = 64000;
        c.time_base = {1, kSampleRate};
    });
}

// Silence for as long as the video lasts: one AC-3 frame repeated; MP3 and PCM
// encoded frame by frame, as MP3 frames may lean on the ones before them.
bool EncodeAudio(const MediaFixture& fixture, const QString& name, std::vector<EncodedStream>& streams) {
    CodecContext context = OpenAudioEncoder(fixture.audioCodec);
    FramePointer frame(av_frame_alloc());
    if (!context || !frame) return false;
    // PCM encoders report a frame size of 0, meaning any size will do, so a fixed block is used
    // instead.
    const int frameSize = context->frame_size > 0 ? context->frame_size : kPcmBlockSamples;
    frame->format = context->sample_fmt;
    frame->nb_samples = frameSize;
    frame->sample_rate = kSampleRate;
    if (av_channel_layout_copy(&frame->ch_layout, &context->ch_layout) < 0 || av_frame_get_buffer(frame.get(), 0) < 0)
        return false;
    // Rounded up so that the sound covers the whole video: 0.4 seconds is 19200 samples, which
    // takes 13 AC-3 frames of 1536 samples or exactly 10 PCM blocks of 1920. Even a fixture of no
    // frames gets one.
    const auto count = std::max<int64_t>(1, int64_t(std::ceil(DurationSeconds(fixture) * kSampleRate / frameSize)));
    const bool repeated = fixture.audioCodec == AudioCodec::Ac3;
    std::vector<Packet> encoded;
    for (int64_t j = 0; j < (repeated ? 1 : count); ++j) {
        if (av_frame_make_writable(frame.get()) < 0) return false;
        av_samples_set_silence(frame->data, 0, frame->nb_samples, frame->ch_layout.nb_channels, context->sample_fmt);
        frame->pts = j * frameSize;
        if (!Encode(*context, frame.get(), encoded)) return false;
    }
    // The flush brings out what the encoder still holds, so the number of MP3 packets can differ
    // from the number of frames sent; the loop below goes by the packets.
    if (!Encode(*context, nullptr, encoded) || encoded.empty()) return false;
    EncodedStream stream = Described(Kind::Audio, *context, name);
    stream.parameters->frame_size = context->frame_size;
    // Times are counted anew from 0 in steps of frameSize instead of taken from the encoder, whose
    // pts may start before 0 to allow for its delay.
    for (int64_t j = 0; j < (repeated ? count : int64_t(encoded.size())); ++j)
        stream.packets.push_back({encoded[repeated ? 0 : size_t(j)].data, j * frameSize, frameSize, true});
    streams.push_back(std::move(stream));
    return true;
}

// One four-colour bitmap subtitle shown for the first second.
bool EncodeSubtitle(const MediaFixture& fixture, const QString& name, std::vector<EncodedStream>& streams) {
    // The time base is a millisecond, so the packet duration of 1000 below matches
    // end_display_time.
    CodecContext context = OpenEncoder(AV_CODEC_ID_XSUB, [&](AVCodecContext& c) {
        c.width = fixture.width;
        c.height = fixture.height;
        c.time_base = {1, 1000};
    });
    if (!context) return false;
    OwnedSubtitle subtitle;
    subtitle.end_display_time = 1000;
    // FFmpeg's own allocator is used throughout because subtitle memory is released by FFmpeg's
    // functions. The zeroed blocks also leave unset pointers null when a later step fails.
    subtitle.rects = static_cast<AVSubtitleRect**>(av_mallocz(sizeof(AVSubtitleRect*)));
    if (!subtitle.rects) return false;
    subtitle.rects[0] = static_cast<AVSubtitleRect*>(av_mallocz(sizeof(AVSubtitleRect)));
    if (!subtitle.rects[0]) return false;
    // Set only once the rectangle exists, so the count never covers a null entry.
    subtitle.num_rects = 1;
    AVSubtitleRect& rect = *subtitle.rects[0];
    rect.type = SUBTITLE_BITMAP;
    rect.w = kSubtitleWidth;
    rect.h = kSubtitleHeight;
    rect.nb_colors = 4;
    rect.linesize[0] = kSubtitleWidth;
    rect.data[0] = static_cast<uint8_t*>(av_mallocz(kSubtitleWidth * kSubtitleHeight));
    rect.data[1] = static_cast<uint8_t*>(av_mallocz(4 * sizeof(uint32_t)));
    if (!rect.data[0] || !rect.data[1]) return false;
    // The colour index repeats 0 1 2 3. As the width of 16 divides by 4, each row is the same,
    // giving vertical stripes that use all four colours.
    for (int i = 0; i < kSubtitleWidth * kSubtitleHeight; ++i) rect.data[0][i] = uint8_t(i % 4);
    // Alpha is the highest byte: transparent, then opaque white, black and grey.
    const uint32_t palette[4] = {0x00000000, 0xFFFFFFFF, 0xFF000000, 0xFF808080};
    std::memcpy(rect.data[1], palette, sizeof palette);
    // 64 KiB of room for the encoder; only the size bytes it reports are kept.
    QByteArray buffer(1 << 16, '\0');
    const int size = avcodec_encode_subtitle(context.get(), reinterpret_cast<uint8_t*>(buffer.data()),
                                             int(buffer.size()), &subtitle);
    if (size <= 0) return false;
    EncodedStream stream = Described(Kind::Subtitle, *context, name);
    stream.packets.push_back({buffer.left(size), 0, 1000, true});
    streams.push_back(std::move(stream));
    return true;
}

// The order of the calls fixes the stream indices. Once a step fails, made skips the encoders that
// follow and the list is cleared, so callers take an empty list as failure; a fixture that asks
// for no streams at all looks the same to them.
std::vector<EncodedStream> EncodeAll(const MediaFixture& fixture) {
    std::vector<EncodedStream> streams;
    const auto encodeSubtitles = [&](bool made) {
        for (const QString& name : fixture.subtitleNames) made = made && EncodeSubtitle(fixture, name, streams);
        return made;
    };
    bool made = !fixture.subtitlesFirst || encodeSubtitles(true);
    made = made && (!fixture.video || EncodeVideo(fixture, streams));
    for (const QString& name : fixture.audioNames) made = made && EncodeAudio(fixture, name, streams);
    if (!fixture.subtitlesFirst) made = encodeSubtitles(made);
    if (!made) streams.clear();
    return streams;
}

// Points into the packets of an EncodedStream instead of copying them, so the streams must stay
// alive and unchanged while the list is in use.
struct TimedPacket {
    size_t stream;
    const Packet* packet;
};

// Every packet of every stream in presentation order, streams in order at equal times.
std::vector<TimedPacket> Interleaved(const std::vector<EncodedStream>& streams) {
    std::vector<TimedPacket> all;
    for (size_t s = 0; s < streams.size(); ++s)
        for (const Packet& packet : streams[s].packets) all.push_back({s, &packet});
    // A stable sort keeps equal times in the order they were gathered, by stream and then by
    // storage order. Times are compared in seconds: an audio packet at 9216/48000, or 0.192, goes
    // before video frame 5 at 5/25, or 0.2.
    std::stable_sort(all.begin(), all.end(), [&](const TimedPacket& a, const TimedPacket& b) {
        return streams[a.stream].Seconds(*a.packet) < streams[b.stream].Seconds(*b.packet);
    });
    return all;
}

bool WritePacket(AVFormatContext& output, const EncodedStream& stream, int index, const Packet& packet) {
    PacketPointer written(av_packet_alloc());
    if (!written || av_new_packet(written.get(), int(packet.data.size())) < 0) return false;
    std::memcpy(written->data, packet.data.constData(), size_t(packet.data.size()));
    // Both times are the chunk's place, as packets are already in decoding order. The muxer wants
    // dts that do not go back, which the real display times of B-frames would break.
    written->pts = written->dts = packet.pts;
    written->duration = packet.duration;
    written->flags = packet.key ? AV_PKT_FLAG_KEY : 0;
    written->stream_index = index;
    // avformat_write_header may replace the time base asked for, so times are converted to the one
    // the output stream has now.
    av_packet_rescale_ts(written.get(), stream.timeBase, output.streams[index]->time_base);
    return av_interleaved_write_frame(&output, written.get()) >= 0;
}

// The stream index in two digits and a suffix for its kind: audio as stream 1 gives 01wb.
QByteArray ChunkId(size_t index, Kind kind) {
    static const char* const suffixes[] = {"dc", "wb", "sb"};
    return QByteArray::number(qulonglong(index)).rightJustified(2, '0') + suffixes[int(kind)];
}

uint16_t FormatTag(AudioCodec codec) {
    return codec == AudioCodec::Mp3 ? 0x0055 : codec == AudioCodec::Pcm ? 0x0001 : 0x2000;
}

// The audio stream's header as the fixture declares it (AudioHeader).
OdmlStream OpenDmlAudioStream(const EncodedStream& stream, const MediaFixture& fixture) {
    const AVCodecParameters& parameters = *stream.parameters;
    const auto channels = uint16_t(parameters.ch_layout.nb_channels);
    const auto sampleRate = uint32_t(parameters.sample_rate);
    OdmlStream header;
    header.type = "auds";
    if (fixture.audioCodec == AudioCodec::Pcm) {
        // A block is one 16-bit sample for each channel, so mono has blocks of 2 bytes, a rate of
        // 96000 and a scale of 2: 48000 blocks a second. Ten packets make a length of 19200
        // blocks. The fixture's audioHeader plays no part here.
        const auto block = uint16_t(2 * channels);
        header.scale = header.sampleSize = block;
        header.rate = sampleRate * block;
        header.length = uint32_t(stream.packets.size()) * kPcmBlockSamples;
        header.format = WaveFormatEx(0x0001, channels, sampleRate, sampleRate * block, block, 16);
        return header;
    }
    const auto bytesPerSecond = uint32_t(parameters.bit_rate / 8);
    const bool bytes = fixture.audioHeader == AudioHeader::Bytes;
    uint32_t total = 0;
    for (const Packet& packet : stream.packets) total += uint32_t(packet.data.size());
    // Rate over scale is units a second. Declared as bytes, a unit is a byte: 8000/1, with the
    // length in bytes. Declared as frames, it is a chunk: AC-3 has 48000/1536, or 31.25 a second,
    // with the length in chunks.
    header.scale = bytes ? 1 : uint32_t(parameters.frame_size);
    header.rate = bytes ? bytesPerSecond : sampleRate;
    header.sampleSize = bytes ? 1 : 0;
    header.length = bytes ? total : uint32_t(stream.packets.size());
    const bool mp3Frames = fixture.audioCodec == AudioCodec::Mp3 && !bytes;
    header.format = WaveFormatEx(FormatTag(fixture.audioCodec), channels, sampleRate, bytesPerSecond,
                                 uint16_t(mp3Frames ? parameters.frame_size : 1));
    return header;
}

// Cuts the stream's bytes into chunks of kAudioChunkBytes, each timed by its
// first byte, as audio declared in bytes a second is stored.
void CutIntoByteChunks(EncodedStream& stream) {
    // Chunk borders ignore frame borders. With a time base of 1/8000 the byte offset serves as
    // pts, so 2500 bytes become chunks of 1000, 1000 and 500 at 0, 0.125 and 0.25 seconds.
    QByteArray all;
    for (const Packet& packet : stream.packets) all += packet.data;
    stream.packets.clear();
    stream.timeBase = {1, int(stream.parameters->bit_rate / 8)};
    for (qsizetype at = 0; at < all.size(); at += kAudioChunkBytes)
        stream.packets.push_back({all.mid(at, kAudioChunkBytes), at, 0, true});
}

OdmlStream OpenDmlStream(size_t index, const EncodedStream& stream, const MediaFixture& fixture) {
    // Subtitles go down the video path with their own handler code, as DivX subtitles are stored
    // in video-typed streams.
    OdmlStream header = stream.kind == Kind::Audio
                            ? OpenDmlAudioStream(stream, fixture)
                            : OdmlVideoStream(stream.kind == Kind::Video ? "DIVX" : "DXSB", int16_t(fixture.width),
                                              int16_t(fixture.height), uint32_t(stream.timeBase.num),
                                              uint32_t(stream.timeBase.den), uint32_t(stream.packets.size()));
    header.chunkId = ChunkId(index, stream.kind);
    header.name = stream.name.toUtf8();
    return header;
}

}  // namespace

// Flushes before reporting success, since a buffered write may only fail when its bytes reach the
// file.
bool WriteMediaFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

bool MakeAviFixture(const QString& path, const MediaFixture& fixture) {
    const std::vector<EncodedStream> streams = EncodeAll(fixture);
    AVFormatContext* raw = nullptr;
    // The check for streams comes first, so nothing is allocated when encoding failed. Once the
    // call succeeds, raw passes to output, which owns it on each later return.
    if (streams.empty() || avformat_alloc_output_context2(&raw, nullptr, "avi", path.toUtf8().constData()) < 0)
        return false;
    OutputContext output(raw);
    for (const EncodedStream& stream : streams) {
        AVStream* written = avformat_new_stream(output.get(), nullptr);
        if (!written || avcodec_parameters_copy(written->codecpar, stream.parameters.get()) < 0) return false;
        // Only a request to the muxer, which settles the final value when the header is written;
        // WritePacket converts to that.
        written->time_base = stream.timeBase;
        av_dict_set(&written->metadata, "title", stream.name.toUtf8().constData(), 0);
    }
    if (avio_open(&output->pb, path.toUtf8().constData(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(output.get(), nullptr) < 0)
        return false;
    for (const TimedPacket& timed : Interleaved(streams))
        if (!WritePacket(*output, streams[timed.stream], int(timed.stream), *timed.packet)) return false;
    // The trailer completes the AVI file with its index and final sizes, so a failure here means
    // an unfinished file.
    return av_write_trailer(output.get()) >= 0;
}

bool MakeOpenDmlFixture(const QString& path, const MediaFixture& fixture, int riffs) {
    std::vector<EncodedStream> streams = EncodeAll(fixture);
    if (streams.empty()) return false;
    std::vector<OdmlStream> headers;
    for (size_t s = 0; s < streams.size(); ++s) {
        headers.push_back(OpenDmlStream(s, streams[s], fixture));
        // PCM keeps its fixed blocks whatever audioHeader says, in step with OpenDmlAudioStream.
        // The cutting comes before Interleaved, which keeps pointers to the packets.
        const bool bytes = fixture.audioHeader == AudioHeader::Bytes && fixture.audioCodec != AudioCodec::Pcm;
        if (streams[s].kind == Kind::Audio && bytes) CutIntoByteChunks(streams[s]);
    }
    std::vector<QByteArray> payloads;
    std::vector<OdmlChunk> chunks;
    for (const TimedPacket& timed : Interleaved(streams)) {
        // The payload's index is read before the payload is added, so it names the entry appended
        // on the next line.
        chunks.push_back({int(timed.stream), int(payloads.size()), timed.packet->key});
        payloads.push_back(timed.packet->data);
    }
    // Microseconds a frame, rounded: 40000 at 25/1 and 33367 at 30000/1001.
    const auto microSeconds = uint32_t(std::llround(1e6 * fixture.rateDenominator / fixture.rateNumerator));
    return WriteMediaFile(path, OpenDmlWriter::Write(headers, payloads, chunks, microSeconds, riffs));
}

bool MakeFfmpegMovie(const QString& path, const FfmpegMovie& movie) {
    // Each bar white where its bit of the frame's number is set, the highest bit
    // on the left; the bottom quarter pure red, as MediaFixture's redBar.
    const QString red = "gte(Y\\,H*3/4)";
    // For 8 bars this is bitand(N,pow(2,7-floor(X*8/W))): the leftmost bar tests 128, the
    // rightmost 1. The backslashes keep the commas from splitting the filter chain.
    const QString bit =
        QString("bitand(N\\,pow(2\\,%1-floor(X*%2/W)))").arg(movie.numberBars - 1).arg(movie.numberBars);
    const QString seconds = QString::number(movie.frames / 25.0);
    const QString pictures =
        movie.moving
            ? QString("testsrc2=s=%1x%2:r=25:d=%3").arg(movie.width).arg(movie.height).arg(seconds)
            : QString("color=c=black:s=%1x%2:r=25:d=%3,format=yuv420p,")
                      .arg(movie.width)
                      .arg(movie.height)
                      .arg(seconds) +
                  QString("geq=lum='if(%1\\,82\\,if(%2\\,235\\,16))':cb='if(%1\\,85\\,128)':cr='if(%1\\,255\\,128)'")
                      .arg(red, bit);
    // With droppedOfTen 3, frames 0 to 6, 10 to 16 and so on pass. Bars are drawn before this
    // filter, so the numbers shown jump from 6 to 10 along with the times.
    const QString kept =
        movie.droppedOfTen > 0 ? QString(",select=lt(mod(n\\,10)\\,%1)").arg(10 - movie.droppedOfTen) : QString();
    QStringList arguments{"-v", "error", "-y", "-f", "lavfi", "-i", pictures + kept};
    // Lets each frame through with its own time; otherwise ffmpeg could repeat frames to fill the
    // gaps.
    if (movie.droppedOfTen > 0) arguments += {"-vsync", "passthrough"};
    if (movie.soundRate > 0)
        arguments +=
            {"-f",   "lavfi",      "-i",  QString("sine=sample_rate=%1:duration=%2").arg(movie.soundRate).arg(seconds),
             "-c:a", "libmp3lame", "-ar", QString::number(movie.soundRate)};
    const QString flags = QString(movie.closedGroups ? "+cgop" : "") + (movie.interlaced ? "+ildct+ilme" : "");
    if (!flags.isEmpty()) arguments += {"-flags", flags};
    arguments += {"-frames:v", QString::number(movie.frames), "-c:v", movie.codec, "-q:v", "2"};
    // These options suit only the MPEG-4 encoder. The huge scene-change threshold keeps key frames
    // to the interval given by -g.
    if (movie.codec == "mpeg4")
        arguments += {"-vtag",
                      "DIVX",
                      "-g",
                      QString::number(movie.keyInterval),
                      "-bf",
                      QString::number(movie.bFrames),
                      "-sc_threshold",
                      "1000000000"};
    // Many tests of a binary make the same movie: ffmpeg makes each once, and
    // later ones are copies of its bytes (the name's suffix chooses the format).
    static std::mutex madeLock;
    static QHash<QStringList, QByteArray> made;
    // Held while ffmpeg runs, so a second thread that wants the same movie waits and then finds it
    // in the cache. Threads making different movies wait for one another too.
    const std::lock_guard<std::mutex> lock(madeLock);
    // The path itself is left out, so equal settings share one entry wherever they are written.
    // Only its suffix is added, as avi and another container would hold different bytes.
    const QStringList key = arguments + QStringList{QFileInfo(path).suffix()};
    if (const auto earlier = made.constFind(key); earlier != made.cend()) return WriteMediaFile(path, *earlier);
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), arguments + QStringList{path});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    QFile movieFile(path);
    // If the file cannot be read back, nothing is cached and the next request runs ffmpeg again;
    // the movie just made still counts as a success.
    if (movieFile.open(QIODevice::ReadOnly)) made.insert(key, movieFile.readAll());
    return true;
}

// Reads one pixel at the centre of each bar, at half height and so above a red bottom quarter. At
// width 64 with 8 bars these are x = 4, 12 and so on to 60. The positions scale with the picture,
// and each bit shifts the earlier ones up. A null picture gives -1.
int FrameNumberOf(const QImage& picture, int bars) {
    if (picture.isNull()) return -1;
    int number = 0;
    const int y = picture.height() / 2;
    for (int bar = 0; bar < bars; ++bar) {
        const int x = (2 * bar + 1) * picture.width() / (2 * bars);
        number = number << 1 | (qGray(picture.pixel(x, y)) > 128 ? 1 : 0);
    }
    return number;
}

namespace {

// The pixels of a row or column `from` long nearest the centre of pixel i of one `to` long: two at a tie.
std::pair<int, int> NearestPixels(int i, int from, int to) {
    // Whole numbers keep ties exact. From 6 pixels to 2, pixel 0 has its centre at 6/4 = 1.5,
    // inside pixel 1, giving 1 and 1. From 4 to 2 it lies at 4/4 = 1, the border between pixels 0
    // and 1, so both are returned.
    const int64_t centre = int64_t(2 * i + 1) * from;  // times 2 * to
    const int first = std::min(int(centre / (2 * to)), from - 1);
    return {centre % (2 * to) == 0 ? first - 1 : first, first};
}

// Compares red, green and blue one by one and leaves alpha out.
bool Near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

}  // namespace

bool IsNearestSampled(const QImage& thumbnail, const QImage& frame, int tolerance) {
    if (thumbnail.isNull() || frame.isNull()) return false;
    for (int y = 0; y < thumbnail.height(); ++y) {
        // Rows and columns are worked out apart, so a tie in both directions leaves four candidate
        // pixels and no tie leaves one, tested under four names. One thumbnail pixel that matches
        // none of them settles the answer as false.
        const auto [top, bottom] = NearestPixels(y, frame.height(), thumbnail.height());
        for (int x = 0; x < thumbnail.width(); ++x) {
            const auto [left, right] = NearestPixels(x, frame.width(), thumbnail.width());
            const QRgb pixel = thumbnail.pixel(x, y);
            if (!Near(pixel, frame.pixel(left, top), tolerance) && !Near(pixel, frame.pixel(right, top), tolerance) &&
                !Near(pixel, frame.pixel(left, bottom), tolerance) &&
                !Near(pixel, frame.pixel(right, bottom), tolerance))
                return false;
        }
    }
    return true;
}
