#pragma once
// One stream of a media file decoded with FFmpeg: the first stream of a kind
// that FFmpeg can decode, the file's other streams skipped while reading.

#include "platform/ffmpeg.h"

#include <QString>

class StreamDecoder {
public:
    enum class OpenError { None, CannotRead, NoStream };

    // CannotRead also when FFmpeg cannot be loaded.
    OpenError Open(const QString& file, AVMediaType type);

    AVStream& Stream() const { return *stream_; }
    AVCodecContext& Codec() const { return *codec_; }
    const AVFormatContext& Input() const { return *input_; }

    // The next frame of the stream in decoding order; false at its end. Empty
    // packets (dropped frames) are skipped, and packets the decoder refuses
    // are passed over.
    bool Receive(AVFrame& frame);
    // Goes back to the key frame at or before timestamp, or to the start when
    // the file cannot seek there; what was decoded ahead is forgotten.
    void SeekBack(int64_t timestamp);

private:
    InputContext input_;
    AVStream* stream_ = nullptr;
    CodecContext codec_;
    PacketPointer packet_;
    bool flushed_ = false;  // the decoder was told the data is over
};
