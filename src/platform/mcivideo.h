#pragma once
// The pictures of an AVI movie's first video stream for the player, read
// through the frame decoder that the chapter frames and pages read through:
// frames are numbered as the AVI index counts the stream's chunks (a dropped
// frame's chunk, which carries no picture, shows the picture before it),
// B-frames in the order they show, and a frame counts only where it was
// decoded whole (see AviFrameDecoder). Going on to a later frame decodes on
// without seeking.

#include "platform/ffmpeg.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <QImage>
#include <QSize>
#include <QString>

class AviFrameDecoder;

class MovieVideo {
public:
    enum class OpenError { None, CannotRead, NoVideo };

    // nullptr, with why, when the file cannot be read as an AVI or has no video FFmpeg decodes.
    static std::unique_ptr<MovieVideo> Open(const QString& file, OpenError* why = nullptr);
    ~MovieVideo();

    int64_t FrameCount() const { return frameCount_; }
    // Frames per second, exact (30000/1001 for 29.97).
    AVRational FrameRate() const { return rate_; }

    // Makes frame the current one. A frame that cannot be had (damaged, or past
    // the end of the data) keeps the last picture had.
    void GoTo(int64_t frame);
    // The picture of the current frame, or the last one had where it cannot
    // be; a null image before any picture was had.
    QImage Picture() const { return picture_; }
    // True when the last GoTo ran out of data before its frame: the file ends
    // early (truncated).
    bool DataEnded() const { return dataEnded_; }
    // The first frame asked of a stretch of frames that cannot be had, told
    // once: nothing when every frame asked since was had or lay in the stretch
    // told last. A picture had, or a jump into another stretch, ends a stretch.
    std::optional<int64_t> TakeFrameNotHad();

private:
    struct Stretch {
        int64_t first;
        int64_t last;
    };

    MovieVideo();
    bool InToldStretch(int64_t frame);

    std::unique_ptr<AviFrameDecoder> decoder_;
    int64_t start_ = 0;  // the stream's first position
    QSize size_;
    AVRational rate_{0, 1};
    int64_t frameCount_ = 0;

    int64_t currentFrame_ = -1;
    QImage picture_;
    bool dataEnded_ = false;
    // The frames asked of the stretch told last, from the first to the last,
    // every frame between them without a picture; none since a picture was had.
    std::optional<Stretch> toldStretch_;
    std::optional<int64_t> notHad_;
};
