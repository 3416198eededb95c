#include "AviRegion.h"

#include "platform/regularfile.h"

#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <QtEndian>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t Tag(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

constexpr uint8_t kIndexOfIndexes = 0;
constexpr uint8_t kIndexOfChunks = 1;
constexpr uint64_t kIndexHeaderSize = 24;
constexpr uint64_t kSuperIndexEntrySize = 16;
constexpr uint64_t kIdx1EntrySize = 16;

struct Chunk {
    uint32_t id = 0;
    uint64_t at = 0;  // the header's position
    uint32_t size = 0;
    uint64_t Data() const { return at + 8; }
    uint64_t End() const { return Data() + size; }
    uint64_t Next() const { return End() + (size & 1); }
};

struct RegionError {
    QString reason;
    int systemError = 0;  // of a read or write of the file that failed, as errno gave it
};

// A walk over every chunk of a movie reads each stretch of the file once, in
// reads of many chunks, rather than each header on its own; the readers of a
// few headers here and there read little more than those. A window larger than
// this costs more in first touches of its buffer than it saves in calls.
constexpr uint64_t kWalkWindow = uint64_t(1) << 17;
constexpr uint64_t kHeadersWindow = uint64_t(1) << 16;

// The AVI's bytes seen from its own start, read through a window of the file.
class Region {
public:
    Region(int fd, uint64_t start, uint64_t size, uint64_t window)
        : fd_(fd),
          start_(start),
          size_(size),
          windowSize_(std::min(window, size)),
          window_(std::make_unique_for_overwrite<char[]>(windowSize_)) {}

    uint64_t Size() const { return size_; }

    std::vector<char> Read(uint64_t at, uint64_t size) const {
        CheckWithin(at, size);
        std::vector<char> bytes(size);
        ReadInto(at, bytes.data(), size);
        return bytes;
    }
    uint32_t U32(uint64_t at) { return qFromLittleEndian<quint32>(Bytes(at, 4)); }
    uint64_t U64(uint64_t at) { return qFromLittleEndian<quint64>(Bytes(at, 8)); }

    void Write(uint64_t at, const void* data, size_t size) {
        if (!WriteAt(fd_, start_ + at, data, size)) throw RegionError{QStringLiteral("write error"), errno};
        // What the window holds of the written bytes is theirs now.
        const uint64_t from = std::max(at, windowAt_);
        const uint64_t to = std::min(at + size, windowAt_ + windowFill_);
        if (from < to)
            std::memcpy(window_.get() + (from - windowAt_), static_cast<const char*>(data) + (from - at), to - from);
    }
    void SetU32(uint64_t at, uint32_t value) {
        const quint32 little = qToLittleEndian(value);
        Write(at, &little, 4);
    }
    void SetU64(uint64_t at, uint64_t value) {
        const quint64 little = qToLittleEndian(value);
        Write(at, &little, 8);
    }

    std::optional<Chunk> ChunkAt(uint64_t at, uint64_t end) {
        if (at > end || end - at < 8) return std::nullopt;
        const char* header = Bytes(at, 8);
        return Chunk{qFromLittleEndian<quint32>(header), at, qFromLittleEndian<quint32>(header + 4)};
    }

private:
    void ReadInto(uint64_t at, char* data, uint64_t size) const {
        errno = 0;  // none where the file ends early
        if (!ReadAt(fd_, start_ + at, data, size)) throw RegionError{QStringLiteral("read error"), errno};
    }

    void CheckWithin(uint64_t at, uint64_t size) const {
        if (at > size_ || size > size_ - at) throw RegionError{QStringLiteral("data past the end of the AVI")};
    }

    // size bytes (at most a header's) at at, valid until the next read or write.
    const char* Bytes(uint64_t at, uint64_t size) {
        CheckWithin(at, size);
        if (at < windowAt_ || at + size > windowAt_ + windowFill_) {
            const uint64_t fill = std::min(windowSize_, size_ - at);
            windowFill_ = 0;
            ReadInto(at, window_.get(), fill);
            windowAt_ = at;
            windowFill_ = fill;
        }
        return window_.get() + (at - windowAt_);
    }

