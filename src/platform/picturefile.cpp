#include "platform/picturefile.h"

#include "platform/bmpfile.h"
#include "platform/regularfile.h"

#include <algorithm>
#include <array>
#include <climits>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QImageReader>
#include <QtEndian>
#include <vector>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

namespace {

// A file read on from where it stands, a block at a time.
class ByteStream {
public:
    explicit ByteStream(QIODevice& file) : file_(file) {}

    // The next byte; -1 where the file ends.
    int Next() {
        if (at_ == block_.size() && !Fill()) return -1;
        return uchar(block_[at_++]);
    }
    // Passes over count bytes; false where the file ends first.
    bool Skip(qint64 count) {
        const qint64 held = block_.size() - at_;
        if (count <= held) {
            at_ += count;
            return true;
        }
        const qint64 to = file_.pos() + count - held;
        block_.clear();
        at_ = 0;
        return to <= file_.size() && file_.seek(to);
    }
    // Passes over the bytes before the next 0xFF, which Next then gives; false where the file ends first.
    bool ToNextFF() {
        for (;;) {
            const char* from = block_.constData() + at_;
            if (const void* found = std::memchr(from, 0xFF, size_t(block_.size() - at_))) {
                at_ += static_cast<const char*>(found) - from;
                return true;
            }
            if (!Fill()) return false;
        }
    }

private:
    bool Fill() {
        block_ = file_.read(64 * 1024);
        at_ = 0;
        return !block_.isEmpty();
    }

    QIODevice& file_;
    QByteArray block_;
    qsizetype at_ = 0;
};

// How a file holds its picture, as its structure tells.
enum class Held {
    Whole,        // as far as its structure tells; also a file too damaged to tell, which its reader judges
    InItsScans,   // a JPEG that ends in the coded data of the scans its picture needs: its decoder tells
    CutShort,     // the file ends before its picture does
    ShortOfData,  // a GIF whose coded data end before they fill its picture
    ManyScans,    // a JPEG of more scans than any picture needs (kMostJpegScans)
};

// ---- JPEG

// The most scans a JPEG is read in. Encoders refine a picture in ten scans or
// so, a script of a user's own in a few dozen; each scan is a pass over the
// blocks of its components, so a file of thousands of scans of a few bytes each
// would keep its decoder busy for minutes.
constexpr int kMostJpegScans = 100;

QString TooManyScansText() {
    return QStringLiteral("The JPEG file has more than %1 scans, more than any picture needs").arg(kMostJpegScans);
}

// What a JPEG file holds where a marker is looked for.
constexpr int kFileEnds = -1;
constexpr int kNoMarker = -2;

// The code of the marker that follows (0xFF, fill bytes of 0xFF, the code).
int NextMarker(ByteStream& in) {
    const int first = in.Next();
    if (first != 0xFF) return first < 0 ? kFileEnds : kNoMarker;
    int code = in.Next();
    while (code == 0xFF) code = in.Next();
    return code < 0 ? kFileEnds : code;
}

constexpr int kStartOfScan = 0xDA;
constexpr int kEndOfImage = 0xD9;

bool IsRestart(int code) { return code >= 0xD0 && code <= 0xD7; }

// The frames libjpeg decodes in one pass, each component in one scan: baseline,
// extended and extended arithmetic.
bool IsSequentialFrame(int code) { return code == 0xC0 || code == 0xC1 || code == 0xC9; }
// The frames whose scans refine one another, Huffman and arithmetic coded: a
// file that ends after any of them decodes without a word, and only the decoder
// knows whether its scans gave every coefficient to its last bit.
bool IsProgressiveFrame(int code) { return code == 0xC2 || code == 0xCA; }

// The code of the marker after a scan's coded data, in which 0xFF is followed
// by 0 (a coded 0xFF) or a restart marker.
int MarkerAfterScan(ByteStream& in) {
    for (;;) {
        if (!in.ToNextFF()) return kFileEnds;
        const int code = NextMarker(in);
        if (code != 0x00 && !IsRestart(code)) return code;
    }
}

// A JPEG's frame as its segments pass, and the components its scans took so far.
struct JpegFrame {
    int components = 0;  // of a sequential frame
    int scanned = 0;     // in its scans so far
    int scans = 0;
    bool progressive = false;

