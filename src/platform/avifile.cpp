/*
 * Checks the structure of an AVI file and gathers its stream headers, key frames and chunk places,
 * without decoding a frame. AviFile::Open passes the opened file to Read, which runs an AviReader:
 * it walks the chunks from the front, collects the streams, and goes through the indexes last,
 * since idx1 entries need both the stream list and the movie list's position. A structural fault
 * travels as a FormatError and comes out as nullptr with a reason. NextChunkOfStream and
 * EndsInsideItsParts instead step through the file from header to header and use no index.
 */
#include "platform/avifile.h"

#include "platform/littleendian.h"
#include "platform/paths.h"
#include "platform/regularfile.h"
#include "platform/vbcompat.h"

#include <algorithm>
#include <optional>
#include <QtEndian>

namespace {

constexpr uint32_t kKeyFrameFlag = 0x10;           // idx1 entry flag
constexpr uint32_t kNotKeyFrameBit = 0x80000000u;  // standard index entry size bit
constexpr uint8_t kIndexOfIndexes = 0;
constexpr uint8_t kIndexOfChunks = 1;
// Bytes before the first entry of an OpenDML index, whichever of the two types it is.
constexpr int kIndexHeaderSize = 24;
constexpr int kSuperIndexEntrySize = 16;
constexpr int kIdx1EntrySize = 16;
constexpr uint32_t kMaxNameBytes = 256;

// The size is what the file declares and may run past the file's end until Within or Bytes has
// checked it. End leaves out the pad byte that follows an odd size.
struct Chunk {
    uint32_t id = 0;
    uint64_t data = 0;  // position of the chunk's data, after its 8-byte header
    uint32_t size = 0;
    uint64_t End() const { return data + size; }
};

// The refusal stays Other except for faults raised through FailIndex: an index whose entries name
// the wrong chunk or come out of order.
struct FormatError {
    QString reason;
    AviRefusal refusal = AviRefusal::Other;
};

QByteArray UpToNul(const QByteArray& bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.first(nul);
}

// A stream name as a stream record holds it, cut without splitting a character.
QString StreamName(const QByteArray& utf8) {
    QString name = QString::fromUtf8(utf8);
    if (name.size() <= kAviStreamNameLength) return name;
    name.truncate(kAviStreamNameLength);
    if (name.back().isHighSurrogate()) name.chop(1);
    return name;
}

// The stream number of a chunk id such as "01wb"; -1 when it names none.
int StreamNumber(uint32_t chunkId) {
    // The id was read as little-endian, so its first character is the lowest byte: "01wb" gives
    // tens 0 and units 1, stream 1.
    const int tens = int(chunkId & 0xFF) - '0';
    const int units = int((chunkId >> 8) & 0xFF) - '0';
    if (tens < 0 || tens > 9 || units < 0 || units > 9) return -1;
    return tens * 10 + units;
}

bool IsEmpty(const AviRect& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// A chunk id is four printable characters.
bool IsPrintableId(uint32_t id) {
    for (int shift = 0; shift < 32; shift += 8)
        if (const auto byte = uint8_t(id >> shift); byte < 0x20 || byte > 0x7E) return false;
    return true;
}

// Bytes outside printable ASCII become "?", so a damaged id can still be shown in a message.
QString IdText(uint32_t id) {
    QString text;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto byte = uint8_t(id >> shift);
        text += byte < 0x20 || byte > 0x7E ? QLatin1Char('?') : QLatin1Char(char(byte));
    }
    return text;
}

bool SameChunk(const AviChunkHeader& x, const AviChunkHeader& y) {
    return x.at == y.at && x.id == y.id && x.size == y.size;
}

QString ChunkText(const AviChunkHeader& chunk) {
    return QStringLiteral("chunk %1 of %2 bytes at offset %3").arg(IdText(chunk.id)).arg(chunk.size).arg(chunk.at);
}

}  // namespace

// Reads what AviFile holds; throws FormatError, which Read turns into nullptr.
class AviReader {
public:
    AviReader(QIODevice& device, AviKeyFrames keyFrames, const AviIndexVisitor& visit)
        : device_(device), fileSize_(uint64_t(device.size())), keyFrames_(keyFrames), visit_(visit) {}

