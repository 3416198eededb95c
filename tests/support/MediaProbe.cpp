/*
 * Looks into media files in two ways: by running the ffprobe and ffmpeg command line tools, and by
 * calling libavformat and libavcodec directly. The functions that decode a whole stream pass a
 * callback to DecodeFirstStream, which owns the demuxer, decoder, packet and frame for one call.
 * It reuses that one frame, so a callback must take what it needs before it returns. AviFile
 * supplies what an AVI's own headers and index say.
 */
#include "support/MediaProbe.h"

#include "platform/avifile.h"
#include "platform/ffmpeg.h"
#include "support/MediaChunkEdits.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <vector>

QJsonArray FfprobeStreams(const QString& path, const QString& entries, bool countPackets) {
    const QString ffprobe = QStandardPaths::findExecutable("ffprobe");
    if (ffprobe.isEmpty()) return {};
    QStringList arguments{"-v", "error", "-show_entries", "stream=" + entries, "-of", "json"};
    if (countPackets) arguments << "-count_packets";
    QProcess process;
    process.start(ffprobe, arguments << path);
    // A run past 30 seconds fails the test without ending it; output that is no whole JSON
    // document then gives an empty array.
    EXPECT_TRUE(process.waitForFinished(30000));
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object()["streams"].toArray();
}

namespace {

QRgb CentreColour(const AVFrame& frame) {
    std::vector<uint8_t> rgb(size_t(frame.width) * frame.height * 3);
    uint8_t* target[1] = {rgb.data()};
    const int stride[1] = {frame.width * 3};
    const ScalerPointer scaler(sws_getContext(frame.width, frame.height, AVPixelFormat(frame.format), frame.width,
                                              frame.height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr));
    sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, target, stride);
    // Rows are packed without padding, so in a 128 x 96 frame the centre lies at byte (48 * 128 +
    // 64) * 3 = 18624.
    const uint8_t* centre = rgb.data() + (size_t(frame.height / 2) * frame.width + frame.width / 2) * 3;
    return qRgb(centre[0], centre[1], centre[2]);
}

// Decodes the first stream of a type, handing every frame with its stream's
// time base and its decoder to receive; false when the file or its decoder
// cannot be opened. At most `most` frames are decoded.
bool DecodeFirstStream(const QString& path, AVMediaType type,
                       const std::function<void(const AVFrame&, AVRational, const AVCodecContext&)>& receive,
                       int most = INT_MAX) {
    AVFormatContext* context = nullptr;
    // The "file:" prefix keeps a path with a colon from being read as a protocol name.
    if (avformat_open_input(&context, ("file:" + QFile::encodeName(path)).constData(), nullptr, nullptr) < 0)
        return false;
    InputContext input(context);
    if (avformat_find_stream_info(input.get(), nullptr) < 0) return false;
    const int stream = av_find_best_stream(input.get(), type, -1, -1, nullptr, 0);
    if (stream < 0) return false;
    const AVStream& found = *input->streams[stream];
    const AVCodec* codec = avcodec_find_decoder(found.codecpar->codec_id);
    CodecContext decoder(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(decoder.get(), found.codecpar);
    decoder->pkt_timebase = found.time_base;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return false;
    PacketPointer packet(av_packet_alloc());
    FramePointer frame(av_frame_alloc());
    auto drain = [&] {
        // A packet may yield no frame or several, so frames are taken until the decoder has none
        // ready. The limit is tested first, so no frame is taken out only to be dropped.
        while (most > 0 && avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            receive(*frame, found.time_base, *decoder);
            --most;
        }
    };
    while (most > 0 && av_read_frame(input.get(), packet.get()) >= 0) {
        // An empty packet could count as the end of the stream, after which the decoder takes no
        // more. A packet the decoder refuses does not stop the reading.
        if (packet->stream_index == stream && packet->size > 0) avcodec_send_packet(decoder.get(), packet.get());
        av_packet_unref(packet.get());
        drain();
    }
    // The null packet marks the end of input and makes the decoder give up the frames it still
    // holds back.
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    return true;
}

}  // namespace

QList<QRgb> FrameColours(const QString& path) {
    QList<QRgb> colours;
    DecodeFirstStream(path, AVMEDIA_TYPE_VIDEO,
                      [&](const AVFrame& frame, AVRational, const AVCodecContext&) { colours << CentreColour(frame); });
    return colours;
}