    // Whether a file that ends in a scan's coded data is left to the decoder,
    // which knows whether those data, and the scans before, were whole.
    bool LeftToTheDecoder() const { return progressive || (components > 0 && scanned >= components); }
};

// Passes over a segment's data (length: its own two bytes included), noting the
// component count of a sequential frame or a scan; false where the file ends first.
bool PassSegment(ByteStream& in, int code, int length, JpegFrame& frame) {
    frame.progressive = frame.progressive || IsProgressiveFrame(code);
    const bool scan = code == kStartOfScan;
    const int at = scan ? 0 : 5;  // the count's offset in the data
    if ((!scan && !IsSequentialFrame(code)) || length - 2 <= at) return in.Skip(length - 2);
    const int count = in.Skip(at) ? in.Next() : -1;
    if (count < 0) return false;
    if (scan) {
        frame.scanned += count;
        ++frame.scans;
    } else {
        frame.components = count;
    }
    return in.Skip(length - 2 - at - 1);
}

// From after the start marker: the segments, each scan's coded data after its
// header, until the end marker. A file that ends in the coded data of a
// progressive frame, or of a sequential one once every component has had its
// scan, is left to the decoder. A file of more scans than any picture needs is
// told at the first scan too many, before its decoder takes in the first scan,
// which fills every coefficient of the picture's size.
Held JpegHeld(ByteStream& in) {
    constexpr int kTemporary = 0x01;
    JpegFrame frame;
    for (int code = NextMarker(in);;) {
        if (code == kFileEnds) return Held::CutShort;
        if (code == kNoMarker || code == kEndOfImage) return Held::Whole;
        if (code == kTemporary || IsRestart(code)) {
            code = NextMarker(in);
            continue;
        }
        const int high = in.Next(), low = in.Next();
        if (low < 0) return Held::CutShort;
        const int length = high << 8 | low;  // its own two bytes included
        if (length < 2) return Held::Whole;
        if (!PassSegment(in, code, length, frame)) return Held::CutShort;
        if (frame.scans > kMostJpegScans) return Held::ManyScans;
        if (code != kStartOfScan) {
            code = NextMarker(in);
            continue;
        }
        code = MarkerAfterScan(in);
        if (code == kFileEnds) return frame.LeftToTheDecoder() ? Held::InItsScans : Held::CutShort;
    }
}

// ---- JPEG: its decoder's judgement

// libjpeg, the decoder that Qt's JPEG reader runs, takes in a JPEG's scans here
// with an error manager of this reading's own: every word it says is heard, on
// this thread alone, with its code. Qt's reader passes on only the first, as
// text, through the process's message handler, where a harmless first word hid
// the rest.

// A JPEG held in memory as libjpeg takes it in: the file's bytes, then an end
// marker wherever it asks for more (as libjpeg's own sources do), told only by ranOut.
struct JpegSource : jpeg_source_mgr {
    explicit JpegSource(const QByteArray& file) : bytes(file) {
        init_source = [](j_decompress_ptr) {};
        fill_input_buffer = EndMarker;
        skip_input_data = Skip;
        resync_to_restart = jpeg_resync_to_restart;
        term_source = [](j_decompress_ptr) {};
        next_input_byte = reinterpret_cast<const JOCTET*>(bytes.constData());
        bytes_in_buffer = size_t(bytes.size());
    }

    // Where the marker libjpeg has just read starts, its fill bytes included.
    qsizetype MarkerStart() const {
        if (ranOut) return bytes.size();
        qsizetype at = reinterpret_cast<const char*>(next_input_byte) - bytes.constData() - 1;  // its code
        while (at > 0 && uchar(bytes[at - 1]) == 0xFF) --at;
        return at;
    }

    const QByteArray& bytes;
    bool ranOut = false;

private:
    static constexpr JOCTET kEndMarker[] = {0xFF, JPEG_EOI};