    // Can run once for a reader, as the finished file is moved out at the end.
    std::unique_ptr<AviFile> Read() {
        const std::optional<Chunk> riff = ChunkAt(0, fileSize_);
        if (!riff || riff->id != FourCC("RIFF") || U32(Bytes(8, 4), 0) != FourCC("AVI ")) Fail("not an AVI file");
        // A RIFF size past the end of the file is cut back to it, so a file that was cut short can
        // still be walked.
        const uint64_t riffEnd = std::min(riff->End(), fileSize_);
        // The chunks start at 12, after the RIFF id, its size and the type "AVI ".
        ForEachChunk(12, riffEnd, [&](const Chunk& chunk) {
            if (chunk.id == FourCC("LIST") && chunk.size >= 4) {
                const uint32_t listType = U32(Bytes(chunk.data, 4), 0);
                if (listType == FourCC("hdrl")) ReadHeaderList(chunk.data + 4, Within(chunk, riffEnd));
                else if (listType == FourCC("movi"))
                    moviStart_ = chunk.data;
            } else if (chunk.id == FourCC("idx1")) {
                idx1_ = chunk;
            }
        });
        if (!haveMainHeader_) Fail("no main header");
        // Holding more streams than declared is accepted, and the count actually found is the one
        // kept.
        if (declaredStreams_ > file_->streams_.size()) Fail("the header declares more streams than it holds");
        file_->info_.streams = uint32_t(file_->streams_.size());
        ReadIndexes(riffEnd);
        return std::move(file_);
    }

private:
    [[noreturn]] static void Fail(const QString& reason) { throw FormatError{reason}; }
    [[noreturn]] static void FailIndex(const QString& reason) { throw FormatError{reason, AviRefusal::Index}; }
    [[noreturn]] static void FailOutOfOrder(const AviChunkHeader& named, const AviChunkHeader& before) {
        FailIndex(QStringLiteral("the index names %1 out of order: its stream's entry before it names %2")
                      .arg(ChunkText(named), ChunkText(before)));
    }

    QByteArray Bytes(uint64_t position, uint64_t size) {
        // The position is tested first, so the subtraction cannot wrap. Testing the size before
        // the buffer is made keeps a damaged size from asking for more memory than the file is
        // long.
        if (position > fileSize_ || size > fileSize_ - position) Fail("data past the end of the file");
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        if (!device_.seek(qint64(position)) || device_.read(bytes.data(), bytes.size()) != bytes.size())
            Fail("read error");
        return bytes;
    }

    // The chunk whose header starts at position, when the header lies before end.
    std::optional<Chunk> ChunkAt(uint64_t position, uint64_t end) {
        // Fewer than 8 bytes left means no further header, which is how ForEachChunk comes to its
        // end. The declared size is not checked here.
        if (position > end || end - position < 8) return std::nullopt;
        const QByteArray header = Bytes(position, 8);
        return Chunk{U32(header, 0), position + 8, U32(header, 4)};
    }

    // The end of a chunk that must lie within its parent.
    static uint64_t Within(const Chunk& chunk, uint64_t parentEnd) {
        if (chunk.End() > parentEnd) Fail("chunk runs past its list");
        return chunk.End();
    }

    // The first bytes of a chunk that must lie within its parent: header chunks are short.
    QByteArray Head(const Chunk& chunk, uint64_t parentEnd, uint32_t maxBytes) {
        Within(chunk, parentEnd);
        return Bytes(chunk.data, std::min(chunk.size, maxBytes));
    }

    // Visits the chunks that lie side by side, not those nested in them. The visitor may move the
    // device freely, since ChunkAt seeks before it reads.
    template <typename Visit>
    void ForEachChunk(uint64_t begin, uint64_t end, Visit visit) {
        uint64_t position = begin;
        while (const std::optional<Chunk> chunk = ChunkAt(position, end)) {
            visit(*chunk);
            // Chunks start at even distances: a chunk of 5 bytes takes up 6, so the next header
            // stands 6 bytes after its data began.
            position = chunk->End() + (chunk->size & 1);
        }
    }

