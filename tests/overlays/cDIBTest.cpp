/*
 * Checks the bitmap class from its memory layout up to its drawing, mostly by counting which
 * pixels hold which palette index. Overlays here are 4-bit bitmaps with the base table, where red,
 * yellow and white land on indices 1, 2 and 3. Results are carried through files, pictures, the
 * clipboard and other bitmaps and read back, with Qt's own reader as an outside witness. Loads
 * return the bit depth, or 0 on failure, and the tests tell failures that leave the object as it
 * was from those that empty it.
 */
#include "PictureColours.h"

#include "overlays/cDIB.h"
#include "platform/app.h"
#include "platform/colors.h"
#include "platform/picturebox.h"
#include "platform/vbcompat.h"
#include "support/OverlayPixels.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <functional>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QPalette>
#include <QSet>
#include <QtEndian>

namespace {

// Create reports success as -1, not 1. The table has to be set after it, because a new bitmap
// starts with black entries. A failed ASSERT leaves this helper but not the test that called it.
void MakeOverlay(cDIB& dib, int width, int height) {
    ASSERT_EQ(dib.Create(width, height, 4), -1);
    dib.SetColorTable(OverlayBaseTable());
}

// The bitmap as a picture, as the picture loader reads its file.
QImage PictureOf(cDIB& dib) {
    // Goes through a file in the program folder, which each call overwrites; the image returned is
    // what the loader made of it.
    const QString path = ProgramFilePath("picture.bmp");
    EXPECT_TRUE(dib.Save(path));
    return LoadPicture(path);
}

// Bitmap files store their numbers with the low byte first, whatever the machine does. Four bytes
// must exist from the given place on.
uint32_t FileU32(const QByteArray& file, int at) { return qFromLittleEndian<quint32>(file.constData() + at); }

// Fills a bitmap with a pattern that uses every index (paletted) or many colours.
void FillPattern(cDIB& dib) {
    // The cast keeps the low byte. As 53 is odd, the values run through all 256 bytes before
    // repeating, so a shifted or swapped row would be noticed.
    for (int i = 0; i < dib.Size(); ++i) dib.lpBits()[i] = uint8_t(i * 53 + 7);
    std::vector<uint32_t> table(256);
    // The top byte is cleared because table entries hold three colour bytes.
    for (size_t i = 0; i < table.size(); ++i) table[i] = uint32_t(i * 0x0A0703) & 0xFFFFFF;
    dib.SetColorTable(table);
}

}  // namespace

