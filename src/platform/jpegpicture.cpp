#include "platform/jpegpicture.h"

#include "platform/bmpfile.h"
#include "platform/files.h"
#include "platform/picturefile.h"
#include "platform/regularfile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <QColorSpace>
#include <QSysInfo>
#include <vector>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

namespace {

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

    // Where libjpeg stands in the file; its end once it ran out.
    qsizetype Position() const {
        if (ranOut) return bytes.size();
        return reinterpret_cast<const char*>(next_input_byte) - bytes.constData();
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
    qsizetype after;  // where the bytes before it start that are its scan's: the marker before, or its header's end
};

// A JPEG as libjpeg took it in: its judgement, the bytes it passed over in its
// scans (in the file's order), whether the data of an arithmetic-coded scan
// ended rows before the scan did, and whether it stopped at a run of zero
// bytes it took some of as coded data (ZerosBefore).
struct TakenIn {
    JpegJudgement judgement;
    std::vector<PassedOver> passed;
    bool dataEndedEarly = false;
    bool stoppedAtZerosTaken = false;
};

// Why libjpeg's reading was stopped short of its words, kept as a plain value
// across the jump out of libjpeg, the reason's words made once it is back.
enum class Stopped { No, PastTheCeiling, PastTheJudgingCeiling, TooManyScans };

struct JpegHearing : jpeg_error_mgr {
    jmp_buf bail;
    Stopped stopped = Stopped::No;
    TakenIn* taken = nullptr;
    const JpegSource* source = nullptr;
    bool inScans = false;
    bool stopAtZerosTaken = false;
    bool givingRows = false;  // the picture's rows, past the scans taken in first
    int scan = 0;             // the scan libjpeg takes in, from 1
    qsizetype scanData = 0;   // where its coded data start
    // Of each component of a sequential arithmetic-coded picture, the first row
    // of blocks its scan decoded after its data had ended; -1 where none.
    std::array<int, MAX_COMPONENTS> rowAfterItsData;
};

QString JpegWords(j_common_ptr info) {
    char words[JMSG_LENGTH_MAX];
    info->err->format_message(info, words);
    return QString::fromLocal8Bit(words);
}

// The zero bytes just before at, down to from at most; a 0 that makes a coded
// 0xFF of the byte before it is not one of them.
qsizetype ZerosBefore(const QByteArray& bytes, qsizetype from, qsizetype at) {
    qsizetype start = at;
    while (start > from && bytes[start - 1] == '\0') --start;
    PictureWorkOnThisThread().bytes += at - start;
    if (start < at && start > 0 && uchar(bytes[start - 1]) == 0xFF) ++start;
    return at - start;
}

// Its warnings: an unknown JFIF revision and a bad colour profile leave every
// row as the file gives it, as do bytes passed over between headers; bytes
// passed over after coded data are looked at after (JudgedJpeg), or at once
// where they end a run of zero bytes some of which it took as coded data, if
// asked to stop there; any other word is of rows it could not take from the
// file, and once it is said in the scans, the rest of them can change nothing
// of the verdict and are not taken in.
void HearJpegWarning(j_common_ptr info, int level) {
    if (level >= 0) return;  // traces
    auto& hearing = static_cast<JpegHearing&>(*info->err);
    switch (hearing.msg_code) {
    case JWRN_JFIF_MAJOR:
    case JWRN_BOGUS_ICC: return;
    case JWRN_EXTRANEOUS_DATA: {
        if (!hearing.inScans) return;
        std::vector<PassedOver>& passed = hearing.taken->passed;
        const qsizetype after = std::max(passed.empty() ? 0 : passed.back().marker, hearing.scanData);
        // It tells of them before it takes the marker in, standing at its first 0xFF.
        passed.push_back({hearing.source->Position(), hearing.msg_parm.i[0], after});
        const PassedOver& over = passed.back();
        if (hearing.stopAtZerosTaken && ZerosBefore(hearing.source->bytes, over.after, over.marker) > over.count) {
            hearing.taken->stoppedAtZerosTaken = true;
            std::longjmp(hearing.bail, 1);
        }
        return;
    }
    default:
        JpegJudgement& judgement = hearing.taken->judgement;
        if (judgement.damage.isEmpty()) judgement.damage = JpegWords(info);
        if (hearing.inScans) std::longjmp(hearing.bail, 1);
    }
}

// What libjpeg may take in all while it judges: a picture within the ceiling
// has at most two bytes of coefficients for each byte of its pixels (four
// components of two bytes against four bytes a pixel), and its blocks round
// its sides up to whole blocks.
long JudgingCeiling() { return long(std::min<qint64>(2 * PixelCeiling() + (qint64(16) << 20), LONG_MAX)); }

// Why a JPEG is not taken in where libjpeg would need more than the judging
// ceiling: its coefficients pass it in a JPEG of unusual components or sampling.
QString PastTheJudgingCeiling(const jpeg_decompress_struct& info) {
    return QStringLiteral("Picture too large: %1 x %2 pixels in %3 components take more than %4 to decode")
        .arg(info.image_width)
        .arg(info.image_height)
        .arg(info.num_components)
        .arg(DataSizeText(JudgingCeiling()));
}

// Nothing with a destructor may live across the jump: the reason is kept as
// its kind (OutOfBounds tells it).
[[noreturn]] void RefuseJpeg(j_common_ptr info, Stopped why) {
    auto& hearing = static_cast<JpegHearing&>(*info->err);
    hearing.stopped = why;
    std::longjmp(hearing.bail, 1);
}

[[noreturn]] void BailOut(j_common_ptr info) {
    auto& hearing = static_cast<JpegHearing&>(*info->err);
    // libjpeg asks for backing store only where it needs more than it may take,
    // and takes no side past its own most; the words of the ceiling say both.
    if (hearing.msg_code == JERR_NO_BACKING_STORE) RefuseJpeg(info, Stopped::PastTheJudgingCeiling);
    if (hearing.msg_code == JERR_IMAGE_TOO_BIG) RefuseJpeg(info, Stopped::PastTheCeiling);
    hearing.taken->judgement.error = JpegWords(info);
    std::longjmp(hearing.bail, 1);
}

bool IsRestartMarker(int code) { return code >= JPEG_RST0 && code <= JPEG_RST0 + 7; }

// An arithmetic decoder that meets a marker in a scan's coded data decodes the
// rest of the scan from zero bits, without a word, as it must: an encoder
// leaves out the zero bytes that end its data, and those code blocks that
// repeat the ones before them. Where a sequential scan's data ended before its
// last row of blocks is noted here, and what its decoder made of the rows after
// is looked at once every scan is taken in (MadeUpRows).
void NoteWhereArithmeticDataEnded(const jpeg_decompress_struct& info, JpegHearing& hearing) {
    const int marker = info.unread_marker;
    if (!info.arith_code || info.progressive_mode || marker == 0 || IsRestartMarker(marker) ||
        info.input_iMCU_row >= info.total_iMCU_rows)
        return;
    for (int i = 0; i < info.comps_in_scan; ++i) {
        const jpeg_component_info& component = *info.cur_comp_info[i];
        int& row = hearing.rowAfterItsData[size_t(component.component_index)];
        if (row < 0) row = int(info.input_iMCU_row) * component.v_samp_factor;
    }
}

// The samples of the row of blocks libjpeg takes in next of each component of
// its scan (as many rows of blocks as the component has in a unit of them).
qint64 ScanRowSamples(const jpeg_decompress_struct& info) {
    qint64 samples = 0;
    for (int i = 0; i < info.comps_in_scan; ++i)
        samples += qint64(info.cur_comp_info[i]->width_in_blocks) * info.cur_comp_info[i]->v_samp_factor * DCTSIZE2;
    return samples;
}

// The samples of a row of the picture libjpeg gives.
qint64 RowSamples(const jpeg_decompress_struct& info) { return qint64(info.output_width) * info.output_components; }

// The samples a JPEG's reading holds: the coefficients of every component's
// blocks, each side rounded up to whole rows and columns of its blocks in a
// unit of them, and its picture at four bytes a pixel at most.
qint64 SamplesHeld(const jpeg_decompress_struct& info) {
    const auto RoundedUp = [](JDIMENSION blocks, int unit) { return (qint64(blocks) + unit - 1) / unit * unit; };
    qint64 samples = qint64(info.image_width) * info.image_height * 4;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        samples += RoundedUp(component.width_in_blocks, component.h_samp_factor) *
                   RoundedUp(component.height_in_blocks, component.v_samp_factor) * DCTSIZE2;
    }
    return samples;
}

