/*
 * Feeds the parsers of the two highlight inputs: the linker text, with its palette, sub-palette
 * and timed bitmap lines, and 4-bit BMPs. Good input is checked value by value, bad input by the
 * message it gives. Linker faults are added to a list of reasons, while a bitmap fault comes back
 * as a single error string.
 */
#include "HighlightBitmap.h"
#include "LinkerFile.h"
#include "MuxTestSupport.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QtEndian>

namespace {

// 719 and 575 are the last column and row, not a size. The rectangle includes both edges, so it
// comes out 720 wide and 576 high.
const QByteArray kLinker = LinkerText({"Orvelline_menu.avi7_12_0.bmp", "Orvelline_menu.avi7_12_1.bmp"}, 719, 575);

}  // namespace

TEST(LinkerFile, ReadsPaletteSubPaletteAndBitmaps) {
    QStringList reasons;
    const std::optional<LinkerFile> linker = ParseLinkerFile(kLinker, "linkerfile12.txt", reasons);
    ASSERT_TRUE(linker) << reasons.join('\n').toStdString();
    EXPECT_EQ(linker->colours[2].red, 255);
    EXPECT_EQ(linker->colours[2].green, 255);
    EXPECT_EQ(linker->colours[2].blue, 0);
    ASSERT_EQ(linker->bitmaps.size(), 2u);
    // The times are in milliseconds, and a bitmap may end at the moment it starts.
    EXPECT_EQ(linker->bitmaps[1].startMs, 1000);
    EXPECT_EQ(linker->bitmaps[1].endMs, 1000);
    EXPECT_EQ(linker->bitmaps[1].name, "Orvelline_menu.avi7_12_1.bmp");
    EXPECT_EQ(linker->bitmaps[1].rect.Width(), 720);
    EXPECT_EQ(linker->bitmaps[1].rect.Height(), 576);
    EXPECT_EQ(linker->bitmaps[1].line, 8);
    // Subtitle colour 0 has alpha 0; the others checked here are opaque, with FF ahead of the
    // palette's red, green and blue.
    EXPECT_EQ(linker->SubtitleArgb(0), 0x00000000u);  // transparent
    EXPECT_EQ(linker->SubtitleArgb(1), 0xFFFF0000u);
    EXPECT_EQ(linker->SubtitleArgb(3), 0xFFFFFFFFu);
}

TEST(LinkerFile, SubPaletteMapsSubtitleColoursOntoThePalette) {
    QStringList reasons;
    // Entry 1 of the sub-palette is 3, so subtitle colour 1 takes palette colour 3, (7, 8, 9), and
    // gives 0xFF070809. Entry 3 is 1 and gives (1, 2, 3).
    const std::optional<LinkerFile> linker =
        ParseLinkerFile("1 = (1, 2, 3)\n3 = (7, 8, 9)\nSUBPALETTE (0 3 3 1)\n", "l.txt", reasons);
    ASSERT_TRUE(linker);
    EXPECT_EQ(linker->SubtitleArgb(1), 0xFF070809u);
    EXPECT_EQ(linker->SubtitleArgb(3), 0xFF010203u);
    // A linker file without bitmap lines still parses; refusing an empty list is not the parser's
    // job.
    EXPECT_TRUE(linker->bitmaps.empty());
}