namespace {

// The frame as a 32-bit picture at its size, through scaler; null when it cannot be made.
QImage PictureOf(const AVFrame& frame, ScalerPointer& scaler) {
    // sws_getCachedContext returns the context it was given or frees it and makes a new one, so
    // scaler must release it first or it would be freed twice. A frame of another size or format
    // thus gets a fitting context.
    scaler.reset(sws_getCachedContext(scaler.release(), frame.width, frame.height, AVPixelFormat(frame.format),
                                      frame.width, frame.height, AV_PIX_FMT_RGB32, SWS_BICUBIC, nullptr, nullptr,
                                      nullptr));
    if (!scaler) return {};
    // Converted straight into the picture's pixels: a movie's frames are many.
    QImage picture(frame.width, frame.height, QImage::Format_RGB32);
    uint8_t* const planes[4] = {picture.bits()};
    const int strides[4] = {int(picture.bytesPerLine())};
    if (sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides) != frame.height)
        return {};
    return picture;
}

}  // namespace

std::vector<DecodedFrame> DecodedFrames(const QString& path, int most) {
    std::vector<DecodedFrame> frames;
    ScalerPointer scaler;
    DecodeFirstStream(
        path, AVMEDIA_TYPE_VIDEO,
        [&](const AVFrame& frame, AVRational, const AVCodecContext&) {
            const int64_t timestamp =
                frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pkt_dts;
            frames.push_back({timestamp, PictureOf(frame, scaler)});
        },
        most);
    return frames;
}

std::vector<QImage> PicturesByPosition(const QString& path) {
    const std::unique_ptr<AviFile> file = AviFile::Open(path);
    if (!file || file->Info().streams == 0) return {};
    // The header's length fixes the number of positions; a picture that falls beyond it is
    // dropped.
    std::vector<QImage> pictures(file->StreamInfo(0).length);
    ScalerPointer scaler;
    int64_t last = -1;  // the position of the picture before
    DecodeFirstStream(path, AVMEDIA_TYPE_VIDEO, [&](const AVFrame& frame, AVRational, const AVCodecContext& decoder) {
        // With one picture held back for B-frames, the frame that packet 5 brings out belongs at 5
        // - 1 = 4. A frame without a packet timestamp goes one past the picture before it.
        const int64_t at =
            frame.pkt_dts != AV_NOPTS_VALUE ? frame.pkt_dts - std::max(decoder.has_b_frames, 0) : last + 1;
        const QImage picture = PictureOf(frame, scaler);
        // A first key picture at 3 also fills 0 to 2.
        if (last < 0 && frame.pict_type == AV_PICTURE_TYPE_I)
            for (int64_t before = 0; before < std::min<int64_t>(at, int64_t(pictures.size())); ++before)
                pictures[size_t(before)] = picture;
        // Each picture is laid down to the end and the next overwrites from its own position: with
        // pictures at 0 and 3 of 5, the first keeps 0 to 2. QImage shares its pixels, so these
        // assignments copy none.
        for (int64_t shown = std::max<int64_t>(at, 0); shown < int64_t(pictures.size()); ++shown)
            pictures[size_t(shown)] = picture;
        last = at;
    });
    return pictures;
}

std::vector<QImage> MakeOddChunkMovie(const QString& path, const OddChunkMovie& movie) {
    if (!movie.make(path)) return {};
    // The pictures must be decoded before damage changes the file.
    std::vector<QImage> pictures = PicturesByPosition(path);
    if (movie.damage && !movie.damage(path)) return {};
    // lostTo is exclusive: 3 to 5 empties 3 and 4.
    for (int at = movie.lostFrom; at < movie.lostTo && size_t(at) < pictures.size(); ++at) pictures[size_t(at)] = {};
    for (const int at : movie.alsoLost)
        if (size_t(at) < pictures.size()) pictures[size_t(at)] = {};
    return pictures;
}

std::vector<int> KeyFramesOf(const QString& path) {
    std::vector<int> keys;
    const auto file = AviFile::Open(path);
    // Searching from key + 1 keeps the same key frame from being found again. Without a file key
    // starts at -1, so the step never touches the null pointer.
    for (int64_t key = file ? file->FindKeyFrame(0, 0, AviSearch::NextKey) : -1; key >= 0;
         key = file->FindKeyFrame(0, key + 1, AviSearch::NextKey))
        keys.push_back(int(key));
    return keys;
}

double Psnr(const QImage& a, const QImage& b) {
    // Two null pictures have equal sizes but still give 0, not 99.
    if (a.size() != b.size() || a.isNull()) return 0;
    double squares = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) squares += d * d;
        }
    if (squares == 0) return 99;
    // This is 255 squared over the mean square error of all channel values: with every channel off
    // by 5, 10 * log10(65025 / 25) is about 34.2 dB.
    return 10 * std::log10(255.0 * 255.0 * 3 * a.width() * a.height() / squares);
}