// libjpeg's progress monitor, which it calls as each scan begins and before
// each row of blocks it takes in or of pixels it gives: a picture of more scans
// than any picture needs is refused at the first scan too many, where the walk
// of its segments did not refuse it; one whose bytes ended in arithmetic-coded
// data is refused there, as what its decoder makes of the rest can change
// nothing; and where an arithmetic-coded scan's data ended is noted.
void WatchJpegScans(j_common_ptr common) {
    const auto& info = *reinterpret_cast<j_decompress_ptr>(common);
    auto& hearing = static_cast<JpegHearing&>(*common->err);
    PictureWorkOnThisThread().samples += hearing.givingRows ? RowSamples(info) : ScanRowSamples(info);
    if (info.input_scan_number != hearing.scan) {  // called first after its header
        hearing.scan = info.input_scan_number;
        hearing.scanData = hearing.source->Position();
    }
    if (info.input_scan_number > kMostJpegScans) RefuseJpeg(common, Stopped::TooManyScans);
    if (info.arith_code && hearing.source->ranOut) {
        hearing.taken->judgement.endedInItsData = true;
        std::longjmp(hearing.bail, 1);
    }
    NoteWhereArithmeticDataEnded(info, hearing);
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

// Why a JPEG is not taken in, from its header, where its pixels would take more
// than the ceiling, counted as Qt's JPEG reader counts them: four bytes a
// pixel, of grey too; or where a side is longer than libjpeg takes, in the
// same words.
QString PastTheCeiling(const jpeg_decompress_struct& info) {
    if (QString tooLarge = PictureTooLarge(info.image_width, info.image_height, PixelCeiling()); !tooLarge.isEmpty())
        return tooLarge;
    if (std::max(info.image_width, info.image_height) <= JPEG_MAX_DIMENSION) return {};
    return QStringLiteral("Picture too large: %1 x %2 pixels; at most %3 pixels a side is read")
        .arg(info.image_width)
        .arg(info.image_height)
        .arg(JPEG_MAX_DIMENSION);
}

// The words of why the reading stopped short, made once libjpeg is left.
QString OutOfBounds(Stopped stopped, const jpeg_decompress_struct& info) {
    switch (stopped) {
    case Stopped::PastTheCeiling: return PastTheCeiling(info);
    case Stopped::PastTheJudgingCeiling: return PastTheJudgingCeiling(info);
    case Stopped::TooManyScans: return TooManyScansText();
    case Stopped::No: break;
    }
    return {};
}

// Every scan taken in as coefficients, their pictures never made, and the rows
// an arithmetic decoder made after its data ended looked at.
void TakeInCoefficients(jpeg_decompress_struct& info, const JpegHearing& hearing, JpegJudgement& judgement) {
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&info);
    judgement.complete = !info.progressive_mode || AllRefined(info);
    judgement.madeUpRows = MadeUpRows(info, coefficients, hearing);
}