TEST(cDIB, EdgeCases) {
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"3 x 2 at 4 bits: scan line 4, image 8, file 126 with pixels at 118",
         [] {
             cDIB dib;
             dib.Create(3, 2, 4);
             // Three pixels of 4 bits need 2 bytes, and a scan line is padded to a multiple of
             // four; two such lines make 8.
             EXPECT_EQ(dib.BytesPerScanLine(), 4);
             EXPECT_EQ(dib.Size(), 8);
             ASSERT_TRUE(dib.Save(ProgramFilePath("a.bmp")));
             const QByteArray file = ReadTestFile(ProgramFilePath("a.bmp"));
             // 14 bytes of file header, 40 of info header, 16 table entries of 4 bytes and 8 of
             // pixels make 126.
             EXPECT_EQ(file.size(), 126);
             // Byte 2 of the file holds its size and byte 10 the start of the pixels.
             EXPECT_EQ(FileU32(file, 2), 126u);
             EXPECT_EQ(FileU32(file, 10), 118u);
         }},
        {"100 x 50 at 24 bits: scan line 300, no table",
         [] {
             cDIB dib;
             dib.Create(100, 50, 24);
             EXPECT_EQ(dib.BytesPerScanLine(), 300);
             ASSERT_TRUE(dib.Save(ProgramFilePath("b.bmp")));
             // Without a table the pixels follow the two headers directly, 14 + 40.
             EXPECT_EQ(FileU32(ReadTestFile(ProgramFilePath("b.bmp")), 10), 54u);
         }},
        {"a new 4-bit bitmap saved at once: 16 black entries, pixels 0",
         [] {
             cDIB dib;
             dib.Create(5, 5, 4);
             ASSERT_TRUE(dib.Save(ProgramFilePath("c.bmp")));
             const QByteArray file = ReadTestFile(ProgramFilePath("c.bmp"));
             EXPECT_EQ(file.mid(54, 64), QByteArray(64, '\0'));
             // Five pixels take 20 bits, so 3 bytes padded to 4, for five rows.
             EXPECT_EQ(file.mid(118), QByteArray(5 * 4, '\0'));
         }},
        {"an empty object paints nothing and survives two Destroys",
         [] {
             cDIB empty;
             PictureBox box;
             box.SetSize(4, 4);
             box.Cls();
             EXPECT_EQ(empty.Paint(box.hdc()), 0);
             // The white laid down by Cls must still be there, so the failed paint touched
             // nothing.
             EXPECT_EQ(box.Image().pixel(0, 0), qRgb(255, 255, 255));
             EXPECT_FALSE(empty.Save(ProgramFilePath("d.bmp")));
             EXPECT_EQ(empty.hdc(), nullptr);
             empty.Destroy();
             empty.Destroy();
             EXPECT_EQ(empty.Width(), 0);
         }},
        {"a depth or size a bitmap cannot have",
         [] {
             cDIB dib;
             EXPECT_EQ(dib.Create(10, 10, 7), 0);
             EXPECT_EQ(dib.Create(0, 10, 8), 0);
             EXPECT_EQ(dib.Create(10, -1, 8), 0);
             // At 4 bytes a pixel this would take 40,000,000,000 bytes, more than a 32-bit size
             // can hold, so it must be turned down before anything is allocated.
             EXPECT_EQ(dib.Create(100000, 100000, 32), 0);
             EXPECT_EQ(dib.BPP(), 0);
         }},
        {"best fit of 100 x 50 in 200 x 200",
         [] {
             cDIB dib;
             int32_t x = 0, y = 0, w = 0, h = 0;
             dib.GetBestFitInfo(100, 50, 200, 200, x, y, w, h);
             // Without enlarging, the picture keeps its size and is centred: (200 - 100) / 2 = 50
             // and (200 - 50) / 2 = 75.
             EXPECT_EQ(std::vector<int32_t>({x, y, w, h}), std::vector<int32_t>({50, 75, 100, 50}));
             dib.GetBestFitInfo(100, 50, 200, 200, x, y, w, h, true);
             // With enlarging allowed, the width limits the factor to 2, which gives 200 x 100 and
             // leaves 50 above.
             EXPECT_EQ(std::vector<int32_t>({x, y, w, h}), std::vector<int32_t>({0, 50, 200, 100}));
             dib.GetBestFitInfo(300, 100, 200, 200, x, y, w, h);
             // Shrinking needs no flag. The height is 100 * 200 / 300, rounded to 67, and the top
             // is (200 - 67) / 2, cut to 66.
             EXPECT_EQ(std::vector<int32_t>({x, y, w, h}), std::vector<int32_t>({0, 66, 200, 67}));
         }},
        {"DrawFrame: no ring for 0, two rings just outside for 2",
         [] {
             cDIB dib;
             MakeOverlay(dib, 30, 30);
             dib.DrawFrame(TextRect{10, 10, 20, 20}, 0, kRed);
             EXPECT_TRUE(PixelsOfIndex(dib, 1).isEmpty());
             dib.DrawFrame(TextRect{10, 10, 20, 20}, 2, kRed);
             QSet<QPoint> rings;
             // Right and bottom are exclusive, so the rectangle covers 10 to 19. Two rings outside
             // it reach from 8 to 21.
             for (int y = 8; y <= 21; ++y)
                 for (int x = 8; x <= 21; ++x)
                     if (x < 10 || x > 19 || y < 10 || y > 19) rings.insert(QPoint(x, y));
             EXPECT_EQ(PixelsOfIndex(dib, 1), rings);
         }},
        {"a packed 8-bit frame is refused and leaves the object",
         [] {
             cDIB dib;
             dib.Create(2, 2, 24);
             const DibImage frame = *NewDib(4, 4, 8);
             // The old depth of 24 must survive both refusals, so the data has to be checked
             // before the present bitmap is given up.
             EXPECT_FALSE(dib.CreateFromPackedDIBPointer(PackedDibBytes(frame)));
             EXPECT_EQ(dib.BPP(), 24);
             EXPECT_FALSE(dib.CreateFromPackedDIBPointer(QByteArrayView("short")));
             EXPECT_EQ(dib.BPP(), 24);
         }},
        {"TextColor of a system colour reference is its colour",
         [] {
             cDIB dib;
             dib.Create(1, 1, 24);
             // The high bit marks a reference to a system colour and the low byte is its number,
             // here the button face, so reading it back gives the palette's colour and not the
             // reference.
             dib.SetTextColor(int32_t(0x8000000F));
             EXPECT_EQ(dib.TextColor(), ColorValue(QGuiApplication::palette().color(QPalette::Button)));
             dib.SetTextColor(0x123456);
             EXPECT_EQ(dib.TextColor(), 0x123456);
         }},
        {"the font: size rounded, then 96 / 72; bold, italic and character set kept",
         [] {
             cDIB dib;
             dib.Create(1, 1, 4);
             QFont font("Arial");
             font.setPointSizeF(8.25);
             dib.SetFont(font, 238);
             // 8.25 is rounded to 8 before scaling: 8 * 96 / 72 is 10.67, hence 11. The minus sign
             // is GDI's way of giving the character height without the leading.
             EXPECT_EQ(dib.hdc()->Font().height, -11);
             EXPECT_EQ(dib.hdc()->Font().weight, 400);
             EXPECT_EQ(dib.hdc()->Font().charSet, 238);
             font.setPointSizeF(12.5);
             font.setBold(true);
             font.setItalic(true);
             dib.SetFont(font);
             // The half goes to the even number: 12.5 becomes 12 and 12 * 96 / 72 is 16. Rounding
             // up to 13 would have given 17.
             EXPECT_EQ(dib.hdc()->Font().height, -16);
             EXPECT_EQ(dib.hdc()->Font().weight, 700);
             EXPECT_TRUE(dib.hdc()->Font().italic);
             EXPECT_EQ(dib.hdc()->Font().faceName, "Arial");
         }},
    };
    for (const auto& [name, check] : cases) {
        SCOPED_TRACE(name);
        // Each check builds its own bitmap, and a failed ASSERT inside ends that one alone, so the
        // cases after it still run.
        check();
    }
}