bool NearColour(QRgb a, QRgb b, int tolerance) {
    // Alpha is not compared. The bound is inclusive: at tolerance 16, 255 and 239 are near, 255
    // and 238 are not.
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

std::vector<QByteArray> StreamPackets(const QString& path, int stream) {
    std::vector<QByteArray> packets;
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.toUtf8().constData(), nullptr, nullptr) < 0) return packets;
    InputContext context(raw);
    PacketPointer packet(av_packet_alloc());
    while (av_read_frame(context.get(), packet.get()) >= 0) {
        // The bytes are copied, as the unref below lets go of the packet's buffer.
        if (packet->stream_index == stream)
            packets.emplace_back(reinterpret_cast<const char*>(packet->data), packet->size);
        av_packet_unref(packet.get());
    }
    return packets;
}

std::optional<DecodedHighlight> DecodeHighlight(const QByteArray& data) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_XSUB);
    CodecContext context(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!context || avcodec_open2(context.get(), codec, nullptr) < 0) return std::nullopt;
    PacketPointer packet(av_packet_alloc());
    // av_new_packet adds the zeroed padding that decoders may read past the end of the data.
    if (av_new_packet(packet.get(), int(data.size())) < 0) return std::nullopt;
    std::memcpy(packet->data, data.constData(), size_t(data.size()));
    // The XSUB decoder gives times relative to the packet's pts, so 0 keeps the start time as the
    // data states it.
    packet->pts = 0;
    OwnedSubtitle subtitle;
    int got = 0;
    // Decoding can succeed without giving a subtitle, which got tells; rects[0] may be read only
    // once num_rects is known to be 1.
    if (avcodec_decode_subtitle2(context.get(), &subtitle, &got, packet.get()) < 0 || !got || subtitle.num_rects != 1)
        return std::nullopt;
    const AVSubtitleRect& rect = *subtitle.rects[0];
    DecodedHighlight decoded{rect.x, rect.y, rect.w, rect.h, {}, {}, subtitle.start_display_time};
    // Rows lie linesize[0] bytes apart, which may exceed the width, so they are copied one by one
    // to leave indices packed.
    for (int y = 0; y < rect.h; ++y)
        decoded.indices.insert(decoded.indices.end(), rect.data[0] + y * rect.linesize[0],
                               rect.data[0] + y * rect.linesize[0] + rect.w);
    const auto* palette = reinterpret_cast<const uint32_t*>(rect.data[1]);
    decoded.palette.assign(palette, palette + rect.nb_colors);
    return decoded;
}

QStringList AviStreamHeaders(const QString& path) {
    QStringList headers;
    const std::unique_ptr<AviFile> file = AviFile::Open(path);
    for (int i = 0; file && i < int(file->Info().streams); ++i) {
        const AviStreamInfo& s = file->StreamInfo(i);
        headers << QStringLiteral("%1 length %2 scale %3 rate %4 sample size %5")
                       .arg(QString::fromLatin1(s.type))
                       .arg(s.length)
                       .arg(s.scale)
                       .arg(s.rate)
                       .arg(s.sampleSize);
    }
    return headers;
}

DecodedAudio DecodeAudio(const QString& path) {
    DecodedAudio decoded;
    int64_t samples = 0;
    DecodeFirstStream(path, AVMEDIA_TYPE_AUDIO, [&](const AVFrame& frame, AVRational timeBase, const AVCodecContext&) {
        const double seconds = double(frame.nb_samples) / frame.sample_rate;
        samples += frame.nb_samples;
        decoded.sampleSeconds = double(samples) / frame.sample_rate;
        // 1152 samples at 48000 Hz last 0.024 s, so with timestamp 100 in a 1/1000 time base the
        // frame ends at 0.124 s. A frame without a timestamp counts in sampleSeconds only.
        if (frame.best_effort_timestamp != AV_NOPTS_VALUE)
            decoded.endSeconds =
                std::max(decoded.endSeconds, double(frame.best_effort_timestamp) * av_q2d(timeBase) + seconds);
    });
    return decoded;
}

bool FfmpegStreamCopy(const QString& source, const QStringList& maps, const QString& output) {
    QStringList arguments{"-v", "error", "-y", "-i", source};
    for (const QString& map : maps) arguments << "-map" << map;
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), arguments << "-c"
                                                      << "copy" << output);
    // waitForFinished is also false when ffmpeg could not be started. The exit status is checked
    // too, as the exit code means nothing after a crash.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

ProbeResult Probe(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("ffprobe"), {"-v", "error", "-count_packets", "-select_streams", "0", "-show_entries",
                                              "stream=nb_read_packets", "-of", "csv=p=0", path});
    EXPECT_TRUE(process.waitForFinished(60000));
    // The csv option p=0 leaves a bare number for toInt; without one the count is 0, not the
    // default -1.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()),
            QString::fromUtf8(process.readAllStandardOutput()).trimmed().toInt()};
}
