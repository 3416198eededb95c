#pragma once
// The pictures of a movie's first video stream, decoded with FFmpeg for the
// player. Frames are numbered as the AVI index counts the stream's chunks: a
// dropped (empty) chunk is a frame that shows the picture before it.
//
// Going to a frame decodes from the key frame at or before it up to that frame
// (from the one before that for a frame an open group of pictures shows ahead
// of its key frame); a frame further on in the same group of pictures, or in
// the group just after, is decoded on from the current one without going
// back. Only the picture asked for is converted. The frames of an AVI with
// B-frames are numbered in the order they show, as FFmpeg decodes them.

#include "platform/ffmpeg.h"
#include "platform/streamdecoder.h"

#include <cstdint>
#include <memory>
#include <QImage>
#include <QString>

class MovieVideo {
public:
    enum class OpenError { None, CannotRead, NoVideo };

    // nullptr, with why, when the file cannot be read or has no video FFmpeg decodes.
    static std::unique_ptr<MovieVideo> Open(const QString& file, OpenError* why = nullptr);
    ~MovieVideo();

    int64_t FrameCount() const { return frameCount_; }
    // Frames per second, exact (30000/1001 for 29.97).
    AVRational FrameRate() const { return rate_; }

    // Makes frame the current one. Past the end of the data the last picture
    // that decoded stays; a frame that does not decode keeps the one before.
    void GoTo(int64_t frame);
    // The picture of the current frame; a null image before any picture decoded.
    QImage Picture();
    // True when the last GoTo ran out of data before its frame: the file ends
    // early (truncated), or with dropped frames.
    bool DataEnded() const { return dataEnded_; }

private:
    MovieVideo() = default;
    OpenError Start(const QString& file);
    // The next picture the decoder gives, with its frame number; false at the end of the data.
    bool DecodeNext(FramePointer& into, int64_t& number);
    int64_t KeyFrameAtOrBefore(int64_t frame) const;
    void SeekBackTo(int64_t frame);
    // Decodes on until the picture of frame (the last one at or before it) is current.
    void DecodeUpTo(int64_t frame);
    int64_t FrameOf(int64_t timestamp) const;
    int64_t TimestampOf(int64_t frame) const;

    StreamDecoder decoder_;
    bool timedByChunks_ = false;  // an AVI: its packets are timed by their chunks, not as their frames show
    AVRational rate_{0, 1};
    int64_t frameCount_ = 0;

    FramePointer current_;  // the picture of currentFrame_
    int64_t currentFrame_ = -1;
    FramePointer ahead_;  // decoded past the frame asked for, kept for the next frame
    int64_t aheadFrame_ = -1;
    int64_t lastNumber_ = -1;
    bool dataEnded_ = false;

    ScalerPointer scaler_;
    QImage picture_;
    int64_t pictureFrame_ = -1;
};