    int fd_;
    uint64_t start_;
    uint64_t size_;
    uint64_t windowSize_;
    std::unique_ptr<char[]> window_;
    uint64_t windowAt_ = 0;  // the window holds the region's bytes from windowAt_ to windowAt_ + windowFill_
    uint64_t windowFill_ = 0;
};

class Rebaser {
public:
    Rebaser(Region& region, uint64_t oldBase, uint64_t newBase)
        : region_(region), oldBase_(oldBase), newBase_(newBase) {}

    void Run(const char* tag) {
        uint64_t at = 0;
        bool first = true;
        while (const std::optional<Chunk> riff = region_.ChunkAt(at, region_.Size())) {
            if (riff->size < 4) break;
            const uint32_t form = region_.U32(riff->Data());
            if (form != (first ? Tag("AVI ") : Tag("AVIX"))) break;
            region_.Write(at, tag, 4);
            const uint64_t end = std::min(riff->End(), region_.Size());
            if (first) RebaseHeaderRiff(riff->Data() + 4, end);
            first = false;
            at = riff->Next();
        }
        if (first) throw RegionError{QStringLiteral("not an AVI file")};
    }

private:
    template <typename Visit>
    void ForEachChunk(uint64_t begin, uint64_t end, Visit visit) {
        uint64_t at = begin;
        while (const std::optional<Chunk> chunk = region_.ChunkAt(at, end)) {
            if (chunk->End() > end) throw RegionError{QStringLiteral("chunk runs past its list")};
            visit(*chunk);
            at = chunk->Next();
        }
    }

    uint32_t ListType(const Chunk& chunk) { return chunk.size >= 4 ? region_.U32(chunk.Data()) : 0; }

    void RebaseHeaderRiff(uint64_t begin, uint64_t end) {
        std::optional<uint64_t> movie;
        std::optional<Chunk> idx1;
        ForEachChunk(begin, end, [&](const Chunk& chunk) {
            if (chunk.id == Tag("LIST") && ListType(chunk) == Tag("hdrl")) RebaseHeaderList(chunk);
            else if (chunk.id == Tag("LIST") && ListType(chunk) == Tag("movi"))
                movie = chunk.Data();
            else if (chunk.id == Tag("idx1"))
                idx1 = chunk;
        });
        if (idx1 && movie) RebaseIdx1(*idx1, *movie);
    }

    void RebaseHeaderList(const Chunk& list) {
        ForEachChunk(list.Data() + 4, list.End(), [&](const Chunk& chunk) {
            if (chunk.id != Tag("LIST") || ListType(chunk) != Tag("strl")) return;
            ForEachChunk(chunk.Data() + 4, chunk.End(), [&](const Chunk& inner) {
                if (inner.id == Tag("indx")) RebaseIndex(inner, true);
            });
        });
    }

    // A position that counts from the old base, counting from the new one.
    uint64_t Moved(uint64_t position) const {
        if (position < oldBase_) throw RegionError{QStringLiteral("index position before the AVI")};
        return position - oldBase_ + newBase_;
    }

    void RebaseIndex(const Chunk& index, bool superIndexAllowed) {
        if (index.size < kIndexHeaderSize) throw RegionError{QStringLiteral("index too short")};
        const auto type = uint8_t(region_.U32(index.Data()) >> 24);
        const uint32_t entries = region_.U32(index.Data() + 4);
        if (type == kIndexOfChunks) {
            // qwBaseOffset: the chunks' entries count from it.
            region_.SetU64(index.Data() + 12, Moved(region_.U64(index.Data() + 12)));
            return;
        }
        if (type != kIndexOfIndexes || !superIndexAllowed) throw RegionError{QStringLiteral("unknown index type")};
        if (entries > (index.size - kIndexHeaderSize) / kSuperIndexEntrySize)
            throw RegionError{QStringLiteral("index entries past the end of their chunk")};
        for (uint64_t i = 0; i < entries; ++i) {
            const uint64_t entry = index.Data() + kIndexHeaderSize + i * kSuperIndexEntrySize;
            const uint64_t position = region_.U64(entry);
            if (position < oldBase_) throw RegionError{QStringLiteral("index position before the AVI")};
            const uint64_t local = position - oldBase_;
            if (done_.insert(local).second) {
                const std::optional<Chunk> part = region_.ChunkAt(local, region_.Size());
                if (!part || part->End() > region_.Size())
                    throw RegionError{QStringLiteral("index points past the end of the AVI")};
                RebaseIndex(*part, false);
            }
            region_.SetU64(entry, Moved(position));
        }
    }

