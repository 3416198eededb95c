#pragma once
// Writing an AVI file with one video stream, frame by frame from pictures, with
// FFmpeg's AVI muxer and the encoder of the compressor's FourCC. The steps follow
// the writer's own: create the file, the stream and the compressed stream, set
// the format (which writes the file's header), write frames at their positions,
// and close, which drains the encoder and completes the file with its index.
// A write the file system refuses (a full disk) is kept with the system's
// reason: every step after it fails, as the file cannot be whole.
//
// The compressors are the MPEG-4 Part 2 family ("divx", "DIVX", "DX50", "xvid"),
// encoded with a fixed quantiser, a key frame every kKeyFrameInterval frames
// (unless told otherwise),
// no B-frames and one thread; the FourCC is the stream's handler and the
// bitmap's compression. Every frame becomes one chunk at its position: a
// position skipped leaves an empty chunk, as a dropped frame does.

#include "platform/ffmpeg.h"

#include <cstdint>
#include <optional>
#include <QByteArray>
#include <QImage>
#include <QString>

class AviFileWriter {
public:
    static constexpr int kQuantiser = 3;
    static constexpr int kKeyFrameInterval = 300;

    // A FourCC as its four characters, first character in the lowest byte.
    static bool IsKnownCompressor(uint32_t handler);

    explicit AviFileWriter(int keyFrameInterval = kKeyFrameInterval) : keyFrameInterval_(keyFrameInterval) {}
    AviFileWriter(const AviFileWriter&) = delete;
    AviFileWriter& operator=(const AviFileWriter&) = delete;
    ~AviFileWriter() { Close(); }

    // Creates the file, replacing one of that name; false when it cannot be created
    // or FFmpeg cannot be loaded.
    bool OpenFile(const QString& path);
    // The video stream: frames per second rate / scale, the frame size and the stream's name.
    // False without a file, or for a rate, scale or size the stream cannot take.
    bool CreateStream(uint32_t scale, uint32_t rate, int width, int height, const QByteArray& name);
    // False without a stream, or when no encoder answers the FourCC.
    bool CreateCompressor(uint32_t handler);
    // Opens the encoder and writes the file's header; false when either fails.
    bool SetFormat();
    // Encodes the picture, scaled to the stream's size when it differs, as the
    // frame at position; positions must rise. The same picture again (a still
    // video) is not converted again.
    bool WriteFrame(int64_t position, const QImage& picture);
    // Drains the encoder, writes the index and closes the file; a file whose header
    // was never written is closed as it stands. False when any of that failed.
    bool Close();

    // Why the file being written, or last closed, could not be written, or the
    // last one could not be created: the system's reason ("No space left on
    // device"); empty while every write went through. A new OpenFile clears it.
    const QString& WriteError() const { return writeError_; }

    bool HasFile() const { return output_ != nullptr; }
    bool HasStream() const { return stream_ != nullptr; }
    bool HasCompressor() const { return encoder_ != nullptr; }

private:
    bool Convert(const QImage& picture);
    bool Drain();
    bool WritePackets();
    // Whether error (the file's own record of its writes, or the result of
    // closing it) tells of a write the system refused; its reason is kept.
    bool Refused(int error);

    int keyFrameInterval_;
    OutputContext output_;
    AVStream* stream_ = nullptr;
    CodecContext encoder_;
    FramePointer frame_;
    PacketPointer packet_;
    ScalerPointer scaler_;
    // The picture frame_ holds converted, by its cache key; none before the first.
    std::optional<qint64> converted_;
    bool headerWritten_ = false;
    QString writeError_;
};