TEST(cDIB, EveryDepthSavedReloadedAndReadByQImage) {
    for (const int depth : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(depth);
        cDIB dib;
        // A width of 13 makes the rows need padding at each depth but 32; at 24 bits, for
        // instance, 39 bytes become 40.
        ASSERT_EQ(dib.Create(13, 7, depth), -1);
        FillPattern(dib);
        const QString path = ProgramFilePath(QString("depth%1.bmp").arg(depth));
        ASSERT_TRUE(dib.Save(path));

        cDIB back;
        EXPECT_EQ(back.CreateFromBitmapFile(path), depth);
        ASSERT_EQ(back.Size(), dib.Size());
        // Compares the raw memory, padding bytes included, since the pattern filled those as well.
        EXPECT_EQ(QByteArray(reinterpret_cast<char*>(back.lpBits()), back.Size()),
                  QByteArray(reinterpret_cast<char*>(dib.lpBits()), dib.Size()));
        std::vector<uint32_t> table, backTable;
        dib.GetColorTable(table);
        back.GetColorTable(backTable);
        EXPECT_EQ(backTable, table);

        const QImage ours = dib.image();
        // Qt reads the file on its own, so an error made alike in saving and loading would still
        // show here. The conversion makes paletted and direct colours comparable.
        const QImage qt = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(qt.size(), QSize(13, 7));
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x) ASSERT_EQ(qt.pixel(x, y), ours.pixel(x, y)) << x << "," << y;
    }
}

TEST(cDIB, CopiesBetweenOverlaysKeepEveryIndex) {
    cDIB source;
    MakeOverlay(source, 16, 2);
    // The high half of a byte is the left pixel: byte 3 is 0x67, so pixels 6 and 7. Rows are
    // stored from the bottom up, which is why the values appear at y = 1.
    for (int i = 0; i < 8; ++i) source.lpBits()[i] = uint8_t((2 * i) << 4 | (2 * i + 1));  // bottom row: 0 to 15

    cDIB clone;
    EXPECT_EQ(source.CloneTo(clone), 4);
    cDIB painted;
    MakeOverlay(painted, 16, 2);
    // Starting from white, index 3, makes the zeros found in the top row proof that painting
    // reached it.
    painted.Cls(kWhite);
    EXPECT_NE(source.Paint(*painted.hdc()), 0);
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(IndexAt(clone, x, 1), x);
        // Matching by colour would send indices 4 to 15, which share black, to a single entry; the
        // copy has to go index by index when both tables agree.
        EXPECT_EQ(IndexAt(painted, x, 1), x) << "the twelve black entries stay apart";
        EXPECT_EQ(IndexAt(painted, x, 0), 0);
    }

    cDIB empty;
    // Cloning an empty object returns 0 and leaves the target's earlier content alone.
    EXPECT_EQ(empty.CloneTo(clone), 0);
    EXPECT_EQ(clone.BPP(), 4);
}