    void ReadHeaderList(uint64_t begin, uint64_t end) {
        ForEachChunk(begin, end, [&](const Chunk& chunk) {
            if (chunk.id == FourCC("avih")) {
                const QByteArray header = Head(chunk, end, 28);
                if (header.size() < 28) Fail("main header too short");
                file_->info_.scale = U32(header, 0);  // microseconds per frame
                // Rate divided by scale is frames a second: 40000 microseconds a frame give
                // 1000000 / 40000 = 25.
                file_->info_.rate = 1000000;
                declaredStreams_ = U32(header, 24);
                haveMainHeader_ = true;
            } else if (chunk.id == FourCC("LIST") && chunk.size >= 4 &&
                       U32(Bytes(chunk.data, 4), 0) == FourCC("strl")) {
                ReadStreamList(chunk.data + 4, Within(chunk, end));
            }
        });
    }

    // Gathers one stream from its header list. The chunks may come in another order than usual, so
    // the bitmap size and the index are only noted during the walk and used after it.
    void ReadStreamList(uint64_t begin, uint64_t end) {
        AviFile::Stream stream;
        AviStreamInfo& info = stream.info;
        bool haveHeader = false;
        AviRect bitmap;
        std::optional<Chunk> superIndex;
        ForEachChunk(begin, end, [&](const Chunk& chunk) {
            if (chunk.id == FourCC("strh")) {
                // 48 bytes reach to the end of the sample size; the frame rectangle takes the last
                // 8 of the 56 and is left empty when the header stops short of it.
                const QByteArray header = Head(chunk, end, 56);
                if (header.size() < 48) Fail("stream header too short");
                info.type = header.first(4);
                info.handler = header.sliced(4, 4);
                info.scale = U32(header, 20);
                info.rate = U32(header, 24);
                info.start = U32(header, 28);
                info.length = U32(header, 32);
                info.sampleSize = U32(header, 44);
                if (header.size() >= 56)
                    info.frame = {I16(header, 48), I16(header, 50), I16(header, 52), I16(header, 54)};
                haveHeader = true;
            } else if (chunk.id == FourCC("strf") && chunk.size >= 12) {
                const QByteArray format = Bytes(chunk.data, 12);
                // Widened to 64 bits before the sign is turned: -2147483648 becomes 2147483648,
                // which int32_t cannot hold, and is then limited to 2147483647.
                const int64_t height = int32_t(U32(format, 8));  // negative for top-down bitmaps
                bitmap.right = int32_t(U32(format, 4));
                bitmap.bottom = int32_t(std::min<int64_t>(height < 0 ? -height : height, INT32_MAX));
            } else if (chunk.id == FourCC("strn")) {
                info.name = StreamName(UpToNul(Head(chunk, end, kMaxNameBytes)));
            } else if (chunk.id == FourCC("indx") && chunk.size >= 8 && U32(Head(chunk, end, 8), 4) > 0) {
                superIndex = chunk;  // an index with no entry in use leaves the stream to idx1
            }
        });
        if (!haveHeader) Fail("stream list without a stream header");
        // A video stream without a usable rectangle takes the size of its bitmap format. Other
        // types are left alone, as their format bytes mean something else.
        if (IsEmpty(info.frame) && info.type == "vids") info.frame = bitmap;
        // Both lists grow together, so the same number finds a stream and its index.
        superIndexes_.push_back(superIndex);
        file_->streams_.push_back(std::move(stream));
    }

    // Each stream takes its OpenDML index when it has one, else its entries of idx1.
    void ReadIndexes(uint64_t riffEnd) {
        chunkCounts_.assign(file_->streams_.size(), 0);
        lastNamed_.assign(file_->streams_.size(), AviChunkHeader());
        bool needIdx1 = false;
        for (size_t i = 0; i < file_->streams_.size(); ++i) {
            if (superIndexes_[i]) ReadIndexChunk(*superIndexes_[i], i, true);
            else
                needIdx1 = true;
        }
        // A stream with no index of its own in a file without idx1 is no fault: it just ends up
        // with no key frames and no places.
        if (needIdx1 && idx1_) {
            Within(*idx1_, riffEnd);
            ReadIdx1(IndexBytes(*idx1_));
        }
    }

