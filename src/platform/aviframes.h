#pragma once
// Decoded frames of a video stream of an AVI file, through FFmpeg's decoders.
// Positions are those of our reader (platform/avifile): the stream's start
// plus the number of its chunks before the frame, the chunk of a dropped frame
// counted (empty, or a few bytes that carry no picture), so a dropped frame
// shows the frame before it.

#include "platform/avifile.h"
#include "platform/bmpfile.h"
#include "platform/ffmpeg.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <QString>
#include <vector>

// Memory a caller keeps across the grabs of several decoders (the thumbnails of
// one fill), so that grabs after the first reuse it rather than faulting in
// fresh pages: the picture given back after use, the decoder's receiving and
// scaled frames and the scaler. Anything of another size is replaced.
struct FrameMemory {
    DibImage picture;
    FramePointer spare;
    FramePointer scaled;
    ScalerPointer scaler;
};

class AviFrameDecoder {
public:
    // The decoder of stream streamIndex (a video stream of the file as our reader
    // sees it) delivering 24-bit bitmaps of width x height. Nothing when the file
    // or the stream cannot be decoded, or the size is empty or past the bitmap
    // limits (refused before anything is allocated).
    static std::unique_ptr<AviFrameDecoder> Open(const QString& path, int streamIndex, int width, int height);
    // The same on the file of path opened already by the caller, which is not read again.
    // With memory, the decoder works in it (it must outlive the decoder) instead of its own.
    static std::unique_ptr<AviFrameDecoder> Open(std::unique_ptr<AviFile> file, const QString& path, int streamIndex,
                                                 int width, int height, FrameMemory* memory = nullptr);

    // The frame at position: the one FFmpeg's decoder gives there when it
    // decodes the stream from its start, B-frames in the order they are shown.
    // It is decoded forward from the key frame at or before it, or from the one
    // before that where an open group of pictures shows it ahead of its key
    // frame, or where damage met after that key frame may have cost it. A frame
    // counts only when it comes of a key frame decoded since the seek and since
    // the last damage met (a picture the decoder refused, a picture it marked as
    // damaged, data that is not where the index says); a frame the decoder
    // gives nothing for shows the whole one before it in its group of pictures,
    // as a dropped frame does, but not across damage. A position before the
    // movie's first picture, where its first chunk is a key frame, shows that
    // picture. Nothing for a position outside the stream or a frame that cannot
    // be had: from the first one damage costs up to the next whole key frame's.
    // A later position with no key frame after the one asked last, but for one
    // just after it, goes on decoding from there without seeking, so a run of
    // frames costs one seek, also where frames cannot be decoded: reading stops
    // once the packets pass the position, or at data out of its place, not at
    // the end of the file.
    // The bitmap is the memory's picture when that has the decoder's size.
    std::optional<DibImage> Frame(int64_t position);
    // The same frame as 32-bit pixels written into rows (the decoder's height of
    // rows bytesPerLine apart, top row first, each pixel blue, green, red, 255 in
    // memory): the pixels DibToImage gives of Frame's bitmap, without the bitmap
    // in between. False where Frame gives nothing.
    bool FramePixels(int64_t position, uint8_t* rows, ptrdiff_t bytesPerLine);
    // The frame at position as FramePixels writes it, scaled straight from the
    // decoded frame to width x height without smoothing (each pixel the one
    // nearest its centre; where the decoder's own format keeps one colour for
    // several pixels, that of a pixel beside it), whatever the decoder's own
    // size: a thumbnail costs its own size, not the frame's. The same position
    // again is not decoded again, so one frame gives thumbnails of several sizes
    // at the cost of one.
    bool ThumbnailPixels(int64_t position, int width, int height, uint8_t* rows, ptrdiff_t bytesPerLine);
    // Whether the file's data ended before the frame at position, the last
    // one asked, came: a file cut short, or one that ends in dropped frames.
    bool EndsBefore(int64_t position) const { return atFileEnd_ && decodedTo_ < position; }
    // Whether every frame from first, one without a picture, to last lacks one
    // too, so that the two lie in one stretch of frames without a picture.
    // Decodes last unless it was asked last, and the frames before a stretch
    // it finds where decoding started, to see whether it begins earlier.
    bool LacksAllFrom(int64_t first, int64_t last);

private:
    struct Thumbnailer {
        Thumbnailer(int width, int height) : width(width), height(height) {}
        int width = 0;
        int height = 0;
        ScalerPointer sizing;  // the decoded frame to the thumbnail's size, in its own format
        FramePointer sized;
        ScalerPointer colours;  // that to 32-bit pixels
        FramePointer coloured;
    };