TEST(cDIB, LoadsBitmapFilesAndResources) {
    cDIB dib;
    dib.Create(2, 2, 8);
    try {
        // A missing file is raised as error 53, while an unreadable one is reported by the return
        // value, so callers have to handle both.
        dib.CreateFromBitmapFile(ProgramFilePath("missing.bmp"));
        ADD_FAILURE() << "a missing file raises";
    } catch (const VbError& error) {
        EXPECT_EQ(error.Number(), 53);
        EXPECT_EQ(error.Description(), "File not found");
    }
    WriteTestFile(ProgramFilePath("empty.bmp"), QByteArray());
    EXPECT_EQ(dib.CreateFromBitmapFile(ProgramFilePath("empty.bmp")), 0);
    EXPECT_EQ(dib.BPP(), 8) << "an empty file leaves the object";
    WriteTestFile(ProgramFilePath("bad.bmp"), "BM not a bitmap at all, but long enough to be read as one ......");
    // Here the content is judged after the old bitmap has been given up, so the object ends empty,
    // unlike with the empty file above.
    EXPECT_EQ(dib.CreateFromBitmapFile(ProgramFilePath("bad.bmp")), 0);
    EXPECT_EQ(dib.BPP(), 0);

    // A resource is looked up as a file in this folder named after its number, so saving 101.bmp
    // makes resource 101 available.
    ASSERT_TRUE(QDir().mkpath(ProgramFilePath("resources")));
    cDIB overlay;
    MakeOverlay(overlay, 6, 3);
    overlay.DrawLine(0, 1, 6, 1, 1, kYellow);
    ASSERT_TRUE(overlay.Save(ProgramFilePath("resources/101.bmp")));
    EXPECT_EQ(dib.CreateFromResourceBitmap(AppExeName(), 101), 4);
    EXPECT_EQ(PixelsOfIndex(dib, 2).size(), 6);
    // An unknown number returns 0 and also clears the overlay loaded just before.
    EXPECT_EQ(dib.CreateFromResourceBitmap(AppExeName(), 102), 0);
    EXPECT_EQ(dib.BPP(), 0);
}

TEST(cDIB, PicturesAndTheClipboardKeepTheDepth) {
    cDIB overlay;
    MakeOverlay(overlay, 8, 4);
    overlay.DrawRect(0, 0, 8, 4, 1, kYellow);

    cDIB fromPicture;
    const QImage picture = PictureOf(overlay);
    EXPECT_EQ(fromPicture.CreateFromStdPicture(picture), 4);
    EXPECT_EQ(PixelsOfIndex(fromPicture, 2), PixelsOfIndex(overlay, 2));
    // The flag asks for true colour whatever depth the picture had, so the yellow index becomes a
    // real yellow pixel.
    EXPECT_EQ(fromPicture.CreateFromStdPicture(picture, true), 32);
    EXPECT_EQ(fromPicture.image().pixel(0, 0), qRgb(255, 255, 0));
    // A null picture leaves the 32-bit bitmap in place.
    EXPECT_EQ(fromPicture.CreateFromStdPicture(QImage()), 0);
    EXPECT_EQ(fromPicture.BPP(), 32);

    EXPECT_GT(overlay.CopyToClipboard(), 0);
    cDIB pasted;
    // The depth and the indices come back unchanged, so the clipboard carries the bitmap itself
    // and not just a converted picture.
    EXPECT_EQ(pasted.CreateFromClipboard(), 4);
    EXPECT_EQ(PixelsOfIndex(pasted, 2), PixelsOfIndex(overlay, 2));

    QImage plain(3, 3, QImage::Format_RGB32);
    plain.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(plain);
    // An ordinary image put there by Qt has no palette to keep and arrives at 32 bits.
    EXPECT_EQ(pasted.CreateFromClipboard(), 32);
    EXPECT_EQ(pasted.image().pixel(1, 1), qRgb(255, 0, 0));

    QGuiApplication::clipboard()->setText("no picture");
    EXPECT_EQ(pasted.CreateFromClipboard(), 0);
    EXPECT_EQ(pasted.BPP(), 32) << "no bitmap on the clipboard leaves the object";
}

TEST(cDIB, SavingReplacesTheFileOnlyWhenComplete) {
    cDIB dib;
    MakeOverlay(dib, 4, 4);
    const QString path = ProgramFilePath("overlay.bmp");
    WriteTestFile(path, QByteArray(10000, 'o'));
    ASSERT_TRUE(dib.Save(path));
    // Four pixels take 2 bytes padded to 4, so 16 for the four rows. The 10000 old bytes must be
    // gone, not just overwritten at the start.
    EXPECT_EQ(ReadTestFile(path).size(), 14 + 40 + 64 + 16);
    EXPECT_FALSE(dib.Save(ProgramFilePath("missing/overlay.bmp")));
    EXPECT_FALSE(QDir(ProgramFilePath("missing")).exists());
    EXPECT_EQ(ReadTestFile(path).size(), 14 + 40 + 64 + 16);

    if (geteuid() == 0) return;  // a read-only folder does not stop the superuser
    const QString locked = ProgramFilePath("locked");
    QDir().mkpath(locked);
    WriteTestFile(locked + "/overlay.bmp", "old");
    // Without write permission no new file can be made in the folder, so the save fails before the
    // old one is replaced.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(dib.Save(locked + "/overlay.bmp"));
    // Write permission is given back so that the folder can be removed afterwards.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadTestFile(locked + "/overlay.bmp"), "old");
}

