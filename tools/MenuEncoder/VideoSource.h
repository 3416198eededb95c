#pragma once
// Where the frames of a menu video come from, decided by the file's content:
// an AVI file is a movie, decoded frame by frame at its positions; any other
// file is a picture that starts a numbered series (PictureSeries), one frame
// per picture, every picture decoded by what its content is, whatever its name
// ends in. Frames come as decoded, in their own size and pixel format.

#include "platform/ffmpeg.h"

#include <cstdint>
#include <memory>
#include <QString>

class VideoSource {
public:
    virtual ~VideoSource() = default;

    // nullptr, with the reason, when the file cannot be read as a movie or a picture.
    static std::unique_ptr<VideoSource> Open(const QString& path, QString& reason);

    // The time of one position: the movie's own frame duration; {0, 1} for
    // pictures, which have no rate of their own.
    virtual AVRational FrameDuration() const = 0;
    // The number of frames, or -1 when the movie does not say.
    virtual int64_t FrameCount() const = 0;
    // Whether the frames are compressed MPEG-4 Part 2 (false for pictures).
    virtual bool IsMpeg4() const = 0;
    // The path of a movie whose sound may be kept; empty for pictures.
    virtual QString MoviePath() const = 0;

    // The next frame, with its position from 0; nullptr at the end, or on a
    // failure, with the reason. The frame stays valid until the next call.
    virtual AVFrame* Next(int64_t& position, QString& reason) = 0;
};

// "file:" before a path, so that FFmpeg never reads a name as a protocol.
QByteArray FileAddress(const QString& path);