    // Every index byte is read once in a sound file: more means entries point at the same index again.
    QByteArray IndexBytes(const Chunk& chunk) {
        if (chunk.size > indexBudget_) Fail("the index is larger than the file");
        indexBudget_ -= chunk.size;
        return Bytes(chunk.data, chunk.size);
    }

    // Reads an OpenDML index. One of type 0 lists further index chunks, and each of those is read
    // by a second call that does not allow another such list, so the nesting stops at two levels.
    // One of type 1 lists the stream's chunks.
    void ReadIndexChunk(const Chunk& chunk, size_t stream, bool superIndexAllowed) {
        const QByteArray index = IndexBytes(chunk);
        if (index.size() < kIndexHeaderSize) Fail("index too short");
        const uint16_t longsPerEntry = U16(index, 0);
        const uint8_t indexType = uint8_t(index[3]);
        const uint32_t entries = U32(index, 4);
        const qsizetype entrySize = qsizetype(longsPerEntry) * 4;
        const bool ofIndexes = indexType == kIndexOfIndexes && superIndexAllowed;
        // A list of indexes needs entries of exactly 16 bytes, a list of chunks at least 8, for
        // the offset and the size. This also rules out an entry size of 0 before the division
        // below.
        if (ofIndexes ? entrySize != kSuperIndexEntrySize : indexType != kIndexOfChunks || entrySize < 8)
            Fail("unknown index type");
        // Dividing the room by the entry size avoids a product that a large count could overflow:
        // 1000 bytes of index leave 976 after the header, enough for 122 entries of 8.
        if (entries > uint64_t(index.size() - kIndexHeaderSize) / uint64_t(entrySize))
            Fail("index entries past the end of their chunk");
        const uint32_t chunkId = U32(index, 8);
        const uint64_t base = U64(index, 12);
        for (qsizetype at = kIndexHeaderSize; at < kIndexHeaderSize + qsizetype(entries) * entrySize; at += entrySize) {
            if (ofIndexes) {
                // Measured against the whole file and not the first RIFF part, since a long
                // OpenDML file carries on in further parts.
                const std::optional<Chunk> part = ChunkAt(U64(index, at), fileSize_);
                if (!part) Fail("index points past the end of the file");
                Within(*part, fileSize_);
                ReadIndexChunk(*part, stream, false);
            } else {
                const uint32_t size = U32(index, at + 4);
                const uint64_t data = base + U32(index, at);  // the entry points at the chunk's data
                // The top bit marks a chunk that is not a key frame and is no part of the size:
                // 0x80000400 is 1024 bytes, not a key frame.
                CheckChunkInFile(data, size & ~kNotKeyFrameBit);
                AddChunk(stream, NamedData(stream, data, chunkId, size & ~kNotKeyFrameBit),
                         (size & kNotKeyFrameBit) == 0);
            }
        }
    }

    // An entry holds the id, the flags, the offset and the size, 4 bytes each. A last entry with
    // fewer than 16 bytes is left out.
    void ReadIdx1(const QByteArray& index) {
        std::optional<uint64_t> base;
        for (qsizetype at = 0; at + kIdx1EntrySize <= index.size(); at += kIdx1EntrySize) {
            const uint32_t id = U32(index, at);
            const int number = StreamNumber(id);
            // Passes entries that name no known stream, and those of streams already read from
            // their own index, whose chunks would otherwise be counted twice.
            if (number < 0 || size_t(number) >= file_->streams_.size() || superIndexes_[size_t(number)]) continue;
            // Worked out at the first entry that is used and kept for the rest, so a missing movie
            // list is a fault only when some entry depends on it.
            if (!base) base = Idx1BasePosition(index);
            const AviChunkHeader named{*base + U32(index, at + 8), id, U32(index, at + 12)};
            CheckChunkInFile(named.at + 8, named.size);
            Named(size_t(number), named);
            AddChunk(size_t(number), named, U32(index, at + 4) & kKeyFrameFlag);
        }
    }