    static boolean EndMarker(j_decompress_ptr info) {
        auto& source = static_cast<JpegSource&>(*info->src);
        source.ranOut = true;
        source.next_input_byte = kEndMarker;
        source.bytes_in_buffer = sizeof kEndMarker;
        return TRUE;
    }
    static void Skip(j_decompress_ptr info, long count) {
        jpeg_source_mgr& source = *info->src;
        if (count <= 0) return;
        if (size_t(count) > source.bytes_in_buffer) {
            EndMarker(info);
            return;
        }
        source.next_input_byte += count;
        source.bytes_in_buffer -= size_t(count);
    }
};

// Bytes libjpeg passed over, after the first scan had begun, before a marker.
struct PassedOver {
    qsizetype marker;  // where the marker starts; the file's size for the one put after its end
    qsizetype count;
};

// What libjpeg says as it takes in every scan of a JPEG.
struct JpegJudgement {
    QString outOfBounds;      // why a picture past the ceiling, or of too many scans, is not taken in
    QString error;            // its words where it takes in no picture
    QString damage;           // its first words of rows it could not take from the file
    bool complete = true;     // a progressive picture's scans gave every coefficient to its last bit
    bool madeUpRows = false;  // an arithmetic-coded picture's rows decoded past the end of its data (MadeUpRows)
    std::vector<PassedOver> passed;
};

struct JpegHearing : jpeg_error_mgr {
    jmp_buf bail;
    JpegJudgement* judgement = nullptr;
    const JpegSource* source = nullptr;
    bool inScans = false;
    // Of each component of a sequential arithmetic-coded picture, the first row
    // of blocks its scan decoded after its data had ended; -1 where none.
    std::array<int, MAX_COMPONENTS> rowAfterItsData;
};

QString JpegWords(j_common_ptr info) {
    char words[JMSG_LENGTH_MAX];
    info->err->format_message(info, words);
    return QString::fromLocal8Bit(words);
}

// Its warnings: an unknown JFIF revision and a bad colour profile leave every
// row as the file gives it, as do bytes passed over between headers; bytes
// passed over after coded data are looked at after (JudgedJpeg); any other word
// is of rows it could not take from the file, and once it is said in the scans,
// the rest of them can change nothing of the verdict and are not taken in.
void HearJpegWarning(j_common_ptr info, int level) {
    if (level >= 0) return;  // traces
    auto& hearing = static_cast<JpegHearing&>(*info->err);
    switch (hearing.msg_code) {
    case JWRN_JFIF_MAJOR:
    case JWRN_BOGUS_ICC: return;
    case JWRN_EXTRANEOUS_DATA:
        if (hearing.inScans)
            hearing.judgement->passed.push_back({hearing.source->MarkerStart(), hearing.msg_parm.i[0]});
        return;
    default:
        if (hearing.judgement->damage.isEmpty()) hearing.judgement->damage = JpegWords(info);
        if (hearing.inScans) std::longjmp(hearing.bail, 1);
    }
}

// The most bytes a picture's pixels may take: Qt's readers' allocation limit,
// past which they make no picture, or, where that limit is lifted, the largest
// pixel block of a bitmap.
qint64 PixelCeiling() {
    const int megabytes = QImageReader::allocationLimit();
    return megabytes > 0 ? qint64(megabytes) << 20 : kMaxDibImageBytes;
}

// What libjpeg may take in all while it judges: a picture within the ceiling
// has at most two bytes of coefficients for each byte of its pixels (four
// components of two bytes against four bytes a pixel), and its blocks round
// its sides up to whole blocks.
long JudgingCeiling() { return long(std::min<qint64>(2 * PixelCeiling() + (qint64(16) << 20), LONG_MAX)); }

// The bytes Qt's JPEG reader counts against its allocation limit for a JPEG
// whose header libjpeg has read: four a pixel, of grey too.
qint64 PixelBytes(const jpeg_decompress_struct& info) { return qint64(info.image_width) * info.image_height * 4; }

// Why a JPEG is not taken in, from its header, where its pixels would take more than the ceiling.
QString PastTheCeiling(const jpeg_decompress_struct& info) {
    const qint64 bytes = PixelBytes(info), ceiling = PixelCeiling();
    if (bytes <= ceiling) return {};
    return PictureTooLargeText(info.image_width, info.image_height, bytes, ceiling);
}

// Why a JPEG is not taken in where libjpeg would need more than the judging
// ceiling: its coefficients pass it in a JPEG of unusual components or sampling.
QString PastTheJudgingCeiling(const jpeg_decompress_struct& info) {
    return QStringLiteral("Picture too large: %1 x %2 pixels in %3 components take more than %4 to decode")
        .arg(info.image_width)
        .arg(info.image_height)
        .arg(info.num_components)
        .arg(DataSizeText(JudgingCeiling()));
}

[[noreturn]] void RefuseJpeg(j_common_ptr info, const QString& why) {
    auto& hearing = static_cast<JpegHearing&>(*info->err);
    hearing.judgement->outOfBounds = why;
    std::longjmp(hearing.bail, 1);
}

[[noreturn]] void BailOut(j_common_ptr info) {
    auto& hearing = static_cast<JpegHearing&>(*info->err);
    // libjpeg asks for backing store only where it needs more than it may take.
    if (hearing.msg_code == JERR_NO_BACKING_STORE)
        RefuseJpeg(info, PastTheJudgingCeiling(*reinterpret_cast<j_decompress_ptr>(info)));
    hearing.judgement->error = JpegWords(info);
    std::longjmp(hearing.bail, 1);
}

// An arithmetic decoder that meets a marker in a scan's coded data decodes the
// rest of the scan from zero bits, without a word, as it must: an encoder
// leaves out the zero bytes that end its data, and those code blocks that
// repeat the ones before them. Where a sequential scan's data ended before its
// last row of blocks is noted here, and what its decoder made of the rows after
// is looked at once every scan is taken in (MadeUpRows).
void NoteWhereArithmeticDataEnded(const jpeg_decompress_struct& info, JpegHearing& hearing) {
    const int marker = info.unread_marker;
    if (!info.arith_code || info.progressive_mode || marker == 0 || IsRestart(marker) ||
        info.input_iMCU_row >= info.total_iMCU_rows)
        return;
    for (int i = 0; i < info.comps_in_scan; ++i) {
        const jpeg_component_info& component = *info.cur_comp_info[i];
        int& row = hearing.rowAfterItsData[size_t(component.component_index)];
        if (row < 0) row = int(info.input_iMCU_row) * component.v_samp_factor;
    }
}

// libjpeg's progress monitor, which it calls as each scan begins and before
// each row of blocks it takes in: a picture of more scans than any picture
// needs is refused at the first scan too many, where the walk of its segments
// did not reach it (a file damaged between them), and where an
// arithmetic-coded scan's data ended is noted.
void WatchJpegScans(j_common_ptr common) {
    const auto& info = *reinterpret_cast<j_decompress_ptr>(common);
    if (info.input_scan_number > kMostJpegScans) RefuseJpeg(common, TooManyScansText());
    NoteWhereArithmeticDataEnded(info, static_cast<JpegHearing&>(*common->err));
}

// Whether a block holds any coefficient but the one of its colour.
bool HasDetail(const JCOEF* block) {
    return std::any_of(block + 1, block + DCTSIZE2, [](JCOEF coefficient) { return coefficient != 0; });
}

// Whether the rows of blocks that a sequential arithmetic-coded picture's scans
// decoded after their data ended hold anything but plain blocks of one colour:
// the zero bytes an encoder leaves out code plain rows after plain rows, while a
// file cut short leaves its decoder making rows up from zeros where its picture
// went on (blocks of detail, or of a colour that steps from block to block).
bool MadeUpRows(jpeg_decompress_struct& info, jvirt_barray_ptr* coefficients, const JpegHearing& hearing) {
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        std::optional<JCOEF> colour;
        for (int row = hearing.rowAfterItsData[size_t(c)]; row >= 0 && JDIMENSION(row) < component.height_in_blocks;
             ++row) {
            const JBLOCKROW blocks = info.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&info),
                                                                  coefficients[c], JDIMENSION(row), 1, FALSE)[0];
            for (JDIMENSION b = 0; b < component.width_in_blocks; ++b) {
                if (!colour) colour = blocks[b][0];
                if (blocks[b][0] != *colour || HasDetail(blocks[b])) return true;
            }
        }
    }
    return false;
}