// Qt's 32-bit colour as libjpeg gives it, byte for byte: Qt's reader has rows of
// red, green and blue made and sets each pixel's unused byte to 0xFF, as
// libjpeg does here.
constexpr J_COLOR_SPACE kQtsColour = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// Sets libjpeg to give the rows of the picture Qt's reader makes (with libjpeg's
// default decoding, as Qt's reader keeps it), and gives that picture's format:
// Invalid for a kind Qt's reader converts itself.
QImage::Format AsQtsReaderMakesIt(jpeg_decompress_struct& info) {
    switch (info.out_color_space) {
    case JCS_GRAYSCALE: return QImage::Format_Grayscale8;
    case JCS_RGB: info.out_color_space = kQtsColour; return QImage::Format_RGB32;
    default: return QImage::Format_Invalid;
    }
}

// The colour space of the ICC profile of a JPEG's APP2 segments; none where it has none.
QColorSpace ColourSpaceOf(jpeg_decompress_struct& info) {
    JOCTET* profile = nullptr;
    unsigned int size = 0;
    if (!jpeg_read_icc_profile(&info, &profile, &size)) return {};
    const QColorSpace colours = QColorSpace::fromIccProfile(QByteArray(reinterpret_cast<const char*>(profile), size));
    std::free(profile);
    return colours;
}

