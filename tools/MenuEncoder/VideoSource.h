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

// The compressed frames of an AVI's MPEG-4 Part 2 video, read without
// decoding, for a direct stream copy.
class MoviePackets {
public:
    // nullptr, with the reason, when the file is not an AVI whose video is MPEG-4 Part 2.
    static std::unique_ptr<MoviePackets> Open(const QString& path, QString& reason);

    const AVCodecParameters& Parameters() const { return *stream_->codecpar; }
    AVRational FrameDuration() const { return stream_->time_base; }
    int64_t FrameCount() const { return stream_->nb_frames > 0 ? stream_->nb_frames : -1; }

    // The next frame's packet, timed in positions from the first frame; nullptr
    // at the end, or on a failure, with the reason. Valid until the next call.
    AVPacket* Next(QString& reason);

private:
    MoviePackets(QString path, InputContext input, AVStream* stream);

    QString path_;
    InputContext input_;
    AVStream* stream_;
    PacketPointer packet_{av_packet_alloc()};
    int64_t start_ = AV_NOPTS_VALUE;
};

// "file:" before a path, so that FFmpeg never reads a name as a protocol.
QByteArray FileAddress(const QString& path);

// False, with the reason "failure: its KIND stream declares the impossible rate
// RATE/SCALE", when the AVI header of FFmpeg's stream of the input at path
// declares a rate that FFmpeg holds as another (ImpossibleRate); true for any
// other stream, and for an input that is no AVI.
bool HasPossibleRate(const QString& path, const AVFormatContext& input, int stream, const QString& failure,
                     QString& reason);
