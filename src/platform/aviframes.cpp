#include "platform/aviframes.h"

#include "platform/paths.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// FFmpeg's reader of AVI files places an index entry at its chunk's header and
// the packet read at the data that follows it.
constexpr int64_t kChunkHeaderBytes = 8;

// The position of a picture whose place is not known: it is taken for none.
constexpr int64_t kNowhere = std::numeric_limits<int64_t>::max();
// Before every position: where nothing was given yet.
constexpr int64_t kBeforeAll = std::numeric_limits<int64_t>::min() / 2;

// The rows of frame's first plane, pixelBytes a pixel, copied to rows, bytesPerLine apart.
void CopyRows(const AVFrame& frame, int pixelBytes, uint8_t* rows, ptrdiff_t bytesPerLine) {
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(rows + y * bytesPerLine, frame.data[0] + ptrdiff_t(y) * frame.linesize[0],
                    size_t(frame.width) * size_t(pixelBytes));
}

// frame scaled to width x height in format with the scaler's flags, into kept
// (made anew when its size or format differs) through scaler; nullptr when it cannot be.
const AVFrame* ScaleInto(ScalerPointer& scaler, FramePointer& kept, const AVFrame& frame, AVPixelFormat format,
                         int width, int height, int flags) {
    scaler.reset(sws_getCachedContext(scaler.release(), frame.width, frame.height, AVPixelFormat(frame.format), width,
                                      height, format, flags, nullptr, nullptr, nullptr));
    if (!scaler) return nullptr;
    if (kept && (kept->width != width || kept->height != height || kept->format != format)) kept.reset();
    if (!kept) kept = ScaledFrame(*scaler, frame, format, width, height);
    else if (sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, kept->data, kept->linesize) != height)
        kept.reset();
    return kept.get();
}

}  // namespace

std::unique_ptr<AviFrameDecoder> AviFrameDecoder::Open(const QString& path, int streamIndex, int width, int height) {
    return Open(AviFile::Open(path), path, streamIndex, width, height);
}

std::unique_ptr<AviFrameDecoder> AviFrameDecoder::Open(std::unique_ptr<AviFile> file, const QString& path,
                                                       int streamIndex, int width, int height, FrameMemory* memory) {
    if (width < 1 || height < 1 || width > kMaxDibSide || height > kMaxDibSide ||
        DibBytesPerLine(24, width) * height > kMaxDibImageBytes)
        return nullptr;
    std::unique_ptr<AviFrameDecoder> decoder(new AviFrameDecoder);
    decoder->file_ = std::move(file);
    if (!decoder->file_ || streamIndex < 0 || uint32_t(streamIndex) >= decoder->file_->Info().streams ||
        !FfmpegLoaded())
        return nullptr;
    decoder->stream_ = streamIndex;
    decoder->width_ = width;
    decoder->height_ = height;
    if (memory) decoder->memory_ = memory;
    decoder->packet_.reset(av_packet_alloc());
    if (!decoder->packet_) return nullptr;

    AVFormatContext* context = nullptr;
    const QByteArray url = "file:" + path.toUtf8();
    if (avformat_open_input(&context, url.constData(), av_find_input_format("avi"), nullptr) < 0) return nullptr;
    decoder->input_.reset(context);
    if (uint32_t(streamIndex) >= context->nb_streams) return nullptr;
    for (unsigned i = 0; i < context->nb_streams; ++i)
        context->streams[i]->discard = int(i) == streamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    const AVCodecParameters& parameters = *context->streams[streamIndex]->codecpar;
    if (parameters.codec_type != AVMEDIA_TYPE_VIDEO) return nullptr;
    return decoder->OpenDecoder() ? std::move(decoder) : nullptr;
}

