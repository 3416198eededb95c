// libFuzzer target for the frame reader. An input is either
// - a file (one that starts as a RIFF does): on any file our reader opens,
//   each position of the movie gives the same picture, or none, whatever was
//   asked before it: in a run through the movie, from a fresh reader and in
//   jumps, never a crash, a hang or undefined behaviour in the reader or in
//   what it asks of FFmpeg; or
// - damage to a small movie of numbered pictures made once: its first byte
//   picks the movie, and each four bytes after it damage one of its video
//   chunks (DamagedMovie). Besides the same answers whatever was asked before,
//   every picture the reader gives is the intact movie's picture at that
//   position: what cannot be had is none, never another picture; and the
//   reader loses no picture that FFmpeg's own decode has whole where the
//   damage costs no more than the reader may lose.

#include "FuzzSupport.h"
#include "platform/aviframes.h"
#include "support/MediaFixtures.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <QByteArray>
#include <QImage>
#include <QtEndian>
#include <random>
#include <vector>

namespace {

// The positions compared in a file, from the stream's start: enough for a few
// groups of pictures, little enough for many runs a second.
constexpr int kPositions = 40;
// The pictures' size: the numbered movies' own, so that each pixel compared
// is one the decoder gave.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// The picture at position as 32-bit pixels; none where the reader gives none,
// or tells that the file's data ended before it (it then shows the last
// picture, as a movie's end does).
std::optional<QByteArray> PictureAt(AviFrameDecoder& decoder, int64_t position) {
    QByteArray pixels(kWidth * kHeight * 4, '\0');
    if (!decoder.FramePixels(position, reinterpret_cast<uint8_t*>(pixels.data()), kWidth * 4) ||
        decoder.EndsBefore(position))
        return std::nullopt;
    return pixels;
}

// The number a picture's bars show; -1 for none.
int NumberOf(const std::optional<QByteArray>& picture) {
    if (!picture) return -1;
    const QImage image(reinterpret_cast<const uchar*>(picture->constData()), kWidth, kHeight, kWidth * 4,
                       QImage::Format_RGB32);
    return FrameNumberOf(image);
}

// The pictures of the first count positions of the movie at path, each from a
// fresh reader, after checking that a run through them and jumps among them
// give the same; nothing where the file or its video cannot be read.
std::optional<std::vector<std::optional<QByteArray>>> Pictures(const QString& path, int64_t count) {
    std::unique_ptr<AviFile> file = AviFile::Open(path);
    const int stream = file ? FirstVideoStream(*file) : -1;
    if (stream < 0) return std::nullopt;
    const AviStreamInfo info = file->StreamInfo(stream);
    count = std::min<int64_t>(info.length, count);
    const auto run = AviFrameDecoder::Open(std::move(file), path, stream, kWidth, kHeight);
    if (!run) return std::nullopt;
    std::vector<std::optional<QByteArray>> fresh;
    for (int64_t n = 0; n < count; ++n) {
        const auto decoder = run->Twin();
        FUZZ_CHECK(decoder);
        fresh.push_back(PictureAt(*decoder, info.start + n));
    }
    for (int64_t n = 0; n < count; ++n) FUZZ_CHECK(PictureAt(*run, info.start + n) == fresh[size_t(n)]);
    if (count == 0) return fresh;
    std::minstd_rand jumps(static_cast<uint32_t>(count));
    for (int jump = 0; jump < 2 * count; ++jump) {
        const int64_t n = int64_t(jumps() % uint64_t(count));
        FUZZ_CHECK(PictureAt(*run, info.start + n) == fresh[size_t(n)]);
    }
    return fresh;
}

// A decoded picture as the reader gives it: scaled to the pictures' size by
// the reader's scaler, its rows copied out of a frame padded as FFmpeg pads
// them.
std::optional<QByteArray> PixelsOf(const AVFrame& frame, ScalerPointer& scaler) {
    scaler.reset(sws_getCachedContext(scaler.release(), frame.width, frame.height, AVPixelFormat(frame.format), kWidth,
                                      kHeight, AV_PIX_FMT_RGB32, SWS_BICUBIC, nullptr, nullptr, nullptr));
    const FramePointer scaled = scaler ? ScaledFrame(*scaler, frame, AV_PIX_FMT_RGB32, kWidth, kHeight) : nullptr;
    if (!scaled) return std::nullopt;
    QByteArray pixels(kWidth * kHeight * 4, '\0');
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(pixels.data() + y * kWidth * 4, scaled->data[0] + ptrdiff_t(y) * scaled->linesize[0], kWidth * 4);
    return pixels;
}

// What FFmpeg's own reader and decoder make of the movie at path, decoding its
// video from its start through every packet, timed by the order of the
// chunks: at each of the first count positions the last picture shown at or
// before it (before the first, the first), none where that picture is marked
// damaged. The pictures the decoder gives once drained show after the last,
// where the data are whole; where they end early, the chunks that would have
// placed those are gone, and nothing after the last picture a packet placed
// is known.
std::vector<std::optional<QByteArray>> FfmpegPictures(const QString& path, size_t count, bool whole = true) {
    std::vector<std::optional<QByteArray>> shown(count);
    AVFormatContext* opened = nullptr;
    const QByteArray url = "file:" + path.toUtf8();
    if (avformat_open_input(&opened, url.constData(), av_find_input_format("avi"), nullptr) < 0) return shown;
    const InputContext input(opened);
    const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream < 0) return shown;
    const AVCodecParameters& parameters = *input->streams[stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
    const CodecContext decoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!decoder || avcodec_parameters_to_context(decoder.get(), &parameters) < 0) return shown;
    decoder->thread_count = 1;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return shown;
    std::map<int64_t, std::optional<QByteArray>> timed;
    ScalerPointer scaler;
    const PacketPointer packet(av_packet_alloc());
    const FramePointer frame(av_frame_alloc());
    const auto receive = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            int64_t at = ShownTimestampInChunkOrder(*frame, *decoder);
            if (at == AV_NOPTS_VALUE && !whole) {
                av_frame_unref(frame.get());
                continue;
            }
            if (at == AV_NOPTS_VALUE) at = timed.empty() ? 0 : timed.rbegin()->first + 1;
            timed[at] = IsDamagedPicture(*frame) ? std::nullopt : PixelsOf(*frame, scaler);
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) >= 0) receive();
        av_packet_unref(packet.get());
    }
    if (avcodec_send_packet(decoder.get(), nullptr) >= 0) receive();
    for (size_t n = 0; n < count && !timed.empty() && (whole || int64_t(n) <= timed.rbegin()->first); ++n) {
        const auto after = timed.upper_bound(int64_t(n));
        shown[n] = after == timed.begin() ? after->second : std::prev(after)->second;
    }
    return shown;
}

