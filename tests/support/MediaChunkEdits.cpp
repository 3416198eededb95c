#include "support/MediaChunkEdits.h"

#include "platform/avifile.h"
#include "support/MediaFixtures.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <QFile>
#include <QtEndian>
#include <random>
#include <vector>

bool PatchFileUint32(const QString& path, qint64 offset, quint32 value) {
    QFile file(path);
    const quint32 little = qToLittleEndian(value);
    return file.open(QIODevice::ReadWrite) && file.seek(offset) &&
           file.write(reinterpret_cast<const char*>(&little), sizeof little) == sizeof little;
}

namespace {

void AddToUint32(QByteArray& bytes, qsizetype at, quint32 value) {
    qToLittleEndian<quint32>(qFromLittleEndian<quint32>(bytes.constData() + at) + value, bytes.data() + at);
}

// Puts a JUNK chunk at the start of the movie list, whose offsets grow by its size.
quint32 JunkAtTheMovieListsStart(QByteArray& bytes, qsizetype movie) {
    const auto junk = quint32(movie + 16);
    QByteArray chunk("JUNK\0\0\0\0", 8);
    qToLittleEndian<quint32>(junk, chunk.data() + 4);
    bytes.insert(movie + 4, chunk + QByteArray(junk, '\0'));
    AddToUint32(bytes, 4, 8 + junk);          // the RIFF
    AddToUint32(bytes, movie - 4, 8 + junk);  // the movie list
    return 8 + junk;
}

}  // namespace

bool RewriteIdx1Offsets(const QString& path, Idx1Offsets offsets) {
    QByteArray bytes = ReadTestFile(path);
    const qsizetype movie = bytes.indexOf("movi");
    if (movie < 0 || bytes.lastIndexOf("idx1") < movie) return false;
    const quint32 junk = offsets == Idx1Offsets::PastTheMovieListsOffset ? JunkAtTheMovieListsStart(bytes, movie) : 0;
    const qsizetype index = bytes.lastIndexOf("idx1");
    const qsizetype end = index + 8 + qsizetype(qFromLittleEndian<quint32>(bytes.constData() + index + 4));
    std::mt19937 random(93);
    for (qsizetype entry = index + 8; entry + 16 <= std::min(end, bytes.size()); entry += 16) {
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + entry + 12);
        const qsizetype offset = entry + 8;
        switch (offsets) {
        case Idx1Offsets::Zero: qToLittleEndian<quint32>(0, bytes.data() + offset); break;
        case Idx1Offsets::Random:
            qToLittleEndian<quint32>(quint32(random() % quint32(bytes.size() - movie - 8 - qsizetype(size))),
                                     bytes.data() + offset);
            break;
        case Idx1Offsets::FromFileStart: AddToUint32(bytes, offset, quint32(movie)); break;
        case Idx1Offsets::PastTheMovieListsOffset: AddToUint32(bytes, offset, junk); break;
        }
    }
    return WriteMediaFile(path, bytes);
}

namespace {

struct ChunkPlace {
    qsizetype at;  // its header
    quint32 size;
};

// The video chunks of a one-RIFF AVI's movie list, in file order.
std::vector<ChunkPlace> VideoChunksOf(const QByteArray& bytes) {
    std::vector<ChunkPlace> chunks;
    const qsizetype movie = bytes.indexOf("movi");
    if (movie < 4) return chunks;
    const qsizetype end =
        std::min(movie + qsizetype(qFromLittleEndian<quint32>(bytes.constData() + movie - 4)), bytes.size());
    for (qsizetype at = movie + 4; at + 8 <= end;) {
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (bytes.mid(at + 2, 2) == "dc") chunks.push_back({at, size});
        at += 8 + size + (size & 1);
    }
    return chunks;
}

}  // namespace

bool ZeroVideoChunks(const QString& path, int first, int last) {
    QByteArray bytes = ReadTestFile(path);
    const std::vector<ChunkPlace> chunks = VideoChunksOf(bytes);
    if (first < 0 || first > last || size_t(last) >= chunks.size()) return false;
    const qsizetype from = chunks[size_t(first)].at;
    const qsizetype to = chunks[size_t(last)].at + 8 + chunks[size_t(last)].size / 2;
    bytes.replace(from, to - from, QByteArray(to - from, '\0'));
    return WriteMediaFile(path, bytes);
}

bool ZeroVideoChunkData(const QString& path, int first, int last) {
    QByteArray bytes = ReadTestFile(path);
    const std::vector<ChunkPlace> chunks = VideoChunksOf(bytes);
    if (first < 0 || first > last || size_t(last) >= chunks.size()) return false;
    for (int n = first; n <= last; ++n) {
        const ChunkPlace& chunk = chunks[size_t(n)];
        bytes.replace(chunk.at + 8, chunk.size, QByteArray(chunk.size, '\0'));
    }
    return WriteMediaFile(path, bytes);
}

namespace {

// Adds n to the offset of every idx1 entry that names a chunk at or after offset from.
void ShiftIdx1Offsets(QByteArray& bytes, qsizetype index, quint32 from, quint32 n) {
    const qsizetype end = index + 8 + qsizetype(qFromLittleEndian<quint32>(bytes.constData() + index + 4));
    for (qsizetype entry = index + 8; entry + 16 <= std::min(end, bytes.size()); entry += 16)
        if (qFromLittleEndian<quint32>(bytes.constData() + entry + 8) >= from) AddToUint32(bytes, entry + 8, n);
}

// A chunk of id holding data, padded to an even size.
QByteArray ChunkOf(const QByteArray& id, const QByteArray& data) {
    QByteArray chunk = id + QByteArray(4, '\0');
    qToLittleEndian<quint32>(quint32(data.size()), chunk.data() + 4);
    return chunk + data + QByteArray(data.size() & 1, '\0');
}

// A one-RIFF AVI read whole: its video chunks in file order, and where the
// type of its movie list and its idx1 lie.
struct AviBytes {
    explicit AviBytes(const QString& path)
        : bytes(ReadTestFile(path)),
          chunks(VideoChunksOf(bytes)),
          movie(bytes.indexOf("movi")),
          index(bytes.lastIndexOf("idx1")) {}
    QByteArray bytes;
    std::vector<ChunkPlace> chunks;
    qsizetype movie;
    qsizetype index;
};

// The place of the first idx1 entry naming a chunk at or after offset, or the index's end.
qsizetype Idx1EntryFrom(const QByteArray& bytes, qsizetype index, quint32 offset) {
    const qsizetype end = index + 8 + qsizetype(qFromLittleEndian<quint32>(bytes.constData() + index + 4));
    qsizetype entry = index + 8;
    while (entry + 16 <= end && qFromLittleEndian<quint32>(bytes.constData() + entry + 8) < offset) entry += 16;
    return entry;
}

}  // namespace

bool InsertVideoChunk(const QString& path, int before, const QByteArray& data) {
    AviBytes avi(path);
    auto& [bytes, chunks, movie, index] = avi;
    const qsizetype header = bytes.indexOf("strh");
    if (before < 0 || size_t(before) > chunks.size() || movie < 4 || index < movie || header < 0 ||
        bytes.mid(header + 8, 4) != "vids")
        return false;
    const qsizetype at = size_t(before) < chunks.size()
                             ? chunks[size_t(before)].at
                             : movie + qsizetype(qFromLittleEndian<quint32>(bytes.constData() + movie - 4));
    const QByteArray chunk = ChunkOf("00dc", data);
    const auto offset = quint32(at - movie);
    // The index names each chunk by its offset from the movie list: those after it move on.
    QByteArray entry("00dc\0\0\0\0", 8);
    entry += QByteArray(8, '\0');
    qToLittleEndian<quint32>(offset, entry.data() + 8);
    qToLittleEndian<quint32>(quint32(data.size()), entry.data() + 12);
    ShiftIdx1Offsets(bytes, index, offset, quint32(chunk.size()));
    bytes.insert(Idx1EntryFrom(bytes, index, offset + quint32(chunk.size())), entry);
    AddToUint32(bytes, index + 4, 16);
    bytes.insert(at, chunk);
    AddToUint32(bytes, 4, quint32(chunk.size()) + 16);      // the RIFF
    AddToUint32(bytes, movie - 4, quint32(chunk.size()));   // the movie list
    AddToUint32(bytes, header + 8 + 32, 1);                 // the video stream's length
    AddToUint32(bytes, bytes.indexOf("avih") + 8 + 16, 1);  // the file's frames
    return WriteMediaFile(path, bytes);
}