// A decoder of the stream as it stands before its first packet. Flushed, a
// decoder keeps what it learned from the data it read before (MPEG-4's
// decoder whether the encoder padded its pictures, which decides whether junk
// at a picture's end is damage), so each seek starts a new one: what a
// position gives never depends on what was decoded before it.
bool AviFrameDecoder::OpenDecoder() {
    const AVCodecParameters& parameters = *input_->streams[stream_]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
    decoder_.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!decoder_ || avcodec_parameters_to_context(decoder_.get(), &parameters) < 0) return false;
    decoder_->thread_count = 1;
    return avcodec_open2(decoder_.get(), codec, nullptr) >= 0;
}

std::optional<DibImage> AviFrameDecoder::Frame(int64_t position) {
    const AVFrame* frame = Decoded(position);
    return frame ? Picture(*frame) : std::nullopt;
}

bool AviFrameDecoder::FramePixels(int64_t position, uint8_t* rows, ptrdiff_t bytesPerLine) {
    const AVFrame* frame = Decoded(position);
    return frame && CopyScaled(*frame, AV_PIX_FMT_RGB32, 4, rows, bytesPerLine);
}

bool AviFrameDecoder::ThumbnailPixels(int64_t position, int width, int height, uint8_t* rows, ptrdiff_t bytesPerLine) {
    if (width < 1 || height < 1 || bytesPerLine < ptrdiff_t(width) * 4) return false;
    const AVFrame* frame = Decoded(position);
    if (!frame) return false;
    auto made = std::find_if(thumbnailers_.begin(), thumbnailers_.end(),
                             [&](const Thumbnailer& made) { return made.width == width && made.height == height; });
    if (made == thumbnailers_.end()) made = thumbnailers_.emplace(thumbnailers_.end(), width, height);
    // Sized first in the decoder's own format, whose planes scale fast, then
    // given its colours at its own size, which costs the thumbnail's pixels only.
    const AVPixelFormat own = AVPixelFormat(frame->format);
    const bool resized = frame->width != width || frame->height != height;
    const AVFrame* sized = resized && sws_isSupportedOutput(own)
                               ? ScaleInto(made->sizing, made->sized, *frame, own, width, height, SWS_POINT)
                               : frame;
    // Converted into a frame of its own: at the same size the conversion may
    // write whole groups of pixels past the end of a row.
    const AVFrame* coloured =
        sized ? ScaleInto(made->colours, made->coloured, *sized, AV_PIX_FMT_RGB32, width, height, SWS_POINT) : nullptr;
    if (!coloured) return false;
    CopyRows(*coloured, 4, rows, bytesPerLine);
    return true;
}

// The decoder's frame at position, kept until the next position is asked; nullptr as Frame says.
const AVFrame* AviFrameDecoder::Decoded(int64_t position) {
    const AviStreamInfo& info = file_->StreamInfo(stream_);
    if (position < info.start || position >= int64_t(info.start) + info.length) return nullptr;
    if (position == last_) return current_.get();
    const int64_t key = file_->FindKeyFrame(stream_, position, AviSearch::PreviousKey);
    if (GoesOn(key, position)) {
        ReadTo(position);
        Take(position);
    } else if (!DecodeFrom(key, position)) {
        last_ = -1;
        current_.reset();
        return nullptr;
    }
    last_ = position;
    return current_.get();
}

bool AviFrameDecoder::LacksAllFrom(int64_t first, int64_t last) {
    if (Decoded(last)) return false;
    // Where the frames lacking a picture begin only where decoding started,
    // the frame before tells whether they begin earlier.
    for (int64_t from = lackFrom_; from > first + 1; from = lackFrom_)
        if (!lackSinceSeek_ || Decoded(from - 1) || lackFrom_ >= from) return false;
    return true;
}

// Going on from the chunks read gives what decoding from key, the key frame at
// or before position, gives: the same pictures, whole or not, at the same
// positions. It costs less where key lies among them or just after them, and
// it gives the frames that an open group of pictures shows before its key
// frame without going back to the group before.
bool AviFrameDecoder::GoesOn(int64_t key, int64_t position) const {
    if (last_ < 0 || position <= last_) return false;
    return key <= readTo_ + (ended_ ? 0 : 1);
}

