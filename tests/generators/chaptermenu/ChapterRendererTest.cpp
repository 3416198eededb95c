#include "generators/chaptermenu/ChapterFixture.h"

#include "generators/pageeditor/frmSelectColor.h"
#include "platform/gdi.h"
#include "support/TestFiles.h"

#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A border picture: pure red corners (the page shows), a pure green window
// inside (the thumbnail shows), a blue frame between.
QString MakeBorder(const QString& path) {
    QImage border(120, 90, QImage::Format_RGB32);
    border.fill(QColor(0, 0, 255));
    QPainter painter(&border);
    painter.fillRect(0, 0, 10, 10, QColor(255, 0, 0));
    painter.fillRect(20, 20, 80, 50, QColor(0, 255, 0));
    painter.end();
    WriteTestPicture(path, border);
    return path;
}

}  // namespace

TEST_F(ChapterTest, TheThumbnailLiesInsideTheBorderWithItsCaptionBelow) {
    OpenChapterProject();
    frmVisualMenuForChapters& window = Chapters();
    FlatBackground(0x808080);
    ASSERT_TRUE(MakeBorder(TestProgramFolder() + "/border.bmp").size());
    AnswerFile(TestProgramFolder() + "/border.bmp");
    window.Command3_Click();
    ChooseTitle(1);
    PageLabel& button = *window.lbl[1];
    button.move(100, 50);  // 120 x 90, as its border
    window.Chapters[1].Caption = "Chapter one";
    window.lbl[0]->SetForeColor(0x00FFFF);  // yellow captions
    window.Form_Resize();

    const QImage frame = window.Chapters[1].Frame.scaled(120, 90, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_EQ(PagePixel(105, 55), 0x808080u);                       // red: the page
    EXPECT_EQ(PagePixel(115, 55), 0x0000FFu);                       // blue: the border
    EXPECT_EQ(PagePixel(160, 95), frame.pixel(60, 45) & 0xFFFFFF);  // green: the frame
    int differing = 0;                                              // the whole green window shows the frame
    for (int y = 20; y < 70; ++y)
        for (int x = 20; x < 100; ++x) differing += PagePixel(100 + x, 50 + y) != (frame.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
    // The caption centred under the button, 5 pixels below it.
    const int width = QFontMetrics(window.lbl[0]->font()).horizontalAdvance("Chapter one");
    QRect caption;
    for (int y = 140; y < 200; ++y)
        for (int x = 60; x < 260; ++x)
            if (PagePixel(x, y) == 0xFFFF00u) caption |= QRect(x, y, 1, 1);
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_NEAR(caption.center().x(), 160, 2);
    EXPECT_GE(caption.top(), 145);
    EXPECT_LE(caption.top(), 150);
    EXPECT_LE(caption.width(), width);

    // Buttons of another page are not drawn.
    window.lbl[1]->hide();
    window.Form_Resize();
    EXPECT_EQ(PagePixel(115, 55), 0x808080u);
}

TEST_F(ChapterTest, NavigationShadowsAndOnlyVisibleItemPictures) {
    OpenChapterProject();
    frmVisualMenuForChapters& window = Chapters();
    FlatBackground(0xFFFFFF);
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 254));
    WriteTestPicture(TestProgramFolder() + "/nav.bmp", picture);
    // Previous and Next as pictures; on a one-page title both are hidden.
    for (PageLabel* item : {window.Label5, window.Label6}) {
        item->SetCaption(QString());
        item->SetTag(TestProgramFolder() + "/nav.bmp");
    }
    ChooseTitle(1);
    EXPECT_TRUE(window.Label5->isHidden());
    EXPECT_EQ(PagePixel(window.Label5->x() + 3, window.Label5->y() + 3), 0xFFFFFFu);
    ChooseTitle(0);
    window.cmdNext_Click();
    EXPECT_EQ(PagePixel(window.Label5->x() + 3, window.Label5->y() + 3), 0x0000FEu);

    // Main-menu shadow: centred on the label, at the depth.
    window.Label7->setGeometry(300, 400, 200, 29);
    ChapterEditor().Page.HeadingShadow = {0x000000, 2};
    window.Form_Resize();
    const int text = QFontMetrics(window.Label1->font()).horizontalAdvance(window.Label7->Caption());
    int left = 1000;
    for (int y = 400; y < 440; ++y)
        for (int x = 290; x < 520; ++x)
            if (PagePixel(x, y) == 0) left = std::min(left, x);
    EXPECT_NEAR(left, 300 + 2 + (200 - text) / 2, 3);
    ChapterEditor().Page.HeadingShadow = {0x000000, 0};
    window.Form_Resize();
    for (int x = 290; x < 520; x += 3) EXPECT_EQ(PagePixel(x, 410), 0xFFFFFFu);
}

TEST_F(ChapterTest, ARepaintDrawsWithoutAnyTitleAndNothingWhileMinimised) {
    OpenChapterProject();
    frmVisualMenuForChapters& window = Chapters();
    FlatBackground(0x808080);
    window.Form_Resize();  // NumOfChapters 0: the background alone
    EXPECT_EQ(PagePixel(360, 200), 0x808080u);
    EXPECT_EQ(ChapterPage().toolTip(), "720 x 576");

    // Minimised, neither the window's repaint nor a direct call lays out or draws.
    window.showMinimized();
    FlatBackground(0x303030);
    ChapterPage().setToolTip("kept");
    window.Form_Resize();
    window.DrawChapterCanvas(ChapterPage());
    EXPECT_EQ(PagePixel(10, 10), 0x808080u);
    EXPECT_EQ(ChapterPage().toolTip(), "kept");
}

TEST_F(ChapterTest, TheBackgroundButtonRefusesANonPictureAndTakesColours) {
    OpenChapterProject();
    frmVisualMenuForChapters& window = Chapters();
    const QString broken = WriteProgramFile("broken.jpg", "not a picture");
    Dialogs().ExpectWindow("frmSelectColor", [&](QDialog& shown) {
        auto& dialog = static_cast<frmSelectColor&>(shown);
        EXPECT_TRUE(dialog.Option1->isChecked());  // 4 colors
        EXPECT_TRUE(dialog.Option3->isChecked());  // the stored picture
        Dialogs().ExpectMessage(broken);
        dialog.Label2->setText(broken);
        dialog.OKButton->click();
        EXPECT_FALSE(Shared().DialogOK);
        dialog.Option4->setChecked(true);
        dialog.SetCellColor(0, 0x0000FF);
        dialog.OKButton->click();
    });
    window.Command2_Click();
    EXPECT_TRUE(ChapterEditor().Page.Background.BackgroundPicture.isEmpty());
    const QColor corner = QColor::fromRgb(PagePixel(0, 0));  // the top-left corner's red
    EXPECT_GT(corner.red(), 0xF0);
    EXPECT_LT(corner.green() + corner.blue(), 0x10);
}

// A resize lays the page out and draws it at the new size before it returns, so
// no resize is left waiting when a later repaint comes.
TEST_F(ChapterTest, AResizeRepaintsThePageAtItsNewSizeAtOnce) {
    OpenChapterProject();
    frmVisualMenuForChapters& window = Chapters();
    FlatBackground(0x808080);
    window.resize(window.width() + 53, window.height() + 43);
    EXPECT_EQ(ChapterPage().toolTip(), "773 x 619");
    EXPECT_EQ(PagePixel(772, 618), 0x808080u);
}