// ---- Numbered movies damaged ------------------------------------------------

// A movie of numbered pictures as the media fixtures make it (one RIFF, an
// idx1 counted from the movie list, the video stream first, as "00dc"), where
// its video chunks and their index entries lie, and the intact movie's
// picture at each position.
struct NumberedMovie {
    QByteArray bytes;
    std::vector<qsizetype> chunks;   // each video chunk's header, in the movie list's order
    qsizetype index = -1;            // the idx1's header
    std::vector<qsizetype> entries;  // its entries of video chunks, in its order
    std::vector<bool> keys;          // whether each video chunk is a key frame's, as the index says
    std::vector<std::optional<QByteArray>> pictures;
    bool packed = false;  // its B-frames packed with the reference pictures before them
};

quint32 U32(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }

void PutU32(QByteArray& bytes, qsizetype at, quint32 value) {
    if (at >= 0 && at + 4 <= bytes.size()) qToLittleEndian(value, bytes.data() + at);
}

constexpr quint32 kKeyFlag = 0x10;  // of an idx1 entry

bool IsVideoChunk(const QByteArray& bytes, qsizetype at) {
    const QByteArray id = bytes.mid(at, 4);
    return id == "00dc" || id == "00db";
}

// Finds the video chunks and index entries of movie.bytes; false where it is not laid out so.
bool FindChunks(NumberedMovie& movie) {
    const QByteArray& bytes = movie.bytes;
    for (qsizetype at = 12; at + 8 <= bytes.size(); at += 8 + ((U32(bytes, at + 4) + 1) & ~1u)) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype end = std::min<qsizetype>(bytes.size(), at + 8 + U32(bytes, at + 4));
        if (id == "LIST" && bytes.mid(at + 8, 4) == "movi") {
            for (qsizetype chunk = at + 12; chunk + 8 <= end; chunk += 8 + ((U32(bytes, chunk + 4) + 1) & ~1u))
                if (IsVideoChunk(bytes, chunk)) movie.chunks.push_back(chunk);
        } else if (id == "idx1") {
            movie.index = at;
            for (qsizetype entry = at + 8; entry + 16 <= end; entry += 16)
                if (IsVideoChunk(bytes, entry)) {
                    movie.entries.push_back(entry);
                    movie.keys.push_back(U32(bytes, entry + 4) & kKeyFlag);
                }
        }
    }
    return !movie.chunks.empty() && movie.chunks.size() == movie.entries.size();
}