    AviFrameDecoder() = default;
    const AVFrame* Decoded(int64_t position);
    bool GoesOn(int64_t key, int64_t position) const;
    bool DecodeFromKeyFrame(int64_t key, int64_t position, FramePointer& kept);
    bool EarlierStartMayGive(int64_t position) const;
    bool Seek(int64_t target);
    void ReadTo(int64_t position, FramePointer& kept);
    bool InPlace(const AVPacket& packet) const;
    bool PassesPosition(int64_t dts, int64_t position) const;
    void Damage(int64_t at);
    void DamageAtPacket(int64_t dts, int64_t position, FramePointer& kept);
    void Lose(FramePointer& kept, int64_t at);
    bool Refused(int64_t dts, int64_t position, FramePointer& kept);
    void EndReading(int64_t position, FramePointer& kept);
    bool HeldShowNext() const;
    bool Receive(int64_t position, FramePointer& kept);
    void CountBFrames(const AVFrame& frame);
    int64_t PositionOf(AVFrame& frame);
    bool Take(FramePointer& frame, int64_t at, bool whole, int64_t position, FramePointer& kept);
    std::optional<DibImage> Picture(const AVFrame& frame);
    const AVFrame* Scaled(const AVFrame& frame, AVPixelFormat format);
    bool CopyScaled(const AVFrame& frame, AVPixelFormat format, int pixelBytes, uint8_t* rows, ptrdiff_t bytesPerLine);
    std::optional<DibImage> TakePicture();

    std::unique_ptr<AviFile> file_;
    int stream_ = 0;
    int width_ = 0;
    int height_ = 0;
    InputContext input_;
    CodecContext decoder_;
    // Where decoding stands: the last position asked (-1 where the next starts
    // anew, after a seek that failed), its frame (none where it was not got),
    // and the first frame decoded past it, at aheadAt_, whole or not.
    int64_t last_ = -1;
    FramePointer current_;
    FramePointer ahead_;
    int64_t aheadAt_ = -1;
    bool aheadWhole_ = false;
    // Since the last seek: whether the file gives nothing more (its end, or data
    // out of its place); whether damage was met, the last at damagedAt_; whether the decoder's frames come of a key frame decoded since
    // the seek and after that damage; the timestamp of the last packet fed;
    // whether the file's end was met, and the last position the decoder gave.
    bool ended_ = false;
    bool damaged_ = false;
    int64_t damagedAt_ = -1;
    bool whole_ = false;
    int64_t fedAt_ = -1;
    bool atFileEnd_ = false;
    int64_t decodedTo_ = -1;
    // Where the frames lacking a picture up to the position asked last begin,
    // and whether that is only where decoding started, the frames before unknown.
    int64_t lackFrom_ = -1;
    bool lackSinceSeek_ = false;
    // Since the seek: whether it was to the stream's start, a key frame; the
    // B-frames given since the last reference picture, and the most given
    // between two of them (-1 before the first reference picture, or the second).
    bool fromWholeStart_ = false;
    int64_t bRun_ = -1;
    int64_t longestBRun_ = -1;
    // Whether the stream packs B-frames with reference frames, once a chunk showed it.
    bool packedPictures_ = false;
    // Reused between frames: the frame the decoder fills next, the scaled picture and the scaler.
    FrameMemory own_;
    FrameMemory* memory_ = &own_;
    // A scaler for each thumbnail size asked.
    std::vector<Thumbnailer> thumbnailers_;
};