bool NameVideoChunkTwice(const QString& path, int n) {
    AviBytes avi(path);
    auto& [bytes, chunks, movie, index] = avi;
    const qsizetype header = bytes.indexOf("strh");
    if (n < 0 || size_t(n) >= chunks.size() || movie < 0 || index < movie || header < 0) return false;
    const qsizetype entry = Idx1EntryFrom(bytes, index, quint32(chunks[size_t(n)].at - movie));
    bytes.insert(entry + 16, bytes.mid(entry, 16));
    AddToUint32(bytes, index + 4, 16);
    AddToUint32(bytes, 4, 16);                              // the RIFF
    AddToUint32(bytes, header + 8 + 32, 1);                 // the video stream's length
    AddToUint32(bytes, bytes.indexOf("avih") + 8 + 16, 1);  // the file's frames
    return WriteMediaFile(path, bytes);
}

Idx1Entry NthIdx1Entry(const QString& path, const QByteArray& id, int n) {
    const QByteArray bytes = ReadTestFile(path);
    for (qsizetype entry = bytes.lastIndexOf("idx1") + 8; entry + 16 <= bytes.size(); entry += 16)
        if (bytes.mid(entry, 4) == id && n-- == 0)
            return {entry + 8, qFromLittleEndian<quint32>(bytes.constData() + entry + 8),
                    qFromLittleEndian<quint32>(bytes.constData() + entry + 12), bytes.indexOf("movi")};
    return {};
}

bool ReorderIdx1(const QString& path, Idx1Order order) {
    QByteArray bytes = ReadTestFile(path);
    const qsizetype index = bytes.lastIndexOf("idx1");
    if (index < 0) return false;
    const qsizetype count =
        std::min<qsizetype>(qFromLittleEndian<quint32>(bytes.constData() + index + 4), bytes.size() - index - 8) / 16;
    std::vector<QByteArray> entries;
    for (qsizetype n = 0; n < count; ++n) entries.push_back(bytes.mid(index + 8 + 16 * n, 16));
    const auto videoEntry = [&](int frame) {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const QByteArray& entry) { return entry.startsWith("00dc") && frame-- == 0; });
    };
    switch (order) {
    case Idx1Order::Shuffled: std::shuffle(entries.begin(), entries.end(), std::mt19937(93)); break;
    case Idx1Order::Reversed: std::reverse(entries.begin(), entries.end()); break;
    case Idx1Order::TwoFramesSwapped:
        if (videoEntry(4) == entries.end()) return false;
        std::iter_swap(videoEntry(3), videoEntry(4));
        break;
    case Idx1Order::StreamAfterStream:
        std::stable_sort(entries.begin(), entries.end(),
                         [](const QByteArray& x, const QByteArray& y) { return x.left(2) < y.left(2); });
        break;
    }
    for (qsizetype n = 0; n < count; ++n) bytes.replace(index + 8 + 16 * n, 16, entries[size_t(n)]);
    return WriteMediaFile(path, bytes);
}

bool MarkEveryVideoChunkKey(const QString& path) {
    QByteArray bytes = ReadTestFile(path);
    const qsizetype index = bytes.lastIndexOf("idx1");
    if (index < 0) return false;
    const qsizetype end =
        std::min(index + 8 + qsizetype(qFromLittleEndian<quint32>(bytes.constData() + index + 4)), bytes.size());
    for (qsizetype entry = index + 8; entry + 16 <= end; entry += 16)
        if (bytes.mid(entry + 2, 2) == "dc")
            qToLittleEndian<quint32>(qFromLittleEndian<quint32>(bytes.constData() + entry + 4) | 0x10,
                                     bytes.data() + entry + 4);
    return WriteMediaFile(path, bytes);
}

bool CutIdx1ToHalf(const QString& path) { return CutIdx1(path, -1); }

bool CutIdx1(const QString& path, int entries) {
    QByteArray bytes = ReadTestFile(path);
    const qsizetype index = bytes.lastIndexOf("idx1");
    if (index < 0) return false;
    const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + index + 4);
    if (index + 8 + qsizetype(size) != bytes.size()) return false;
    const quint32 kept = entries < 0 ? size / 32 * 16 : std::min(size, quint32(entries) * 16);
    bytes.truncate(index + 8 + qsizetype(kept));
    qToLittleEndian<quint32>(kept, bytes.data() + index + 4);
    AddToUint32(bytes, 4, kept - size);  // the RIFF
    return WriteMediaFile(path, bytes);
}

bool LoseOpenDmlIndexes(const QString& path) {
    QByteArray bytes = ReadTestFile(path);
    const qsizetype movie = bytes.indexOf("movi");
    int lost = 0;
    for (qsizetype at = bytes.indexOf("indx"); at >= 0 && at < movie; at = bytes.indexOf("indx", at + 4), ++lost)
        bytes.replace(at, 4, "JUNK");
    return lost > 0 && WriteMediaFile(path, bytes);
}

qint64 FindInFile(const QString& path, const QByteArray& text, int occurrence) {
    const QByteArray bytes = ReadTestFile(path);
    qsizetype at = bytes.indexOf(text);
    for (; at >= 0 && occurrence > 0; --occurrence) at = bytes.indexOf(text, at + 1);
    return at;
}

namespace {

bool MakeMovieDamagedInsideGroups(const QString& path, bool twice) {
    FfmpegMovie movie;
    movie.frames = DamagedInsideAGroup::kFrames;
    movie.numberBars = DamagedInsideAGroup::kBars;
    if (!MakeFfmpegMovie(path, movie)) return false;
    const std::unique_ptr<AviFile> file = AviFile::Open(path);
    if (!file || file->FindKeyFrame(0, 130, AviSearch::PreviousKey) != 97 ||
        file->FindKeyFrame(0, 98, AviSearch::NextKey) != 145)
        return false;
    // The later span first: past zeroed headers the chunks cannot be counted.
    if (twice && (file->FindKeyFrame(0, 205, AviSearch::PreviousKey) != 193 ||
                  file->FindKeyFrame(0, 194, AviSearch::NextKey) != 241 || !ZeroVideoChunks(path, 200, 245)))
        return false;
    return ZeroVideoChunks(path, 100, 130);
}

}  // namespace

bool MakeMovieDamagedInsideAGroup(const QString& path) { return MakeMovieDamagedInsideGroups(path, false); }

bool MakeMovieDamagedInsideTwoGroups(const QString& path) { return MakeMovieDamagedInsideGroups(path, true); }