MediaFixture Numbered(int bFrames) {
    MediaFixture fixture;
    fixture.frames = 40;
    fixture.keyInterval = 12;
    fixture.audioNames = {};
    fixture.numberedFrames = true;
    fixture.grained = true;
    fixture.bFrames = bFrames;
    return fixture;
}

// The movies an input's first byte picks: B-frames in the layouts users' movies
// have them, and gaps in the pictures' display times, as a capture that
// dropped frames writes them (the muxer fills each gap with empty chunks).
std::vector<MediaFixture> Layouts() {
    std::vector<MediaFixture> layouts;
    for (const int bFrames : {1, 2, 3}) layouts.push_back(Numbered(bFrames));
    MediaFixture closed = Numbered(2);
    closed.closedGroups = true;
    MediaFixture packed = Numbered(2);
    packed.packedBFrames = true;
    MediaFixture gaps = Numbered(1);
    gaps.droppedFrames = {9, 10, 21, 30};
    MediaFixture packedGaps = packed;
    packedGaps.droppedFrames = {15, 27, 28};
    MediaFixture sound = Numbered(2);
    sound.audioNames = {"Audio"};
    sound.emptyChunkAfterFirst = true;
    MediaFixture packedNotCodedFirst = packed;
    packedNotCodedFirst.packedNotCodedFirst = true;
    layouts.insert(layouts.end(), {closed, packed, gaps, packedGaps, sound, packedNotCodedFirst});
    return layouts;
}

// The movies, made once with the intact pictures each gives.
const std::vector<NumberedMovie>& NumberedMovies(const FuzzProgram& program) {
    static const std::vector<NumberedMovie> movies = [&program] {
        std::vector<NumberedMovie> made;
        for (const MediaFixture& layout : Layouts()) {
            const QString path = program.Path(QStringLiteral("numbered %1.avi").arg(made.size()));
            FUZZ_CHECK(MakeAviFixture(path, layout));
            NumberedMovie movie;
            movie.bytes = FuzzProgram::Read(path);
            movie.packed = layout.packedBFrames;
            FUZZ_CHECK(FindChunks(movie));
            const auto pictures = Pictures(path, int64_t(movie.chunks.size()));
            FUZZ_CHECK(pictures && pictures->size() == movie.chunks.size());
            FUZZ_CHECK(std::all_of(pictures->begin(), pictures->end(), [](const auto& p) { return p.has_value(); }));
            movie.pictures = *pictures;
            // Intact, the reader and FFmpeg give the same pictures at every position.
            FUZZ_CHECK(FfmpegPictures(path, movie.pictures.size()) == movie.pictures);
            made.push_back(std::move(movie));
        }
        return made;
    }();
    return movies;
}