    // idx1 counts from the "movi" list in most files and from the file's start in some.
    void RebaseIdx1(const Chunk& idx1, uint64_t movie) {
        const uint64_t count = idx1.size / kIdx1EntrySize;
        if (count == 0) return;
        std::vector<char> entries = region_.Read(idx1.Data(), count * kIdx1EntrySize);
        // Positions that count from the file's start count from the old base here.
        const auto idAt = [this](uint64_t at) -> std::optional<uint32_t> {
            if (at < oldBase_ || at - oldBase_ > region_.Size() || region_.Size() - (at - oldBase_) < 4)
                return std::nullopt;
            return region_.U32(at - oldBase_);
        };
        if (FindIdx1Base(entries, oldBase_ + movie, idAt) == Idx1Base::MovieList) return;
        for (uint64_t i = 0; i < count; ++i) {
            char* offset = entries.data() + i * kIdx1EntrySize + 8;
            const uint64_t moved = Moved(qFromLittleEndian<quint32>(offset));
            if (moved > UINT32_MAX)
                throw RegionError{
                    QStringLiteral("its idx1 counts from the start of the file and cannot reach past 4 GB")};
            qToLittleEndian(quint32(moved), offset);
        }
        region_.Write(idx1.Data(), entries.data(), entries.size());
    }

    Region& region_;
    uint64_t oldBase_;
    uint64_t newBase_;
    std::set<uint64_t> done_;  // standard indexes already moved
};

// Walks every chunk of every list of the AVI at the start of the region, its
// "movi" lists too, without recursion, as lists may nest deeply in a hostile file.
class StructureWalk {
public:
    StructureWalk(Region& region, const ChunkVisitor& seen) : region_(region), seen_(seen) {}

    void Run() {
        uint64_t at = 0;
        bool first = true;
        while (const std::optional<Chunk> riff = region_.ChunkAt(at, region_.Size())) {
            if (riff->id != Tag("RIFF") || riff->size < 4) break;
            if (region_.U32(riff->Data()) != (first ? Tag("AVI ") : Tag("AVIX"))) break;
            if (riff->End() > region_.Size())
                throw RegionError{QStringLiteral("the RIFF at offset %1 runs past the end of the file").arg(at)};
            WalkList(riff->Data() + 4, riff->End());
            first = false;
            at = riff->Next();
        }
    }

private:
    struct OpenList {
        uint64_t end;
        uint64_t next;  // where the chunk after the list starts
    };

    void WalkList(uint64_t begin, uint64_t end) {
        std::vector<OpenList> lists{{end, end}};
        uint64_t at = begin;
        while (!lists.empty()) {
            const std::optional<Chunk> chunk = region_.ChunkAt(at, lists.back().end);
            if (!chunk) {
                at = lists.back().next;
                lists.pop_back();
                continue;
            }
            if (chunk->End() > lists.back().end)
                throw RegionError{QStringLiteral("the chunk at offset %1 runs past its list").arg(at)};
            if (seen_) seen_({chunk->at, chunk->id, chunk->size});
            if (chunk->id == Tag("LIST") && chunk->size >= 4) {
                lists.push_back({chunk->End(), chunk->Next()});
                at = chunk->Data() + 4;
            } else {
                at = chunk->Next();
            }
        }
    }

    Region& region_;
    const ChunkVisitor& seen_;
};

// The chunks of each id that hold bytes, in the order they are added, each
// sequence as its length and a fingerprint: a polynomial over its chunks'
// terms at a point drawn at random once a run, each chunk's term its place
// weighed by a second such point plus its size. Two different sequences of one
// length, however they were made, print alike with a chance of about their
// length in 2^61. Nothing of the chunks themselves is kept. Chunks of more ids
// than a file of many streams has, or at places past what the fingerprint
// holds, leave the prints incomplete, like none other.
class ChunkPrints {
public:
    void Add(const AviChunkHeader& chunk) {
        if (chunk.size == 0 || !complete_) return;
        Print* print = Of(chunk.id);
        if (!print || chunk.at >= kPrime) {
            complete_ = false;
            return;
        }
        ++print->count;
        // Each product lies below 2^122, so that their sum is reduced once.
        print->hash = Reduced(uint128_t(print->hash) * points_.sum + uint128_t(chunk.at) * points_.weight + chunk.size);
    }

