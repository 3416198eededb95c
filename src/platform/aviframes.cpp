#include "platform/aviframes.h"

#include "platform/paths.h"

#include <cstring>

namespace {

int64_t TimestampOf(const AVFrame& frame) {
    return frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pkt_dts;
}

}  // namespace

std::unique_ptr<AviFrameDecoder> AviFrameDecoder::Open(const QString& path, int streamIndex, int width, int height) {
    return Open(AviFile::Open(path), path, streamIndex, width, height);
}

std::unique_ptr<AviFrameDecoder> AviFrameDecoder::Open(std::unique_ptr<AviFile> file, const QString& path,
                                                       int streamIndex, int width, int height) {
    if (width < 1 || height < 1 || width > kMaxDibSide || height > kMaxDibSide ||
        DibBytesPerLine(24, width) * height > kMaxDibImageBytes)
        return nullptr;
    std::unique_ptr<AviFrameDecoder> decoder(new AviFrameDecoder);
    decoder->file_ = std::move(file);
    if (!decoder->file_ || streamIndex < 0 || uint32_t(streamIndex) >= decoder->file_->Info().streams) return nullptr;
    decoder->stream_ = streamIndex;
    decoder->width_ = width;
    decoder->height_ = height;

    AVFormatContext* context = nullptr;
    const QByteArray url = "file:" + FileSystemPath(path).toUtf8();
    if (avformat_open_input(&context, url.constData(), av_find_input_format("avi"), nullptr) < 0) return nullptr;
    decoder->input_.reset(context);
    if (uint32_t(streamIndex) >= context->nb_streams) return nullptr;
    for (unsigned i = 0; i < context->nb_streams; ++i)
        context->streams[i]->discard = int(i) == streamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    const AVCodecParameters& parameters = *context->streams[streamIndex]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
    if (parameters.codec_type != AVMEDIA_TYPE_VIDEO || !codec) return nullptr;
    decoder->decoder_.reset(avcodec_alloc_context3(codec));
    if (!decoder->decoder_ || avcodec_parameters_to_context(decoder->decoder_.get(), &parameters) < 0) return nullptr;
    decoder->decoder_->thread_count = 1;
    if (avcodec_open2(decoder->decoder_.get(), codec, nullptr) < 0) return nullptr;
    return decoder;
}

std::optional<DibImage> AviFrameDecoder::Frame(int64_t position) {
    const AviStreamInfo& info = file_->StreamInfo(stream_);
    if (position < info.start || position >= int64_t(info.start) + info.length) return std::nullopt;
    FramePointer kept;
    if (GoesOnFrom(position)) {
        kept = std::move(current_);
    } else {
        ahead_.reset();
        if (!Seek(position)) {
            last_ = -1;
            return std::nullopt;
        }
    }
    bool passed = false;
    if (ahead_) {
        const int64_t timestamp = TimestampOf(*ahead_);
        passed = timestamp >= position;
        if (timestamp <= position) kept = std::move(ahead_);
    }
    // Frames the decoder still holds from the last position come before any new packet.
    if (!passed) passed = Receive(position, kept);
    PacketPointer packet(av_packet_alloc());
    while (packet && !passed && av_read_frame(input_.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream_ && avcodec_send_packet(decoder_.get(), packet.get()) >= 0)
            passed = Receive(position, kept);
        av_packet_unref(packet.get());
    }
    // The decoder drained at the end cannot go on: the next frame seeks again.
    if (!passed && avcodec_send_packet(decoder_.get(), nullptr) >= 0) Receive(position, kept);
    last_ = passed && kept ? position : -1;
    if (!kept) return std::nullopt;
    std::optional<DibImage> picture = Picture(*kept);
    current_ = std::move(kept);
    return picture;
}

// Decoding from the key frame at or before position would pass the frames
// decoded already: going on from the last position gives the same frame.
bool AviFrameDecoder::GoesOnFrom(int64_t position) const {
    if (last_ < 0 || position <= last_ || !current_) return false;
    return file_->FindKeyFrame(stream_, position, AviSearch::PreviousKey) <= last_;
}

// Decoding starts at the key frame at or before the position; a stream without
// key frames in its index is read from its start.
bool AviFrameDecoder::Seek(int64_t position) {
    const int64_t start = file_->StreamInfo(stream_).start;
    const int64_t key = file_->FindKeyFrame(stream_, position, AviSearch::PreviousKey);
    avcodec_flush_buffers(decoder_.get());
    const int64_t target = key >= 0 ? key : start;
    return av_seek_frame(input_.get(), stream_, target, AVSEEK_FLAG_BACKWARD) >= 0 || target == start;
}

// Keeps the latest frame at or before position; true once the frame at
// position or a later one shows (a later one is kept apart for the next position).
bool AviFrameDecoder::Receive(int64_t position, FramePointer& kept) {
    for (;;) {
        if (!spare_) spare_.reset(av_frame_alloc());
        if (!spare_ || avcodec_receive_frame(decoder_.get(), spare_.get()) < 0) return false;
        const int64_t timestamp = TimestampOf(*spare_);
        if (timestamp > position) {
            ahead_ = std::move(spare_);
            return true;
        }
        std::swap(kept, spare_);
        if (spare_) av_frame_unref(spare_.get());
        if (timestamp == position) return true;
    }
}

// The frame as 24-bit rows, bottom row first, at the decoder's size.
std::optional<DibImage> AviFrameDecoder::Picture(const AVFrame& frame) {
    std::optional<DibImage> dib = NewDib(width_, height_, 24);
    if (!dib) return std::nullopt;
    scaler_.reset(sws_getCachedContext(scaler_.release(), frame.width, frame.height, AVPixelFormat(frame.format),
                                       width_, height_, AV_PIX_FMT_BGR24, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler_) return std::nullopt;
    if (!scaled_) scaled_ = ScaledFrame(*scaler_, frame, AV_PIX_FMT_BGR24, width_, height_);
    else if (sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, scaled_->data, scaled_->linesize) !=
             height_)
        scaled_.reset();
    if (!scaled_) return std::nullopt;
    const size_t rowBytes = size_t(width_) * 3;
    for (int y = 0; y < height_; ++y)
        std::memcpy(dib->TopRow(y), scaled_->data[0] + ptrdiff_t(y) * scaled_->linesize[0], rowBytes);
    return dib;
}
