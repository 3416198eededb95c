// The overlay bitmaps and the border picture the program ships in data/.

#include "OverlaysFixture.h"

#include "overlays/TransPaint.h"
#include "platform/gdi.h"

#include <QDirIterator>

namespace {

// Every bitmap below the overlays folder, as paths relative to it.
QStringList ShippedBitmaps() {
    QStringList found;
    QDirIterator files(TestProgramFolder() + "/overlays", {"*.bmp"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) found << QDir(TestProgramFolder() + "/overlays").relativeFilePath(files.next());
    // The directory iterator promises no order; sorting keeps the list the same on each machine.
    found.sort();
    return found;
}

}  // namespace

class ShippedOverlaysTest : public OverlaysTest {
protected:
    // The base set-up comes first because it makes the form. The files are copied before the menus
    // are loaded, as the menus list what the folder holds at that moment.
    void SetUp() override {
        OverlaysTest::SetUp();
        CopyProgramData("overlays");
        CopyProgramData("frames");
        LoadOverlaysToMenu(*form);
    }
};

TEST_F(ShippedOverlaysTest, EveryBitmapIsAFourBitOverlayListedInTheMenus) {
    const QStringList bitmaps = ShippedBitmaps();
    // Without this check an empty folder would pass, since the loop would test nothing.
    ASSERT_FALSE(bitmaps.isEmpty());
    for (const QString& bitmap : bitmaps) {
        SCOPED_TRACE(bitmap.toStdString());
        const std::optional<DibImage> dib = ReadBmpFile(Overlays() + bitmap);
        ASSERT_TRUE(dib);
        EXPECT_EQ(dib->bitCount, 4);
        EXPECT_EQ(dib->colors, OverlayBaseTable());
        TransPaint overlay;
        overlay.Move(0, 0, 140, 50);
        overlay.SetFilename(Overlays() + bitmap);
        ASSERT_EQ(overlay.Filename(), Overlays() + bitmap) << "taken, not refused";
        // Index 0 has to occur, and once 0 to 3 are taken out nothing may be left, so a stray
        // index such as 5 fails the test.
        QSet<int> indices = IndexSet(overlay.GetDib());
        EXPECT_TRUE(indices.contains(0));
        indices -= QSet<int>({0, 1, 2, 3});
        EXPECT_TRUE(indices.isEmpty()) << "indices 0 to 3 only";
        // Splits the path the way the menus are grouped: "frames/DVD_Button_2.bmp" gives folder
        // "frames" and caption "DVD_Button_2", while "rectangle_.bmp" has no slash and gives an
        // empty folder and "rectangle_".
        const qsizetype slash = bitmap.indexOf('/');
        const QString folder = slash < 0 ? QString() : bitmap.left(slash);
        EXPECT_NE(OverlayFileItem(*form, folder, bitmap.mid(slash + 1).chopped(4)), nullptr) << "in the menus";
    }
}

TEST_F(ShippedOverlaysTest, TheSetHasEveryScalingRuleAndRoomForMoreFolders) {
    const QStringList root = QDir(Overlays()).entryList({"*.bmp"}, QDir::Files);
    EXPECT_GE(root.size(), 8);
    EXPECT_TRUE(root.contains("rectangle_.bmp"));
    // The last character before the extension picks the scaling rule, so the patterns are tied to
    // the end of the name.
    EXPECT_GE(root.filter(QRegularExpression("_\\.bmp$")).size(), 2) << "frame rule";
    EXPECT_GE(root.filter(QRegularExpression("\\}\\.bmp$")).size(), 1) << "side marks";
    const QStringList folders = QDir(Overlays()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_GE(folders.size(), 3);
    // The fixture looks through seven folder items; four shipped folders leave three of them free.
    EXPECT_LE(folders.size(), 4) << "room for DVDSubEdit and the user's own";
    for (const QString& folder : folders)
        EXPECT_GE(QDir(Overlays() + folder).entryList({"*.bmp"}, QDir::Files).size(), 4) << folder.toStdString();
    EXPECT_TRUE(QFile::exists(Overlays() + "frames/DVD_Button_2.bmp"));
}

TEST_F(ShippedOverlaysTest, TheBorderPictureHasTheShapeOfItsHighlight) {
    const QImage border = LoadPicture(TestProgramFolder() + "/frames/DVD_Button_2.gif");
    ASSERT_FALSE(border.isNull());
    cDIB highlight;
    // The loader returns the bit depth it found, so 4 means both loaded and of the right kind.
    ASSERT_EQ(highlight.CreateFromBitmapFile(Overlays() + "frames/DVD_Button_2.bmp"), 4);
    ASSERT_EQ(border.size(), QSize(highlight.Width(), highlight.Height()));
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0);
    EXPECT_EQ(border.pixel(0, 0), red) << "the outside is keyed out in red";
    EXPECT_EQ(border.pixel(border.width() / 2, border.height() / 2), green) << "the thumbnail shows through green";
    for (int y = 0; y < border.height(); ++y)
        for (int x = 0; x < border.width(); ++x) {
            // The top byte is set because qRgb colours are opaque, and a pixel differing only in
            // alpha would not compare equal.
            const QRgb colour = border.pixel(x, y) | 0xFF000000u;
            // Works in both directions: a pixel that is neither key colour must be drawn in the
            // highlight, and a red or green one must be index 0 there.
            ASSERT_EQ(colour != red && colour != green, IndexAt(highlight, x, y) != 0) << x << "," << y;
        }
}
