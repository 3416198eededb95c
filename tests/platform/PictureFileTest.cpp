#include "overlays/cDIB.h"
#include "platform/bmpfile.h"
#include "platform/gdi.h"
#include "platform/picturefile.h"
#include "support/AddressSpace.h"
#include "support/DamagedPictures.h"
#include "support/JpegScanEdits.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>
#include <vector>

namespace {

struct PictureRead {
    QImage picture;
    QString why;
};

// The picture the program reads from bytes, as from a file, with the reason where it reads none.
PictureRead ReadPictureBytes(const QByteArray& bytes) {
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    PictureRead read;
    read.picture = LoadPicture(file, &read.why);
    return read;
}

// A picture file, with the reason the program refuses it with.
struct PictureCase {
    const char* what;
    QByteArray bytes;
    QString why;  // empty where it is shown
};

// That the program read the picture as Qt's reader reads it, or refused it with its reason.
void ExpectShownAsQtShowsItOrRefused(const PictureCase& c, const PictureRead& read) {
    EXPECT_EQ(read.why, c.why);
    if (c.why.isEmpty()) {
        EXPECT_FALSE(read.picture.isNull());
        EXPECT_EQ(read.picture, QImage::fromData(c.bytes));
    } else {
        EXPECT_TRUE(read.picture.isNull());
    }
}

// A progression of the picture's three components: the DC coefficients of all
// three in one scan (or a first and a refining one), then each component's
// others in bands of a few coefficients, a scan each.
std::vector<JpegScan> ProgressionInBands(int bandsOfEachComponent, bool dcRefined) {
    std::vector<JpegScan> scans{{{0, 1, 2}, 0, 0, 0, dcRefined ? 1 : 0}};
    if (dcRefined) scans.push_back({{0, 1, 2}, 0, 0, 1, 0});
    for (int component = 0; component < 3; ++component)
        for (int band = 0; band < bandsOfEachComponent; ++band)
            scans.push_back(
                {{component}, 1 + 63 * band / bandsOfEachComponent, 63 * (band + 1) / bandsOfEachComponent});
    return scans;
}

// A PNG of a few pixels in the format given whose header declares width x height, its check made anew.
QByteArray PngDeclaring(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "PNG").write(ShadesPicture(16, 16).convertToFormat(format));
    constexpr qsizetype kHeader = 12;  // the header chunk's type, after the signature and its length
    qToBigEndian<quint32>(quint32(width), png.data() + kHeader + 4);
    qToBigEndian<quint32>(quint32(height), png.data() + kHeader + 8);
    quint32 check = 0xFFFFFFFF;  // CRC-32 of the chunk's type and data
    for (qsizetype at = kHeader; at < kHeader + 4 + 13; ++at) {
        check ^= uchar(png[at]);
        for (int bit = 0; bit < 8; ++bit) check = check & 1 ? (check >> 1) ^ 0xEDB88320 : check >> 1;
    }
    qToBigEndian<quint32>(~check, png.data() + kHeader + 4 + 13);
    return png;
}

// Colour bars over a plain lower third, as a menu's picture of buttons is.
QImage ColourBars(int width, int height) {
    QImage bars(width, height, QImage::Format_RGB32);
    bars.fill(QColor(0, 160, 0));
    QPainter painter(&bars);
    const QColor colours[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue};
    for (int i = 0; i < 7; ++i) painter.fillRect(i * width / 7, 0, width / 7 + 1, height * 2 / 3, colours[i]);
    return bars;
}

// A 24-bit BMP of a few pixels whose header declares width x height.
QByteArray BmpDeclaring(int width, int height) {
    QByteArray bmp = BmpFileBytes(*NewDib(16, 16, 24));
    qToLittleEndian<qint32>(width, bmp.data() + 18);
    qToLittleEndian<qint32>(height, bmp.data() + 22);
    return bmp;
}

// The program's own GIF with the size of its logical screen made width x height.
QByteArray GifDeclaring(int width, int height) {
    QFile file(ORVELLINE_SOURCE_DATA_DIR "/frames/DVD_Button_2.gif");
    QByteArray gif = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(10, '\0');
    qToLittleEndian<quint16>(quint16(width), gif.data() + 6);
    qToLittleEndian<quint16>(quint16(height), gif.data() + 8);
    return gif;
}

