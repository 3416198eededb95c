// The preview page: a page of the tree shown from its hidden designer with
// the designer's captions written on its canvas, opened in the designer by a
// double click, and the menu's file chosen with "...".

#include "WizardDesignersFixture.h"

#include "media/ChapterSupport.h"

#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/setupmenu/frmSetup.h"
#include "generators/titlemenu/frmPreviewMenu.h"
#include "platform/picturebox.h"
#include "services/LabelEx.h"
#include "wizard/PreviewCanvas.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>

namespace {

// Colours of the labels and the canvas put red in the lowest byte, the reverse of Qt's QRgb, so
// pixels are compared with qRgb values: kBlue, 0xFF0000, is found in a picture as 0x0000FF.
constexpr int32_t kRed = 0x0000FF;  // blue*65536 + green*256 + red
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kBlue = 0xFF0000;

// The columns of the picture where it has that colour.
QList<int> ColumnsOf(const QImage& picture, QRgb colour, const QRect& area) {
    QList<int> columns;
    // Walking column by column, with the break after a column's first hit, gives each column once
    // and in rising order, so first() and last() are the left and right edge of what was drawn.
    // The match is exact, so blended edge pixels do not count.
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if ((picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                columns << x;
                break;
            }
    return columns;
}

bool IsOneColour(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != picture.pixel(0, 0)) return false;
    return true;
}

class CaptionWriterTest : public WizardTest {
protected:
    PageLabel* NewLabel(const QString& caption, int32_t colour, const QRect& place) {
        auto* label = new PageLabel(&canvas);  // owned by the canvas
        label->SetCaption(caption);
        label->SetForeColor(colour);
        label->setGeometry(place);
        QFont font("Arial");
        font.setPixelSize(20);
        label->setFont(font);
        return label;
    }
    PictureBox canvas;
};

TEST_F(CaptionWriterTest, CaptionsAreWrittenWithTheCanvasDrawingState) {
    canvas.SetBackColor(0);
    canvas.SetSize(300, 120);
    canvas.Cls();
    // A font unlike the labels' Arial of 20 pixels, so the check at the end would notice a label's
    // font left on the canvas.
    QFont kept("Courier New");
    kept.setPixelSize(9);
    canvas.setFont(kept);
    PageLabel* wide = NewLabel("WWWWWWWW", kRed, {100, 0, 40, 30});  // wider than its label
    PageLabel* hidden = NewLabel("Hidden", kBlue, {0, 40, 100, 30});
    hidden->hide();
    PageLabel* templ = NewLabel("Template", kGreen, {150, 40, 100, 30});
    PageLabel* free = NewLabel("Free", kBlue, {0, 80, 100, 30});  // drawn in the template's colour
    {
        // The block ends the writer's life before the canvas is examined, so the checks see the
        // state it leaves behind.
        CaptionWriter writer(canvas);
        writer.Write(*wide, CaptionWriter::Colour::Own, CaptionWriter::Place::Centred);
        writer.Write(*hidden, CaptionWriter::Colour::Own, CaptionWriter::Place::AtLeft, true);
        writer.WriteFreeTexts({templ, free});
    }
    const QImage& page = canvas.Image();
    const QList<int> red = ColumnsOf(page, qRgb(255, 0, 0), {0, 0, 300, 30});
    ASSERT_FALSE(red.isEmpty());
    EXPECT_LT(red.first(), 100);  // overhangs both sides equally
    // The label starts at 100 and is 40 wide, so its centre is 120; the 3 pixels allow for letters
    // that do not fill their own width evenly.
    EXPECT_NEAR((red.first() + red.last()) / 2.0, 120, 3);
    // Blue is the own colour of both the hidden label and the free text, so no blue at all shows
    // that the first was passed over and the second was not written in its own colour.
    EXPECT_TRUE(ColumnsOf(page, qRgb(0, 0, 255), page.rect().adjusted(0, 0, -1, -1)).isEmpty());
    EXPECT_TRUE(ColumnsOf(page, qRgb(0, 255, 0), {150, 40, 100, 30}).isEmpty());  // the template never
    EXPECT_FALSE(ColumnsOf(page, qRgb(0, 255, 0), {0, 80, 100, 30}).isEmpty());
    EXPECT_EQ(canvas.font(), kept);
    EXPECT_EQ(canvas.ForeColor(), kGreen);  // the colour stays the last one set
}

TEST_F(CaptionWriterTest, TheCanvasIsStretchedOverTheWholeBox) {
    canvas.SetSize(200, 150);  // twice as wide and three times as high as the box
    canvas.SetBackColor(kRed);
    canvas.Cls();
    canvas.hdc().Fill({QRect(100, 0, 100, 150)}, qRgb(0, 0, 255));
    canvas.hdc().Fill({QRect(0, 120, 200, 30)}, qRgb(0, 255, 0));
    PictureBox box;
    box.SetSize(100, 50);
    box.Cls();
    StretchInto(canvas, box);
    // Columns are halved and rows divided by 3: the blue edge moves from 100 to 50, the green one
    // from 120 to 40. Pixels on both sides of each edge are read, so a shift by one or a blended
    // edge fails.
    EXPECT_EQ(box.Image().pixel(49, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(box.Image().pixel(50, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(box.Image().pixel(10, 39) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(box.Image().pixel(10, 40) & 0xFFFFFF, 0x00FF00u);
}

class WizardPreviewTest : public WizardDesignersTest {
protected:
    void SetUp() override {
        WizardDesignersTest::SetUp();
        AddMovies({Movie("a.avi", {"Audio - en", "Audio - de"}), Movie("b.avi", {"Audio - en", "Audio - de"})});
        Real().List1->setCurrentRow(0);
        ExpectChapterDialog(CountChapters(0, "7"));
        Real().Command3->click();
        // Asks for the title, chapter and setup menus, in that order, so the tree has three
        // branches: 0 for titles, 1 for chapters, 2 for setup.
        ChooseMenus(true, true, true);
    }
    // The handlers for a double click take no node and go by what was clicked before, so a test
    // calls this first.
    void Click(QTreeWidgetItem* node) {
        Real().TreeView1->setCurrentItem(node);
        Real().TreeView1_NodeClick(node);
    }
};

TEST_F(WizardPreviewTest, APageClickedIsShownWithItsMenusFile) {
    frmWizard& wizard = Real();
    frmVisualMenuForChapters& chapters = *wizard.ChapterDesigners[1];
    const QFont canvasFont = chapters.Editor->PicCon->font();
    Click(NodeAt({1, 1, 0}));  // Chapters, b.avi, Page 1
    EXPECT_FALSE(IsOneColour(wizard.picMenuPreview->Image()));
    // The kinds are 1 for the title menu, 2 for a chapter menu and 3 for a setup menu.
    // PreviewTitle is the movie's index from 0, or -1 for the title menu, which belongs to no
    // single movie.
    EXPECT_EQ(wizard.PreviewKind, 2);
    EXPECT_EQ(wizard.PreviewTitle, 1);
    EXPECT_EQ(wizard.Text1->text(), wizard.ChapterMenuFiles[1]);
    EXPECT_TRUE(wizard.Text1->isEnabled() && wizard.Command4->isEnabled());
    EXPECT_EQ(chapters.Editor->PicCon->font(), canvasFont);

    // A node that is no page clears the preview and keeps what was previewed.
    for (QTreeWidgetItem* node : {NodeAt({0}), NodeAt({1}), NodeAt({1, 0}), NodeAt({2})}) {
        Click(node);
        EXPECT_TRUE(IsOneColour(wizard.picMenuPreview->Image())) << node->text(0).toStdString();
        EXPECT_FALSE(wizard.Text1->isEnabled() || wizard.Command4->isEnabled());
        EXPECT_EQ(wizard.PreviewKind, 2);
    }

    Click(NodeAt({0, 0}));  // Titles, Page 1
    EXPECT_FALSE(IsOneColour(wizard.picMenuPreview->Image()));
    EXPECT_EQ(wizard.PreviewKind, 1);
    EXPECT_EQ(wizard.PreviewTitle, -1);
    EXPECT_EQ(wizard.Text1->text(), wizard.TitleMenuFile);

    // The setup branch holds the movies directly, without page nodes, so two indexes lead to a
    // page here where a chapter page needs three.
    Click(NodeAt({2, 0}));  // Setup, a.avi
    EXPECT_FALSE(IsOneColour(wizard.picMenuPreview->Image()));
    EXPECT_EQ(wizard.PreviewKind, 3);
    EXPECT_EQ(wizard.PreviewTitle, 0);
    EXPECT_EQ(wizard.Text1->text(), wizard.SetupMenuFiles[0]);
}

TEST_F(WizardPreviewTest, ADoubleClickedPageOpensInItsDesignerAndTheTreeFollowsItsPages) {
    frmWizard& wizard = Real();
    QTreeWidgetItem* title = NodeAt({1, 0});
    ASSERT_EQ(Shape(title), "a.avi[k0]{Page 1}");  // seven chapters at eight a page
    // In the designer the user chooses six or eight chapters a page, then Ok.
    const auto perPage = [](int chapters) {
        // The count is captured by value because the window opens after this function has
        // returned. The option is clicked before Command4, which ends the designer with the choice
        // made.
        Dialogs().ExpectWindow("frmVisualMenuForChapters", [chapters](QDialog& window) {
            auto& designer = static_cast<frmVisualMenuForChapters&>(window);
            (chapters == 6 ? designer.Option1 : designer.Option2)->click();
            designer.Command4->click();
        });
    };
    perPage(6);
    Click(title->child(0));
    wizard.TreeView1_DblClick();
    // Seven chapters at six a page need a second page for the seventh; back at eight they fit on
    // one again.
    EXPECT_EQ(Shape(title), "a.avi[k0]{Page 1,Page 2}");
    EXPECT_EQ(wizard.PreviewKind, 2);  // shown again after the edit
    EXPECT_TRUE(wizard.ChapterDesigners[0]->isHidden());
    EXPECT_EQ(wizard.ChapterDesigners[0]->parentWidget(), form.get());

    perPage(8);
    Click(title->child(1));
    wizard.picMenuPreview_DblClick();
    EXPECT_EQ(Shape(title), "a.avi[k0]{Page 1}");

    Dialogs().ExpectWindow("frmPreviewMenu",
                           [](QDialog& window) { static_cast<frmPreviewMenu&>(window).Command4->click(); });
    Click(NodeAt({0, 0}));
    wizard.TreeView1_DblClick();
    EXPECT_EQ(wizard.PreviewKind, 1);

    Dialogs().ExpectWindow("frmSetup", [](QDialog& window) { static_cast<frmSetup&>(window).Command4->click(); });
    Click(NodeAt({2, 1}));
    wizard.TreeView1_DblClick();
    EXPECT_EQ(wizard.PreviewTitle, 1);

    // No page: nothing opens.
    for (QTreeWidgetItem* node : {NodeAt({0}), NodeAt({1}), title}) {
        Click(node);
        wizard.TreeView1_DblClick();
    }
}

TEST_F(WizardPreviewTest, TheMenusFileIsChosenWithTheSaveDialog) {
    frmWizard& wizard = Real();
    Click(NodeAt({2, 0}));
    const QString before = wizard.SetupMenuFiles[0];
    Dialogs().Expect(DialogKind::SaveFile, QString(), DialogAnswer());
    wizard.Command4->click();
    EXPECT_EQ(wizard.SetupMenuFiles[0], before);
    EXPECT_FALSE(wizard.IsSetupFileChosen[0]);

    DialogAnswer chosen;
    chosen.accepted = true;
    chosen.files = {TestProgramFolder() + "/mine.avi"};
    Dialogs().Expect(DialogKind::SaveFile, QString(), chosen);
    wizard.Command4->click();
    const DialogRequest& asked = Dialogs().Shown().last();
    EXPECT_EQ(asked.title, "Type a name for the menu");
    EXPECT_EQ(asked.defaultText, before);
    EXPECT_EQ(asked.filter, "*.avi|*.avi");
    EXPECT_TRUE(asked.overwritePrompt);
    EXPECT_EQ(wizard.SetupMenuFiles[0], TestProgramFolder() + "/mine.avi");
    // The flag is kept for each movie and each kind of menu separately: choosing a.avi's setup
    // file leaves b.avi's and both chapter files unchosen.
    EXPECT_EQ(wizard.IsSetupFileChosen, (QList<bool>{true, false}));
    EXPECT_EQ(wizard.Text1->text(), TestProgramFolder() + "/mine.avi");
    EXPECT_EQ(wizard.IsChapterFileChosen, (QList<bool>{false, false}));
}

// Chapters made again for a movie after a first pass: its designer loads them
// again on the next pass and its page nodes follow; the other keeps its own.
TEST_F(WizardPreviewTest, ChaptersMadeAgainAreLoadedOnTheNextPass) {
    frmWizard& wizard = Real();
    // A QPointer becomes null when its object is deleted, so the comparison at the end fails if
    // this designer was destroyed and built again, even at the same address.
    const QPointer<frmVisualMenuForChapters> other = wizard.ChapterDesigners[1];
    // Two steps back, from the preview past the choice of menus to the movies page, whose list is
    // used next.
    wizard.btnBack_Click();
    wizard.btnBack_Click();
    wizard.List1->setCurrentRow(0);
    Dialogs().AllowMessage("Seems that this title has chapters");
    ExpectChapterDialog(CountChapters(0, "14"));
    wizard.Command3->click();
    ChooseMenus(true, true, true);
    // Read from the tree after the second pass. Fourteen chapters do not fit on one page of six or
    // eight, so more than one node is expected, and the designer's "1/n" caption has to name the
    // same number.
    const int pages = NodeAt({1, 0})->childCount();
    EXPECT_GT(pages, 1);
    EXPECT_EQ(wizard.ChapterDesigners[0]->Label8->Caption(), "1/" + QString::number(pages));
    EXPECT_EQ(Shape(NodeAt({1, 1})), "b.avi[k1]{Page 1}");
    EXPECT_EQ(wizard.ChapterDesigners[1], other);
    // The dialog raised the first movie's flag; it is down again after the pass that loaded the
    // chapters.
    EXPECT_EQ(wizard.ChaptersMade, (QList<bool>{false, false}));
}

}  // namespace