TEST(cDIB, OutlinedTextIsTheTextDrawnAroundItThenOnIt) {
    QFont font("Arial");
    font.setPointSize(14);
    const TextRect box{0, 0, 120, 40};

    cDIB plain;
    MakeOverlay(plain, 120, 40);
    plain.SetFont(font);
    plain.SetTextColor(kRed);
    // An outline of 0 puts the outline colour exactly under the letters, so yellow is fully
    // covered by red.
    plain.DrawOutlinedText("Ab", box, 1, 1, true, 0, kYellow);
    const QSet<QPoint> glyphs = PixelsOfIndex(plain, 1);
    ASSERT_FALSE(glyphs.isEmpty());
    EXPECT_TRUE(PixelsOfIndex(plain, 2).isEmpty()) << "outline 0 is covered by the text";
    const QRect ink = [&] {
        QRect r;
        for (const QPoint& p : glyphs) r |= QRect(p, QSize(1, 1));
        return r;
    }();
    // The rows run from 0 to 39, so this compares the space above the ink with the space below it.
    // Some slack is needed because letters do not fill the height of their line.
    EXPECT_LE(std::abs(ink.top() - (39 - ink.bottom())), 6) << "middle";

    cDIB outlined;
    MakeOverlay(outlined, 120, 40);
    outlined.SetFont(font);
    outlined.SetTextColor(kRed);
    outlined.DrawOutlinedText("Ab", box, 1, 1, true, 1, kYellow);
    EXPECT_EQ(PixelsOfIndex(outlined, 1), glyphs);
    QSet<QPoint> around;
    // Builds the expected outline from the plain text: the eight neighbours of each letter pixel,
    // less those that are letters themselves.
    for (const QPoint& p : glyphs)
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (!glyphs.contains(p + QPoint(dx, dy))) around.insert(p + QPoint(dx, dy));
    EXPECT_EQ(PixelsOfIndex(outlined, 2), around) << "nine draws, one pixel apart, in the outline colour";
    // The text colour is switched for the outline and must be back afterwards, or the next text
    // would come out yellow.
    EXPECT_EQ(outlined.TextColor(), kRed);
}

TEST(cDIB, TextFitsReportsTheExcessWidth) {
    cDIB dib;
    dib.Create(10, 10, 24);
    QFont font("Arial");
    font.setPointSize(12);
    dib.SetFont(font);
    // -1 cannot be a real excess, so finding it again shows that the call did not write to it.
    int32_t excess = -1;
    EXPECT_TRUE(dib.TextFits("Menu", TextRect{0, 0, 200, 50}, true, excess));
    EXPECT_EQ(excess, -1);
    // The same text in a box 10 wide is too wide, and the pixels it lacks are reported.
    EXPECT_FALSE(dib.TextFits("Menu", TextRect{0, 0, 10, 50}, true, excess));
    EXPECT_GT(excess, 0);
    excess = -1;
    EXPECT_FALSE(dib.TextFits("Menu one two three", TextRect{0, 0, 60, 18}, true, excess));
    EXPECT_EQ(excess, -1) << "a text too high leaves the excess alone";
}

TEST(cDIB, LoadBltCopiesFromAnotherTarget) {
    PictureBox box;
    box.SetSize(20, 10);
    box.SetBackColor(kRed);
    box.Cls();
    // Covers columns 5 to 7 and rows 2 to 4 of the red box.
    FillRect(box.hdc(), QRect(5, 2, 3, 3), kWhite);
    cDIB dib;
    MakeOverlay(dib, 4, 4);
    // The two numbers are the starting point in the source: pixel (0, 0) comes from (4, 1), still
    // red, (1, 1) from (5, 2), the first white one, and (3, 3) from (7, 4), the last.
    EXPECT_NE(dib.LoadBlt(box.hdc(), 4, 1), 0);
    EXPECT_EQ(IndexAt(dib, 0, 0), 1);
    EXPECT_EQ(IndexAt(dib, 1, 1), 3);
    EXPECT_EQ(IndexAt(dib, 3, 3), 3);
}