// The JPEG with an application segment that declares no length of its own
// after its frame header: its decoder reads on after the length's two bytes,
// where the walk of its segments stops.
QByteArray JpegWithASegmentOfNoLength(const QByteArray& jpeg) {
    return JpegWithBytesAfterItsFrameHeader(jpeg, QByteArray("\xFF\xE5\0\0", 4));
}

// The JPEG with a comment that declares no length of its own after its start
// marker, before its frame header: its decoder reads on after the length's two bytes.
QByteArray JpegWithACommentOfNoLength(const QByteArray& jpeg) {
    return QByteArray(jpeg).insert(2, QByteArray("\xFF\xFE\0\0", 4));
}

// A JPEG of Qt's writer whose JFIF header declares a density of x by y in unit
// (0: a ratio alone, 1: dots an inch, 2: dots a centimetre).
QByteArray JpegOfDensity(int unit, int x, int y) {
    QByteArray jpeg = ShadesJpeg(48, 32, false);
    const qsizetype jfif = jpeg.indexOf(QByteArray("JFIF\0", 5));
    jpeg[jfif + 7] = char(unit);
    qToBigEndian<quint16>(quint16(x), jpeg.data() + jfif + 8);
    qToBigEndian<quint16>(quint16(y), jpeg.data() + jfif + 10);
    return jpeg;
}

// The JPEG Qt's writer makes of a picture with the colour space and text given.
QByteArray JpegWritten(const QColorSpace& colours, const QString& key = {}, const QString& text = {}) {
    QImage picture = ShadesPicture(48, 32);
    picture.setColorSpace(colours);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    if (!key.isEmpty()) writer.setText(key, text);
    writer.write(picture);
    return jpeg;
}

}  // namespace

// What Qt's reader keeps beside a JPEG's pixels is kept: the density of its
// JFIF header (dots an inch or a centimetre; a ratio alone leaves the default)
// and the colour space of its ICC profile, which a picture written out anew
// carries on.
TEST(PictureFile, AJpegKeepsItsDensityAndColourSpaceAsQtsReaderGivesThem) {
    const struct {
        const char* what;
        QByteArray bytes;
        int dotsAMetre;  // across
    } cases[] = {
        {"72 dots an inch", JpegOfDensity(1, 72, 72), 2834},
        {"300 dots an inch", JpegOfDensity(1, 300, 300), 11811},
        {"300 by 150 dots an inch", JpegOfDensity(1, 300, 150), 11811},
        {"118 dots a centimetre", JpegOfDensity(2, 118, 118), 11800},
        {"a ratio of 2 to 1 alone", JpegOfDensity(0, 2, 1), QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX()},
        // Qt's writer writes 96 dots an inch.
        {"an ICC profile of Display P3", JpegWritten(QColorSpace::DisplayP3), 3779},
        {"an ICC profile of Adobe RGB", JpegWritten(QColorSpace::AdobeRgb), 3779},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureRead read = ReadPictureBytes(c.bytes);
        ASSERT_EQ(read.why, QString());
        const QImage qts = QImage::fromData(c.bytes);
        EXPECT_EQ(read.picture.dotsPerMeterX(), c.dotsAMetre);
        EXPECT_EQ(read.picture.dotsPerMeterX(), qts.dotsPerMeterX());
        EXPECT_EQ(read.picture.dotsPerMeterY(), qts.dotsPerMeterY());
        EXPECT_EQ(read.picture.colorSpace(), qts.colorSpace());
        EXPECT_EQ(read.picture.colorSpace().isValid(), c.bytes.contains("ICC_PROFILE"));
    }
}

// A JPEG is never an overlay file of 4 bits a pixel, whatever its comment
// says: Qt's reader would make its comment "BitCount: 4" the text a bitmap's
// depth is kept in, where the program keeps no comment of a JPEG's.
TEST(PictureFile, AJpegCommentedAsOfFourBitsIsNoOverlayFile) {
    const QByteArray jpeg = JpegWritten(QColorSpace(), "BitCount", "4");
    ASSERT_EQ(QImage::fromData(jpeg).text(kBitCountKey), "4") << "Qt's reader reads the comment as a text";
    const QImage read = ReadPictureBytes(jpeg).picture;
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(PictureBitCount(read), 32);
    EXPECT_NE(cDIB().CreateFromStdPicture(read), 4);
}