namespace {

// Our video alone of numbered frames at 64 x 48, a key frame every
// keyInterval, up to bFrames B-frames between references.
MediaFixture NumberedFrames(int frames, int bFrames, int keyInterval) {
    MediaFixture fixture;
    fixture.frames = frames;
    fixture.keyInterval = keyInterval;
    fixture.audioNames = {};
    fixture.numberedFrames = true;
    fixture.bFrames = bFrames;
    return fixture;
}

// A movie of ours of numbered frames at 64 x 48, a key frame every keyInterval.
std::function<bool(const QString&)> Ours(int frames, int bFrames, bool packed = false, bool lastChunkKey = false,
                                         int keyInterval = 6) {
    return [=](const QString& path) {
        MediaFixture fixture = NumberedFrames(frames, bFrames, keyInterval);
        fixture.packedBFrames = packed;
        fixture.lastChunkKey = lastChunkKey;
        return MakeAviFixture(path, fixture);
    };
}

// Our movie of 40 numbered frames, one B-frame, a key frame every 12, whose
// frames 9, 10, 21 and 30 were dropped: empty chunks fill their places.
bool OursDroppingFour(const QString& path) {
    MediaFixture fixture = NumberedFrames(40, 1, 12);
    fixture.droppedFrames = {9, 10, 21, 30};
    return MakeAviFixture(path, fixture);
}

// Our movie of 40 numbered frames, grained, a key frame every 12.
std::function<bool(const QString&)> OursGrained(int bFrames, bool packed = false) {
    return [=](const QString& path) {
        MediaFixture fixture = NumberedFrames(40, bFrames, 12);
        fixture.packedBFrames = packed;
        fixture.grained = true;
        return MakeAviFixture(path, fixture);
    };
}

// ffmpeg's movie of numbered frames, or of its moving pattern, with two
// B-frames where not said (FfmpegMovie).
std::function<bool(const QString&)> Ffmpegs(int keyInterval, int soundRate = 0, int frames = 12, int bFrames = 2,
                                            bool moving = false, bool closedGroups = false) {
    return [=](const QString& path) {
        FfmpegMovie movie;
        movie.frames = frames;
        movie.bFrames = bFrames;
        movie.moving = moving;
        movie.keyInterval = keyInterval;
        movie.soundRate = soundRate;
        movie.closedGroups = closedGroups;
        return MakeFfmpegMovie(path, movie);
    };
}

// A placeholder of bytes that holds no start code.
QByteArray Placeholder(int bytes) { return QByteArray(bytes, bytes == 1 ? '\x7f' : '\0'); }

// A not-coded picture of our movies and ffmpeg's (both tick 25 times a second).
QByteArray NotCoded(int64_t number) { return NotCodedPicture(MediaFixture(), number); }

// The movie made, then chunks put before the chunks named, each in the movie
// as it stands when the one before it was put in.
std::function<bool(const QString&)> With(std::function<bool(const QString&)> make,
                                         std::vector<std::pair<int, QByteArray>> chunks) {
    return [=](const QString& path) {
        if (!make(path)) return false;
        for (const auto& [before, data] : chunks)
            if (!InsertVideoChunk(path, before, data)) return false;
        return true;
    };
}

// The data of video chunk n after its first keep bytes (the picture's header,
// or none) made junk that holds no start code, as a bad copy leaves it.
bool JunkAfterTheHeader(const QString& path, int n, int keep) {
    QByteArray data = VideoChunk(path, n);
    std::mt19937 random(7);
    for (qsizetype at = keep; at < data.size(); ++at) data[at] = char(0x10 + random() % 0xF0);
    return data.size() > keep && ReplaceVideoChunk(path, n, data);
}

// count bytes of video chunk n's data inverted from its byte from on, as a
// bad copy spoils a picture inside without making it unreadable.
bool InvertInsideVideoChunk(const QString& path, int n, qsizetype from, int count) {
    QByteArray data = VideoChunk(path, n);
    for (qsizetype at = from; at < std::min(data.size(), from + count); ++at) data[at] = char(~data[at]);
    return from < data.size() && ReplaceVideoChunk(path, n, data);
}

// The user data a tool that unpacks packed B-frames leaves in a movie: the
// first key frame's saying that none are packed, those of the key frames
// after it still saying that they are.
bool WithUserDataOfAnUnpackingTool(const QString& path) {
    constexpr int kKeyPicture = 0;
    bool first = true;
    for (int n = 0;; ++n) {
        QByteArray chunk = VideoChunk(path, n);
        if (chunk.isEmpty()) return !first;
        if (VopCodingType(chunk) != kKeyPicture) continue;
        const qsizetype picture = chunk.indexOf(QByteArray("\0\0\x01\xB6", 4));
        const QByteArray userData = QByteArray("\0\0\x01\xB2", 4) + (first ? "DivX503b1393" : "DivX503b1393p");
        if (picture < 0 || !ReplaceVideoChunk(path, n, chunk.insert(picture, userData))) return false;
        first = false;
    }
}

// ffmpeg's movie of one B-frame between references whose display times jump:
// three of every ten frames dropped, their places empty chunks. Its chunk 26
// holds a B-frame just before the reference picture of chunk 27, which shows
// after the gap that the empty chunks 28 to 30 fill.
bool MakeFfmpegMovieWithDroppedFrames(const QString& path) {
    FfmpegMovie movie;
    movie.frames = 40;
    movie.bFrames = 1;
    movie.droppedOfTen = 3;
    if (!MakeFfmpegMovie(path, movie)) return false;
    bool gap = VopCodingType(VideoChunk(path, 26)) == 2 && VopCodingType(VideoChunk(path, 27)) == 1;
    for (int empty = 28; empty <= 30; ++empty) gap = gap && VideoChunk(path, empty).isEmpty();
    return gap;
}

// Our movie of two B-frames packed as [P+B1] [N] [B2] at 64 x 48, a key frame every 250.
bool MakePackedMovieWithNotCodedFirst(const QString& path) {
    MediaFixture fixture = NumberedFrames(30, 2, 250);
    fixture.packedBFrames = true;
    fixture.packedNotCodedFirst = true;
    return MakeAviFixture(path, fixture);
}

// Our movie of two B-frames, a key frame every 6, as an OpenDML file of two RIFFs.
bool MakeOpenDmlMovie(const QString& path) { return MakeOpenDmlFixture(path, NumberedFrames(30, 2, 6), 2); }

// The chunk of a P-frame among video chunks 4 to 20 of a one-RIFF AVI that a
// chunk of another stream follows; -1 where none does.
int PFrameBeforeAnotherStream(const QString& path) {
    const QByteArray bytes = ReadTestFile(path);
    for (int n = 4; n <= 20; ++n) {
        const Idx1Entry entry = NthIdx1Entry(path, "00dc", n);
        const qint64 next = entry.ChunkAt() + 8 + entry.size + (entry.size & 1);
        if (entry.field > 0 && VopCodingType(VideoChunk(path, n)) == 1 && bytes.mid(next + 2, 2) == "wb") return n;
    }
    return -1;
}

// Adds more to the size that the idx1 entry of video chunk n names.
bool GrowIdx1EntrySize(const QString& path, int n, quint32 more) {
    const Idx1Entry entry = NthIdx1Entry(path, "00dc", n);
    return n >= 0 && entry.field > 0 && PatchFileUint32(path, entry.field + 4, entry.size + more);
}

// The file cut short before the header of video chunk n, as a copy that
// stopped there leaves it: the index at its end gone with the rest.
bool CutBeforeVideoChunk(const QString& path, int n) {
    const Idx1Entry entry = NthIdx1Entry(path, "00dc", n);
    return entry.field > 0 && QFile::resize(path, entry.ChunkAt());
}

// The file cut short kept bytes into the data of video chunk n.
bool CutInsideVideoChunk(const QString& path, int n, int kept) {
    const Idx1Entry entry = NthIdx1Entry(path, "00dc", n);
    return entry.field > 0 && QFile::resize(path, entry.ChunkAt() + 8 + kept);
}

// The stream headers that lead each key picture of an MPEG-4 movie but the
// first taken out, as writers that give them once leave a movie.
bool StreamHeadersOnlyAtTheStart(const QString& path) {
    const QByteArray picture("\0\0\x01\xB6", 4);
    for (int n = 1;; ++n) {
        const QByteArray chunk = VideoChunk(path, n);
        if (chunk.isEmpty()) return n > 1;
        if (const qsizetype at = chunk.indexOf(picture); at > 0 && !ReplaceVideoChunk(path, n, chunk.mid(at)))
            return false;
    }
}

// The stream headers before the first video chunk's picture zeros, but for
// the last four bytes of its user data.
bool ZeroFirstStreamHeaders(const QString& path) {
    const QByteArray chunk = VideoChunk(path, 0);
    const qsizetype picture = chunk.indexOf(QByteArray("\0\0\x01\xB6", 4));
    return picture > 4 &&
           ReplaceVideoChunk(path, 0, QByteArray(chunk).replace(0, picture - 4, QByteArray(picture - 4, 0)));
}

// Every video chunk of a one-RIFF AVI, and its index entry, named "00db", as
// writers of uncompressed video name theirs.
bool NameVideoChunksDb(const QString& path) {
    AviBytes avi(path);
    auto& [bytes, chunks, movie, index] = avi;
    if (chunks.empty() || index < movie) return false;
    for (const ChunkPlace& chunk : chunks) bytes.replace(chunk.at, 4, "00db");
    for (qsizetype entry = index + 8; entry + 16 <= bytes.size(); entry += 16)
        if (bytes.mid(entry, 4) == "00dc") bytes.replace(entry, 4, "00db");
    return WriteMediaFile(path, bytes);
}

// Puts value in place of the id (at 0) or size (at 4) of the header of video chunk n.
bool PatchChunkHeader(const QString& path, int n, int at, quint32 value) {
    const Idx1Entry entry = NthIdx1Entry(path, "00dc", n);
    return entry.field > 0 && PatchFileUint32(path, entry.ChunkAt() + at, value);
}

// The last video entry of the idx1, counted as NthIdx1Entry counts them; -1 where there is none.
int LastVideoEntry(const QString& path) {
    int n = 0;
    while (NthIdx1Entry(path, "00dc", n).field > 0) ++n;
    return n - 1;
}

// Moves the offset of the idx1's video entry n by more bytes, its chunk where it was.
bool MoveIdx1Entry(const QString& path, int n, quint32 more) {
    const Idx1Entry entry = NthIdx1Entry(path, "00dc", n);
    return entry.field > 0 && PatchFileUint32(path, entry.field, entry.offset + more);
}

}  // namespace