// Whether every coefficient of every component came to its last bit.
bool AllRefined(const jpeg_decompress_struct& info) {
    for (int component = 0; component < info.num_components; ++component)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (info.coef_bits[component][k] != 0) return false;
    return true;
}

// libjpeg's judgement of a JPEG, its scans taken in as coefficients: their
// coded data are all decoded, their pictures never made. A picture past the
// ceiling is refused from its header, before anything of its size is taken.
JpegJudgement JudgeJpeg(const QByteArray& bytes) {
    JpegJudgement judgement;
    JpegSource source(bytes);
    JpegHearing hearing;
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&hearing);
    hearing.error_exit = BailOut;
    hearing.emit_message = HearJpegWarning;
    hearing.judgement = &judgement;
    hearing.source = &source;
    hearing.rowAfterItsData.fill(-1);
    jpeg_progress_mgr progress{};
    progress.progress_monitor = WatchJpegScans;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = JudgingCeiling();
    if (setjmp(hearing.bail) == 0) {
        info.src = &source;
        info.progress = &progress;
        jpeg_read_header(&info, TRUE);
        judgement.outOfBounds = PastTheCeiling(info);
        if (judgement.outOfBounds.isEmpty()) {
            hearing.inScans = true;
            jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&info);
            judgement.complete = !info.progressive_mode || AllRefined(info);
            judgement.madeUpRows = MadeUpRows(info, coefficients, hearing);
        }
    }
    jpeg_destroy_decompress(&info);
    return judgement;
}

