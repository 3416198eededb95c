#include "platform/picturefile.h"

#include "platform/bmpfile.h"
#include "platform/jpegpicture.h"
#include "platform/regularfile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QtEndian>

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
        PictureWorkOnThisThread().bytes += block_.size();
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
// which fills every coefficient of the picture's size. Bytes between segments
// leave the file to its decoder, which passes over them to the next marker:
// the walk does too, only to count the scans.
Held JpegHeld(ByteStream& in) {
    constexpr int kTemporary = 0x01;
    JpegFrame frame;
    bool strayBytes = false;
    const auto Told = [&strayBytes](Held held) { return strayBytes ? Held::Whole : held; };
    constexpr int kCodedFF = 0x00;  // 0xFF 0, which its decoder passes over as it does any byte between segments
    for (int code = NextMarker(in);;) {
        if (code == kNoMarker || code == kCodedFF) {
            strayBytes = true;
            code = MarkerAfterScan(in);
            continue;
        }
        if (code == kFileEnds) return Told(Held::CutShort);
        if (code == kEndOfImage) return Held::Whole;
        if (code == kTemporary || IsRestart(code)) {
            code = NextMarker(in);
            continue;
        }
        const int high = in.Next(), low = in.Next();
        if (low < 0) return Told(Held::CutShort);
        // Its own two bytes included; libjpeg reads on after a length shorter
        // than they are, as after a segment of no data (or refuses the segment).
        const int length = std::max(high << 8 | low, 2);
        if (!PassSegment(in, code, length, frame)) return Told(Held::CutShort);
        if (frame.scans > kMostJpegScans) return Held::ManyScans;
        if (code != kStartOfScan) {
            code = NextMarker(in);
            continue;
        }
        code = MarkerAfterScan(in);
        if (code == kFileEnds) return Told(frame.LeftToTheDecoder() ? Held::InItsScans : Held::CutShort);
    }
}

// ---- PNG

// From after the signature: the chunks, each its length, type, data and check,
// until the end chunk.
Held PngHeld(QIODevice& file) {
    for (qint64 at = 8;;) {
        if (!file.seek(at)) return Held::CutShort;
        const QByteArray head = file.read(8);
        PictureWorkOnThisThread().bytes += head.size();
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
// the ceiling: it makes its picture of the screen's size, whatever the size of
// the frames on it, and tells only the first frame's.
QString GifScreenPastTheCeiling(const QByteArray& gif) {
    return PictureTooLarge(qFromLittleEndian<quint16>(gif.constData() + 6),
                           qFromLittleEndian<quint16>(gif.constData() + 8), PixelCeiling());
}

// ---- Any kind

struct Structure {
    QString kind;  // "JPEG", "PNG", "GIF"; empty for another kind, which its reader judges
    Held held = Held::Whole;
};

Structure StructureOf(QIODevice& file) {
    if (!file.seek(0)) return {};
    const QByteArray start = file.read(8);
    constexpr char kJpegStart[] = {char(0xFF), char(0xD8)};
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

// Why a JPEG that its structure leaves to its decoder is refused, as its
// decoder judged it; empty where it is whole.
QString JpegRefusal(Held held, const JpegJudgement& judged) {
    const QString endsEarly = QStringLiteral("The JPEG file ends before its picture does");
    if (!judged.outOfBounds.isEmpty()) return judged.outOfBounds;
    if (!judged.Whole() && held == Held::InItsScans) return endsEarly;
    if (!judged.error.isEmpty()) return judged.error;
    if (!judged.damage.isEmpty()) return QStringLiteral("The JPEG file is damaged: ") + judged.damage;
    if (judged.madeUpRows || judged.endedInItsData) return endsEarly;
    // Whole as a file, its scans coded as its encoder chose, yet its decoder
    // would draw the coefficients they leave out as 0.
    if (!judged.complete) return QStringLiteral("The scans of the JPEG file stop before its picture is whole");
    return {};
}

// Why a file's bytes hold no whole picture, as far as their structure and, for
// a JPEG, its decoder tell; empty where they tell nothing wrong. A JPEG's
// picture is made as its decoder judges it, into jpeg, where its decoder makes
// its kind.
QString Refusal(const QByteArray& bytes, QImage& jpeg) {
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    const Structure structure = StructureOf(file);
    if (structure.held == Held::CutShort)
        return QStringLiteral("The %1 file ends before its picture does").arg(structure.kind);
    if (structure.held == Held::ShortOfData)
        return QStringLiteral("The GIF file is damaged: its data do not fill its picture");
    if (structure.held == Held::ManyScans) return TooManyScansText();
    if (structure.kind == QLatin1String("GIF")) return GifScreenPastTheCeiling(bytes);
    if (structure.kind != QLatin1String("JPEG")) return {};
    return JpegRefusal(structure.held, JudgedJpeg(bytes, &jpeg));
}

// Why Qt's reader is not to read a picture whose header declares more pixels
// than the ceiling, counted as its allocation limit counts them in the format
// it would make: it would refuse it in words that do not say so. Empty where
// the reader tells no size or format.
QString PastQtsCeiling(QImageReader& reader) {
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    if (size.isEmpty() || format == QImage::Format_Invalid) return {};
    return PictureTooLarge(size.width(), size.height(), PixelCeiling(), QImage::toPixelFormat(format).bitsPerPixel());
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

PictureWork& PictureWorkOnThisThread() {
    thread_local PictureWork work;
    return work;
}

qint64 PixelCeiling() {
    const int megabytes = QImageReader::allocationLimit();
    return megabytes > 0 ? qint64(megabytes) << 20 : kMaxDibImageBytes;
}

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
    QImage jpeg;
    if (const QString refusal = Refusal(*bytes, jpeg); !refusal.isEmpty()) return Refused(refusal);
    if (!jpeg.isNull()) return jpeg;
    QBuffer content(&*bytes);
    content.open(QIODevice::ReadOnly);
    return ReadByContent(content, why);
}