    // Gives what has to be added to an idx1 offset to reach the chunk's header: the position of
    // "movi", or 0 when offsets count from the start of the file.
    uint64_t Idx1BasePosition(const QByteArray& index) {
        if (!moviStart_) Fail("index without a movie list");
        const auto idAt = [this](uint64_t at) -> std::optional<uint32_t> {
            if (at > fileSize_ || fileSize_ - at < 4) return std::nullopt;
            return U32(Bytes(at, 4), 0);
        };
        return FindIdx1Base({index.constData(), size_t(index.size())}, *moviStart_, idAt) == Idx1Base::MovieList
                   ? *moviStart_
                   : 0;
    }

    void CheckChunkInFile(uint64_t dataPosition, uint32_t size) const {
        if (dataPosition > fileSize_ || size > fileSize_ - dataPosition) Fail("index points past the end of the file");
    }

    // A chunk an index entry names. The first of each stream must stand where
    // the entry says (unless it holds nothing): an index whose offsets are lost
    // or shifted names other bytes there. Its header is the only one read: the
    // others must each lie past the one named before them of their stream, or
    // be that one again (a frame shown twice), which the entries alone tell, so
    // that an index reordered, whose every entry names a chunk the file holds,
    // is refused all the same.
    void Named(size_t stream, const AviChunkHeader& named) {
        // The visitor is told before the checks, so it also sees empty chunks and the entry that
        // gets the file refused.
        if (visiting_) visit_(named);
        if (named.size == 0) return;  // a dropped frame reads nothing wherever it points
        // The count is still 0 for a stream's first entry because AddChunk raises it after this
        // call; the callers must keep that order.
        if (chunkCounts_[stream] == 0)
            if (const std::optional<QString> fault = AviIndexFault(named, ChunkHeaderAt(device_, named.at)))
                FailIndex(*fault);
        AviChunkHeader& before = lastNamed_[stream];
        // After a chunk of 500 bytes at 1000, the next of the stream may start at 1508 or later,
        // past the 8-byte header and the data, or be that same chunk again.
        if (before.size != 0 && named.at < before.at + 8 + before.size && !SameChunk(named, before))
            FailOutOfOrder(named, before);
        before = named;
    }

    // A chunk named by where its data starts.
    AviChunkHeader NamedData(size_t stream, uint64_t data, uint32_t id, uint32_t size) {
        // The header stands 8 bytes before the data, so a smaller position would wrap around below
        // zero.
        if (data < 8) Fail("index points before the first chunk");
        const AviChunkHeader named{data - 8, id, size};
        Named(stream, named);
        return named;
    }

    // Counts the chunk in any case, empty ones included, so that key frame numbers stay in step
    // with the frames. The lists are filled only when key frames are to be kept, and places only
    // for video streams.
    void AddChunk(size_t stream, const AviChunkHeader& named, bool key) {
        AviFile::Stream& kept = file_->streams_[stream];
        if (keyFrames_ == AviKeyFrames::Keep) {
            // The count before it is raised is this chunk's own number from 0, so the list comes
            // out ascending, as FindKeyFrame's searches need.
            if (key) kept.keyFrames.push_back(chunkCounts_[stream]);
            if (kept.info.type == "vids") kept.places.push_back({named.at + 8, named.size, named.id});
        }
        ++chunkCounts_[stream];
    }

    QIODevice& device_;
    uint64_t fileSize_;
    AviKeyFrames keyFrames_;
    // Held by reference, so the visitor must outlive the reader.
    const AviIndexVisitor& visit_;
    const bool visiting_ = bool(visit_);
    // Index bytes that may still be read. It must stay declared after fileSize_, since members are
    // initialised in the order they are declared.
    uint64_t indexBudget_ = fileSize_;
    std::unique_ptr<AviFile> file_ = std::make_unique<AviFile>();
    bool haveMainHeader_ = false;
    uint32_t declaredStreams_ = 0;
    std::optional<uint64_t> moviStart_;
    std::optional<Chunk> idx1_;
    std::vector<std::optional<Chunk>> superIndexes_;
    std::vector<uint32_t> chunkCounts_;
    std::vector<AviChunkHeader> lastNamed_;  // each stream's last chunk named that holds bytes; of size 0 before
};