QByteArray VideoChunk(const QString& path, int n) {
    const QByteArray bytes = ReadTestFile(path);
    const std::vector<ChunkPlace> chunks = VideoChunksOf(bytes);
    return size_t(n) < chunks.size() ? bytes.mid(chunks[size_t(n)].at + 8, chunks[size_t(n)].size) : QByteArray();
}

bool RemoveVideoChunk(const QString& path, int n) {
    AviBytes avi(path);
    auto& [bytes, chunks, movie, index] = avi;
    const qsizetype header = bytes.indexOf("strh");
    if (n < 0 || size_t(n) >= chunks.size() || index < movie || header < 0) return false;
    const ChunkPlace& gone = chunks[size_t(n)];
    const auto goneBytes = quint32(8 + gone.size + (gone.size & 1));
    const auto offset = quint32(gone.at - movie);
    const qsizetype entry = Idx1EntryFrom(bytes, index, offset);
    if (entry + 16 > bytes.size() || qFromLittleEndian<quint32>(bytes.constData() + entry + 8) != offset) return false;
    bytes.remove(entry, 16);
    AddToUint32(bytes, index + 4, quint32(-16));
    ShiftIdx1Offsets(bytes, index, offset + 1, -goneBytes);
    bytes.remove(gone.at, goneBytes);
    AddToUint32(bytes, 4, -(goneBytes + 16));                         // the RIFF
    AddToUint32(bytes, movie - 4, -goneBytes);                        // the movie list
    AddToUint32(bytes, header + 8 + 32, quint32(-1));                 // the video stream's length
    AddToUint32(bytes, bytes.indexOf("avih") + 8 + 16, quint32(-1));  // the file's frames
    return WriteMediaFile(path, bytes);
}

bool ReplaceVideoChunk(const QString& path, int n, const QByteArray& data) {
    AviBytes avi(path);
    auto& [bytes, chunks, movie, index] = avi;
    if (n < 0 || size_t(n) >= chunks.size() || index < movie) return false;
    const ChunkPlace& old = chunks[size_t(n)];
    const QByteArray chunk = ChunkOf(bytes.mid(old.at, 4), data);
    const qsizetype oldBytes = 8 + qsizetype(old.size) + (old.size & 1);
    const auto grown = quint32(chunk.size() - oldBytes);  // modulo 2^32 where it shrinks
    // The index names the chunk by its offset from the movie list: its entry takes the new size, those after move on.
    const auto offset = quint32(old.at - movie);
    qToLittleEndian<quint32>(quint32(data.size()), bytes.data() + Idx1EntryFrom(bytes, index, offset) + 12);
    ShiftIdx1Offsets(bytes, index, offset + 1, grown);
    bytes.replace(old.at, oldBytes, chunk);
    AddToUint32(bytes, 4, grown);          // the RIFF
    AddToUint32(bytes, movie - 4, grown);  // the movie list
    return WriteMediaFile(path, bytes);
}