// A JPEG's decoder that takes a run of zero bytes before a restart marker into
// its bits is asked again without the run, at the first such run, and a file
// filled out with zeros is refused there, before its decoder has gone over its
// blocks once more.
TEST(PictureFile, AJpegFilledOutWithZerosIsRefusedAtItsFirstZeroRun) {
    const QByteArray padded = JpegOfZeroPaddedRestarts(256, 256, 8);
    PictureWork& work = PictureWorkOnThisThread();
    work = {};
    const PictureRead read = ReadPictureBytes(padded);
    EXPECT_EQ(read.why, "The JPEG file is damaged: Corrupt JPEG data: premature end of data segment");
    EXPECT_LT(work.samples, work.samplesHeld / 8) << "of its blocks' samples, decoded";
}

// A JPEG's picture, decoded once to be judged and shown, is the picture Qt's
// reader makes of the file byte for byte, in its format, of every sampling,
// colour space and coding, of sides of no whole block (a CMYK one's colours
// are Qt's reader's own).
TEST(PictureFile, AJpegIsShownByteForByteAsQtsReaderMakesIt) {
    const QImage shades = ShadesPicture(333, 217);
    using Colours = JpegCoding::Colours;
    const JpegCoding codings[] = {
        {"4:2:0"},
        {"4:2:2", Colours::YCbCr, 2, 1},
        {"4:4:0", Colours::YCbCr, 1, 2},
        {"4:4:4", Colours::YCbCr, 1, 1},
        {"4:1:1", Colours::YCbCr, 4, 1},
        {"progressive", Colours::YCbCr, 2, 2, true},
        {"arithmetic-coded", Colours::YCbCr, 2, 2, false, true},
        {"arithmetic-coded, progressive", Colours::YCbCr, 2, 2, true, true},
        {"a restart marker after every row of blocks", Colours::YCbCr, 2, 2, false, false, 1},
        {"RGB", Colours::Rgb},
        {"grey", Colours::Grey},
        {"grey, progressive", Colours::Grey, 1, 1, true},
        {"CMYK", Colours::Cmyk},
        {"YCCK", Colours::Ycck},
    };
    for (const JpegCoding& coding : codings) {
        SCOPED_TRACE(coding.what);
        QByteArray bytes = CodedJpeg(shades, coding);
        const PictureRead read = ReadPictureBytes(bytes);
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        QImageReader reader(&file);
        reader.setAutoTransform(false);
        const QImage qts = reader.read();
        ASSERT_FALSE(qts.isNull());
        EXPECT_EQ(read.why, QString());
        ASSERT_EQ(read.picture.format(), qts.format());
        ASSERT_EQ(read.picture.size(), qts.size());
        const qsizetype row = qsizetype(qts.width()) * qts.depth() / 8;
        for (int y = 0; y < qts.height(); ++y)
            ASSERT_EQ(QByteArrayView(read.picture.constScanLine(y), row), QByteArrayView(qts.constScanLine(y), row))
                << "row " << y;
    }
}