// Nothing means the entry and the file agree on id and size. The two positions are not compared,
// only the named one is reported.
std::optional<QString> AviIndexFault(const AviChunkHeader& named, const std::optional<AviChunkHeader>& found) {
    if (found && found->id == named.id && found->size == named.size) return std::nullopt;
    const QString entry = QStringLiteral("the index names ") + ChunkText(named);
    if (!found) return entry + QStringLiteral(", where no chunk starts");
    return entry +
           QStringLiteral(", where the file holds chunk %1 of %2 bytes").arg(IdText(found->id)).arg(found->size);
}

// Decides whether idx1 offsets count from the movie list or from the start of the file, as both
// are found. With "movi" at 2048, an offset of 4 is below it and suggests the list, 2052 suggests
// the file start; either way the chunk stands at 2052.
Idx1Base FindIdx1Base(std::span<const char> entries, uint64_t movie,
                      const std::function<std::optional<uint32_t>(uint64_t)>& idAt) {
    const size_t count = entries.size() / kIdx1EntrySize;
    if (count == 0) return Idx1Base::MovieList;
    const auto entry = [&](size_t n, size_t field) {
        return qFromLittleEndian<quint32>(entries.data() + n * kIdx1EntrySize + field);
    };
    // Entries such as "rec " name no stream, so the first one that does decides. If none does, the
    // first entry is taken.
    size_t deciding = 0;
    while (deciding < count && StreamNumber(entry(deciding, 0)) < 0) ++deciding;
    if (deciding == count) deciding = 0;
    const uint32_t id = entry(deciding, 0);
    const uint32_t offset = entry(deciding, 8);
    const auto holds = [&](Idx1Base base) { return idAt((base == Idx1Base::MovieList ? movie : 0) + offset) == id; };
    const Idx1Base guess = offset < movie ? Idx1Base::MovieList : Idx1Base::FileStart;
    const Idx1Base other = guess == Idx1Base::MovieList ? Idx1Base::FileStart : Idx1Base::MovieList;
    // The guess gives way only when its place does not hold the entry's id and the other place
    // does; when neither fits, the guess stands.
    return !holds(guess) && holds(other) ? other : guess;
}

std::optional<uint32_t> FourCCAt(QIODevice& file, uint64_t position) {
    char type[4];
    if (!file.seek(qint64(position)) || ReadFully(file, type, 4) != 4) return std::nullopt;
    return qFromLittleEndian<quint32>(type);
}

// Stricter than the reader's ChunkAt: the data must lie wholly in the file and the id be
// printable, so that stray bytes are less likely to pass for a header.
std::optional<AviChunkHeader> ChunkHeaderAt(QIODevice& file, uint64_t position) {
    const auto fileSize = uint64_t(file.size());
    char header[8];
    if (position > fileSize || fileSize - position < 8 || !file.seek(qint64(position)) ||
        ReadFully(file, header, 8) != 8)
        return std::nullopt;
    const AviChunkHeader found{position, qFromLittleEndian<quint32>(header), qFromLittleEndian<quint32>(header + 4)};
    if (!IsPrintableId(found.id) || found.size > fileSize - position - 8) return std::nullopt;
    return found;
}