// Zero bytes just before at; a 0 that makes a coded 0xFF of the byte before it is not one of them.
qsizetype ZerosBefore(const QByteArray& bytes, qsizetype at) {
    qsizetype from = at;
    while (from > 0 && bytes[from - 1] == '\0') --from;
    if (from < at && from > 0 && uchar(bytes[from - 1]) == 0xFF) ++from;
    return at - from;
}

// libjpeg's judgement, where a run of zero bytes before bytes it passed over may
// have been taken as coded data, as in a file filled out with zeros where its
// data ended: it reads ahead of what it decodes, so it is asked again without
// the run, and where it then runs out of data, rows of the picture were made
// up from zeros. Its words of that are the damage.
JpegJudgement JudgedJpeg(const QByteArray& bytes) {
    JpegJudgement judgement = JudgeJpeg(bytes);
    if (!judgement.outOfBounds.isEmpty() || !judgement.error.isEmpty() || !judgement.damage.isEmpty()) return judgement;
    QByteArray withoutZeros = bytes;
    for (auto passed = judgement.passed.rbegin(); passed != judgement.passed.rend(); ++passed)
        if (const qsizetype zeros = ZerosBefore(bytes, passed->marker); zeros > passed->count)
            withoutZeros.remove(passed->marker - zeros, zeros);
    if (withoutZeros.size() == bytes.size()) return judgement;
    const JpegJudgement again = JudgeJpeg(withoutZeros);
    judgement.damage = again.damage.isEmpty() ? again.error : again.damage;
    return judgement;
}

// ---- PNG

// From after the signature: the chunks, each its length, type, data and check,
// until the end chunk.
Held PngHeld(QIODevice& file) {
    for (qint64 at = 8;;) {
        if (!file.seek(at)) return Held::CutShort;
        const QByteArray head = file.read(8);
        if (head.size() < 8) return Held::CutShort;
        at += 12 + qint64(qFromBigEndian<quint32>(head.constData()));
        if (at > file.size()) return Held::CutShort;
        if (head.endsWith("IEND")) return Held::Whole;
    }
}

// ---- GIF

