#include "platform/mcivideo.h"

#include <algorithm>
#include <cstring>
#include <utility>

std::unique_ptr<MovieVideo> MovieVideo::Open(const QString& file, OpenError* why) {
    std::unique_ptr<MovieVideo> video(new MovieVideo);
    const OpenError error = video->Start(file);
    if (error != OpenError::None) video.reset();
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

}  // namespace

MovieVideo::OpenError MovieVideo::Start(const QString& file) {
    switch (decoder_.Open(file, AVMEDIA_TYPE_VIDEO)) {
    case StreamDecoder::OpenError::None: break;
    case StreamDecoder::OpenError::CannotRead: return OpenError::CannotRead;
    case StreamDecoder::OpenError::NoStream: return OpenError::NoVideo;
    }
    timedByChunks_ = QByteArray(decoder_.Input().iformat->name).split(',').contains("avi");
    rate_ = RateOf(decoder_.Stream());
    if (rate_.num <= 0) return OpenError::NoVideo;
    frameCount_ = FrameCountOf(decoder_.Input(), decoder_.Stream(), rate_);
    current_.reset(av_frame_alloc());
    ahead_.reset(av_frame_alloc());
    return current_ && ahead_ ? OpenError::None : OpenError::CannotRead;
}

int64_t MovieVideo::FrameOf(int64_t timestamp) const {
    return av_rescale_q_rnd(timestamp, decoder_.Stream().time_base, av_inv_q(rate_), AV_ROUND_NEAR_INF);
}

int64_t MovieVideo::TimestampOf(int64_t frame) const {
    return av_rescale_q_rnd(frame, av_inv_q(rate_), decoder_.Stream().time_base, AV_ROUND_NEAR_INF);
}

bool MovieVideo::DecodeNext(FramePointer& into, int64_t& number) {
    while (decoder_.Receive(*into)) {
        const int64_t timestamp =
            timedByChunks_ ? ShownTimestampInChunkOrder(*into, decoder_.Codec()) : into->best_effort_timestamp;
        lastNumber_ = timestamp == AV_NOPTS_VALUE ? lastNumber_ + 1 : FrameOf(timestamp);
        // A picture the decoder marked as damaged: the one before it is shown instead.
        if (!IsDamagedPicture(*into)) {
            number = lastNumber_;
            return true;
        }
        av_frame_unref(into.get());
    }
    return false;
}

// The key frame at or before frame; -1 where the index has none.
int64_t MovieVideo::KeyFrameAtOrBefore(int64_t frame) const {
    AVStream* stream = &decoder_.Stream();
    const int entry = av_index_search_timestamp(stream, TimestampOf(frame), AVSEEK_FLAG_BACKWARD);
    return entry < 0 ? -1 : FrameOf(avformat_index_get_entry(stream, entry)->timestamp);
}

void MovieVideo::SeekBackTo(int64_t frame) {
    decoder_.SeekBack(TimestampOf(frame));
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
    // Decoding on costs less than starting again at a key frame after the
    // current one, but for a key frame just after it, which costs no more; and
    // it gives the frames an open group of pictures shows before its key frame.
    if (currentFrame_ >= 0 && currentFrame_ < frame && KeyFrameAtOrBefore(frame) <= currentFrame_ + 1) {
        DecodeUpTo(frame);
        return;
    }
    SeekBackTo(frame);
    DecodeUpTo(frame);
    // A frame that an open group of pictures shows before its key frame leans on
    // the group before, and an index that reaches past the data of a truncated
    // file can seek to where no picture is: the frame is then found from the key
    // frame before, or from the start.
    for (int64_t key = KeyFrameAtOrBefore(frame); currentFrame_ < 0 && frame > 0 && key != 0;) {
        key = key > 0 ? std::max<int64_t>(KeyFrameAtOrBefore(key - 1), 0) : 0;
        SeekBackTo(key);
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
    const FramePointer scaled = ScaledFrame(*scaler_, frame, AV_PIX_FMT_RGB32, frame.width, frame.height);
    if (!scaled) return picture_;
    QImage picture(frame.width, frame.height, QImage::Format_RGB32);
    const size_t rowBytes = size_t(frame.width) * 4;
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(picture.scanLine(y), scaled->data[0] + ptrdiff_t(y) * scaled->linesize[0], rowBytes);
    picture_ = std::move(picture);
    pictureFrame_ = currentFrame_;
    return picture_;
}