namespace {

// Whether id names a chunk of stream, a video stream, by its number, and of a
// kind no video stream's chunk has (sound's "wb" among them): its id damaged.
bool IsDamagedChunkOf(uint32_t id, int stream) {
    // The upper half of an id is its last two characters, the kind; the lower half holds the
    // stream's digits.
    const uint32_t kind = id >> 16;
    // "pc" is a palette change: a proper chunk of a video stream but no frame, so it counts as
    // neither damaged nor data.
    const uint32_t known[] = {FourCC("00dc"), FourCC("00db"), FourCC("00pc")};
    return StreamNumber(id) == stream &&
           std::none_of(std::begin(known), std::end(known), [kind](uint32_t each) { return kind == each >> 16; });
}

// The header of a chunk of stream's data at position whose data the file's
// end cuts short, some of it there; nothing where there is none.
std::optional<AviChunkHeader> CutChunkOfStream(QIODevice& file, uint64_t position, int stream) {
    char header[8];
    // Needs at least one byte after the header; a file ending right behind the header has nothing
    // to offer.
    if (position + 8 >= uint64_t(file.size()) || !file.seek(qint64(position)) || ReadFully(file, header, 8) != 8)
        return std::nullopt;
    const AviChunkHeader cut{position, qFromLittleEndian<quint32>(header), qFromLittleEndian<quint32>(header + 4)};
    // ChunkHeaderAt has already refused this place. An id accepted here is printable, so it was
    // the size that ran past the end, and the header returned still carries that size.
    if (!IsDataChunkOf(cut.id, stream)) return std::nullopt;
    return cut;
}

}  // namespace

bool IsDataChunkOf(uint32_t id, int stream) {
    const uint32_t kind = id >> 16;
    return StreamNumber(id) == stream && (kind == (FourCC("00dc") >> 16) || kind == (FourCC("00db") >> 16));
}

// Finds the next chunk of the stream at or after position, which must be the start of a header.
// Damaged chunks of the stream are returned as well, so the caller has to look at the id.
std::optional<AviChunkHeader> NextChunkOfStream(QIODevice& file, uint64_t position, int stream, bool* endsWhole) {
    for (;;) {
        // A list or part the movie's chunks lie in is walked into, though the
        // file is cut short inside it; any other chunk passed.
        if (const std::optional<uint32_t> id = FourCCAt(file, position); id == FourCC("LIST") || id == FourCC("RIFF")) {
            const std::optional<uint32_t> type = FourCCAt(file, position + 8);
            if (type == FourCC("movi") || type == FourCC("rec ") || type == FourCC("AVIX")) {
                // Steps over the id, the size and the type, to the first chunk inside.
                position += 12;
                continue;
            }
        }
        const std::optional<AviChunkHeader> chunk = ChunkHeaderAt(file, position);
        // True only when the walk came out at or past the file's end. A place where no chunk can
        // be read before that, a cut one included, gives false.
        if (endsWhole) *endsWhole = !chunk && position >= uint64_t(file.size());
        if (!chunk) return CutChunkOfStream(file, position, stream);
        if (IsDataChunkOf(chunk->id, stream) || IsDamagedChunkOf(chunk->id, stream)) return chunk;
        // Lists of other types are passed here as a whole, with their contents.
        position = chunk->at + 8 + chunk->size + (chunk->size & 1);
    }
}

// Steps over the RIFF parts that follow one another and looks for one declaring more than the file
// holds: in a file of 900 bytes, a first part of 1000 exceeds the 892 after its header. Anything
// that is not a RIFF part ends the search with false.
bool EndsInsideItsParts(QIODevice& file) {
    const auto fileSize = uint64_t(file.size());
    char header[8];
    for (uint64_t position = 0; position + 8 <= fileSize;) {
        if (!file.seek(qint64(position)) || ReadFully(file, header, 8) != 8 ||
            qFromLittleEndian<quint32>(header) != FourCC("RIFF"))
            return false;
        const uint64_t size = qFromLittleEndian<quint32>(header + 4);
        if (size > fileSize - position - 8) return true;
        position += 8 + size + (size & 1);
    }
    return false;
}

bool IsSubtitleStream(const AviStreamInfo& stream) {
    return stream.type == "vids" && TextStartsWith(stream.name, QStringLiteral("SUBTITLE"));
}

// Subtitles are stored under the video type, so the name has to be looked at before a stream is
// taken for video.
AviStreamKind StreamKindOf(const AviStreamInfo& stream) {
    if (stream.type == "vids") return IsSubtitleStream(stream) ? AviStreamKind::Subtitle : AviStreamKind::Video;
    return stream.type == "auds" ? AviStreamKind::Audio : AviStreamKind::Other;
}

