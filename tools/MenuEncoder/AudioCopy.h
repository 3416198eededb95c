#pragma once
// The first audio stream of a file, copied whole and unchanged into the video
// (as FFmpeg's remux example copies a stream), starting at the video's start.
// Its packets are written as the video's time reaches them, so that the file
// is interleaved and nothing but one packet waits in memory.

#include "platform/ffmpeg.h"

#include <QString>

class AudioCopy {
public:
    // Opens the file's first audio stream. A file without one is refused with a
    // reason when required, and otherwise gives a copy that writes nothing.
    bool Open(const QString& path, bool required, QString& reason);
    bool HasStream() const { return input_ != nullptr; }

    // Adds the stream to the output, before its header is written.
    bool AddTo(AVFormatContext& output, QString& reason);
    // Writes the packets that begin at or before the time ts in time base tb,
    // and with ts absent every packet left.
    bool WriteUntil(AVFormatContext& output, int64_t ts, AVRational tb, QString& reason);
    bool WriteRest(AVFormatContext& output, QString& reason);

private:
    bool ReadNext(QString& reason);

    QString path_;
    InputContext input_;
    AVStream* source_ = nullptr;
    AVStream* target_ = nullptr;
    PacketPointer pending_{av_packet_alloc()};
    bool hasPending_ = false;
    int64_t start_ = AV_NOPTS_VALUE;
};
