/*
 * Holds the last picture that could be decoded while the player moves from frame to frame, and
 * notes where pictures are missing. GoTo asks the decoder for a frame and replaces picture_ only
 * on success; on failure InToldStretch decides whether the gap is new, and a new one waits in
 * notHad_ until TakeFrameNotHad collects it.
 */
#include "platform/mcivideo.h"

#include "platform/aviframes.h"

#include <algorithm>
#include <utility>

MovieVideo::MovieVideo() = default;
MovieVideo::~MovieVideo() = default;

std::unique_ptr<MovieVideo> MovieVideo::Open(const QString& file, OpenError* why) {
    const auto fail = [why](OpenError error) {
        if (why) *why = error;
        return nullptr;
    };
    std::unique_ptr<AviFile> avi = AviFile::Open(file);
    if (!avi || !FfmpegLoaded()) return fail(OpenError::CannotRead);
    const int stream = FirstVideoStream(*avi);
    if (stream < 0) return fail(OpenError::NoVideo);
    const AviStreamInfo info = avi->StreamInfo(stream);
    std::unique_ptr<MovieVideo> video(new MovieVideo);
    video->start_ = info.start;
    video->size_ = QSize(info.frame.right - info.frame.left, info.frame.bottom - info.frame.top);
    video->rate_ = AVRational{int(info.rate), int(info.scale)};
    video->frameCount_ = info.length;
    // The decoder takes avi over here, so info has to be read before.
    video->decoder_ = AviFrameDecoder::Open(std::move(avi), file, stream, video->size_.width(), video->size_.height());
    if (!video->decoder_ || video->rate_.num <= 0 || video->rate_.den <= 0) return fail(OpenError::NoVideo);
    if (why) *why = OpenError::None;
    return video;
}

void MovieVideo::GoTo(int64_t frame) {
    if (frame == currentFrame_) return;
    currentFrame_ = frame;
    // Decoded into a fresh image, so a failure partway leaves picture_ untouched.
    QImage picture(size_, QImage::Format_RGB32);
    const int64_t position = start_ + frame;
    const bool had = !picture.isNull() && decoder_->FramePixels(position, picture.bits(), picture.bytesPerLine());
    dataEnded_ = decoder_->EndsBefore(position);
    if (had) {
        picture_ = std::move(picture);
        toldStretch_.reset();
    } else if (frame < frameCount_ && !InToldStretch(frame)) {
        notHad_ = frame;
        toldStretch_ = Stretch{frame, frame};
    }
}

// Whether frame, which cannot be had, lies in the stretch told last, which
// then reaches it: every frame between them lacks a picture too.
bool MovieVideo::InToldStretch(int64_t frame) {
    if (!toldStretch_) return false;
    Stretch& told = *toldStretch_;
    // With 10 to 12 told, frame 15 asks the decoder about 12 to 15; if it lacks them all, the
    // stretch grows to 10 to 15. Frame 11 lies inside and needs no asking.
    const bool in = frame > told.last    ? decoder_->LacksAllFrom(start_ + told.last, start_ + frame)
                    : frame < told.first ? decoder_->LacksAllFrom(start_ + frame, start_ + told.first)
                                         : true;
    if (in) told = {std::min(told.first, frame), std::max(told.last, frame)};
    return in;
}

// Leaves toldStretch_ alone, so further frames of the same gap are not told again.
std::optional<int64_t> MovieVideo::TakeFrameNotHad() { return std::exchange(notHad_, std::nullopt); }
