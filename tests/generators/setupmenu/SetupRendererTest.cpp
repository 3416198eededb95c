/*
 * Draws the setup page and reads pixels back from the page's image. After changing the page state
 * or a label, the tests call Form_Resize to paint background, item pictures and shadows into the
 * image, and sample it only then. Colour values in the page state have red in the lowest byte,
 * while pixels have it in the highest of the three, so a shadow colour of 0xFF0000 appears as
 * 0x0000FF in the image.
 */
#include "generators/setupmenu/SetupFixture.h"
#include "support/TestFiles.h"

#include <QImage>

namespace {

QRgb At(const PictureBox& page, int x, int y) { return page.Image().pixel(x, y) & 0xFFFFFF; }

// The box around the pixels of one colour.
QRect Extent(const QImage& image, QRgb colour) {
    // A null box united with a pixel becomes that pixel, so no start value is needed, and a colour
    // that is absent leaves the box empty.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == colour) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

TEST_F(SetupTest, AGradientPageHasItsCornerColours) {
    PageBackground& background = Editor().Page.Background;
    background.BackgroundPicture.clear();
    Window().Form_Resize();
    // The mask drops the low four bits of each channel, so a corner may be off by up to 15 per
    // channel and still pass.
    EXPECT_EQ(At(Page(), 0, 0) & 0xF0F0F0, 0xF00000u);      // red, 255
    EXPECT_EQ(At(Page(), 719, 0) & 0xF0F0F0, 0x0000F0u);    // blue, 16711680
    EXPECT_EQ(At(Page(), 0, 431) & 0xF0F0F0, 0xF0F000u);    // yellow
    EXPECT_EQ(At(Page(), 719, 431) & 0xF0F0F0, 0x00F000u);  // green
    background.UseFourColors = false;
    background.ColorMiddle = 0xFFFFFF;
    Window().Form_Resize();
    EXPECT_EQ(At(Page(), 360, 216) & 0xF0F0F0, 0xF0F0F0u);
}

TEST_F(SetupTest, ABackgroundPictureIsStretchedOverThePageAndABrokenOneLeavesTheGradient) {
    QImage halves(40, 40, QImage::Format_RGB32);
    halves.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 40; ++y)
        for (int x = 20; x < 40; ++x) halves.setPixel(x, y, qRgb(0, 255, 0));
    const QString picture = TestProgramFolder() + "/halves.png";
    WriteTestPicture(picture, halves);
    Editor().Page.Background.BackgroundPicture = picture;
    Window().Form_Resize();
    // The colours meet at column 20 of 40, which the stretch to 720 puts at 20 * 18 = 360. The
    // exact comparison on both sides also shows that the edge is not blended.
    EXPECT_EQ(At(Page(), 359, 10), 0xFF0000u);
    EXPECT_EQ(At(Page(), 360, 431), 0x00FF00u);

    Editor().Page.Background.BackgroundPicture = WriteProgramFile("broken.jpg", "not a picture");
    Window().Form_Resize();
    EXPECT_EQ(At(Page(), 0, 0) & 0xF0F0F0, 0xF00000u);
    EXPECT_EQ(At(Page(), 719, 0) & 0xF0F0F0, 0x0000F0u);
}

TEST_F(SetupTest, AnItemPictureLetsTheBackgroundThroughItsPureBlue) {
    QImage keyed(10, 10, QImage::Format_RGB32);
    keyed.fill(qRgb(0, 0, 255));
    // One step away from the key colour: this pixel must be drawn, which shows that the match is
    // exact and not merely near.
    keyed.setPixel(0, 0, qRgb(0, 0, 254));
    keyed.setPixel(9, 9, qRgb(200, 100, 50));
    const QString picture = TestProgramFolder() + "/keyed.bmp";
    WriteTestPicture(picture, keyed, "BMP");
    const QString white = TestProgramFolder() + "/white.png";
    ASSERT_TRUE(MakePictureFixture(white, 8, 8, qRgb(255, 255, 255), "PNG"));
    Editor().Page.Background.BackgroundPicture = white;
    Editor().mnuAddText_Click();
    PageLabel& item = *Editor().lNew[1];
    item.SetCaption(QString());
    item.SetTag(picture);
    item.setGeometry(100, 50, 20, 20);  // stretched twice its size
    Window().Form_Resize();
    // At twice the size, source pixel (0,0) covers 100 to 101 by 50 to 51 and (9,9) covers 118 to
    // 119 by 68 to 69. (110,60) falls on source (5,5), which is keyed out, and (120,70) is the
    // first point past the item.
    EXPECT_EQ(At(Page(), 100, 50), 0x0000FEu);
    EXPECT_EQ(At(Page(), 101, 51), 0x0000FEu);
    EXPECT_EQ(At(Page(), 110, 60), 0xFFFFFFu);
    EXPECT_EQ(At(Page(), 119, 69), 0xC86432u);
    EXPECT_EQ(At(Page(), 120, 70), 0xFFFFFFu);
}

// The headings' and "Main menu"'s pictures are drawn whether the items are
// shown or not: the menu made from the page has its Main button either way.
TEST_F(SetupTest, TheFixedItemsPicturesAreDrawnAlsoWhileTheyAreHidden) {
    const QString white = TestProgramFolder() + "/white.png";
    const QString red = TestProgramFolder() + "/red.png";
    ASSERT_TRUE(MakePictureFixture(white, 8, 8, qRgb(255, 255, 255), "PNG"));
    ASSERT_TRUE(MakePictureFixture(red, 8, 8, qRgb(255, 0, 0), "PNG"));
    frmSetup& window = Window();
    Editor().Page.Background.BackgroundPicture = white;
    int left = 100;
    for (PageLabel* item : {window.Label1, window.Label2, window.Label7}) {
        item->SetCaption(QString());
        item->SetTag(red);
        item->setGeometry(left, 200, 20, 20);
        left += 100;
    }
    window.Label2->hide();
    window.Label7->hide();
    window.Form_Resize();
    for (PageLabel* item : {window.Label1, window.Label2, window.Label7})
        EXPECT_EQ(At(Page(), item->x() + 10, 210), 0xFF0000u) << item->objectName().toStdString();
}

TEST_F(SetupTest, ShadowsLieTheirDepthFromTheTextAndTheMainMenuShadowIsCentred) {
    const QString white = TestProgramFolder() + "/white.png";
    ASSERT_TRUE(MakePictureFixture(white, 8, 8, qRgb(255, 255, 255), "PNG"));
    frmSetup& window = Window();
    Editor().Page.Background.BackgroundPicture = white;
    // The headings use the same HeadingShadow, so they are hidden to leave the Main menu text as
    // the sole source of the shadow colour.
    for (PageLabel* caption : {window.Label1, window.Label2}) caption->hide();
    window.Label7->setGeometry(200, 300, 200, 40);
    const QRgb shadow = 0x00FF00;
    Editor().Page.HeadingShadow = {0x00FF00, 2};
    window.Form_Resize();
    const QRect plus = Extent(Page().Image(), shadow);
    Editor().Page.HeadingShadow = {0x00FF00, -3};
    window.Form_Resize();
    const QRect minus = Extent(Page().Image(), shadow);
    ASSERT_FALSE(plus.isEmpty());
    // Depth moves the shadow on both axes, so going from -3 to 2 shifts it by 5 each way.
    EXPECT_EQ(plus.topLeft() - minus.topLeft(), QPoint(5, 5));
    const int text = QFontMetrics(window.Label1->font()).horizontalAdvance("Main menu");
    // Centred on the label's width: the glyphs start near Left + depth + (Width - text) / 2.
    EXPECT_NEAR(plus.left(), 200 + 2 + (200 - text) / 2.0, 3);

    // A free text's shadow in its own colour and depth; none at depth 0.
    window.Label7->hide();
    Editor().mnuAddText_Click();
    Editor().lNew[1]->move(50, 60);
    // Blue: 16711680 as a colour value.
    Editor().Page.FreeItemShadow = {0xFF0000, 0};
    window.Form_Resize();
    EXPECT_TRUE(Extent(Page().Image(), 0x0000FF).isEmpty());
    Editor().Page.FreeItemShadow = {0xFF0000, 4};
    window.Form_Resize();
    const QRect free = Extent(Page().Image(), 0x0000FF);
    // The text's label is at (50,60), so a depth of 4 gives at least (54,64). The left side allows
    // 3 more pixels for the space before the first glyph; the top has no upper limit because the
    // space above the letters depends on the font.
    EXPECT_GE(free.left(), 54);
    EXPECT_LE(free.left(), 57);
    EXPECT_GE(free.top(), 64);
}

// As the wizard drives it: never shown, its title list disabled, drawn and resized from code.
TEST_F(SetupTest, AHiddenWindowMakesItsButtonsAndDrawsItsPage) {
    OpenSetupProject();
    frmSetup hidden(*form);
    hidden.Combo1->setCurrentIndex(0);
    hidden.Combo1->setEnabled(false);
    EXPECT_EQ(Captions(hidden.lA), QStringList({"ENGLISH - Normal", "GERMAN"}));
    hidden.Editor->Page.Background.BackgroundPicture.clear();
    Answer("Set the width for the menu", "640");
    hidden.Editor->mnuWidth_Click();
    EXPECT_EQ(hidden.Editor->PicCon->width(), 640);
    EXPECT_EQ(hidden.Editor->PicCon->toolTip(), "640 x 432");
    EXPECT_EQ(hidden.Editor->PicCon->Image().pixel(0, 0) & 0xF0F0F0, 0xF00000u);
    EXPECT_FALSE(hidden.isVisible());
}

// A resize lays the page out and draws it at the new size before it returns, so
// no resize is left waiting when a later repaint comes.
TEST_F(SetupTest, AResizeRepaintsThePageAtItsNewSizeAtOnce) {
    PageBackground& background = Editor().Page.Background;
    background.BackgroundPicture.clear();
    background.ColorTopLeft = background.ColorTopRight = background.ColorBottomLeft = background.ColorBottomRight =
        0x808080;
    Window().resize(Window().width() + 53, Window().height() + 43);
    EXPECT_EQ(Page().toolTip(), "773 x 475");
    // The page is now 720 + 53 = 773 by 432 + 43 = 475, so this is its last pixel, which exists
    // only in an image already made at the new size.
    EXPECT_EQ(At(Page(), 772, 474), 0x808080u);
}