// What Qt's reader keeps beside a JPEG's pixels: the density of its JFIF
// header, in dots an inch or a centimetre (a ratio of none leaves Qt's
// default), and the colour space of its ICC profile, which a page written out
// anew carries on.
void KeepWhatQtsReaderKeeps(jpeg_decompress_struct& info, QImage& picture) {
    constexpr int kDotsAnInch = 1, kDotsACentimetre = 2;
    // Rounded down from the dots a centimetre, to the dot Qt's reader gives.
    const auto DotsAMetre = [&info](int density) {
        return int(info.density_unit == kDotsAnInch ? 100. * density / 2.54 : 100. * density);
    };
    if (info.density_unit == kDotsAnInch || info.density_unit == kDotsACentimetre) {
        picture.setDotsPerMeterX(DotsAMetre(info.X_density));
        picture.setDotsPerMeterY(DotsAMetre(info.Y_density));
    }
    picture.setColorSpace(ColourSpaceOf(info));
}

// Every scan taken in and the picture made of them in one pass: a JPEG of
// several scans has them all taken in first, and is judged before its picture
// takes anything of its size.
void TakeInPicture(jpeg_decompress_struct& info, QImage::Format format, JpegHearing& hearing, QImage& picture) {
    JpegJudgement& judgement = hearing.taken->judgement;
    jpeg_start_decompress(&info);
    judgement.complete = !info.progressive_mode || AllRefined(info);
    if (!judgement.complete) return;
    hearing.givingRows = true;
    picture = QImage(int(info.output_width), int(info.output_height), format);
    if (picture.isNull()) {
        judgement.error = SystemErrorText(ENOMEM);
        return;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    KeepWhatQtsReaderKeeps(info, picture);  // its markers are kept until the decode is finished
    jpeg_finish_decompress(&info);
}

// libjpeg's reading of a JPEG: every scan taken in, and where picture is given
// and libjpeg makes its kind as Qt's reader does, the picture made (null where
// the reading stopped); else the coefficients alone. Where stopAtZerosTaken,
// it stops at the first run of zero bytes it took some of as coded data.
TakenIn TakeIn(const QByteArray& bytes, QImage* picture, bool stopAtZerosTaken = false) {
    PictureWork& work = PictureWorkOnThisThread();
    work.bytes += bytes.size();
    TakenIn taken;
    JpegSource source(bytes);
    JpegHearing hearing;
    hearing.stopAtZerosTaken = stopAtZerosTaken;
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&hearing);
    hearing.error_exit = BailOut;
    hearing.emit_message = HearJpegWarning;
    hearing.taken = &taken;
    hearing.source = &source;
    hearing.rowAfterItsData.fill(-1);
    jpeg_progress_mgr progress{};
    progress.progress_monitor = WatchJpegScans;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = JudgingCeiling();
    if (setjmp(hearing.bail) == 0) {
        info.src = &source;
        info.progress = &progress;
        if (picture) jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);  // its ICC profile
        jpeg_read_header(&info, TRUE);
        taken.judgement.outOfBounds = PastTheCeiling(info);
        if (taken.judgement.outOfBounds.isEmpty()) {
            work.samplesHeld = std::max(work.samplesHeld, SamplesHeld(info));
            hearing.inScans = true;
            const QImage::Format format = picture ? AsQtsReaderMakesIt(info) : QImage::Format_Invalid;
            if (format == QImage::Format_Invalid) TakeInCoefficients(info, hearing, taken.judgement);
            else
                TakeInPicture(info, format, hearing, *picture);
        }
    }
    if (hearing.stopped != Stopped::No) taken.judgement.outOfBounds = OutOfBounds(hearing.stopped, info);
    // Its decoder cannot tell data cut short from data whose encoder left out
    // their last zero bytes, but a file whose bytes end in them lacks at least its end marker.
    taken.judgement.endedInItsData = info.arith_code && source.ranOut;
    taken.dataEndedEarly =
        std::any_of(hearing.rowAfterItsData.begin(), hearing.rowAfterItsData.end(), [](int row) { return row >= 0; });
    jpeg_destroy_decompress(&info);
    return taken;
}