// What four bytes of an input do to chunk (their second byte, of the video
// chunks), with a and b (the third and fourth): its data junk from its start
// for 4 + a bytes, b in each, as a refused chunk is; a few bytes inside it
// inverted; its header's size changed by a (a small number either way) or a
// letter of its id to one of b's; its index entry's offset or size changed
// (a size of 0 where a is), its key flag turned (every video entry's where a
// is 255, as writers that flag every chunk do) or a letter of its id changed;
// the index cut before it (the file ends with it); the file cut inside it.
enum class Damage : uint8_t {
    JunkFromStart,
    InvertedInside,
    HeaderSize,
    HeaderId,
    EntryOffset,
    EntrySize,
    EntryKey,
    EntryId,
    IndexCut,
    FileCut,
    kCount
};

int Change(uint8_t a) { return a == 0 ? 1 : int(int8_t(a)); }

// A numbered movie damaged, and beside it what the damage may cost: the
// intact movie with each chunk whose data is damaged refused (its data junk:
// the stream's headers around it tell what it held, so that FFmpeg's decode
// loses no more than the reader may; of packed B-frames, as one that cannot
// be read), each chunk whose header and index entry
// disagree, which cannot be read nor what it held be known, refused with the
// chunks from the key frame before it to the next key frame, and cut where
// the file is. An index entry's size, its key flag and the index's end cost
// nothing: each chunk's own header says how long it is, the pictures say
// which are key pictures, and the movie list holds the chunks past the
// index's end, but for an index that ends in an entry pointing beside its
// chunk, past which the movie list cannot be read on, and for a chunk past the
// index (or in a file without one) whose header's size is damaged, past which
// no chunk can be placed.
class DamagedMovie {
public:
    explicit DamagedMovie(const NumberedMovie& movie) : movie_(movie), bytes_(movie.bytes), entries_(movie.entries) {}

    void Apply(Damage damage, size_t which, uint8_t a, uint8_t b) {
        const size_t chunk = which % movie_.chunks.size();
        const qsizetype header = movie_.chunks[chunk];
        const qsizetype data = header + 8;
        const qsizetype size = qsizetype(U32(movie_.bytes, header + 4));
        const qsizetype entry = chunk < entries_.size() ? entries_[chunk] : -1;
        switch (damage) {
        case Damage::JunkFromStart:
            for (qsizetype at = data; at < data + std::min<qsizetype>(size, 4 + a) && Within(at); ++at)
                bytes_[at] = char(b);
            Spoilt(chunk);
            break;
        case Damage::InvertedInside:
            for (qsizetype at = data + size * a / 256;
                 at < data + std::min<qsizetype>(size, size * a / 256 + 1 + b % 8) && Within(at); ++at)
                bytes_[at] = char(~bytes_[at]);
            Spoilt(chunk);
            silent_ = true;
            break;
        case Damage::HeaderSize:
            PutU32(bytes_, header + 4, quint32(int64_t(size) + Change(a)));
            unreadable_.push_back(chunk);
            resized_.push_back(chunk);
            break;
        case Damage::HeaderId:
            Letter(header, 2 + a % 2, b);
            unreadable_.push_back(chunk);
            break;
        case Damage::EntryOffset:
            if (entry < 0) break;
            PutU32(bytes_, entry + 8, quint32(int64_t(U32(bytes_, entry + 8)) + Change(a)));
            unreadable_.push_back(chunk);
            astray_.push_back(chunk);
            break;
        case Damage::EntrySize:
            if (entry >= 0)
                PutU32(bytes_, entry + 12, a == 0 ? 0 : quint32(int64_t(U32(bytes_, entry + 12)) + Change(a)));
            break;
        case Damage::EntryKey:
            if (a == 255)
                for (const qsizetype each : entries_) PutU32(bytes_, each + 4, U32(bytes_, each + 4) | kKeyFlag);
            else if (entry >= 0)
                PutU32(bytes_, entry + 4, U32(bytes_, entry + 4) ^ kKeyFlag);
            break;
        case Damage::EntryId:
            if (entry < 0) break;
            Letter(entry, 2 + a % 2, b);
            unreadable_.push_back(chunk);
            break;
        case Damage::IndexCut:
            if (entry >= 0) CutIndexAt(entry);
            break;
        case Damage::FileCut:
            if (!Within(header)) break;
            cut_ = std::min(cut_, data + size * a / 256);
            bytes_.truncate(std::min(bytes_.size(), cut_));
            DropEntriesPast(bytes_.size());
            break;
        case Damage::kCount: break;
        }
    }