// Sub-blocks, each a length byte and that many bytes, up to an empty one; false where the file ends first.
bool PassSubBlocks(ByteStream& in) {
    for (;;) {
        const int length = in.Next();
        if (length <= 0) return length == 0;
        if (!in.Skip(length)) return false;
    }
}

// A colour table's size from a packed field that announces one, else 0.
qint64 ColourTableBytes(int packed) { return packed & 0x80 ? qint64(3) << ((packed & 7) + 1) : 0; }

// The pixels that a GIF picture's LZW-coded data give, fed a byte at a time, up
// to the end code or a code the table does not hold yet. Only the length of
// each code's run of pixels is kept, not its colours.
class LzwPixelCount {
public:
    explicit LzwPixelCount(int minimumCodeSize) : minimumCodeSize_(minimumCodeSize), clear_(1 << minimumCodeSize) {
        lengths_.fill(1);
        Restart();
    }

    void Feed(int byte) {
        if (ended_) return;
        bits_ |= uint32_t(byte) << held_;
        held_ += 8;
        while (!ended_ && held_ >= codeSize_) {
            const int code = int(bits_ & ((1u << codeSize_) - 1));
            bits_ >>= codeSize_;
            held_ -= codeSize_;
            Take(code);
        }
    }
    int64_t Pixels() const { return pixels_; }

private:
    static constexpr int kCodes = 1 << 12;

    void Restart() {
        codeSize_ = minimumCodeSize_ + 1;
        next_ = clear_ + 2;
        previous_ = -1;
    }
    void Take(int code) {
        if (code == clear_) return Restart();
        // The end code, a code past the table, or one of the table's after a clear.
        if (code == clear_ + 1 || code > next_ || (previous_ < 0 && code >= clear_)) {
            ended_ = true;
            return;
        }
        if (previous_ >= 0) {
            pixels_ += code < next_ ? lengths_[size_t(code)] : lengths_[size_t(previous_)] + 1;
            if (next_ < kCodes) {
                lengths_[size_t(next_++)] = lengths_[size_t(previous_)] + 1;
                if (next_ == 1 << codeSize_ && codeSize_ < 12) ++codeSize_;
            }
        } else {
            pixels_ += 1;
        }
        previous_ = code;
    }

    const int minimumCodeSize_;
    const int clear_;
    std::array<int, kCodes> lengths_{};  // of each code's run of pixels
    int codeSize_ = 0;
    int next_ = 0;
    int previous_ = -1;
    uint32_t bits_ = 0;
    int held_ = 0;
    bool ended_ = false;
    int64_t pixels_ = 0;
};

// A picture's coded data: its sub-blocks up to an empty one, counting the
// pixels they give until they fill the picture.
Held GifDataHeld(ByteStream& in, int minimumCodeSize, int64_t pixels) {
    LzwPixelCount count(minimumCodeSize);
    for (;;) {
        const int length = in.Next();
        if (length < 0) return Held::CutShort;
        if (length == 0) return count.Pixels() >= pixels ? Held::Whole : Held::ShortOfData;
        for (int i = 0; i < length; ++i) {
            const int byte = in.Next();
            if (byte < 0) return Held::CutShort;
            if (count.Pixels() < pixels) count.Feed(byte);
        }
    }
}

// Two bytes, low first; -1 where the file ends first.
int NextLittleEndian16(ByteStream& in) {
    const int low = in.Next(), high = in.Next();
    return high < 0 ? -1 : high << 8 | low;
}