// A JPEG of more scans than any picture needs, each a pass of its decoder over
// the picture, is refused at the first scan too many: found by the walk of its
// segments, before its decoder takes in the coefficients of its size, also
// behind bytes between segments, which the walk passes over as its decoder
// does; or by its decoder where a segment the walk cannot pass stops the walk.
// The encoder's own progression and scripts of up to a hundred scans are shown
// as Qt's reader shows them.
TEST(PictureFile, AJpegOfMoreScansThanAnyPictureNeedsIsRefused) {
    const QImage shades = ShadesPicture(64, 48);
    const QByteArray hundredAndOne = JpegOfScans(shades, 3, ProgressionInBands(33, true));
    const QString tooMany = "The JPEG file has more than 100 scans, more than any picture needs";
    const PictureCase cases[] = {
        {"the encoder's own progression, 10 scans", ShadesJpeg(64, 48, true), {}},
        {"49 scans", JpegOfScans(shades, 3, ProgressionInBands(16, false)), {}},
        {"100 scans", JpegOfScans(shades, 3, ProgressionInBands(33, false)), {}},
        {"100 scans, a byte after the frame header",
         JpegWithAByteAfterItsFrameHeader(JpegOfScans(shades, 3, ProgressionInBands(33, false))),
         {}},
        {"100 scans, a coded 0xFF (0xFF 0) after the frame header",
         JpegWithBytesAfterItsFrameHeader(JpegOfScans(shades, 3, ProgressionInBands(33, false)),
                                          QByteArray("\xFF\0", 2)),
         {}},
        {"101 scans", hundredAndOne, tooMany},
        {"101 scans, a coded 0xFF (0xFF 0) after the frame header",
         JpegWithBytesAfterItsFrameHeader(hundredAndOne, QByteArray("\xFF\0", 2)), tooMany},
        {"101 scans, a byte after the frame header", JpegWithAByteAfterItsFrameHeader(hundredAndOne), tooMany},
        {"101 scans, a segment of no length after the frame header", JpegWithASegmentOfNoLength(hundredAndOne),
         tooMany},
        {"3010 scans, a byte after the frame header", JpegWithAByteAfterItsFrameHeader(ManyScans()), tooMany},
        {"3010 scans declaring 5790 x 5790 pixels, whose coefficients take 192 MiB",
         JpegDeclaring(ManyScans(), 5790, 5790), tooMany},
        {"3010 scans declaring 5790 x 5790 pixels, a comment of no length before the frame header",
         JpegWithACommentOfNoLength(JpegDeclaring(ManyScans(), 5790, 5790)), tooMany},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const AddressSpaceCap cap(qint64(64) << 20);
        ExpectShownAsQtShowsItOrRefused(c, ReadPictureBytes(c.bytes));
    }
}

// The decoder of an arithmetic-coded JPEG makes up the rows its data no longer
// give, without a word, as it must: its encoder leaves out the zero bytes that
// end its data, which may code whole rows of plain blocks. One whose bytes end
// before its end marker is refused, sequential or progressive; a sequential one
// cut short with its end marker put back is refused where the rows its decoder
// made after its data ended are not plain blocks of one colour (of detail, or
// of a colour that steps from block to block: the two cuts of the colour bars
// below make each alone). A whole one is shown, also where its last rows are
// plain and its data end rows before them, and where a restart marker ends the
// data of each row or two.
TEST(PictureFile, AnArithmeticCodedJpegCutShortIsRefused) {
    const QImage shades = ShadesPicture(320, 240);
    QImage plainBelow = shades;
    QPainter(&plainBelow).fillRect(0, 120, 320, 120, QColor(20, 30, 40));
    const QByteArray bars = ArithmeticJpeg(ColourBars(720, 576), false);
    const QByteArray endMarker("\xFF\xD9", 2);
    const QString endsEarly = "The JPEG file ends before its picture does";
    const PictureCase cases[] = {
        {"whole", ArithmeticJpeg(shades, false), {}},
        {"whole, progressive", ArithmeticJpeg(shades, true), {}},
        {"whole, its lower half plain", ArithmeticJpeg(plainBelow, false), {}},
        {"whole, a restart marker after every row of blocks", ArithmeticJpeg(shades, false, 1), {}},
        {"whole, a restart marker after every two rows of blocks", ArithmeticJpeg(plainBelow, false, 2), {}},
        {"whole but for its end marker", ArithmeticJpeg(shades, false).chopped(2), endsEarly},
        {"progressive, whole but for its end marker", ArithmeticJpeg(shades, true).chopped(2), endsEarly},
        {"cut after 90 %, its end marker put back", ArithmeticJpegCutShort(shades, 0.9, true), endsEarly},
        {"cut after 50 %", ArithmeticJpegCutShort(shades, 0.5, false), endsEarly},
        {"its lower half plain, cut after 50 %", ArithmeticJpegCutShort(plainBelow, 0.5, false), endsEarly},
        {"its lower half plain, cut after 50 %, its end marker put back", ArithmeticJpegCutShort(plainBelow, 0.5, true),
         endsEarly},
        {"colour bars cut after 2077 bytes, its end marker put back: plain blocks after, their colour stepping",
         bars.left(2077) + endMarker, endsEarly},
        {"colour bars cut 319 bytes before the end, its end marker put back: blocks of one colour after, with detail",
         bars.chopped(319) + endMarker, endsEarly},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectShownAsQtShowsItOrRefused(c, ReadPictureBytes(c.bytes));
        if (!c.why.isEmpty()) { EXPECT_FALSE(QImage::fromData(c.bytes).isNull()) << "Qt's reader draws it"; }
    }
}

