#pragma once
// One stream of a media file decoded with FFmpeg: the first stream of a kind
// that FFmpeg can decode, the file's other streams skipped while reading.
// FFmpeg reads the file through the program's own RegularFile, so that only a
// regular file is read, no further than it was long when it was opened.

#include "platform/ffmpeg.h"

#include <memory>
#include <QString>

class RegularFile;

class StreamDecoder {
public:
    enum class OpenError { None, CannotRead, NoStream };

    StreamDecoder();
    ~StreamDecoder();
    StreamDecoder(const StreamDecoder&) = delete;
    StreamDecoder& operator=(const StreamDecoder&) = delete;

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
    // Made in this order and gone in the other: FFmpeg reads through them.
    std::unique_ptr<RegularFile> file_;
    IoContext reading_;
    InputContext input_;
    AVStream* stream_ = nullptr;
    CodecContext codec_;
    PacketPointer packet_;
    bool flushed_ = false;  // the decoder was told the data is over
};