// From after the signature: the screen descriptor and its colour table, then
// blocks until the first picture's data end: the one picture its reader reads.
Held GifHeld(ByteStream& in) {
    constexpr int kExtension = 0x21, kPicture = 0x2C;
    if (!in.Skip(4)) return Held::CutShort;
    const int screen = in.Next();
    if (screen < 0 || !in.Skip(2 + ColourTableBytes(screen))) return Held::CutShort;
    for (;;) {
        const int block = in.Next();
        if (block < 0) return Held::CutShort;
        if (block == kExtension) {
            if (in.Next() < 0 || !PassSubBlocks(in)) return Held::CutShort;
        } else if (block == kPicture) {
            if (!in.Skip(4)) return Held::CutShort;  // its place on the screen
            const int width = NextLittleEndian16(in), height = NextLittleEndian16(in);
            const int picture = in.Next();
            if (picture < 0 || !in.Skip(ColourTableBytes(picture))) return Held::CutShort;
            const int minimumCodeSize = in.Next();
            if (minimumCodeSize < 0) return Held::CutShort;
            // A code size no coder writes: too damaged to tell.
            if (minimumCodeSize < 1 || minimumCodeSize > 11) return PassSubBlocks(in) ? Held::Whole : Held::CutShort;
            return GifDataHeld(in, minimumCodeSize, int64_t(width) * height);
        } else {
            return Held::Whole;  // the trailer before any picture, or a block of no known kind
        }
    }
}

// Why Qt's GIF reader is not to read a GIF whose logical screen takes more than
// the ceiling: it makes its picture of the screen's size, four bytes a pixel,
// whatever the size of the frames on it, and tells only the first frame's.
QString GifScreenPastTheCeiling(const QByteArray& gif) {
    const qint64 width = qFromLittleEndian<quint16>(gif.constData() + 6),
                 height = qFromLittleEndian<quint16>(gif.constData() + 8);
    const qint64 bytes = width * height * 4, ceiling = PixelCeiling();
    return bytes > ceiling ? PictureTooLargeText(width, height, bytes, ceiling) : QString();
}

// ---- Any kind

constexpr char kJpegStart[] = {char(0xFF), char(0xD8)};

struct Structure {
    QString kind;  // "JPEG", "PNG", "GIF"; empty for another kind, which its reader judges
    Held held = Held::Whole;
};

Structure StructureOf(QIODevice& file) {
    if (!file.seek(0)) return {};
    const QByteArray start = file.read(8);
    constexpr char kPng[] = {char(0x89), 'P', 'N', 'G', '\r', '\n', char(0x1A), '\n'};
    if (start.startsWith(QByteArrayView(kJpegStart, sizeof kJpegStart))) {
        file.seek(2);
        ByteStream in(file);
        return {QStringLiteral("JPEG"), JpegHeld(in)};
    }
    if (start == QByteArrayView(kPng, sizeof kPng)) return {QStringLiteral("PNG"), PngHeld(file)};
    if (start.startsWith("GIF87a") || start.startsWith("GIF89a")) {
        file.seek(6);
        ByteStream in(file);
        return {QStringLiteral("GIF"), GifHeld(in)};
    }
    return {};
}

// Why a file's bytes hold no whole picture, as far as their structure and, for
// a JPEG, its decoder tell; empty where they tell nothing wrong.
QString Refusal(const QByteArray& bytes) {
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    const Structure structure = StructureOf(file);
    const QString endsEarly = QStringLiteral("The %1 file ends before its picture does").arg(structure.kind);
    if (structure.held == Held::CutShort) return endsEarly;
    if (structure.held == Held::ShortOfData)
        return QStringLiteral("The GIF file is damaged: its data do not fill its picture");
    if (structure.held == Held::ManyScans) return TooManyScansText();
    if (structure.kind == QLatin1String("GIF")) return GifScreenPastTheCeiling(bytes);
    if (structure.kind != QLatin1String("JPEG")) return {};
    const JpegJudgement judged = JudgedJpeg(bytes);
    if (!judged.outOfBounds.isEmpty()) return judged.outOfBounds;
    const bool whole = judged.error.isEmpty() && judged.damage.isEmpty() && judged.complete && !judged.madeUpRows;
    if (!whole && structure.held == Held::InItsScans) return endsEarly;
    if (!judged.error.isEmpty()) return judged.error;
    if (!judged.damage.isEmpty()) return QStringLiteral("The JPEG file is damaged: ") + judged.damage;
    if (judged.madeUpRows) return endsEarly;
    // Whole as a file, its scans coded as its encoder chose, yet its decoder
    // would draw the coefficients they leave out as 0.
    if (!judged.complete) return QStringLiteral("The scans of the JPEG file stop before its picture is whole");
    return {};
}