    // Whether each id's chunks added here are the same sequence as found's chunks of that id.
    bool AllAmong(const ChunkPrints& found) const {
        return complete_ && found.complete_ && std::all_of(slots_.begin(), slots_.end(), [&](const Slot& slot) {
                   const Slot& other = found.slots_[found.SlotOf(slot.id)];
                   return !slot.used || (other.used && other.print == slot.print);
               });
    }

private:
    using uint128_t = unsigned __int128;
    static constexpr uint64_t kPrime = (uint64_t(1) << 61) - 1;
    static constexpr size_t kMostIds = 256;
    static constexpr size_t kSlots = 2 * kMostIds;  // a power of two

    struct Print {
        uint64_t count = 0;
        uint64_t hash = 0;
        bool operator==(const Print&) const = default;
    };

    struct Slot {
        uint32_t id = 0;
        bool used = false;
        Print print;
    };

    struct Points {
        uint64_t sum;
        uint64_t weight;
    };

    // The slot of id, or the free one it would take: a table at most half full
    // finds most ids at the first slot it looks at.
    size_t SlotOf(uint32_t id) const {
        size_t at = size_t(uint32_t(id * 2654435761u) >> 23) % kSlots;
        while (slots_[at].used && slots_[at].id != id) at = (at + 1) % kSlots;
        return at;
    }

    // The print of id, nothing past kMostIds.
    Print* Of(uint32_t id) {
        Slot& slot = slots_[SlotOf(id)];
        if (!slot.used) {
            if (ids_ == kMostIds) return nullptr;
            slot = {id, true, {}};
            ++ids_;
        }
        return &slot.print;
    }

    // value modulo kPrime, for value below 2^125.
    static uint64_t Reduced(uint128_t value) {
        uint64_t folded = uint64_t(value & kPrime) + uint64_t(value >> 61);
        folded = (folded & kPrime) + (folded >> 61);
        return folded >= kPrime ? folded - kPrime : folded;
    }
    // The same two points for every print of the run.
    static Points Drawn() {
        static const Points points = [] {
            std::random_device random;
            const auto point = [&] { return 2 + (uint64_t(random()) << 32 | random()) % (kPrime - 2); };
            return Points{point(), point()};
        }();
        return points;
    }

    const Points points_ = Drawn();
    std::array<Slot, kSlots> slots_{};
    size_t ids_ = 0;
    bool complete_ = true;
};

// The chunks a walk found, looked up by where their header starts. Index
// entries name chunks in file order, or nearly: a search starts a few chunks
// on from the last one found before it searches them all.
class ChunkTable {
public:
    explicit ChunkTable(const std::vector<AviChunkHeader>& chunks) : chunks_(chunks) {}

    std::optional<AviChunkHeader> At(uint64_t at) {
        constexpr size_t kNearby = 8;
        size_t found = next_;
        while (found < chunks_.size() && found < next_ + kNearby && chunks_[found].at < at) ++found;
        if (found >= chunks_.size() || chunks_[found].at != at)
            found =
                size_t(std::lower_bound(chunks_.begin(), chunks_.end(), at,
                                        [](const AviChunkHeader& chunk, uint64_t value) { return chunk.at < value; }) -
                       chunks_.begin());
        if (found >= chunks_.size() || chunks_[found].at != at) return std::nullopt;
        next_ = found + 1;
        return chunks_[found];
    }

private:
    const std::vector<AviChunkHeader>& chunks_;
    size_t next_ = 0;
};

}  // namespace

bool CheckAviStructure(int fd, uint64_t fileSize, QString& error, const ChunkVisitor& seen) {
    try {
        Region region(fd, 0, fileSize, kWalkWindow);
        StructureWalk(region, seen).Run();
        return true;
    } catch (const RegionError& failure) {
        error = failure.reason;
        return false;
    }
}