int FirstVideoStream(const AviFile& file) {
    for (int i = 0; i < int(file.Info().streams); ++i)
        if (StreamKindOf(file.StreamInfo(i)) == AviStreamKind::Video) return i;
    return -1;
}

std::unique_ptr<AviFile> AviFile::Open(const QString& path, QString* error, AviKeyFrames keyFrames) {
    RegularFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return nullptr;
    }
    // The file is closed on return; what the reader gathered is in memory by then.
    return Read(file, error, keyFrames);
}

// The reason and the refusal are written only on failure, and either pointer may be null.
std::unique_ptr<AviFile> AviFile::Read(QIODevice& device, QString* error, AviKeyFrames keyFrames,
                                       const AviIndexVisitor& visit, AviRefusal* refusal) {
    try {
        return AviReader(device, keyFrames, visit).Read();
    } catch (const FormatError& failure) {
        if (error) *error = failure.reason;
        if (refusal) *refusal = failure.refusal;
        return nullptr;
    }
}

std::optional<QString> ImpossibleRate(const AviStreamInfo& stream) {
    constexpr uint32_t kLargestTerm = 2147483647;
    const AviStreamKind kind = StreamKindOf(stream);
    // A DivX subtitle stream by the name the program lists it by or by its handler.
    const bool subtitle = kind == AviStreamKind::Subtitle || stream.handler == "DXSB" || stream.handler == "DXSA";
    const bool timedByRate = (kind == AviStreamKind::Video && !subtitle) || kind == AviStreamKind::Audio;
    const bool zeroTerm = stream.rate == 0 || stream.scale == 0;
    // A term above 2147483647 is refused for any stream, a zero only where the rate sets the
    // timing: 25/0 is impossible for video but passes for a subtitle stream.
    if (!(timedByRate && zeroTerm) && stream.rate <= kLargestTerm && stream.scale <= kLargestTerm) return std::nullopt;
    return QStringLiteral("declares the impossible rate %1/%2").arg(stream.rate).arg(stream.scale);
}

// Counts the streams without those of type "pads": with video, pads and audio, index 1 is the
// audio. A negative or too large index gives null.
const AviStreamInfo* AviFile::StreamOfFfmpegIndex(int ffmpegIndex) const {
    for (const Stream& stream : streams_) {
        if (stream.info.type == "pads") continue;
        if (ffmpegIndex-- == 0) return &stream.info;
    }
    return nullptr;
}

// A name that is too long is refused, not cut as it is when a file is read, and a refused call
// changes nothing.
bool AviFile::SetStreamInfo(int index, const AviStreamInfo& info) {
    if (index < 0 || size_t(index) >= streams_.size() || info.name.size() > kAviStreamNameLength) return false;
    streams_[size_t(index)].info = info;
    return true;
}

// The span looks into this object and holds no copy, so it must not outlive the file. It is empty
// unless the file was read keeping key frames and the stream is video.
std::span<const AviChunkPlace> AviFile::ChunkPlaces(int stream) const {
    if (stream < 0 || size_t(stream) >= streams_.size()) return {};
    return streams_[size_t(stream)].places;
}

// Positions include the stream's start, key numbers do not. With start 10 and keys 0, 12 and 24,
// position 25 becomes 15: the next key is 24, given as 34, the one before is 12, given as 22. A
// key exactly at the position is the answer both ways.
int64_t AviFile::FindKeyFrame(int stream, int64_t position, AviSearch search) const {
    if (stream < 0 || size_t(stream) >= streams_.size()) return -1;
    const Stream& found = streams_[size_t(stream)];
    const std::vector<uint32_t>& keys = found.keyFrames;
    const int64_t start = found.info.start;
    const int64_t relative = position - start;
    if (search == AviSearch::NextKey) {
        const auto next = std::lower_bound(keys.begin(), keys.end(), relative,
                                           [](uint32_t key, int64_t value) { return key < value; });
        return next == keys.end() ? -1 : start + *next;
    }
    // Finds the first key past the position; the one before it is the latest at or before. If
    // there is none before, the answer is -1.
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), relative, [](int64_t value, uint32_t key) { return value < key; });
    return after == keys.begin() ? -1 : start + *(after - 1);
}