const std::vector<OddChunkMovie>& OddChunkMovies() {
    // The chunks of our movies, in decoding order (a packed chunk holds two pictures, N is a not-coded picture):
    // no B-frames         I0 P1 P2 P3 P4 P5 I6 P7 .. P11 (or I11 ending on a key frame)
    // one B-frame         I0 P2 B1 P4 B3 I6 B5 P8 B7 P10 B9 I12 B11 (or P11 I12)
    // two B-frames        I0 P3 B1 B2 I6 B4 B5 P9 B7 B8 I12 B10 B11 (a key frame every 12: P6 for I6, P13 B12 after)
    // packed, one         I0 P2B1 N P4B3 N I6B5 N P8B7 N P10B9 N I12B11 N (or .. N P11 I12)
    // packed, two         I0 P3B1 B2 N I6B4 B5 N P9B7 B8 N I12B10 B11 N P13
    // ffmpeg's, -g 6      I0 P3 B1 B2 I6 B4 B5 P9 B7 B8 I11 B10
    // ffmpeg's, -g 12     I0 P3 B1 B2 P6 B4 B5 P9 B7 B8 I12 B10 B11 .. (24 frames)
    // ffmpeg's, closed    I0 P3 B1 B2 P6 B4 B5 P9 B7 B8 I10 P13 B11 B12 .. P19 B17 B18 I20 P23 B21 B22
    // ffmpeg's, no B      I0 P1 .. P5 I6 P7 .. P11
    // ffmpeg's, sound     I0 (empty) P3 B1 B2 P6 B4 B5 P9 B7 B8 P11 B10
    static const std::vector<OddChunkMovie> movies = {
        {"no B-frames, ending on a P-frame: 1 byte at the start, 8 mid-movie, an empty chunk at the end",
         With(Ours(12, 0), {{12, Placeholder(0)}, {7, Placeholder(8)}, {0, Placeholder(1)}}),
         {},
         0,
         0},
        {"no B-frames, ending on a key frame: a tail of three of 20 bytes",
         With(Ours(12, 0, false, true), {{12, Placeholder(20)}, {12, Placeholder(20)}, {12, Placeholder(20)}}),
         {},
         0,
         0},
        {"one B-frame, ending on a B-frame: a not-coded picture at chunk 1, 12 bytes after a B-frame mid-movie, two "
         "of 9 bytes at the end",
         With(Ours(13, 1), {{13, Placeholder(9)}, {13, Placeholder(9)}, {7, Placeholder(12)}, {1, NotCoded(0)}}),
         {},
         0,
         0},
        {"one B-frame, ending on a key frame: 8 bytes and a not-coded picture after it",
         With(Ours(13, 1, false, true), {{13, NotCoded(12)}, {13, Placeholder(8)}}),
         {},
         0,
         0},
        {"two B-frames, ending on a B-frame: 8 bytes after a B-frame mid-movie, a not-coded picture and 1 byte at "
         "the end",
         With(Ours(13, 2), {{13, Placeholder(1)}, {13, NotCoded(12)}, {7, Placeholder(8)}}),
         {},
         0,
         0},
        {"ffmpeg's two B-frames, a key frame every 6: the B-frame after the key frame 8 bytes, the last two chunks "
         "empty",
         [](const QString& path) {
             return Ffmpegs(6)(path) && ReplaceVideoChunk(path, 5, Placeholder(8)) &&
                    ReplaceVideoChunk(path, 10, Placeholder(0)) && ReplaceVideoChunk(path, 11, Placeholder(0));
         },
         {},
         0,
         0},
        {"ffmpeg's two B-frames with 22,050 Hz sound, the video a frame time late: two of 8 bytes at the end",
         With(Ffmpegs(250, 22050), {{13, Placeholder(8)}, {13, Placeholder(8)}}),
         {},
         0,
         0},
        {"packed, one B-frame: 12 bytes at chunk 1, a not-coded picture after a B-frame's mid-movie, a tail of 1 "
         "byte",
         With(Ours(13, 1, true), {{13, Placeholder(1)},
                                  {13, Placeholder(1)},
                                  {13, Placeholder(1)},
                                  {7, NotCoded(6)},
                                  {1, Placeholder(12)}}),
         {},
         0,
         0},
        {"packed, two B-frames: an empty chunk at the start, 20 bytes after a B-frame mid-movie",
         With(Ours(14, 2, true), {{9, Placeholder(20)}, {0, Placeholder(0)}}),
         {},
         0,
         0},
        {"packed, one B-frame, ending on a key frame: a not-coded picture at the end",
         With(Ours(13, 1, true, true), {{13, NotCoded(12)}}),
         {},
         0,
         0},
        {"one B-frame: a chunk holding two pictures, a P-frame and the B-frame after it, a not-coded picture in the "
         "B-frame's place",
         [](const QString& path) {
             return Ours(13, 1)(path) && ReplaceVideoChunk(path, 7, VideoChunk(path, 7) + VideoChunk(path, 8)) &&
                    ReplaceVideoChunk(path, 8, NotCoded(8));
         },
         {},
         0,
         0},
        // FFmpeg's decoder takes junk at a picture's end for a missing padding in the first two pictures it
        // decodes: the junk lies further in.
        {"two B-frames, a key frame every 12: a P-frame's picture junk after its header", Ours(14, 2, false, false, 12),
         [](const QString& path) { return JunkAfterTheHeader(path, 7, 8); }, 7, 12},
        {"no B-frames: a P-frame's picture junk after its header", Ours(12, 0),
         [](const QString& path) { return JunkAfterTheHeader(path, 3, 8); }, 3, 6},
        // One byte more than a placeholder: a refused chunk of 21 bytes held a picture.
        {"no B-frames: a P-frame's chunk 21 bytes of zeros", Ours(12, 0),
         [](const QString& path) { return ReplaceVideoChunk(path, 3, Placeholder(21)); }, 3, 6},
        // Before the movie's first picture nothing shows where that picture is lost.
        {"no B-frames: an empty chunk at the start, the key frame after it 8 bytes", With(Ours(12, 0), {{0, {}}}),
         [](const QString& path) { return ReplaceVideoChunk(path, 1, Placeholder(8)); }, 0, 7},
        {"two B-frames: zeroed with the chunk headers from a key frame's chunk", Ours(13, 2),
         [](const QString& path) { return ZeroVideoChunks(path, 4, 5); }, 4, 12},
        // The decoder marks the P-frame damaged, and not the B-frames shown before it, which lean on it.
        {"ffmpeg's two B-frames, a key frame every 6: a P-frame's picture junk from its middle", Ffmpegs(6),
         [](const QString& path) { return JunkAfterTheHeader(path, 7, int(VideoChunk(path, 7).size() / 2)); }, 7, 11},
        // A chunk that holds a picture, all of it junk or zeros, is refused by the decoder: the pictures that lean
        // on it are lost up to the next key picture, the one held back before it kept. Past the last group, that
        // key picture shows after the B-frames ahead of it, which lean on the lost chunk.
        {"ffmpeg's two B-frames, a key frame every 6: a P-frame's chunk junk, whole", Ffmpegs(6),
         [](const QString& path) { return JunkAfterTheHeader(path, 7, 0); }, 7, 11},
        // A B-frame's chunk refused costs its own place: nothing leans on it. Told from a P-frame's by the display
        // times of the chunks after it: a B-frame after it, or the B-frames of the next reference picture.
        {"ffmpeg's two B-frames, a key frame every 6: the B-frame after a key frame's chunk junk, whole", Ffmpegs(6),
         [](const QString& path) { return JunkAfterTheHeader(path, 5, 0); }, 4, 5},
        {"ffmpeg's two B-frames, a key frame every 12: a B-frame's chunk before another junk, whole",
         Ffmpegs(12, 0, 24), [](const QString& path) { return JunkAfterTheHeader(path, 5, 0); }, 4, 5},
        // The movie's first picture shows at its start whatever the lost chunk after it held.
        {"one B-frame: the index gone, the two chunks after the first key frame junk for their first 100 bytes",
         Ours(13, 1),
         [](const QString& path) {
             const auto junk = [&path](int n) {
                 return ReplaceVideoChunk(path, n, VideoChunk(path, n).replace(0, 100, QByteArray(100, 's')));
             };
             return junk(1) && junk(2) && CutBeforeVideoChunk(path, 12);
         },
         1,
         6,
         {11, 12},
         12},
        {"ffmpeg's two B-frames with 22,050 Hz sound: the first two chunks of data after the key frame's junk, whole",
         Ffmpegs(12, 22050, 24),
         [](const QString& path) { return JunkAfterTheHeader(path, 2, 0) && JunkAfterTheHeader(path, 3, 0); }, 2, 13},
        {"two B-frames: the file cut 5 bytes into the chunk after the first key frame's",
         Ours(13, 2),
         [](const QString& path) { return CutInsideVideoChunk(path, 1, 5); },
         1,
         13,
         {},
         2},
        // An entry of no bytes for a chunk that holds a picture, not another chunk's header, is the damaged one.
        {"ffmpeg's two B-frames, a key frame every 12: a B-frame's chunk junk, whole, its idx1 entry 0 bytes long",
         Ffmpegs(12, 0, 24),
         [](const QString& path) {
             const Idx1Entry entry = NthIdx1Entry(path, "00dc", 5);
             return JunkAfterTheHeader(path, 5, 0) && entry.field > 0 && PatchFileUint32(path, entry.field + 4, 0);
         },
         4, 5},
        {"ffmpeg's two B-frames, a key frame every 12: a B-frame's chunk before a key frame zeros, whole",
         Ffmpegs(12, 0, 24), [](const QString& path) { return ZeroVideoChunkData(path, 9, 9); }, 8, 9},
        {"ffmpeg's two B-frames, closed groups of 10: the B-frame's chunk after a key picture junk, whole",
         Ffmpegs(12, 0, 24, 2, false, true), [](const QString& path) { return JunkAfterTheHeader(path, 12, 0); }, 11,
         12},
        // The key picture held back for the reference picture after it, whose chunk is refused, leans on nothing: it
        // is had in its place, the loss starts after it.
        {"ffmpeg's two B-frames, a key frame every 12: the P-frame's chunk after the first key frame junk, whole",
         Ffmpegs(12, 0, 24), [](const QString& path) { return JunkAfterTheHeader(path, 1, 0); }, 1, 12},
        {"ffmpeg's two B-frames, closed groups of 10: the P-frame's chunk after a key frame junk, whole",
         Ffmpegs(12, 0, 24, 2, false, true), [](const QString& path) { return JunkAfterTheHeader(path, 11, 0); }, 11,
         20},
        {"ffmpeg's two B-frames, a key frame every 12: a P-frame's chunk zeros, whole", Ffmpegs(12, 0, 24),
         [](const QString& path) { return ZeroVideoChunkData(path, 4, 4); }, 4, 12},
        // A packed decoder gives each picture a chunk late, so what a refused chunk held cannot be told: the
        // picture it holds back is lost with the rest, up to the next key picture.
        {"packed, two B-frames: a P-frame's chunk with its packed B-frame junk, whole", Ours(14, 2, true),
         [](const QString& path) { return JunkAfterTheHeader(path, 7, 0); }, 6, 12},
        // Junk that makes a start code no picture or header has: the decoder passes over what follows it.
        {"packed, two B-frames: a lone B-frame's chunk junk for its first bytes, a stray start code among them",
         Ours(14, 2, true),
         [](const QString& path) {
             return ReplaceVideoChunk(path, 5,
                                      VideoChunk(path, 5).replace(0, 8, QByteArray("\0\0\0\0\0\0\x01\xC5", 8)));
         },
         4, 12},
        // Junk that makes the start code of a header: only a key frame's headers lead its picture.
        {"packed, two B-frames: a P-frame's chunk with its packed B-frame junk for its first bytes, the start code "
         "of a header among them",
         Ours(14, 2, true),
         [](const QString& path) {
             return ReplaceVideoChunk(path, 7,
                                      VideoChunk(path, 7).replace(0, 8, QByteArray("\0\0\0\0\0\0\x01\x01", 8)));
         },
         6, 12},
        // The key picture after lost data starts a decoding of its own where the index does not mark it.
        {"ffmpeg's two B-frames, a key frame every 12: a P-frame's chunk zeros, the next key frame unmarked",
         Ffmpegs(12, 0, 36),
         [](const QString& path) {
             const Idx1Entry key = NthIdx1Entry(path, "00dc", 22);
             return ZeroVideoChunkData(path, 16, 16) && key.field > 0 && PatchFileUint32(path, key.field - 4, 0);
         },
         16, 24},
        {"ffmpeg's, no B-frames: the P-frame's chunk just after a key frame zeros, whole", Ffmpegs(6, 0, 12, 0),
         [](const QString& path) { return ZeroVideoChunkData(path, 7, 7); }, 7, 12},
        {"ffmpeg's, no B-frames: the P-frame's chunk just before a key frame junk, whole", Ffmpegs(6, 0, 12, 0),
         [](const QString& path) { return JunkAfterTheHeader(path, 5, 0); }, 5, 6},
        // Without the stream's headers the decoder learns that it holds back pictures to order B-frames only
        // once it has given the P-frame after the first picture.
        {"ffmpeg's two B-frames, a key frame every 6: the first key frame's stream headers lost", Ffmpegs(6),
         [](const QString& path) {
             const qint64 header = FindInFile(path, QByteArray("\0\0\x01\x20", 4));
             return header > 0 && PatchFileUint32(path, header, qFromLittleEndian<quint32>("\0\0\x01\x70"));
         },
         0, 0},
        // A decoder that starts at a key frame without them takes the stream's headers from the other key frames:
        // it holds back pictures to order B-frames, so the B-frames an open group shows ahead of its key picture
        // are the group before's.
        {"ffmpeg's two B-frames, a key frame every 12: the second key frame's stream headers junk", Ffmpegs(12, 0, 24),
         [](const QString& path) {
             const qint64 header = FindInFile(path, QByteArray("\0\0\x01\x20", 4), 1);
             return header > 0 && PatchFileUint32(path, header, 0x04040404) &&
                    PatchFileUint32(path, header + 4, 0x04040404);
         },
         0, 0},
        {"ffmpeg's two B-frames, a key frame every 12: the stream headers only before the first picture",
         Ffmpegs(12, 0, 24), StreamHeadersOnlyAtTheStart, 0, 0},
        {"ffmpeg's two B-frames, a key frame every 6: a key frame's chunk 8 bytes", Ffmpegs(6),
         [](const QString& path) { return ReplaceVideoChunk(path, 4, Placeholder(8)); }, 4, 11},
        {"ffmpeg's two B-frames, a key frame every 6: zeroed with the chunk headers to the end", Ffmpegs(6),
         [](const QString& path) { return ZeroVideoChunks(path, 7, 11); }, 7, 12},
        // Zeroed with the chunk headers after an open group's B-frames: its key picture, held back by the
        // decoder, shows after them, where its display time says.
        {"ffmpeg's two B-frames, a key frame every 6: zeroed with the chunk headers after an open group's B-frames",
         Ffmpegs(6), [](const QString& path) { return ZeroVideoChunks(path, 7, 8); }, 7, 11},
        // FFmpeg's reader places the index's entries by the first chunk of the movie list, here the sound's.
        {"ffmpeg's two B-frames with 22,050 Hz sound: the index names each stream's chunks in turn",
         [](const QString& path) {
             return Ffmpegs(250, 22050)(path) && FindInFile(path, "movi01wb") > 0 &&
                    ReorderIdx1(path, Idx1Order::StreamAfterStream);
         },
         {},
         0,
         0},
        // A refused B-frame costs its own place alone: the reference picture the decoder holds shows later than
        // the chunk would bring it out where it held a reference picture. After a gap in the display times.
        {"ffmpeg's one B-frame, three of every ten frames dropped: the B-frame's chunk before the reference picture "
         "before a gap junk, whole",
         MakeFfmpegMovieWithDroppedFrames, [](const QString& path) { return JunkAfterTheHeader(path, 26, 0); }, 25, 26},
        // Packed as [P+B1] [N] [B2], the B-frame that shows next travels in the next reference picture's chunk:
        // a refused lone B-frame is lost with the rest up to the next key picture, as any packed chunk is.
        {"packed as [P+B1] [N] [B2], two B-frames: a lone B-frame's chunk junk, whole",
         MakePackedMovieWithNotCodedFirst,
         [](const QString& path) {
             return VopCodingType(VideoChunk(path, 27)) == 2 && VideoChunk(path, 27).size() > 20 &&
                    JunkAfterTheHeader(path, 27, 0);
         },
         26, 30},
        {"ffmpeg's two B-frames, a key frame every 12: both B-frames' chunks of a pair junk, whole", Ffmpegs(12, 0, 24),
         [](const QString& path) { return JunkAfterTheHeader(path, 5, 0) && JunkAfterTheHeader(path, 6, 0); }, 4, 6},
        {"ffmpeg's one B-frame, a key frame every 12: two B-frames' chunks junk, whole, a reference picture's between",
         Ffmpegs(12, 0, 24, 1),
         [](const QString& path) { return JunkAfterTheHeader(path, 4, 0) && JunkAfterTheHeader(path, 6, 0); },
         3,
         4,
         {5}},
        {"ffmpeg's two B-frames, a key frame every 12: two B-frames' chunks junk, whole, a reference picture's between",
         Ffmpegs(12, 0, 24),
         [](const QString& path) { return JunkAfterTheHeader(path, 3, 0) && JunkAfterTheHeader(path, 5, 0); },
         2,
         3,
         {4}},
        // The last B-frame an open group shows ahead of its key picture: a decoding started at that key frame,
        // which has given no reference picture yet, tells it from the first reference picture after it.
        {"ffmpeg's one B-frame, a key frame every 8: the B-frame's chunk ahead of a key picture junk, whole",
         Ffmpegs(8, 0, 24, 1), [](const QString& path) { return JunkAfterTheHeader(path, 8, 0); }, 7, 8},
        {"ffmpeg's three B-frames, a key frame every 8: the last B-frame's chunk ahead of a key picture junk, whole",
         Ffmpegs(8, 0, 24, 3), [](const QString& path) { return JunkAfterTheHeader(path, 8, 0); }, 7, 8},
        // Some writers mark every chunk a key frame: decoding starts at a key picture all the same.
        {"ffmpeg's two B-frames: the index marks every chunk a key frame", Ffmpegs(250, 0, 24), MarkEveryVideoChunkKey,
         0, 0},
        {"ffmpeg's one B-frame, three of every ten frames dropped: the index marks every chunk a key frame",
         MakeFfmpegMovieWithDroppedFrames, MarkEveryVideoChunkKey, 0, 0},
        // A packed decoder gives each picture a chunk late: a not-coded picture's chunk that cannot be read moves
        // every picture after it, which are not had up to the next key picture.
        {"packed as [P+B1] [N] [B2], two B-frames: a not-coded picture's index entry a byte before its chunk",
         MakePackedMovieWithNotCodedFirst,
         [](const QString& path) {
             const Idx1Entry entry = NthIdx1Entry(path, "00dc", 5);
             return VideoChunk(path, 5).size() <= 20 && entry.field > 0 &&
                    PatchFileUint32(path, entry.field, entry.offset - 1);
         },
         4, 30},
        // The reference picture the decoder holds at a refused chunk shows at neither place its display time
        // could give (a chunk before it gone): it is not had, nor anything up to the next key picture.
        {"ffmpeg's two B-frames, a key frame every 12: a B-frame's chunk gone, the key frame's after it junk, whole",
         [](const QString& path) {
             return Ffmpegs(12, 0, 36)(path) && VopCodingType(VideoChunk(path, 9)) == 2 && RemoveVideoChunk(path, 9);
         },
         [](const QString& path) { return JunkAfterTheHeader(path, 9, 0); }, 8, 23},
        // Past the index's last entry the movie lists are read on, as FFmpeg's reader reads them.
        {"ffmpeg's two B-frames with 22,050 Hz sound: the idx1 cut to its first half", Ffmpegs(12, 22050, 60),
         CutIdx1ToHalf, 0, 0},
        {"OpenDML of two RIFFs, two B-frames: its own indexes gone, the idx1 naming the first RIFF's chunks",
         MakeOpenDmlMovie, LoseOpenDmlIndexes, 0, 0},
        // A chunk is read as its own header says where that lies where the index entry says and ends whole;
        // otherwise its data is lost. Headers damaged in their id alone and in their size alone.
        {"ffmpeg's two B-frames with 22,050 Hz sound: a P-frame's index entry 2 bytes longer than its chunk",
         Ffmpegs(12, 22050, 24),
         [](const QString& path) { return GrowIdx1EntrySize(path, PFrameBeforeAnotherStream(path), 2); }, 0, 0},
        {"ffmpeg's two B-frames, a key frame every 12: a P-frame's index entry of no bytes over its whole chunk",
         Ffmpegs(12, 0, 24),
         [](const QString& path) {
             const Idx1Entry entry = NthIdx1Entry(path, "00dc", 4);
             return entry.field > 0 && PatchFileUint32(path, entry.field + 4, 0);
         },
         0, 0},
        // An entry of no bytes that names no chunk is a dropped frame, unless a chunk no entry names lies where
        // it should: then that chunk's data is lost, not shown as the picture before.
        {"ffmpeg's two B-frames, a key frame every 12: a P-frame's index entry of no bytes, 2 bytes astray",
         Ffmpegs(12, 0, 24),
         [](const QString& path) {
             const Idx1Entry entry = NthIdx1Entry(path, "00dc", 4);
             return MoveIdx1Entry(path, 4, 2) && PatchFileUint32(path, entry.field + 4, 0);
         },
         4, 12},
        {"ffmpeg's two B-frames, a key frame every 12: a P-frame's chunk header of another id", Ffmpegs(12, 0, 24),
         [](const QString& path) { return PatchChunkHeader(path, 4, 0, FourCC("00xx")); }, 4, 12},
        // Data that end inside a B-frame run leave the place of the picture held back unknown: it is lost, and
        // every place after the last picture given, told as past the data.
        {"ffmpeg's two B-frames, a key frame every 12: the file cut short between the B-frames after a P-frame",
         Ffmpegs(12, 0, 24),
         [](const QString& path) { return CutBeforeVideoChunk(path, 15); },
         14,
         24,
         {},
         15},
        // A dropped frame read after the picture that tied display times to places unties them: there the B-frame
        // read last, a frame before the reference picture held, tells that the refused chunk held a reference
        // picture, which brings the one held out in its place.
        {"ffmpeg's two B-frames, a key frame every 12: a P-frame's chunk junk, whole, a dropped frame before it",
         With(Ffmpegs(12, 0, 36), {{14, {}}}), [](const QString& path) { return JunkAfterTheHeader(path, 17, 0); }, 17,
         25},
        {"ours, one B-frame, four frames dropped: the P-frame's chunk after one junk, whole", OursDroppingFour,
         [](const QString& path) { return JunkAfterTheHeader(path, 24, 0); }, 24, 36},
        // An empty chunk whose header says it holds a byte may be a dropped frame or a picture: unknown.
        {"ours, one B-frame, four frames dropped: a dropped frame's chunk header 1 byte long", OursDroppingFour,
         [](const QString& path) { return VideoChunk(path, 21).isEmpty() && PatchChunkHeader(path, 21, 4, 1); }, 20,
         24},
        {"ours, one B-frame, four frames dropped: a dropped frame's chunk header longer than the file",
         OursDroppingFour,
         [](const QString& path) { return VideoChunk(path, 9).isEmpty() && PatchChunkHeader(path, 9, 4, 0xFFFFFFA9); },
         8, 12},
        // Past the index, an empty chunk is a dropped frame whatever its id, where the next chunk's header follows
        // it; a chunk after whose stated size the walk finds no chunk may have been one, and what it held is unknown.
        {"ours, one B-frame, four frames dropped: the idx1 cut to its first half, a dropped frame's chunk past it "
         "of another id",
         OursDroppingFour,
         [](const QString& path) {
             return VideoChunk(path, 21).isEmpty() && PatchChunkHeader(path, 21, 0, FourCC("00xx")) &&
                    CutIdx1ToHalf(path);
         },
         0, 0},
        // Past the index's last entry the chunks are the walk's, none unnamed by its entries.
        {"ours, one B-frame, four frames dropped: the idx1 cut after a dropped frame's entry, whose chunk header has "
         "another id",
         OursDroppingFour,
         [](const QString& path) {
             const qsizetype index = ReadTestFile(path).lastIndexOf("idx1");
             const Idx1Entry next = NthIdx1Entry(path, "00dc", 10);
             return VideoChunk(path, 9).isEmpty() && index > 0 && next.field > 0 &&
                    PatchChunkHeader(path, 9, 0, FourCC("00xc")) && CutIdx1(path, int(next.field - index - 16) / 16);
         },
         0, 0},
        // An entry of no bytes whose chunk has another id names an empty chunk where no chunk of data lies
        // unnamed around it: the entry before, of no bytes too, names the chunk of data its header says.
        {"ours, one B-frame, four frames dropped: the idx1 entry of the B-frame before a gap 0 bytes long, that of "
         "the dropped frame after it of another id",
         OursDroppingFour,
         [](const QString& path) {
             const Idx1Entry bFrame = NthIdx1Entry(path, "00dc", 8), dropped = NthIdx1Entry(path, "00dc", 9);
             return VideoChunk(path, 9).isEmpty() && bFrame.field > 0 && dropped.field > 0 &&
                    PatchFileUint32(path, bFrame.field + 4, 0) &&
                    PatchFileUint32(path, dropped.field - 8, FourCC("00da"));
         },
         0, 0},
        // A sound chunk's id with the video stream's number is a damaged one of the video's.
        {"two B-frames, a key frame every 12: the idx1 cut to its first half, a B-frame's chunk past it named 00wb",
         Ours(14, 2, false, false, 12),
         [](const QString& path) { return PatchChunkHeader(path, 8, 0, FourCC("00wb")) && CutIdx1ToHalf(path); }, 7, 8},
        {"ours, one B-frame, four frames dropped: the index gone, the second of two dropped frames' chunks 30 bytes "
         "long",
         OursDroppingFour,
         [](const QString& path) {
             return VideoChunk(path, 10).isEmpty() && VideoChunk(path, 11).size() > 30 &&
                    PatchChunkHeader(path, 10, 4, 30) && CutBeforeVideoChunk(path, 39);
         },
         9,
         40,
         {},
         11},
        {"ours, one B-frame, four frames dropped: the index gone, the second of two dropped frames' chunks longer "
         "than the file",
         OursDroppingFour,
         [](const QString& path) {
             return VideoChunk(path, 10).isEmpty() && PatchChunkHeader(path, 10, 4, 0xFFFFFFFF) &&
                    CutBeforeVideoChunk(path, 39);
         },
         9,
         40,
         {},
         11},
        {"packed, two B-frames, a key frame every 12, grained: the idx1 cut before the chunk of frame 38, "
         "whose header is 118 bytes longer",
         OursGrained(2, true),
         [](const QString& path) {
             const QByteArray chunk = VideoChunk(path, 38);
             return chunk.size() > 20 && PatchChunkHeader(path, 38, 4, quint32(chunk.size() + 118)) &&
                    CutIdx1(path, 38);
         },
         38, 40},
        // Past the index the movie lists are read on for chunks named "db" too; a loss there is not the data's end.
        {"ffmpeg's two B-frames with 22,050 Hz sound, its chunks named db: the idx1 cut to its first half",
         [](const QString& path) { return Ffmpegs(12, 22050, 60)(path) && NameVideoChunksDb(path); }, CutIdx1ToHalf, 0,
         0},
        {"packed, two B-frames, a key frame every 12: the idx1 cut to its first half, a chunk past it junk",
         Ours(36, 2, true, false, 12),
         [](const QString& path) { return JunkAfterTheHeader(path, 25, 0) && CutIdx1ToHalf(path); }, 24, 36},
        // The stream's headers, which tell its B-frames packed, are taken from the key frames past the index where
        // those it names carry none.
        {"packed, two B-frames, a key frame every 12: the idx1 cut to its first key frame, whose stream headers zeros",
         Ours(18, 2, true, false, 12),
         [](const QString& path) { return ZeroFirstStreamHeaders(path) && CutIdx1ToHalf(path); }, 0, 12},
        {"packed, two B-frames, a key frame every 12: the index marks every chunk a key frame, the first's stream "
         "headers zeros",
         Ours(36, 2, true, false, 12),
         [](const QString& path) { return ZeroFirstStreamHeaders(path) && MarkEveryVideoChunkKey(path); }, 0, 12},
        // The stream's headers are read where reading takes the chunk, by its header's size.
        {"two B-frames, one key frame: its idx1 entry 0 bytes long", Ours(12, 2, false, false, 12),
         [](const QString& path) {
             const Idx1Entry key = NthIdx1Entry(path, "00dc", 0);
             return key.field > 0 && PatchFileUint32(path, key.field + 4, 0);
         },
         0, 0},
        // Where no key frame holds the stream's headers, the decoder guesses them: it holds back no picture, and
        // shows P3 at position 1. Nothing that it gives can be trusted.
        {"two B-frames, a key frame every 12: the first key frame's stream headers zeros, the file cut before its "
         "first B-frame",
         Ours(14, 2, false, false, 12),
         [](const QString& path) { return ZeroFirstStreamHeaders(path) && CutBeforeVideoChunk(path, 2); }, 0, 14},
        // A header one byte shorter than its entry is damaged where the byte between is not zero, as padding is.
        {"packed, two B-frames, a key frame every 12, grained: a not-coded picture's chunk header 1 byte short",
         OursGrained(2, true),
         [](const QString& path) {
             for (int n = 24; n < 36; ++n)
                 if (const QByteArray chunk = VideoChunk(path, n);
                     chunk.size() % 2 == 0 && chunk.size() <= 8 && chunk.back() != 0)
                     return PatchChunkHeader(path, n, 4, quint32(chunk.size() - 1));
             return false;
         },
         23, 36},
        // The stream's headers that tell its B-frames packed come again with each key picture.
        {"packed, two B-frames, a key frame every 12: the first key frame's chunk zeros for its first 63 bytes",
         Ours(36, 2, true, false, 12),
         [](const QString& path) {
             return ReplaceVideoChunk(path, 0, VideoChunk(path, 0).replace(0, 63, QByteArray(63, '\0')));
         },
         0, 12},
        // Without an index the movie lists are walked: what a packed chunk held is lost all the same, and the headers
        // that tell the stream packed come again with each key picture.
        // A chunk the file's end cuts short is judged by the size its header states: what is left of a picture is
        // no placeholder, however few its bytes.
        {"no B-frames, ending on a key frame: the file cut 5 bytes into the last chunk", Ours(12, 0, false, true),
         [](const QString& path) { return CutInsideVideoChunk(path, 11, 5); }, 11, 12},
        {"two B-frames, a key frame every 12: the file cut 5 bytes into the last chunk, a B-frame's",
         Ours(40, 2, false, false, 12), [](const QString& path) { return CutInsideVideoChunk(path, 39, 5); }, 38, 39},
        {"packed, two B-frames, a key frame every 12: the file cut short, the index gone, a chunk before junk",
         Ours(36, 2, true, false, 12),
         [](const QString& path) { return JunkAfterTheHeader(path, 19, 0) && CutBeforeVideoChunk(path, 34); },
         18,
         24,
         {33, 34, 35},
         34},
        {"packed, two B-frames, a key frame every 12: the file cut short, the index gone, the first key frame's "
         "chunk zeros for its first 63 bytes",
         Ours(36, 2, true, false, 12),
         [](const QString& path) {
             return ReplaceVideoChunk(path, 0, VideoChunk(path, 0).replace(0, 63, QByteArray(63, '\0'))) &&
                    CutBeforeVideoChunk(path, 34);
         },
         0,
         12,
         {33, 34, 35},
         34},
        {"ffmpeg's two B-frames, a key frame every 12: a P-frame's chunk header of half its size", Ffmpegs(12, 0, 24),
         [](const QString& path) { return PatchChunkHeader(path, 4, 4, quint32(VideoChunk(path, 4).size() / 2)); }, 4,
         12},
        {"ffmpeg's two B-frames with 22,050 Hz sound: a P-frame's chunk header 2 bytes longer than its chunk",
         Ffmpegs(12, 22050, 24),
         [](const QString& path) {
             const int n = PFrameBeforeAnotherStream(path);
             return PatchChunkHeader(path, n, 4, quint32(VideoChunk(path, n).size() + 2));
         },
         5, 13},
        // Past a short index the walk goes on after the chunk its last entry names, where one lies there; a chunk
        // of the stream's number whose id is damaged loses what it held, not its place.
        {"ffmpeg's two B-frames with 22,050 Hz sound: the idx1 cut to its first half, its last entry 2 bytes long",
         Ffmpegs(12, 22050, 60),
         [](const QString& path) { return CutIdx1ToHalf(path) && GrowIdx1EntrySize(path, LastVideoEntry(path), 2); }, 0,
         0},
        {"ffmpeg's two B-frames, a key frame every 12: the idx1 cut to its first half, a P-frame's chunk past it "
         "of another id",
         Ffmpegs(12, 0, 48),
         [](const QString& path) { return PatchChunkHeader(path, 28, 0, FourCC("00xx")) && CutIdx1ToHalf(path); }, 28,
         36},
        // A picture spoilt inside is lost with all that leans on it, from a fresh start at its key frame too.
        {"one B-frame, a key frame every 12, grained: two bytes inverted inside the first P-frame after a key frame",
         OursGrained(1),
         [](const QString& path) {
             return InvertInsideVideoChunk(path, 13, VideoChunk(path, 13).size() * 73 / 256, 2);
         },
         13, 24},
        {"one B-frame, a key frame every 12, grained: the display time in the header of a P-frame's picture changed",
         OursGrained(1), [](const QString& path) { return InvertInsideVideoChunk(path, 13, 5, 1); }, 13, 24},
        {"two B-frames, a key frame every 12, grained: eight bytes inverted inside the first key frame's picture",
         OursGrained(2),
         [](const QString& path) { return InvertInsideVideoChunk(path, 0, VideoChunk(path, 0).size() * 5 / 256, 8); },
         0, 12},
        {"two B-frames, a key frame every 12: the user data of a tool that unpacked its B-frames",
         Ours(36, 2, false, false, 12), WithUserDataOfAnUnpackingTool, 0, 0},
        // User data that damage spoilt do not tell how B-frames are stored, but the decoder takes them: the
        // pictures up to the next key frame, whose own it takes, are lost.
        {"packed, two B-frames, a key frame every 12: the letter that tells it in the first key frame's user data "
         "inverted",
         Ours(36, 2, true, false, 12),
         [](const QString& path) {
             const QByteArray key = VideoChunk(path, 0);
             const qsizetype packedLetter = key.indexOf('p', key.indexOf("DivX"));
             return packedLetter > 0 && InvertInsideVideoChunk(path, 0, packedLetter, 1);
         },
         0, 12},
        // Where the last entry names no chunk, what lies past the index cannot be placed: it is told as data lost.
        {"ffmpeg's two B-frames with 22,050 Hz sound: the idx1 cut to its first half, its last entry 2 bytes astray",
         Ffmpegs(12, 22050, 60),
         [](const QString& path) { return CutIdx1ToHalf(path) && MoveIdx1Entry(path, LastVideoEntry(path), 2); },
         29,
         61,
         {},
         31},
    };
    return movies;
}

const std::vector<OddChunkMovie>& OddChunkMoviesOfMovingPictures() {
    // ffmpeg's, -g 12     I0 P3 B1 B2 P6 B4 B5 P9 B7 B8 I12 B10 B11 .. (24 frames)
    // with sound          I0 (empty) P3 B1 B2 P6 B4 B5 ..
    static const std::vector<OddChunkMovie> movies = {
        {"ffmpeg's moving pattern, two B-frames, a key frame every 12: a P-frame's chunk junk, whole",
         Ffmpegs(12, 0, 24, 2, true), [](const QString& path) { return JunkAfterTheHeader(path, 4, 0); }, 4, 12},
        {"ffmpeg's moving pattern with 22,050 Hz sound, two B-frames: a B-frame's chunk junk, whole",
         Ffmpegs(250, 22050, 24, 2, true), [](const QString& path) { return JunkAfterTheHeader(path, 6, 0); }, 5, 6},
    };
    return movies;
}