TEST(LinkerFile, EachBadLineGivesItsFileLineAndText) {
    const struct {
        QByteArray line;
        const char* what;
    } cases[] = {
        {"00:00:00.000 00:00:00.000 \"a.bmp\" (0 0 9 9)", "no tab between the fields"},
        {"00:00:0x.000\t00:00:00.000\t\"a.bmp\"\t(0 0 9 9)", "bad time"},
        {"00:61:00.000\t00:61:00.000\t\"a.bmp\"\t(0 0 9 9)", "bad time"},
        {"00:00:02.000\t00:00:01.000\t\"a.bmp\"\t(0 0 9 9)", "bad time: the end is before the start"},
        {"00:00:00.000\t00:00:00.000\ta.bmp\t(0 0 9 9)", "bitmap name not in double quotes"},
        {"00:00:00.000\t00:00:00.000\t\t(0 0 9 9)", "missing bitmap"},
        {"00:00:00.000\t00:00:00.000", "missing bitmap"},
        {"00:00:00.000\t00:00:00.000\t\"\"\t(0 0 9 9)", "missing bitmap"},
        {"00:00:00.000\t00:00:00.000\t\"a.bmp\"\t(0 0 9)", "bad rectangle"},
        {"00:00:00.000\t00:00:00.000\t\"a.bmp\"\t(9 0 0 9)", "bad rectangle"},
        {"00:00:00.000\t00:00:00.000\t\"a.bmp\"\t0 0 9 9", "bad rectangle"},
        {"2 = (256, 0, 0)", "colour over 255"},
        {"4 = (0, 0, 0)", "colour number over 3"},
        {"SUBPALETTE (0 1 2)", "bad SUBPALETTE line"},
        {"SUBPALETTE (0 1 2 4)", "SUBPALETTE names a colour over 3"},
        {"PALETTE (0 1 2 3)", "unknown line"},
    };
    for (const auto& c : cases) {
        QStringList reasons;
        const QByteArray text = "0 = (0, 0, 0)\r\n" + c.line + "\r\n";
        EXPECT_FALSE(ParseLinkerFile(text, "/tmp/linkerfile9.txt", reasons)) << c.line.constData();
        // One bad line gives exactly one reason, with no further ones set off by it.
        ASSERT_EQ(reasons.size(), 1) << c.line.constData();
        EXPECT_EQ(reasons[0], QStringLiteral("/tmp/linkerfile9.txt:2: %1: %2").arg(c.what, QString::fromUtf8(c.line)));
    }
}

TEST(LinkerFile, BitmapTimesMustIncrease) {
    QStringList reasons;
    const QByteArray text =
        "00:00:01.000\t00:00:01.000\t\"a.bmp\"\t(0 0 9 9)\n"
        "00:00:01.000\t00:00:01.000\t\"b.bmp\"\t(0 0 9 9)\n";
    EXPECT_FALSE(ParseLinkerFile(text, "l.txt", reasons));
    ASSERT_EQ(reasons.size(), 1);
    EXPECT_TRUE(reasons[0].startsWith("l.txt:2: bad time: not after the bitmap before it")) << reasons[0].toStdString();
}

TEST(HighlightBitmap, ReadsIndicesTopToBottomInBothRowOrders) {
    for (const bool topDown : {false, true}) {
        QString error;
        const auto index = [](int x, int y) { return (x + 2 * y) % 4; };
        const std::optional<HighlightBitmap> bitmap = ReadHighlightBitmap(FourBitBmp(5, 3, index, topDown), error);
        ASSERT_TRUE(bitmap) << error.toStdString();
        ASSERT_EQ(bitmap->width, 5);
        ASSERT_EQ(bitmap->height, 3);
        // BMP rows are padded to four bytes, and five 4-bit pixels fill only two and a half. The
        // result has no such gaps: pixel (x, y) is at y * 5 + x, counted from the top row in
        // either file order.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(bitmap->indices[size_t(y * 5 + x)], index(x, y)) << x << "," << y;
    }
}

TEST(HighlightBitmap, RefusesWhatIsNoFourBitBitmapOfFourColours) {
    const QByteArray good = FourBitBmp(8, 4, [](int, int) { return 1; });
    // Changes one header field in a copy of the good bitmap, so each case has a single fault. In a
    // BMP the width is at byte 18, the bits a pixel at 28 (two bytes) and the compression at 30,
    // where 2 means RLE4.
    const auto patched = [&](int at, quint32 value, int bytes) {
        QByteArray bmp = good;
        if (bytes == 2) qToLittleEndian<quint16>(quint16(value), bmp.data() + at);
        else
            qToLittleEndian<quint32>(value, bmp.data() + at);
        return bmp;
    };
    // Four colours leave the indices 0 to 3, so 4 is the lowest one refused and 15 the highest
    // that four bits can hold. The message gives the pixel's column and row.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* error;
    } cases[] = {
        {"empty", {}, "not a 4-bit BMP"},
        {"not BM", "XY" + good.mid(2), "not a 4-bit BMP"},
        {"8 bits", patched(28, 8, 2), "not a 4-bit BMP"},
        {"RLE4", patched(30, 2, 4), "not an uncompressed 4-bit BMP"},
        {"no width", patched(18, 0, 4), "BMP of 0 x 4 pixels"},
        {"cut short", good.left(good.size() - 1), "BMP shorter than its pixels"},
        {"index 4", FourBitBmp(8, 4, [](int x, int y) { return x == 6 && y == 2 ? 4 : 0; }),
         "pixel (6, 2) uses palette index 4, above 3"},
        {"index 15", FourBitBmp(3, 1, [](int, int) { return 15; }), "pixel (0, 0) uses palette index 15, above 3"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(ReadHighlightBitmap(c.bytes, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}
