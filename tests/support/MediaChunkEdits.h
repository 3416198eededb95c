#pragma once
// Editors of the chunks and indexes of AVI files that the media fixtures made:
// an idx1 rewritten, reordered or cut short, a number patched, video chunks
// zeroed as a disk error leaves them or taken out, OpenDML indexes lost, text
// found in a file.

#include <functional>
#include <limits>
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

// How RewriteIdx1Offsets rewrites the offset of every idx1 entry: to 0; to a
// place picked at random (with a fixed seed) where the chunk named would still
// lie inside the file, from either base; to count from the start of the file
// rather than from the "movi" list, as some writers make them; or, still from
// the list, each larger than the list's own offset, behind a "JUNK" chunk put
// at the list's start. The last two leave the file sound.
enum class Idx1Offsets { Zero, Random, FromFileStart, PastTheMovieListsOffset };

// Rewrites the offsets of the idx1 of an AVI whose offsets count from its
// "movi" list. False when the file has none or cannot be changed.
bool RewriteIdx1Offsets(const QString& path, Idx1Offsets offsets);

// How ReorderIdx1 moves the entries of an idx1, each still naming the chunk it
// named: shuffled (with a fixed seed); reversed; the entries of the fourth and
// fifth video frames swapped; or each stream's entries in their order, the
// streams one after another rather than interleaved. The last leaves each
// stream's chunks named in the order the file holds them.
enum class Idx1Order { Shuffled, Reversed, TwoFramesSwapped, StreamAfterStream };

// Reorders the entries of the idx1 of an AVI. False when the file has none,
// has too few video frames or cannot be changed.
bool ReorderIdx1(const QString& path, Idx1Order order);

// Names video chunk n (counted as ZeroVideoChunks counts them) of a one-RIFF
// AVI a second time in its idx1, right after itself, as writers show a frame
// again, the video stream one frame longer. False when the file has no such
// chunk or cannot be changed.
bool NameVideoChunkTwice(const QString& path, int n);

// Marks every video entry of an AVI's idx1 a key frame, as some writers do.
// False when the file has no idx1 or cannot be changed.
bool MarkEveryVideoChunkKey(const QString& path);

// Cuts the idx1 that ends an AVI to the first half of its entries, or to its
// first entries (all of them where it has fewer; half where entries is -1),
// the movie list whole. False when the file ends in no idx1 or cannot be changed.
bool CutIdx1ToHalf(const QString& path);
bool CutIdx1(const QString& path, int entries);

// Turns every stream's OpenDML index of an AVI ("indx") into a "JUNK" chunk, so
// that readers take its idx1, which names the chunks of the first RIFF only.
// False when the file has none or cannot be changed.
bool LoseOpenDmlIndexes(const QString& path);

// The n-th (from 0) entry of a file's idx1 that names a chunk of id: where its
// offset lies in the file (-1 when there is no such entry), the offset (from
// the movie list, whose type lies at movie) and the size of the chunk it names.
struct Idx1Entry {
    qint64 field = -1;
    quint32 offset = 0;
    quint32 size = 0;
    qint64 movie = -1;
    qint64 ChunkAt() const { return movie + offset; }  // where the header of the chunk named lies
};
Idx1Entry NthIdx1Entry(const QString& path, const QByteArray& id, int n);

// Overwrites the 32-bit little-endian number at offset. False when the file cannot be changed.
bool PatchFileUint32(const QString& path, qint64 offset, quint32 value);

// Zeroes the bytes of a one-RIFF AVI from the header of its video chunk first
// (chunks counted from 0 in the movie list) to the middle of the data of chunk
// last, as a disk error leaves a movie: the headers between are gone with the
// data. False when the file has no such chunks or cannot be changed.
bool ZeroVideoChunks(const QString& path, int first, int last);

// Zeroes the data of the video chunks first to last (counted as
// ZeroVideoChunks counts them) of a one-RIFF AVI, their headers and the index
// kept. False when the file has no such chunks or cannot be changed.
bool ZeroVideoChunkData(const QString& path, int first, int last);