namespace {

// The fault of the first entry, in the reader's order, of the indexes of the
// AVI of file whose structure was found sound, that names no chunk of its id
// and size where the walk finds one, or that the reader refuses (a chunk named
// out of its stream's order); nothing when every entry is sound.
std::optional<QString> FirstIndexFault(RegularFile& file) {
    std::vector<AviChunkHeader> chunks;
    QString error;
    CheckAviStructure(file.Handle(), uint64_t(file.size()), error,
                      [&](const AviChunkHeader& chunk) { chunks.push_back(chunk); });
    ChunkTable table(chunks);
    std::optional<QString> fault;
    AviRefusal refusal = AviRefusal::Other;
    const bool read = bool(AviFile::Read(
        file, &error, AviKeyFrames::Skip,
        [&](const AviChunkHeader& named) {
            // An entry of no bytes (a dropped frame) reads nothing wherever it points.
            if (!fault && named.size != 0) fault = AviIndexFault(named, table.At(named.at));
        },
        &refusal));
    if (!fault && !read && refusal == AviRefusal::Index) fault = error;
    return fault;
}

}  // namespace

std::unique_ptr<AviFile> OpenAviInput(const QString& path, QStringList& reasons) {
    RegularFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reasons << QStringLiteral("unreadable input: %1: %2").arg(path, file.errorString());
        return nullptr;
    }
    QString error;
    ChunkPrints found;
    ChunkPrints named;
    if (CheckAviStructure(file.Handle(), uint64_t(file.size()), error,
                          [&](const AviChunkHeader& chunk) { found.Add(chunk); })) {
        std::unique_ptr<AviFile> avi =
            AviFile::Read(file, &error, AviKeyFrames::Skip, [&](const AviChunkHeader& chunk) { named.Add(chunk); });
        // A sound index names of each id the chunks the walk found, in the
        // walk's order: the two sequences compare without either being kept.
        // Any other index, damaged or not, is held entry by entry against a
        // table of the walk's chunks.
        const std::optional<QString> fault = named.AllAmong(found) ? std::nullopt : FirstIndexFault(file);
        if (!fault) {
            if (!avi) reasons << QStringLiteral("unreadable stream: %1: %2").arg(path, error);
            return avi;
        }
        error = *fault;
    }
    reasons << QStringLiteral("damaged input: %1: %2").arg(path, error);
    return nullptr;
}

bool ReadAt(int fd, uint64_t position, void* data, size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t read = ::pread(fd, bytes, size, off_t(position));
        if (read <= 0) return false;
        bytes += read;
        position += uint64_t(read);
        size -= size_t(read);
    }
    return true;
}

bool WriteAt(int fd, uint64_t position, const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, bytes, size, off_t(position));
        if (written <= 0) return false;
        bytes += written;
        position += uint64_t(written);
        size -= size_t(written);
    }
    return true;
}

std::optional<uint64_t> AviExtent(int fd, uint64_t fileSize, QString& error) {
    try {
        Region region(fd, 0, fileSize, kHeadersWindow);
        uint64_t at = 0;
        uint64_t end = 0;
        while (const std::optional<Chunk> riff = region.ChunkAt(at, fileSize)) {
            if (riff->id != Tag("RIFF") || riff->size < 4) break;
            if (region.U32(riff->Data()) != (end == 0 ? Tag("AVI ") : Tag("AVIX"))) break;
            end = std::min(riff->Next(), fileSize);
            at = riff->Next();
        }
        if (end == 0) {
            error = QStringLiteral("not an AVI file");
            return std::nullopt;
        }
        return end;
    } catch (const RegionError& failure) {
        error = failure.reason;
        return std::nullopt;
    }
}

bool RebaseAvi(int fd, uint64_t start, uint64_t size, uint64_t oldBase, uint64_t newBase, const char* tag,
               QString& error, int* systemError) {
    try {
        Region region(fd, start, size, kHeadersWindow);
        Rebaser(region, oldBase, newBase).Run(tag);
        return true;
    } catch (const RegionError& failure) {
        error = failure.reason;
        if (systemError) *systemError = failure.systemError;
        return false;
    }
}