    const QByteArray& Bytes() const { return bytes_; }
    // Whether the file ends inside the movie's data.
    bool Cut() const { return cut_ < movie_.bytes.size(); }
    // Whether the decoder may take damaged data for whole: bytes inverted
    // inside a picture may decode to other pixels without a mark of damage,
    // which no reader can tell (in its headers, even to a copy of the picture
    // before, and the B-frames leaning on it with it).
    bool MaySpoilSilently() const { return silent_; }

    // The intact movie with what the damage may cost refused, and cut as the damaged one is.
    QByteArray Costs() const {
        QByteArray costs = movie_.bytes;
        for (const size_t chunk : refused_) Refuse(costs, chunk);
        for (const size_t chunk : unreadable_) {
            size_t from = chunk;
            while (from > 0 && (from == chunk || !movie_.keys[from])) --from;
            for (size_t refused = from; refused <= chunk || (refused < movie_.chunks.size() && !movie_.keys[refused]);
                 ++refused)
                Refuse(costs, refused);
        }
        // Past an index whose last entry points beside its chunk, no chunk can be placed; past the index, nor
        // after a chunk whose header's size is damaged.
        const size_t indexed = entries_.size();
        if (indexed > 0 && indexed < movie_.chunks.size() &&
            std::find(astray_.begin(), astray_.end(), indexed - 1) != astray_.end())
            RefuseFrom(costs, indexed - 1);
        for (const size_t chunk : resized_)
            if (chunk >= indexed) RefuseFrom(costs, chunk);
        costs.truncate(std::min(costs.size(), cut_));
        return costs;
    }

private:
    bool Within(qsizetype at) const { return at >= 0 && at < bytes_.size(); }

    // A chunk whose data is damaged: refused, or, where B-frames are packed, whose
    // decoder gives each picture a chunk late so that what the chunk held cannot
    // be told, as costly as one that cannot be read.
    void Spoilt(size_t chunk) { (movie_.packed ? unreadable_ : refused_).push_back(chunk); }

    // Letter which of the chunk id at id, not one of the stream's number,
    // another one, making no id of a chunk readers rightly pass over (a
    // palette change's).
    void Letter(qsizetype id, int which, uint8_t b) {
        const qsizetype at = id + which;
        if (!Within(at) || !Within(id + 3)) return;
        const char letter = char('a' + b % 26);
        bytes_[at] = letter != bytes_[at] ? letter : 'x';
        if (bytes_.mid(id + 2, 2) == "pc") bytes_[at] = 'x';
    }

    void RefuseFrom(QByteArray& costs, size_t first) const {
        for (size_t chunk = first; chunk < movie_.chunks.size(); ++chunk) Refuse(costs, chunk);
    }

    void Refuse(QByteArray& costs, size_t chunk) const {
        const qsizetype data = movie_.chunks[chunk] + 8;
        const qsizetype size = qsizetype(U32(costs, data - 4));
        costs.replace(data, size, QByteArray(size, char(0x55)));
    }