// Decodes from key, the key frame at or before position (-1 for the stream's
// start where its index has none). Where nothing shows at or before position
// from there, the frame is one that an open group of pictures shows ahead of
// its key frame, leaning on the group before: decoding starts at the key frame
// before. False when the file cannot be read there.
bool AviFrameDecoder::DecodeFrom(int64_t key, int64_t position) {
    const int64_t start = file_->StreamInfo(stream_).start;
    for (int64_t from = key;; from = file_->FindKeyFrame(stream_, from - 1, AviSearch::PreviousKey)) {
        if (!Seek(from >= 0 ? from : start)) return false;
        ReadTo(position);
        Take(position);
        if (tookAny_ || from <= start) break;
    }
    // Before the movie's first picture, where its first chunk is a whole key
    // frame, that picture shows, as a decode by the file's timestamps shows it:
    // the video may start a frame time or more late.
    if (!tookAny_ && fromWholeStart_ && !given_.empty() && given_.front().whole) {
        current_.reset(av_frame_clone(given_.front().picture.get()));
        lackFrom_ = -1;
    }
    return true;
}

bool AviFrameDecoder::Seek(int64_t target) {
    if (!OpenDecoder()) return false;
    given_.clear();
    current_.reset();
    start_ = target;
    const int64_t first = file_->StreamInfo(stream_).start;
    fromWholeStart_ = target == first && file_->FindKeyFrame(stream_, first, AviSearch::PreviousKey) == first;
    readTo_ = target - 1;
    ended_ = atFileEnd_ = referenceWhole_ = tookAny_ = false;
    lastAt_ = settledTo_ = kBeforeAll;
    lackFrom_ = target;
    lackSinceSeek_ = true;
    // The stream's start is its first chunk, key frame or not, or where FFmpeg's
    // index has none for it (an empty chunk), the first chunk after it.
    if (target != first) return av_seek_frame(input_.get(), stream_, target, AVSEEK_FLAG_BACKWARD) >= 0;
    return av_seek_frame(input_.get(), stream_, target, AVSEEK_FLAG_ANY | AVSEEK_FLAG_BACKWARD) >= 0 ||
           av_seek_frame(input_.get(), stream_, target, AVSEEK_FLAG_ANY) >= 0;
}

// Reads chunks until what shows at position is known, or nothing more comes.
void AviFrameDecoder::ReadTo(int64_t position) {
    while (!Settled(position) && ReadChunk()) {}
}

// Whether nothing read later changes what shows at position: a reference
// picture or a loss shows after it, which every B-frame at or before it
// waited for; or, from a decoder that holds no picture back, the chunks read
// have passed it.
bool AviFrameDecoder::Settled(int64_t position) const {
    return ended_ || settledTo_ > position || (PicturesHeldBack(*decoder_) == 0 && readTo_ > position);
}

// Reads the stream's next chunk and hands it to the decoder; false when nothing more comes.
bool AviFrameDecoder::ReadChunk() {
    AVPacket& packet = *packet_;
    for (;;) {
        if (av_read_frame(input_.get(), &packet) < 0) {
            EndReading();
            return false;
        }
        if (packet.stream_index == stream_) break;
        av_packet_unref(&packet);
    }
    const int64_t chunk = packet.dts != AV_NOPTS_VALUE ? packet.dts : readTo_ + 1;
    if (!InPlace(packet)) {
        // The packet stands for data lost from the chunk whose place it takes.
        av_packet_unref(&packet);
        Lose(chunk);
        ended_ = true;
        return false;
    }
    readTo_ = chunk;
    // An empty chunk is a dropped frame; to the decoder it would mean the end.
    // The packet is timed by its chunk alone: the decoder gives each picture
    // with the time of the packet that brought it out.
    packet.pts = AV_NOPTS_VALUE;
    if (packet.size > 0) Decode(packet);
    av_packet_unref(&packet);
    return true;
}

