#pragma once
// Stream information and key frames of AVI files, read from their headers and
// indexes only: the RIFF "AVI " form with "avih", the "strl" lists ("strh",
// "strf", "strn", "indx") and "idx1", and the OpenDML indexes ("indx" super
// indexes pointing at "ix##" chunks) of files made of several RIFFs. Media data
// is never read, so opening a file costs its headers and its index, whatever
// the length of the movie: of the chunks the index names, only the header of
// each stream's first is read, to see that the index points where the file
// holds them, and each of the others must lie past the one named before it of
// its stream, as the file holds them in order. Raw header values are kept as they stand, and a DivX subtitle
// stream stays the video-typed stream it is in the file.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QString>
#include <span>
#include <vector>

class QIODevice;

// Four characters packed as the file holds them: the first in the lowest byte.
constexpr uint32_t FourCC(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

// The file as a whole. rate / scale is its frame rate: one million over the
// main header's microseconds per frame.
struct AviFileInfo {
    uint32_t streams = 0;
    uint32_t scale = 0;
    uint32_t rate = 0;
};

struct AviRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The characters of a stream name that a stream record holds, before the NUL
// that ends it; a longer name in the file is cut to them.
constexpr int kAviStreamNameLength = 63;

struct AviStreamInfo {
    QByteArray type;     // "vids", "auds", "txts", ...
    QByteArray handler;  // the codec's FourCC
    uint32_t scale = 0;
    uint32_t rate = 0;  // rate / scale: samples (frames) per second
    uint32_t start = 0;
    uint32_t length = 0;
    uint32_t sampleSize = 0;  // 0: one chunk a sample (a frame, or a block of variable-rate audio)
    AviRect frame;            // the bitmap's size when the header's rectangle is empty
    QString name;             // up to its first NUL, at most kAviStreamNameLength characters
};

// A DivX subtitle stream: a video-typed stream whose name starts with "SUBTITLE" in any case.
bool IsSubtitleStream(const AviStreamInfo& stream);
// A stream's kind as the program counts streams: a subtitle is a video-typed
// stream named "SUBTITLE…" (IsSubtitleStream).
enum class AviStreamKind { Video, Audio, Subtitle, Other };
AviStreamKind StreamKindOf(const AviStreamInfo& stream);

// A stream's rate that FFmpeg's reader cannot hold: it takes scale / rate as a
// time base, whose terms go up to 2147483647, and beyond them it holds another
// rate than the file declares, or one it cannot write; a rate or scale of 0 of
// a video or audio stream, which its frames are timed by, it replaces by one
// of its own. A DivX subtitle's packets carry their own times (FFmpeg's writer
// declares 0/0 for every one), and so does a stream of handler "DXSB" or
// "DXSA" whatever its name. The words "declares the impossible rate
// RATE/SCALE" for such a rate, nothing for any other.
std::optional<QString> ImpossibleRate(const AviStreamInfo& stream);

enum class AviSearch { NextKey, PreviousKey };

// A chunk header: where it lies in the file, its id and the size of its data.
struct AviChunkHeader {
    uint64_t at = 0;
    uint32_t id = 0;
    uint32_t size = 0;
};

// What is wrong with an index entry that names a chunk the file does not hold
// where the entry says; found is the header that starts there, nothing when no
// chunk does. Nothing when found is the chunk named.
std::optional<QString> AviIndexFault(const AviChunkHeader& named, const std::optional<AviChunkHeader>& found);

// Where the offsets of an idx1 count from: the type of its RIFF's "movi" list,
// as most writers have it, or the start of the file.
enum class Idx1Base { MovieList, FileStart };

// The base of the idx1 whose entries are given, movie being the position of the
// "movi" list's type; idAt gives the four bytes at a position of the file,
// nothing where there are none. Its first entry that names a stream's chunk (the
// first entry when none does) decides: the base at which the file holds that
// chunk; when it holds it at neither, an offset below movie counts from the list.
Idx1Base FindIdx1Base(std::span<const char> entries, uint64_t movie,
                      const std::function<std::optional<uint32_t>(uint64_t)>& idAt);

// The four characters at position of file; nothing where it holds none.
std::optional<uint32_t> FourCCAt(QIODevice& file, uint64_t position);

// The header of a chunk at position of file: four printable characters and a
// size that the file holds; nothing where there is none.
std::optional<AviChunkHeader> ChunkHeaderAt(QIODevice& file, uint64_t position);

// Whether id names a chunk of stream's data: its number and "dc" or "db".
bool IsDataChunkOf(uint32_t id, int stream);

// The first chunk of stream's data that the file holds at or after position,
// or one of its number whose kind no video stream's chunk has (its id damaged, so
// that what it held is lost, not its place), found as a reader without an
// index finds it: walking the chunk headers in file order, into "RIFF" "AVIX"
// parts and "LIST" "movi" and "rec " lists, past every other chunk. The last
// may be one of the stream's data that the file's end cuts short, some of its
// data there. Nothing where the file ends first, or the walk meets bytes that
// are no chunk's header, or any other chunk that runs past the file's end;
// then, with endsWhole, whether it was the file's end, right after a chunk.
std::optional<AviChunkHeader> NextChunkOfStream(QIODevice& file, uint64_t position, int stream,
                                                bool* endsWhole = nullptr);

// Whether the file ends inside one of the RIFF parts it is made of, which
// declare more bytes than it holds: a file cut short.
bool EndsInsideItsParts(QIODevice& file);

// Sees each chunk that the indexes the reader takes name (a stream's OpenDML
// index when it has one, else its entries of idx1), in their order.
using AviIndexVisitor = std::function<void(const AviChunkHeader& named)>;

// Whether an open file keeps the key frames of its index for FindKeyFrame, and
// where the chunks of its video streams lie for ChunkPlaces. A reader of stream
// headers alone skips them, which saves most of the time of a long movie; its
// indexes are read and checked all the same, so that a file is refused alike.
enum class AviKeyFrames { Keep, Skip };

// Where the index says the data of a chunk lies in the file, how many bytes it
// holds and its id ("00dc"), which the chunk's header there is to give.
struct AviChunkPlace {
    uint64_t data = 0;
    uint32_t size = 0;
    uint32_t id = 0;
};

// Why Read refused a file: an index that names a stream's chunks where or in
// an order the file does not hold them (the reason saying which entry), or
// anything else.
enum class AviRefusal { Index, Other };

class AviFile {
public:
    // nullptr, with the reason in error, when the file cannot be read as an AVI file.
    static std::unique_ptr<AviFile> Open(const QString& path, QString* error = nullptr,
                                         AviKeyFrames keyFrames = AviKeyFrames::Keep);
    // The same from any device; visit, when given, sees every chunk the indexes
    // name, each before the reader looks at it; refusal, when given, is set with error.
    static std::unique_ptr<AviFile> Read(QIODevice& device, QString* error = nullptr,
                                         AviKeyFrames keyFrames = AviKeyFrames::Keep, const AviIndexVisitor& visit = {},
                                         AviRefusal* refusal = nullptr);

    const AviFileInfo& Info() const { return info_; }
    // index from 0 to Info().streams - 1.
    const AviStreamInfo& StreamInfo(int index) const { return streams_.at(index).info; }
    // Replaces a stream's record in this open file only; nothing is written to the
    // file. False for a stream that does not exist or a name the record cannot hold.
    bool SetStreamInfo(int index, const AviStreamInfo& info);
    // The first key frame at or after position (NextKey), or the last one at or
    // before it (PreviousKey); -1 when there is none, the file has no index or its
    // key frames were skipped.
    // Positions count the stream's chunks from its start value.
    int64_t FindKeyFrame(int stream, int64_t position, AviSearch search) const;

    // The chunks the index names for a video stream, in their order: the chunk at
    // position p is the (p - start)-th. Empty for other streams, for a file
    // without an index and where the key frames were skipped.
    std::span<const AviChunkPlace> ChunkPlaces(int stream) const;

    // The stream that FFmpeg's reader gives the index ffmpegIndex: it makes one of
    // every stream but those of type "pads". nullptr when there is none.
    const AviStreamInfo* StreamOfFfmpegIndex(int ffmpegIndex) const;

private:
    friend class AviReader;
    struct Stream {
        AviStreamInfo info;
        std::vector<uint32_t> keyFrames;  // chunk numbers, ascending
        std::vector<AviChunkPlace> places;
    };
    AviFileInfo info_;
    std::vector<Stream> streams_;
};

// The stream a movie's picture is taken from: its first video stream that is no
// DivX subtitle (StreamKindOf), wherever a subtitle stream stands before it; -1
// when it has none.
int FirstVideoStream(const AviFile& file);