// The verdicts on the JPEGs judged last, by their content and the ceiling they
// were judged by: a picture shown again, as a menu's background is at every
// click on the menu, is judged once and then costs what Qt's reader costs.
class JpegVerdicts {
public:
    struct Content {
        qsizetype size = -1;
        size_t hash = 0;  // seeded for this run, as Qt seeds its hash tables
        qint64 ceiling = 0;
        bool operator==(const Content&) const = default;
    };

    std::optional<QString> Find(const Content& content) {
        const std::lock_guard lock(mutex_);
        for (const Verdict& verdict : kept_)
            if (verdict.content == content) return verdict.refusal;
        return std::nullopt;
    }
    void Keep(const Content& content, const QString& refusal) {
        const std::lock_guard lock(mutex_);
        kept_[next_] = {content, refusal};
        next_ = (next_ + 1) % kept_.size();
    }

private:
    struct Verdict {
        Content content;
        QString refusal;
    };
    std::mutex mutex_;
    std::array<Verdict, 32> kept_{};
    size_t next_ = 0;
};

// Refusal, judged once for the bytes of a JPEG: reading them again costs a
// hash of them where libjpeg would take in every scan again.
QString JudgedOnce(const QByteArray& bytes) {
    static JpegVerdicts verdicts;
    const JpegVerdicts::Content content{bytes.size(), qHash(QByteArrayView(bytes), QHashSeed::globalSeed()),
                                        PixelCeiling()};
    if (std::optional<QString> known = verdicts.Find(content)) return *known;
    const QString refusal = Refusal(bytes);
    verdicts.Keep(content, refusal);
    return refusal;
}

// Why Qt's reader is not to read a picture whose header declares more pixels
// than the ceiling, as its allocation limit counts them (rows of whole 32-bit
// words in the format it would make): it would refuse it in words that do not
// say so. Empty where the reader tells no size or format.
QString PastQtsCeiling(QImageReader& reader) {
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    if (size.isEmpty() || format == QImage::Format_Invalid) return {};
    const qint64 line = (qint64(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
    const qint64 bytes = line * size.height(), ceiling = PixelCeiling();
    return bytes > ceiling ? PictureTooLargeText(size.width(), size.height(), bytes, ceiling) : QString();
}

// A picture as Qt's reader reads it, by its content whatever the name's ending
// says; a null one, with the reader's words in why, where it reads none.
QImage ReadByContent(QIODevice& file, QString* why) {
    file.seek(0);
    QImageReader reader(&file);
    reader.setAutoTransform(false);
    const QString tooLarge = PastQtsCeiling(reader);
    const QImage picture = tooLarge.isEmpty() ? reader.read() : QImage();
    if (picture.isNull() && why) *why = tooLarge.isEmpty() ? reader.errorString() : tooLarge;
    return picture;
}

}  // namespace

QImage ReadWholePicture(QIODevice& file, QString* why) {
    const auto Refused = [why](const QString& reason) {
        if (why) *why = reason;
        return QImage();
    };
    // Read once, each read's failure told: the structure walks, the decoder and
    // Qt's reader then take the picture from memory.
    file.seek(0);
    std::optional<QByteArray> bytes = ReadRest(file);
    if (!bytes) return Refused(file.errorString());
    const bool jpeg = bytes->startsWith(QByteArrayView(kJpegStart, sizeof kJpegStart));
    if (const QString refusal = jpeg ? JudgedOnce(*bytes) : Refusal(*bytes); !refusal.isEmpty())
        return Refused(refusal);
    QBuffer content(&*bytes);
    content.open(QIODevice::ReadOnly);
    return ReadByContent(content, why);
}

// libjpeg's macros of common words, kept from the files after this one in its folder's unit.
#undef TRUE
#undef FALSE
#undef LOCAL
#undef GLOBAL
#undef EXTERN
#undef FAR
#undef JPP
#undef JMETHOD
#undef METHODDEF
#undef MAKESTMT