// Every cut of an arithmetic-coded picture's bytes without its end marker is
// refused as a cut short Huffman-coded one is, in its headers or in its data.
TEST(PictureFile, AnArithmeticCodedJpegCutAnywhereWithoutItsEndMarkerIsRefused) {
    const QByteArray bars = ArithmeticJpeg(ColourBars(480, 384), false);
    const QString endsEarly = "The JPEG file ends before its picture does";
    for (qsizetype kept = 2; kept < bars.size() - 2; ++kept) {
        const PictureRead read = ReadPictureBytes(bars.left(kept));
        EXPECT_TRUE(read.picture.isNull()) << kept << " of " << bars.size() << " bytes";
        EXPECT_EQ(read.why, endsEarly) << kept << " of " << bars.size() << " bytes";
    }
}

// A PNG, GIF or BMP whose header declares more pixels than the program reads is
// refused with its size, as a JPEG is, before anything of that size is taken:
// past Qt's readers' allocation limit, the one ceiling of every kind, in the
// same words.
TEST(PictureFile, APictureOfAnyKindPastTheCeilingIsRefusedWithItsSize) {
    const QString fourBytesAPixel = "Picture too large: 65535 x 65535 pixels take 16.0\u00A0GiB (17179344900 bytes); ";
    const PictureCase cases[] = {
        {"PNG", PngDeclaring(65535, 65535), fourBytesAPixel + AtMostTheCeilingText()},
        {"BMP", BmpDeclaring(65535, 65535), fourBytesAPixel + AtMostTheCeilingText()},
        {"GIF", GifDeclaring(65535, 65535), fourBytesAPixel + AtMostTheCeilingText()},
        {"BMP of rows top-down", BmpDeclaring(65535, -65535), fourBytesAPixel + AtMostTheCeilingText()},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const AddressSpaceCap cap(qint64(64) << 20);
        ExpectShownAsQtShowsItOrRefused(c, ReadPictureBytes(c.bytes));
    }
}

// A picture of fewer bits a pixel than 32 (grey, a palette, one bit, a bitmap
// of 24) is counted against the ceiling at four bytes a pixel, as Qt's readers
// count what they make, and refused naming its size, where a count at its own
// depth would let Qt's reader refuse it in words of no size, or a bitmap be
// read that a PNG of its size is not.
TEST(PictureFile, APictureOfFewBitsAPixelIsCountedAtFourBytesAPixel) {
    const AllocationLimitSet limit(128);
    if (!limit.Holds()) GTEST_SKIP() << "the environment fixes Qt's readers' allocation limit (QT_IMAGEIO_MAXALLOC)";
    const QString ceiling = "; at most 128.0\u00A0MiB (134217728 bytes) is read";
    const PictureCase cases[] = {
        {"a grey PNG of 6000 x 6000 pixels", PngDeclaring(6000, 6000, QImage::Format_Grayscale8),
         "Picture too large: 6000 x 6000 pixels take 137.3\u00A0MiB (144000000 bytes)" + ceiling},
        {"a PNG of a palette, 11584 x 11584 pixels", PngDeclaring(11584, 11584, QImage::Format_Indexed8),
         "Picture too large: 11584 x 11584 pixels take 511.9\u00A0MiB (536756224 bytes)" + ceiling},
        {"a PNG of one bit a pixel, 32768 x 32768 pixels", PngDeclaring(32768, 32768, QImage::Format_Mono),
         "Picture too large: 32768 x 32768 pixels take 4.0\u00A0GiB (4294967296 bytes)" + ceiling},
        {"a BMP of 24 bits a pixel, 8200 x 8200 pixels", BmpDeclaring(8200, 8200),
         "Picture too large: 8200 x 8200 pixels take 256.5\u00A0MiB (268960000 bytes)" + ceiling},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const AddressSpaceCap cap(qint64(64) << 20);
        ExpectShownAsQtShowsItOrRefused(c, ReadPictureBytes(c.bytes));
    }
}
