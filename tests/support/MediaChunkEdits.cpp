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

// The place of the first idx1 entry naming a chunk at or after offset, or the index's end.
qsizetype Idx1EntryFrom(const QByteArray& bytes, qsizetype index, quint32 offset) {
    const qsizetype end = index + 8 + qsizetype(qFromLittleEndian<quint32>(bytes.constData() + index + 4));
    qsizetype entry = index + 8;
    while (entry + 16 <= end && qFromLittleEndian<quint32>(bytes.constData() + entry + 8) < offset) entry += 16;
    return entry;
}

}  // namespace

bool InsertVideoChunk(const QString& path, int before, const QByteArray& data) {
    QByteArray bytes = ReadTestFile(path);
    const std::vector<ChunkPlace> chunks = VideoChunksOf(bytes);
    const qsizetype movie = bytes.indexOf("movi");
    const qsizetype index = bytes.lastIndexOf("idx1");
    const qsizetype header = bytes.indexOf("strh");
    if (before < 0 || size_t(before) > chunks.size() || movie < 4 || index < movie || header < 0 ||
        bytes.mid(header + 8, 4) != "vids")
        return false;
    const qsizetype at = size_t(before) < chunks.size()
                             ? chunks[size_t(before)].at
                             : movie + qsizetype(qFromLittleEndian<quint32>(bytes.constData() + movie - 4));
    QByteArray chunk("00dc\0\0\0\0", 8);
    qToLittleEndian<quint32>(quint32(data.size()), chunk.data() + 4);
    chunk += data + QByteArray(data.size() & 1, '\0');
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

// ffmpeg's chunks hold I0, P3, B1, B2, P6, ...: a chunk put before chunk 4 comes after a B-frame's.
constexpr int kAfterABFrame = 4;
constexpr int kBPicture = 2;

// The picture type of an MPEG-4 chunk's first picture, as its header codes it (0 I, 1 P, 2 B); -1 for none.
int CodedPictureType(const QByteArray& chunk) {
    const qsizetype start = chunk.indexOf(QByteArray("\0\0\1\xB6", 4));
    return start >= 0 && start + 4 < chunk.size() ? uchar(chunk[start + 4]) >> 6 : -1;
}

}  // namespace

const std::vector<ChunksWithoutAPicture>& MoviesWithChunksWithoutAPicture() {
    static const std::vector<ChunksWithoutAPicture> movies = {
        {"at chunk 1", {1}},
        {"as the last two chunks", {ChunksWithoutAPicture::kFrames, ChunksWithoutAPicture::kFrames + 1}},
        {"after a B-frame's chunk", {kAfterABFrame}},
    };
    return movies;
}

bool MakeMovieWithChunksWithoutAPicture(const QString& path, const ChunksWithoutAPicture& movie, bool placeholders) {
    FfmpegMovie made;
    made.frames = ChunksWithoutAPicture::kFrames;
    made.keyInterval = 20;
    if (!MakeFfmpegMovie(path, made)) return false;
    const QByteArray bytes = ReadTestFile(path);
    const std::vector<ChunkPlace> chunks = VideoChunksOf(bytes);
    if (chunks.size() != size_t(made.frames)) return false;
    const ChunkPlace& bFrame = chunks[kAfterABFrame - 1];
    if (CodedPictureType(bytes.mid(bFrame.at + 8, bFrame.size)) != kBPicture) return false;
    const QByteArray data = placeholders ? QByteArray(8, '\0') : QByteArray();  // no start code in them
    for (const int before : movie.before)
        if (!InsertVideoChunk(path, before, data)) return false;
    return true;
}