// Puts a video chunk of data into the movie list of a one-RIFF AVI before its
// video chunk `before` (counted as ZeroVideoChunks counts them; the chunk count
// to append one), named in the index as an empty chunk of a dropped frame is,
// the video stream one frame longer. False when the file has no such chunk or
// cannot be changed.
bool InsertVideoChunk(const QString& path, int before, const QByteArray& data);

// Takes video chunk n (counted as ZeroVideoChunks counts them) of a one-RIFF
// AVI out of its movie list and its idx1, as a copy that lost a chunk whole
// leaves it, the video stream one frame shorter. False when the file has no
// such chunk or cannot be changed.
bool RemoveVideoChunk(const QString& path, int n);

// The data of video chunk n (counted as ZeroVideoChunks counts them) of a
// one-RIFF AVI; empty where there is none.
QByteArray VideoChunk(const QString& path, int n);

// Replaces the data of video chunk n (counted as ZeroVideoChunks counts them)
// of a one-RIFF AVI, its index entry following. False when the file has no
// such chunk or cannot be changed.
bool ReplaceVideoChunk(const QString& path, int n, const QByteArray& data);

// Tiny movies of numbered frames whose chunks are odd as users meet them:
// chunks that carry no picture (empty, placeholders of 1 to 20 bytes without
// a start code, valid not-coded pictures) at the start, after a B-frame
// mid-movie, at the end and as a whole tail; a chunk holding two pictures;
// a picture's data junk; a picture's whole chunk junk or zeros, which the
// decoder refuses; chunks zeroed with their headers; an index that names each
// stream's chunks in turn. Ours (MediaFixture, 64 x 48, a key frame every 6
// but where said) and ffmpeg's, with 0 to 2 B-frames, packed or not, ending
// on I-, P- and B-frames.
struct OddChunkMovie {
    const char* what;
    std::function<bool(const QString& path)> make;
    // Where the movie is damaged: what damages it (after make), and the
    // positions whose pictures cannot be had, from lostFrom to before lostTo.
    std::function<bool(const QString& path)> damage;
    int lostFrom = 0;
    int lostTo = 0;
    // Positions apart from those whose pictures cannot be had either.
    std::vector<int> alsoLost = {};
    // The first position whose chunk the file's data, cut short, do not hold,
    // which the reader tells (EndsBefore); none where the data end whole.
    int dataEndsBefore = std::numeric_limits<int>::max();
};
const std::vector<OddChunkMovie>& OddChunkMovies();
// A refused chunk in ffmpeg's moving pattern, whose P-frames code changes all
// over the picture as those of real movies do: pictures that bear no number,
// to be told apart whole.
const std::vector<OddChunkMovie>& OddChunkMoviesOfMovingPictures();

// A movie of ffmpeg's (FfmpegMovie) of 250 frames numbered with 9 bars, two
// B-frames between references and a key frame every 50 frames, its video
// chunks 100 to 130 zeroed with their headers: the damage starts inside the
// group of chunk 97, whose key picture 99 shows after the B-frames 97 and 98
// of chunks 98 and 99, and is the last picture had (its display time follows
// theirs, so nothing lost shows before it); the next intact group is that of
// chunk 145, whose key picture is 147. False when it cannot be made or is not so.
struct DamagedInsideAGroup {
    static constexpr int kFrames = 250;
    static constexpr int kBars = 9;
    static constexpr int kLastWhole = 99;
    static constexpr int kTakenUp = 147;
    // Whether the frame at position can be had: all but those between.
    static bool Had(int position) { return position <= kLastWhole || position >= kTakenUp; }
};
bool MakeMovieDamagedInsideAGroup(const QString& path);

// The same movie zeroed also from chunk 200 to the middle of chunk 245, inside
// the group of chunk 193 and over the key frame of chunk 241: a second stretch
// without a picture, from 199 to the end.
struct DamagedInsideTwoGroups : DamagedInsideAGroup {
    static constexpr int kSecondLost = 199;
    static bool Had(int position) { return DamagedInsideAGroup::Had(position) && position < kSecondLost; }
};
bool MakeMovieDamagedInsideTwoGroups(const QString& path);

// The offset of the first occurrence of text in the file (the one after
// `occurrence` others), or -1.
qint64 FindInFile(const QString& path, const QByteArray& text, int occurrence = 0);
