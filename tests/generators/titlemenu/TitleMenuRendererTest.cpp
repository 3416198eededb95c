#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "platform/picturebox.h"
#include "support/TestFiles.h"
#include "TitleMenuFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Program colours (blue * 65536 + green * 256 + red) and their pixels.
constexpr int32_t kMagenta = 0xFF00FF;
constexpr int32_t kYellow = 0x00FFFF;
constexpr QRgb kYellowPixel = 0xFFFF00;
constexpr QRgb kCyanPixel = 0x00FFFF;

// A frame picture: a red band on the left (the page shows), a yellow band on
// the right (the frame shows), green between (the thumbnail shows).
QString FramePicture() {
    QImage frame(40, 20, QImage::Format_RGB32);
    frame.fill(Qt::green);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 4; ++x) {
            frame.setPixel(x, y, 0xFF0000);
            frame.setPixel(39 - x, y, kYellowPixel);
        }
    const QString path = TestProgramFolder() + "/frame.bmp";
    WriteTestPicture(path, frame);
    return path;
}

bool AnyPixelIn(const QImage& page, const QRect& area, QRgb colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((page.pixel(x, y) & 0xFFFFFF) == colour) return true;
    return false;
}

}  // namespace

TEST_F(TitleMenuTest, ButtonsAreFramedThumbnailsWithTheirCaptionsBelow) {
    frmPreviewMenu& window = Window();
    window.Form_Resize();
    const QImage background = TitlePage().Image();
    ListMovies(9);
    AnswerFile(FramePicture());
    window.mnuShape_Click();
    window.Label4[0]->SetForeColor(kMagenta);
    window.LoadImages();

    const PageLabel& button = *window.Label4[2];
    const QImage page = TitlePage().Image();
    const QRect place = button.geometry();
    // Red band: the page; yellow band: the frame; middle: frame 2 of movie 2, stretched.
    EXPECT_EQ(page.pixel(place.left() + 2, place.center().y()), background.pixel(place.left() + 2, place.center().y()));
    EXPECT_EQ(page.pixel(place.right() - 2, place.center().y()) & 0xFFFFFF, kYellowPixel);
    const QImage& thumbnail = window.Picture1[2]->Image();  // the button's own size: no stretch
    ASSERT_EQ(thumbnail.size(), place.size());
    EXPECT_EQ(FrameNumberOf(thumbnail), 2);
    for (int x = place.width() / 5; x < place.width() * 4 / 5; x += 7)
        EXPECT_EQ(page.pixel(place.left() + x, place.top() + 30), thumbnail.pixel(x, 30)) << x;
    // The caption starts 5 pixels below the button, centred on it.
    const QRect below(place.left(), place.bottom() + 1, place.width(), 4);
    const QRect caption(place.left(), place.bottom() + 6, place.width(), 20);
    EXPECT_FALSE(AnyPixelIn(page, below, QRgb(0xFF00FF)));
    EXPECT_TRUE(AnyPixelIn(page, caption, QRgb(0xFF00FF)));
    // Buttons of other pages draw nothing.
    EXPECT_TRUE(window.Label4[9]->isHidden());

    // A holder of another size (the frame's own, after "Select frame") still
    // gives the whole button, stretched to it.
    window.Button_MouseDown(2, 1, 4, 4);
    Answer("Set the frame for preview", "5");
    window.mnuFrame_Click();
    ASSERT_EQ(window.Picture1[2]->size(), QSize(64, 48));
    const QImage framed = TitlePage().Image();
    EXPECT_EQ(framed.pixel(place.right() - 2, place.bottom() - 2) & 0xFFFFFF, kYellowPixel);
    EXPECT_EQ(framed.pixel(place.left() + 2, place.bottom() - 2),
              background.pixel(place.left() + 2, place.bottom() - 2));
}

TEST_F(TitleMenuTest, NavigationShadowsAndPicturesOnlyWhereTheirPageHasThem) {
    frmPreviewMenu& window = Filled(9);
    window.Editor->Page.HeadingShadow = {kYellow, 3};
    QImage cyan(10, 10, QImage::Format_RGB32);
    cyan.fill(kCyanPixel);
    const QString picture = TestProgramFolder() + "/cyan.bmp";
    WriteTestPicture(picture, cyan);
    window.Label5->SetCaption(QString());
    window.Label5->SetTag(picture);
    window.Form_Resize();

    QImage page = TitlePage().Image();
    const QRect next = window.Label6->geometry().translated(3, 3);
    EXPECT_TRUE(AnyPixelIn(page, next, kYellowPixel));  // ">>" on page 1
    const QPoint previous = window.Label5->geometry().center();
    EXPECT_NE(page.pixel(previous) & 0xFFFFFF, kCyanPixel);  // no page before page 1

    window.cmdNext_Click();
    page = TitlePage().Image();
    EXPECT_EQ(page.pixel(previous) & 0xFFFFFF, kCyanPixel);
    EXPECT_FALSE(AnyPixelIn(page, next, kYellowPixel));  // no page after page 2

    window.Editor->Page.HeadingShadow.Depth = 0;
    window.cmdBef_Click();
    EXPECT_FALSE(AnyPixelIn(TitlePage().Image(), next, kYellowPixel));
}

TEST_F(TitleMenuTest, ShotsOfTheWindowWithSevenMovies) {
    frmPreviewMenu& window = Filled(7);
    window.Option1->click();
    SaveWindowPicture(window, "title-menu-page-1");
    window.cmdNext_Click();
    SaveWindowPicture(window, "title-menu-page-2");
    window.cmdBef_Click();
    window.Button_MouseDown(1, 1, 5, 5);
    window.Label4[1]->resize(190, 110);
    window.ResizeBorder1_AfterAction(false);
    EXPECT_EQ(window.Label4[5]->size(), QSize(190, 110));
    window.Option1_Click();  // laid out again for the new size
    SaveWindowPicture(window, "title-menu-same-size");
    AnswerFile(FramePicture());
    window.mnuShape_Click();
    SaveWindowPicture(window, "title-menu-frame-picture");
}
