#pragma once
// Decoded frames of a video stream of an AVI file, through FFmpeg's decoders.
// Positions are those of our reader (platform/avifile): the stream's start
// plus the number of its chunks before the frame. Each chunk goes to the
// decoder with its number as its timestamp, and each picture the decoder gives
// shows at the position its timestamp names, so a chunk that gives no picture
// (empty, a placeholder, a not-coded picture) is a position without one of its
// own, which shows the picture before it. Chunks are read where our reader's
// index names them, and past its last entry where the movie lists hold them
// (FFmpeg's reader reads a file without an index), so that what a decoding
// reads never depends on what was read before it, and decoders of one file
// share that index rather than each reading one of its own.

#include "platform/avifile.h"
#include "platform/bmpfile.h"
#include "platform/ffmpeg.h"
#include "platform/regularfile.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <QString>
#include <set>
#include <unordered_map>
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
    // Another decoder of the same stream at the same size, of its own (for
    // another thread), sharing what this one read of the file once: our
    // reader's headers and index, and FFmpeg's parameters of the stream.
    // Nothing where the file can no longer be opened.
    std::unique_ptr<AviFrameDecoder> Twin() const;

    // The frame at position: the picture FFmpeg's decoder gives there when it
    // decodes the stream from its start, B-frames in the order they show (a
    // picture shows at the chunk that brought it out of the decoder, less the
    // pictures the decoder holds back to order them; one given up at the end of
    // the data, after the picture before it), or the last picture before it
    // where none shows there. A chunk that gives no picture is a dropped frame:
    // empty, a not-coded picture, or a placeholder of a few bytes the decoder
    // refuses. A stream whose B-frames are packed with reference frames is left
    // to the decoder, which gives the packed B-frame with the chunk after; a
    // chunk of such a stream that the decoder refuses, passes over or gives a
    // damaged picture for loses every picture up to the next whole key picture,
    // the one held back with it (what the chunk held cannot be told). A stream
    // whose header counts more frames than its chunks shows its last picture to
    // its end.
    // Nothing where that picture is damaged: marked so by the decoder, or
    // leaning on a picture that was (a P-frame on the reference picture before
    // it, a B-frame on those on both sides), or on data lost, up to the next
    // whole key picture: a chunk that holds a picture (or a key frame's) and is
    // refused by the decoder, data not where the index says it lies (a chunk
    // header of another id there, or of another size that does not end where
    // a chunk header or the file's end follows), or not in the file. A lost
    // chunk that held a B-frame is lost alone: no picture leans on it. The
    // stream's headers tell it: the display time of the reference picture the
    // decoder holds, which the chunk brings out where it held a reference
    // picture, and which shows later where it held a B-frame; where they do
    // not tell, the frames after it are lost as after a reference picture.
    // What the decoder holds back at a loss shows only where the lost chunk
    // brings it out and its display time says it shows there (so a key picture
    // stays whole where the reference after it is refused); otherwise it is
    // not had, but for the movie's first picture, which shows at its start. A
    // position before the movie's first picture shows that picture.
    // Nothing for a position outside the stream, nor for any where the stream's
    // pictures need headers that neither its setup in the file nor its first
    // key frames hold whole (damage spoilt them): a decoder would guess them.
    // The answer is the same whatever was asked before, also on damaged data:
    // it is decoded forward by a decoding of its own (a new decoder, which has
    // read nothing before) from the key frame at or before it whose chunk
    // holds a key picture by its headers (some writers mark every chunk a key
    // frame; past the index, a chunk whose headers tell of a key picture is
    // one), or from the one before that where an open group of pictures shows
    // it ahead of its key frame. A later position goes on decoding without seeking where that gives
    // the same: within the group decoding started at, and, the decoding of the
    // group before kept aside, the frames the next group shows ahead of its key
    // picture. Reading stops once the pictures have passed the position and the
    // B-frames before it know the reference picture after them, and at a loss
    // (in a file without an index, which names no key frame after it, a
    // decoder of its own reads on to the next key picture);
    // the pictures passed are let go as reading goes, so that decoding far into
    // a group holds no more pictures than decoding near its start.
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
    // Whether the file's data ended before the chunk of the frame at position,
    // the last one asked, which neither the index nor the movie lists past it
    // hold: a file cut short, or its movie lists damaged past the index. A
    // movie that ends in chunks without a picture, or whose header counts more
    // frames than its chunks, shows its last picture to its end.
    bool EndsBefore(int64_t position) const;
    // Whether every frame from first, one without a picture, to last lacks one
    // too, so that the two lie in one stretch of frames without a picture.
    // Decodes last unless it was asked last, and the frames before a stretch
    // it finds where decoding started, to see whether it begins earlier.
    bool LacksAllFrom(int64_t first, int64_t last);
    // The most pictures the decoder held at once since it was opened, decoded
    // and not yet passed by the positions asked: what its memory grows with.
    size_t MostPicturesHeld() const { return mostHeld_; }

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

    // A picture the decoder gave, at the position it shows at; or, without
    // one, where frames that cannot be had begin.
    struct Shown {
        FramePointer picture;
        int64_t at = 0;
        bool whole = false;
        bool bidirectional = false;  // a B-frame: whole only if the reference picture after it is
    };

    // The display time the headers of a chunk's first picture give, and whether it is a B-frame.
    struct ShownTimeOf {
        int64_t chunk = 0;
        int64_t time = 0;
        bool bidirectional = false;
    };

    // A chunk read and not yet decoded; no packet where its data is lost: not
    // where the index says it lies, or not in the file.
    struct Chunk {
        int64_t number = 0;
        PacketPointer packet;
    };

    // The pictures the decoder gave at once, and whether it marked any damaged.
    struct Received {
        int pictures = 0;
        bool damaged = false;
    };

    // What a lost chunk held, as far as the stream's headers tell.
    enum class Refused { BFrame, Reference, Unknown };

    // Where a picture shows, by the decoder, and its display time.
    struct PlacedTime {
        int64_t at = 0;
        int64_t time = 0;
    };

    // What the decoders of one file share, read of it once.
    struct Movie;

    // One decoding of the stream, by a decoder of its own, from a key frame (or
    // the stream's first chunk) on.
    struct Decoding {
        CodecContext decoder;
        // A parser of the stream's headers, its context, and the display time
        // they give of each chunk read.
        ParserPointer timesParser;
        CodecContext timesContext;
        std::vector<ShownTimeOf> shownTimes;
        // Chunks read ahead of the decoder, to tell what a refused one held.
        std::deque<Chunk> readAhead;
        // The key frame it started at; the last chunk read; whether nothing
        // more is read (the file's end, or data lost); whether the reference
        // picture given last is whole; the pictures given and not yet taken,
        // in the order they show, the position of the last and of the last
        // that is not a B-frame.
        int64_t from = 0;
        int64_t readTo = -1;
        bool ended = false;
        bool referenceWhole = false;
        std::deque<Shown> given;
        int64_t lastAt = 0;
        int64_t settledTo = 0;
        std::optional<int64_t> firstAt;  // where the first picture or loss it gave shows
        // The last reference picture the decoder gave with a packet, read
        // after the last dropped frame, which ties display times to the places
        // pictures show at up to the next.
        std::optional<PlacedTime> anchor;
        int64_t lastDropped = -1;
        int64_t lastWithData = -1;  // the last chunk read that held data
        // The chunk whose data lost ended it.
        std::optional<int64_t> lostChunk;
        // The position taken to, whether anything was taken there, and its
        // picture, none where it cannot be had. Where the frames lacking a
        // picture up to there begin, and whether that is only where decoding
        // started, the frames before unknown.
        int64_t takenTo = -1;
        bool tookAny = false;
        FramePointer current;
        int64_t lackFrom = -1;
        bool lackSinceSeek = false;
    };

    AviFrameDecoder() = default;
    static std::unique_ptr<AviFrameDecoder> Made(std::shared_ptr<const Movie> movie, int streamIndex, int width,
                                                 int height, FrameMemory* memory, const AviFrameDecoder* twinOf);
    const AviFile& File() const;
    bool Indexed() const;
    const AVFrame* Decoded(int64_t position);
    bool DecodeFrom(int64_t key, int64_t position);
    bool GoesOn(int64_t start, int64_t position);
    int64_t KeyBefore(int64_t key);
    bool Start(int64_t from, int64_t position);
    bool NewDecoding(int64_t target);
    CodecContext NewDecoder() const;
    void ReadTo(int64_t position);
    bool Settled(int64_t position) const;
    bool DataEndEarly() const;
    bool ReadChunk();
    std::optional<Chunk> ReadNext();
    std::optional<Chunk> ReadIndexed(int64_t number);
    std::optional<uint32_t> SizeToRead(size_t n);
    bool PaddedWithData(const AviChunkPlace& place, uint32_t size);
    bool EndsWhole(size_t n, uint32_t size);
    std::optional<AviChunkPlace> PlaceOf(int64_t n);
    std::optional<AviChunkPlace> ReadablePlaceOf(int64_t n);
    void WalkPastIndex(size_t count);
    std::optional<uint64_t> EndOfChunkAt(const AviChunkPlace& place);
    std::optional<AviChunkHeader> HeaderOf(const AviChunkPlace& place);
    bool ChunkUnnamedAround(size_t n);
    uint32_t DataSizeAt(const AviChunkPlace& place);
    std::optional<int64_t> KeyChunkFrom(int64_t n);
    std::optional<int64_t> KeyPictureChunkFrom(int64_t n);
    int64_t KeyFrameAtOrBefore(int64_t position);
    std::optional<int64_t> UnmarkedKeyPicture(int64_t first, int64_t last);
    bool HoldsKeyPicture(int64_t chunk);
    PacketPointer HeadOf(const AviChunkPlace& place);
    AVPictureType HeadPictureType(const AviChunkPlace& place);
    void NoteShownTime(const AVPacket& packet, int64_t chunk);
    const ShownTimeOf* ShownTime(int64_t chunk) const;
    std::optional<int64_t> LatestTimeBefore(int64_t chunk) const;
    int64_t FrameTime() const;
    int64_t Frames(int64_t time) const;
    void Decode(const AVPacket& packet, int64_t chunk);
    bool IsKeyFrame(int64_t chunk);
    int64_t StatedSize(const AVPacket& packet, int64_t chunk) const;
    bool PacksBFrames();
    void FindStreamHeaders();
    QByteArrayView Headers() const;
    bool TellsPictureTypes();
    void LoseChunk(int64_t chunk);
    bool NamedEmpty(int64_t chunk);
    bool EndsAstray(int64_t chunk);
    bool EmptyPastIndex(int64_t number);
    Refused RefusedPicture(int64_t chunk);
    const ShownTimeOf* LatestBFrameBefore(int64_t chunk) const;
    std::optional<PlacedTime> BFrameSoonAfter(int64_t chunk);
    const ShownTimeOf* NextShownAfter();
    Received Receive();
    void Give(FramePointer picture, int64_t at, bool byPacket, int64_t chunk);
    void Place(Shown shown);
    void LoseOwnPlace(int64_t chunk);
    bool LeansOnTheGroupBefore(int64_t chunk) const;
    bool TellsBFramesUnpacked(const AVPacket& packet) const;
    bool ReadRightAfterTheKey(int64_t chunk) const;
    void Lose(int64_t chunk, bool heldShows);
    void EndReading();
    void GiveUpHeld(int64_t at);
    void Take(int64_t position, bool settled);
    void Keep(FramePointer picture);
    std::optional<DibImage> Picture(const AVFrame& frame);
    const AVFrame* Scaled(const AVFrame& frame, AVPixelFormat format);
    bool CopyScaled(const AVFrame& frame, AVPixelFormat format, int pixelBytes, uint8_t* rows, ptrdiff_t bytesPerLine);
    std::optional<DibImage> TakePicture();

    std::shared_ptr<const Movie> movie_;
    int stream_ = 0;
    int width_ = 0;
    int height_ = 0;
    QByteArray streamHeaders_;    // the headers the stream's key frames carry, where its setup holds none
    bool tellsTypes_ = false;     // FFmpeg's parser of the stream's headers tells picture types
    bool packedBFrames_ = false;  // each B-frame in the chunk of the reference picture before it
    bool headersLost_ = false;    // neither the stream's setup nor its key frames hold the headers it needs
    // The file, where its index says where each chunk lies.
    std::unique_ptr<RegularFile> data_;
    // The last position asked (-1 where the next starts anew), answered by the
    // decoding now; the one before it, set aside while it may answer again.
    int64_t last_ = -1;
    Decoding now_;
    std::optional<Decoding> aside_;
    // A group whose key frame's decoding gives nothing up to until: those
    // frames are the group before's.
    struct {
        int64_t key = -1;
        int64_t until = -1;
    } ahead_;
    // While the decoder gives up what it holds: where it shows, and whether
    // that place is not known, at a loss, so that it is not had.
    int64_t givenUpAt_ = AV_NOPTS_VALUE;
    bool givenUpNowhere_ = false;
    // The chunks of the stream the movie lists hold past the index's last
    // entry, walked to as reading reaches them: where each lies, those that
    // hold a key picture (counted from the stream's start), where the walk
    // goes on, whether it found the last, whether the file's end came right
    // after a chunk then, and, where it cut the last short, the size that
    // chunk's header states.
    struct {
        std::vector<AviChunkPlace> places;
        std::vector<int64_t> keys;
        uint64_t next = 0;
        bool ended = false;
        bool endsWhole = false;
        uint32_t cutShortFrom = 0;
    } pastIndex_;
    // Whether the chunk of each key frame of the index asked holds a key picture.
    std::unordered_map<int64_t, bool> keyPictures_;
    // Chunks the index does not mark key frames whose headers tell a key
    // picture, found after lost data.
    std::set<int64_t> keysPastLosses_;
    // Reused between frames: the frame the decoder fills next, the scaled picture and the scaler.
    FrameMemory own_;
    FrameMemory* memory_ = &own_;
    // A scaler for each thumbnail size asked.
    std::vector<Thumbnailer> thumbnailers_;
    size_t mostHeld_ = 0;
};