// The bytes without each run of zero bytes before bytes libjpeg passed over
// where the run is longer than what it passed over (some of it was taken as
// coded data), made in one pass; nothing where no run is.
std::optional<QByteArray> WithoutZeroRuns(const QByteArray& bytes, const std::vector<PassedOver>& passed) {
    QByteArray kept;
    qsizetype copied = 0;
    for (const PassedOver& over : passed) {
        if (over.marker < copied) continue;
        const qsizetype zeros = ZerosBefore(bytes, over.after, over.marker);
        if (zeros <= over.count) continue;
        if (kept.isNull()) kept.reserve(bytes.size());
        kept.append(bytes.constData() + copied, over.marker - zeros - copied);
        copied = over.marker;
    }
    if (kept.isNull()) return std::nullopt;
    kept.append(bytes.constData() + copied, bytes.size() - copied);
    PictureWorkOnThisThread().bytes += kept.size();
    return kept;
}

// libjpeg's words of the rows it made up from zeros, where it is asked again
// without the runs of zero bytes it took some of as coded data, since it reads
// ahead of what it decodes: where it then runs out of data, rows of the picture
// were made up from zeros, as in a file filled out with zeros where its data
// ended. Empty where it made none up, and where no run was taken.
QString MadeUpFromZeros(const QByteArray& bytes, const std::vector<PassedOver>& passed) {
    const std::optional<QByteArray> withoutZeros = WithoutZeroRuns(bytes, passed);
    if (!withoutZeros) return {};
    const JpegJudgement again = TakeIn(*withoutZeros, nullptr).judgement;
    return again.damage.isEmpty() ? again.error : again.damage;
}

}  // namespace

bool JpegJudgement::Whole() const {
    return outOfBounds.isEmpty() && error.isEmpty() && damage.isEmpty() && complete && !madeUpRows && !endedInItsData;
}

QString TooManyScansText() {
    return QStringLiteral("The JPEG file has more than %1 scans, more than any picture needs").arg(kMostJpegScans);
}

// A run of zero bytes that libjpeg took some of as coded data is looked at as
// soon as it is passed over: where libjpeg made rows up from zeros without it,
// it would without every such run, as the data after the marker that ends it
// are decoded afresh, and the file is refused before it costs a decode.
JpegJudgement JudgedJpeg(const QByteArray& bytes, QImage* picture) {
    TakenIn taken = TakeIn(bytes, picture, true);
    if (taken.stoppedAtZerosTaken) {
        JpegJudgement madeUp;
        madeUp.damage = MadeUpFromZeros(bytes, taken.passed);
        if (!madeUp.damage.isEmpty()) {
            if (picture) *picture = QImage();
            return madeUp;
        }
        taken = TakeIn(bytes, picture);
    }
    JpegJudgement& judgement = taken.judgement;
    const bool pictureMade = picture && !picture->isNull();
    if (judgement.outOfBounds.isEmpty() && judgement.error.isEmpty() && judgement.damage.isEmpty()) {
        if (pictureMade && taken.dataEndedEarly && judgement.Whole())
            judgement.madeUpRows = TakeIn(bytes, nullptr).judgement.madeUpRows;
        judgement.damage = MadeUpFromZeros(bytes, taken.passed);
    }
    if (picture && !judgement.Whole()) *picture = QImage();
    return judgement;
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
