#include "platform/bmpfile.h"
#include "platform/gdi.h"
#include "support/AddressSpace.h"
#include "support/DamagedPictures.h"
#include "support/JpegScanEdits.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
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

// A PNG of a few pixels whose header declares width x height, its check made anew.
QByteArray PngDeclaring(int width, int height) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "PNG").write(ShadesPicture(16, 16));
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

}  // namespace

// A JPEG of more scans than any picture needs, each a pass of its decoder over
// the picture, is refused at the first scan too many: found by the walk of its
// segments, before its decoder takes in the coefficients of its size, or by its
// decoder where a byte between them, which the decoder passes over, stops the
// walk (and where the decoder says a scan is wrong, at that scan). The
// encoder's own progression and scripts of up to a hundred scans are shown as
// Qt's reader shows them.
TEST(PictureFile, AJpegOfMoreScansThanAnyPictureNeedsIsRefused) {
    const QImage shades = ShadesPicture(64, 48);
    const QByteArray hundredAndOne = JpegOfScans(shades, 3, ProgressionInBands(33, true));
    const QString tooMany = "The JPEG file has more than 100 scans, more than any picture needs";
    const PictureCase cases[] = {
        {"the encoder's own progression, 10 scans", ShadesJpeg(64, 48, true), {}},
        {"49 scans", JpegOfScans(shades, 3, ProgressionInBands(16, false)), {}},
        {"100 scans", JpegOfScans(shades, 3, ProgressionInBands(33, false)), {}},
        {"101 scans", hundredAndOne, tooMany},
        {"101 scans, a byte after the frame header", JpegWithAByteAfterItsFrameHeader(hundredAndOne), tooMany},
        {"3010 scans, a byte after the frame header: the decoder says the eleventh codes again what the second did",
         JpegWithAByteAfterItsFrameHeader(ManyScans()),
         "The JPEG file is damaged: Inconsistent progression sequence for component 0 coefficient 1"},
        {"3010 scans declaring 5790 x 5790 pixels, whose coefficients take 192 MiB",
         JpegDeclaring(ManyScans(), 5790, 5790), tooMany},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const AddressSpaceCap cap(qint64(64) << 20);
        ExpectShownAsQtShowsItOrRefused(c, ReadPictureBytes(c.bytes));
    }
}

// The decoder of an arithmetic-coded JPEG makes up the rows its data no longer
// give, without a word, as it must: its encoder leaves out the zero bytes that
// end its data, which may code whole rows of plain blocks. A sequential one cut
// short is refused, its end marker put back or not; a whole one is shown, also
// where its last rows are plain and its data end rows before them.
TEST(PictureFile, AnArithmeticCodedJpegCutShortIsRefused) {
    const QImage shades = ShadesPicture(320, 240);
    QImage plainBelow = shades;
    QPainter(&plainBelow).fillRect(0, 120, 320, 120, QColor(20, 30, 40));
    const QString endsEarly = "The JPEG file ends before its picture does";
    const PictureCase cases[] = {
        {"whole", ArithmeticJpeg(shades, false), {}},
        {"whole, progressive", ArithmeticJpeg(shades, true), {}},
        {"whole, its lower half plain", ArithmeticJpeg(plainBelow, false), {}},
        {"cut after 90 %, its end marker put back", ArithmeticJpegCutShort(shades, 0.9, true), endsEarly},
        {"cut after 50 %", ArithmeticJpegCutShort(shades, 0.5, false), endsEarly},
        {"its lower half plain, cut after 50 %, its end marker put back", ArithmeticJpegCutShort(plainBelow, 0.5, true),
         endsEarly},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectShownAsQtShowsItOrRefused(c, ReadPictureBytes(c.bytes));
        if (!c.why.isEmpty()) { EXPECT_FALSE(QImage::fromData(c.bytes).isNull()) << "Qt's reader draws it"; }
    }
}

// A PNG, GIF or BMP whose header declares more pixels than the program reads is
// refused with its size, as a JPEG is, before anything of that size is taken:
// a PNG or GIF past Qt's readers' allocation limit (counted in the format its
// reader would make: four bytes a pixel here), a BMP past the largest pixel
// block of a bitmap.
TEST(PictureFile, APictureOfAnyKindPastTheCeilingIsRefusedWithItsSize) {
    const QString fourBytesAPixel = "Picture too large: 65535 x 65535 pixels take 16.0\u00A0GiB (17179344900 bytes); ";
    const PictureCase cases[] = {
        {"PNG", PngDeclaring(65535, 65535), fourBytesAPixel + AtMostTheCeilingText()},
        {"BMP", BmpDeclaring(65535, 65535),
         "Picture too large: 65535 x 65535 pixels take 12.0\u00A0GiB (12884705280 bytes); at most 512.0\u00A0MiB "
         "(536870912 bytes) is read"},
        {"GIF", GifDeclaring(65535, 65535), fourBytesAPixel + AtMostTheCeilingText()},
        {"BMP of rows top-down", BmpDeclaring(65535, -65535),
         "Picture too large: 65535 x 65535 pixels take 12.0\u00A0GiB (12884705280 bytes); at most 512.0\u00A0MiB "
         "(536870912 bytes) is read"},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const AddressSpaceCap cap(qint64(64) << 20);
        ExpectShownAsQtShowsItOrRefused(c, ReadPictureBytes(c.bytes));
    }
}