    // The idx1 ends before entry, and the file with it: its entries after are gone.
    void CutIndexAt(qsizetype entry) {
        const qsizetype index = movie_.index;
        if (!Within(index + 8) || entry < index + 8) return;
        PutU32(bytes_, index + 4, quint32(entry - index - 8));
        bytes_.truncate(entry);
        PutU32(bytes_, 4, quint32(bytes_.size() - 8));
        DropEntriesPast(entry);
    }

    // The index entries from end on are gone: the last ones, as the index ends the file.
    void DropEntriesPast(qsizetype end) {
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [end](qsizetype entry) { return entry + 16 > end; }),
            entries_.end());
    }

    const NumberedMovie& movie_;
    QByteArray bytes_;
    std::vector<qsizetype> entries_;
    std::vector<size_t> refused_;
    std::vector<size_t> unreadable_;
    std::vector<size_t> astray_;   // chunks whose index entry points beside them
    std::vector<size_t> resized_;  // chunks whose header's size is damaged
    qsizetype cut_ = std::numeric_limits<qsizetype>::max();
    bool silent_ = false;
};

// The numbered movie the input picks, damaged as it says, read: the same
// answers whatever was asked before; every picture given the intact movie's
// there (where the damage may spoil pictures silently, one of that number or
// of the number FFmpeg's decode of the damaged movie shows there); and every
// picture given where FFmpeg, decoding what the damage may cost, gives the
// intact movie's picture.
void ReadDamagedMovie(const FuzzProgram& program, const uint8_t* data, size_t size) {
    const std::vector<NumberedMovie>& movies = NumberedMovies(program);
    const NumberedMovie& movie = movies[data[0] % movies.size()];
    DamagedMovie damaged(movie);
    for (size_t at = 1; at + 4 <= size; at += 4)
        damaged.Apply(Damage(data[at] % uint8_t(Damage::kCount)), data[at + 1], data[at + 2], data[at + 3]);
    const QString path = program.Write("damaged.avi", reinterpret_cast<const uint8_t*>(damaged.Bytes().constData()),
                                       size_t(damaged.Bytes().size()));
    const auto pictures = Pictures(path, int64_t(movie.pictures.size()));
    if (!pictures) return;
    const std::vector<std::optional<QByteArray>> spoiled =
        damaged.MaySpoilSilently() ? FfmpegPictures(path, movie.pictures.size(), !damaged.Cut()) : pictures.value();
    for (size_t n = 0; n < pictures->size(); ++n) {
        const std::optional<QByteArray>& given = (*pictures)[n];
        if (!given || given == movie.pictures[n]) continue;
        if (damaged.MaySpoilSilently() &&
            (NumberOf(given) == NumberOf(movie.pictures[n]) || NumberOf(given) == NumberOf(spoiled[n])))
            continue;
        std::fprintf(stderr, "position %zu shows picture %d where picture %d belongs\n", n, NumberOf(given),
                     NumberOf(movie.pictures[n]));
        FUZZ_CHECK(!"a wrong picture");
    }
    const QByteArray costBytes = damaged.Costs();
    const QString costs =
        program.Write("costs.avi", reinterpret_cast<const uint8_t*>(costBytes.constData()), size_t(costBytes.size()));
    const std::vector<std::optional<QByteArray>> had = FfmpegPictures(costs, movie.pictures.size(), !damaged.Cut());
    for (size_t n = 0; n < pictures->size(); ++n) {
        if ((*pictures)[n] || had[n] != movie.pictures[n]) continue;
        std::fprintf(stderr, "position %zu gives no picture where FFmpeg gives picture %d\n", n, NumberOf(had[n]));
        FUZZ_CHECK(!"a picture lost");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzProgram program;
    static const bool quiet = FfmpegLoaded() && (av_log_set_level(AV_LOG_QUIET), true);
    FUZZ_CHECK(quiet);  // without FFmpeg nothing is decoded
    if (size == 0) return 0;
    if (QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)).startsWith("RIFF"))
        Pictures(program.Write("movie.avi", data, size), kPositions);
    else
        ReadDamagedMovie(program, data, size);
    return 0;
}