// Whether the packet is the chunk the index names at its position: after data
// damaged over its chunk headers, FFmpeg's reader goes on at the next chunk it
// finds and gives it the position of the one it lost.
bool AviFrameDecoder::InPlace(const AVPacket& packet) const {
    AVStream* stream = input_->streams[stream_];
    const int entry = av_index_search_timestamp(stream, packet.dts, AVSEEK_FLAG_ANY | AVSEEK_FLAG_BACKWARD);
    const AVIndexEntry* named = entry >= 0 ? avformat_index_get_entry(stream, entry) : nullptr;
    return !named || named->timestamp != packet.dts || packet.pos < 0 || packet.pos == named->pos + kChunkHeaderBytes;
}

// A packet the decoder refuses gives no picture. A key frame's, though (as our
// reader's index marks them), was a picture that the frames after it lean on.
void AviFrameDecoder::Decode(const AVPacket& packet) {
    if (avcodec_send_packet(decoder_.get(), &packet) >= 0) Receive();
    else if (IsKeyFrame(packet.dts))
        Lose(packet.dts);
}

bool AviFrameDecoder::IsKeyFrame(int64_t chunk) const {
    return file_->FindKeyFrame(stream_, chunk, AviSearch::PreviousKey) == chunk;
}

// Takes the pictures the decoder gives, each at the chunk whose packet brought
// it out (its best-effort timestamp, as the packets carry their chunk's number
// alone), less the pictures the decoder holds back to put B-frames in the
// order they show.
void AviFrameDecoder::Receive() {
    for (;;) {
        FramePointer& spare = memory_->spare;
        if (!spare) spare.reset(av_frame_alloc());
        if (!spare || avcodec_receive_frame(decoder_.get(), spare.get()) < 0) return;
        const int64_t stamp = spare->best_effort_timestamp;
        Give(std::move(spare), stamp != AV_NOPTS_VALUE ? stamp - PicturesHeldBack(*decoder_) : givenUpAt_);
    }
}

// A picture shown at at; two never share a position. Given up at the end of
// the data, where at is not known, it shows right after the picture before
// it, where one came since the seek. Otherwise the decoder may have passed
// over B-frames that lean on pictures before the seek, which show before it:
// it shows at the latest where the chunk after the last would have brought it
// out, and where before that is not known. A key picture is whole unless the
// decoder marked it damaged; any other leans on the reference picture before
// it, and a B-frame also on the one after it, which marks the B-frames before
// it when it is not whole.
void AviFrameDecoder::Give(FramePointer picture, int64_t at) {
    if (at == AV_NOPTS_VALUE) at = lastAt_ != kBeforeAll ? lastAt_ + 1 : readTo_ + 1 - PicturesHeldBack(*decoder_);
    at = std::max(at, lastAt_ + 1);
    const bool intra = picture->pict_type == AV_PICTURE_TYPE_I;
    const bool bidirectional = picture->pict_type == AV_PICTURE_TYPE_B;
    const bool whole = !IsDamagedPicture(*picture) && (intra || referenceWhole_);
    if (!bidirectional) {
        for (auto shown = given_.rbegin(); shown != given_.rend() && shown->bidirectional; ++shown) {
            shown->whole = shown->whole && whole;
            shown->bidirectional = false;
        }
        referenceWhole_ = whole;
        settledTo_ = at;
    }
    given_.push_back({std::move(picture), at, whole, bidirectional});
    if (at != kNowhere) lastAt_ = at;
}

