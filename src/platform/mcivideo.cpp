#include "platform/mcivideo.h"

#include "platform/paths.h"

#include <utility>

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

void MovieVideo::FreeScaler::operator()(SwsContext* scaler) const { sws_freeContext(scaler); }

std::unique_ptr<MovieVideo> MovieVideo::Open(const QString& file, OpenError* why) {
    std::unique_ptr<MovieVideo> video(new MovieVideo);
    OpenError error = OpenError::None;
    if (!video->Start(file, error)) video.reset();
    if (why) *why = error;
    return video;
}

MovieVideo::~MovieVideo() = default;

namespace {

AVRational RateOf(const AVStream& stream) {
    for (const AVRational rate : {stream.avg_frame_rate, stream.r_frame_rate})
        if (rate.num > 0 && rate.den > 0) return rate;
    return stream.time_base.num > 0 ? av_inv_q(stream.time_base) : AVRational{0, 1};
}

// The header's count where it has one (AVI's counts every chunk), else the duration in frames.
int64_t FrameCountOf(const AVFormatContext& input, const AVStream& stream, AVRational rate) {
    if (stream.nb_frames > 0) return stream.nb_frames;
    if (stream.duration > 0) return av_rescale_q(stream.duration, stream.time_base, av_inv_q(rate));
    if (input.duration > 0) return av_rescale_q(input.duration, AV_TIME_BASE_Q, av_inv_q(rate));
    return 0;
}

// A picture the decoder marked as damaged: the one before it is shown instead.
bool Damaged(const AVFrame& frame) { return (frame.flags & AV_FRAME_FLAG_CORRUPT) || frame.decode_error_flags; }

}  // namespace

bool MovieVideo::Start(const QString& file, OpenError& why) {
    why = OpenError::CannotRead;
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, FileSystemPath(file).toUtf8().constData(), nullptr, nullptr) < 0) return false;
    input_.reset(raw);
    if (avformat_find_stream_info(input_.get(), nullptr) < 0) return false;
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(input_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    why = OpenError::NoVideo;
    if (index < 0 || !decoder) return false;
    stream_ = input_->streams[index];
    for (unsigned i = 0; i < input_->nb_streams; ++i)
        if (int(i) != index) input_->streams[i]->discard = AVDISCARD_ALL;
    rate_ = RateOf(*stream_);
    if (rate_.num <= 0) return false;
    frameCount_ = FrameCountOf(*input_, *stream_, rate_);
    codec_.reset(avcodec_alloc_context3(decoder));
    packet_.reset(av_packet_alloc());
    scratch_.reset(av_frame_alloc());
    current_.reset(av_frame_alloc());
    ahead_.reset(av_frame_alloc());
    if (!codec_ || !packet_ || !scratch_ || !current_ || !ahead_ ||
        avcodec_parameters_to_context(codec_.get(), stream_->codecpar) < 0)
        return false;
    codec_->pkt_timebase = stream_->time_base;
    if (avcodec_open2(codec_.get(), decoder, nullptr) < 0) return false;
    why = OpenError::None;
    return true;
}

int64_t MovieVideo::FrameOf(int64_t timestamp) const {
    return av_rescale_q_rnd(timestamp, stream_->time_base, av_inv_q(rate_), AV_ROUND_NEAR_INF);
}

int64_t MovieVideo::TimestampOf(int64_t frame) const {
    return av_rescale_q_rnd(frame, av_inv_q(rate_), stream_->time_base, AV_ROUND_NEAR_INF);
}

bool MovieVideo::DecodeNext(FramePointer& into, int64_t& number) {
    for (;;) {
        const int received = avcodec_receive_frame(codec_.get(), into.get());
        if (received == 0) {
            const int64_t timestamp = into->best_effort_timestamp;
            lastNumber_ = timestamp == AV_NOPTS_VALUE ? lastNumber_ + 1 : FrameOf(timestamp);
            if (Damaged(*into)) {
                av_frame_unref(into.get());
                continue;
            }
            number = lastNumber_;
            return true;
        }
        if (received != AVERROR(EAGAIN) || flushed_) return false;
        if (av_read_frame(input_.get(), packet_.get()) < 0) {
            avcodec_send_packet(codec_.get(), nullptr);
            flushed_ = true;
            continue;
        }
        // Empty chunks are dropped frames; a packet the decoder refuses is passed over.
        if (packet_->stream_index == stream_->index && packet_->size > 0)
            avcodec_send_packet(codec_.get(), packet_.get());
        av_packet_unref(packet_.get());
    }
}

// Whether a key frame lies in (from, upTo]: decoding on from `from` would then
// do more work than starting again at that key frame.
bool MovieVideo::KeyFrameAfter(int64_t from, int64_t upTo) const {
    const int entry = av_index_search_timestamp(stream_, TimestampOf(upTo), AVSEEK_FLAG_BACKWARD);
    if (entry < 0) return false;
    return FrameOf(avformat_index_get_entry(stream_, entry)->timestamp) > from;
}

void MovieVideo::SeekBackTo(int64_t frame) {
    av_seek_frame(input_.get(), stream_->index, TimestampOf(frame), AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(codec_.get());
    flushed_ = false;
    currentFrame_ = aheadFrame_ = lastNumber_ = -1;
}

void MovieVideo::DecodeUpTo(int64_t frame) {
    for (;;) {
        if (aheadFrame_ < 0 && !DecodeNext(ahead_, aheadFrame_)) {
            aheadFrame_ = -1;
            dataEnded_ = currentFrame_ < frame;
            return;
        }
        if (aheadFrame_ > frame) return;
        std::swap(current_, ahead_);
        currentFrame_ = aheadFrame_;
        aheadFrame_ = -1;
    }
}

void MovieVideo::GoTo(int64_t frame) {
    dataEnded_ = false;
    if (frame == currentFrame_) return;
    if (currentFrame_ >= 0 && currentFrame_ < frame && !KeyFrameAfter(currentFrame_, frame)) {
        DecodeUpTo(frame);
        return;
    }
    SeekBackTo(frame);
    DecodeUpTo(frame);
    // An index that reaches past the data of a truncated file can seek to where
    // no picture is: the frame is then found from the start.
    if (currentFrame_ < 0 && frame > 0) {
        SeekBackTo(0);
        DecodeUpTo(frame);
    }
}

QImage MovieVideo::Picture() {
    if (pictureFrame_ == currentFrame_ || !current_->data[0]) return picture_;
    const AVFrame& frame = *current_;
    scaler_.reset(sws_getCachedContext(scaler_.release(), frame.width, frame.height, AVPixelFormat(frame.format),
                                       frame.width, frame.height, AV_PIX_FMT_RGB32, SWS_POINT, nullptr, nullptr,
                                       nullptr));
    if (!scaler_) return picture_;
    QImage picture(frame.width, frame.height, QImage::Format_RGB32);
    uint8_t* planes[4] = {picture.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(picture.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
    picture_ = std::move(picture);
    pictureFrame_ = currentFrame_;
    return picture_;
}