// Data lost, or a key frame refused, at chunk: nothing after it can be had up
// to a whole key picture, and the decoder starts afresh. What it holds back
// shows where chunk would have brought it out where that is a key frame, a
// picture that would have; otherwise where it shows depends on what was lost,
// and it is not had, though the B-frames before it that lean on it are had
// where it is whole.
void AviFrameDecoder::Lose(int64_t chunk) {
    const int64_t at = chunk - PicturesHeldBack(*decoder_);
    GiveUpHeld(IsKeyFrame(chunk) ? at : kNowhere);
    while (!given_.empty() && given_.back().at == kNowhere) given_.pop_back();
    avcodec_flush_buffers(decoder_.get());
    referenceWhole_ = false;
    lastAt_ = settledTo_ = std::max(at, lastAt_ + 1);
    given_.push_back({nullptr, lastAt_, false, false});
}

// The file gives nothing more.
void AviFrameDecoder::EndReading() {
    ended_ = atFileEnd_ = true;
    GiveUpHeld(AV_NOPTS_VALUE);
}

// The decoder gives up the pictures it holds back, shown at at (none: each
// right after the one before). A B-frame whose reference picture after it
// never came is not whole.
void AviFrameDecoder::GiveUpHeld(int64_t at) {
    givenUpAt_ = at;
    if (avcodec_send_packet(decoder_.get(), nullptr) >= 0) Receive();
    givenUpAt_ = AV_NOPTS_VALUE;
    for (Shown& shown : given_)
        if (shown.bidirectional) shown.whole = shown.bidirectional = false;
}

// Takes what shows at or before position, in turn: the last whole picture,
// or none where a picture that is not whole, or a loss, came after it.
void AviFrameDecoder::Take(int64_t position) {
    while (!given_.empty() && given_.front().at <= position) {
        Shown& shown = given_.front();
        tookAny_ = true;
        if (shown.whole) {
            Keep(std::move(shown.picture));
            lackFrom_ = -1;
        } else if (current_ || lackFrom_ < 0) {
            Keep(nullptr);
            lackFrom_ = shown.at;
            lackSinceSeek_ = false;
        }
        given_.pop_front();
    }
}

// picture in the place of the one kept, whose frame the decoder fills next
// where it has none.
void AviFrameDecoder::Keep(FramePointer picture) {
    if (current_ && !memory_->spare) {
        av_frame_unref(current_.get());
        memory_->spare = std::move(current_);
    }
    current_ = std::move(picture);
}

// The frame as 24-bit rows, bottom row first, at the decoder's size.
std::optional<DibImage> AviFrameDecoder::Picture(const AVFrame& frame) {
    std::optional<DibImage> dib = TakePicture();
    // The bitmap's rows run bottom up.
    if (!dib || !CopyScaled(frame, AV_PIX_FMT_BGR24, 3, dib->TopRow(0), -ptrdiff_t(dib->BytesPerLine())))
        return std::nullopt;
    return dib;
}

// The frame scaled into format (pixelBytes a pixel) and its rows copied to rows, bytesPerLine apart.
bool AviFrameDecoder::CopyScaled(const AVFrame& frame, AVPixelFormat format, int pixelBytes, uint8_t* rows,
                                 ptrdiff_t bytesPerLine) {
    const AVFrame* scaled = Scaled(frame, format);
    if (!scaled) return false;
    CopyRows(*scaled, pixelBytes, rows, bytesPerLine);
    return true;
}

// The frame at the decoder's size in format, in the memory's scaled frame.
const AVFrame* AviFrameDecoder::Scaled(const AVFrame& frame, AVPixelFormat format) {
    return ScaleInto(memory_->scaler, memory_->scaled, frame, format, width_, height_, SWS_BICUBIC);
}

// The memory's picture when it has the decoder's size (its pixels are written
// over, its row padding stays as NewDib left it), otherwise a new one.
std::optional<DibImage> AviFrameDecoder::TakePicture() {
    DibImage& kept = memory_->picture;
    if (kept.width != width_ || kept.height != height_ || kept.bitCount != 24 || !kept.colors.empty() ||
        kept.bits.size() != size_t(kept.ImageSize()))
        return NewDib(width_, height_, 24);
    return std::exchange(kept, DibImage());
}
