// The chapter window under the user's mouse and keys: what a click keeps
// selected, what a click on the bare page drops, and chapter buttons dragged,
// resized from any grip and moved with the arrow keys landing in the made
// menu where the page showed them.

#include "generators/chaptermenu/ChapterFixture.h"

#include "canvas/Ruler.h"
#include "generators/pageeditor/GeneratedMenuFacts.h"
#include "generators/pageeditor/MenuVideoMaking.h"
#include "generators/pageeditor/PageMouse.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

class ChapterMouseTest : public ChapterTest {
protected:
    void SetUp() override {
        ChapterTest::SetUp();
        OpenChapterProject();
    }
    // A guide made on the left ruler at a row of the page.
    void GuideAtRow(int row) {
        mouse.Press(*ChapterEditor().rullerL, {10, 27 + row});
        mouse.Release();
    }

    PageMouse mouse;
};

// A picture to look at, with rectangles outlined in white.
void SavePicture(QImage picture, const QList<QRect>& outlined, const QString& name) {
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    for (const QRect& r : outlined) painter.drawRect(r.adjusted(-1, -1, 0, 0));
    painter.end();
    QLabel shot;
    shot.setPixmap(QPixmap::fromImage(picture));
    shot.resize(picture.size());
    SaveWindowPicture(shot, name);
}

}  // namespace

// A click frames what it lands on and leaves it framed, with "Select frame"
// and the arrow keys working; a left press on the bare page drops both frames
// only when it is released over the page.
TEST_F(ChapterMouseTest, AClickKeepsItsSelectionAndTheBarePageDropsItOnTheClick) {
    frmVisualMenuForChapters& window = Chapters();
    ChooseTitle(0);
    ResizeBorder& buttons = *window.ResizeBorder1;
    ResizeBorder& texts = *ChapterEditor().ResizeBorder2;
    PageLabel& button = *window.lbl[3];

    mouse.Click(button, mouse.kGrab);
    ExpectFramed(buttons, button);
    EXPECT_TRUE(window.mnuFrame->isEnabled());
    const QPoint before = button.pos();
    QTest::keyClick(window.focusWidget(), Qt::Key_Left);
    EXPECT_EQ(button.pos(), before - QPoint(1, 0));
    EXPECT_EQ(window.ChapterLeft[3], before.x() - 1);

    mouse.Click(*window.Label11, mouse.kGrab);
    ExpectFramed(texts, *window.Label11);
    EXPECT_EQ(buttons.ToControl(), &button) << "both frames stay";

    PictureBox& page = ChapterPage();
    const QPoint bare = BarePoint(page);
    // Released off the page (over the left ruler): no click, nothing dropped.
    mouse.Press(page, bare);
    mouse.MoveTo(ChapterEditor().rullerL->mapToGlobal(QPoint(10, 300)));
    mouse.Release();
    EXPECT_FALSE(buttons.isHidden());
    EXPECT_FALSE(texts.isHidden());
    // Released where it was pressed: both dropped on the release.
    mouse.Press(page, bare);
    EXPECT_FALSE(buttons.isHidden()) << "kept while the button is down";
    mouse.Release();
    EXPECT_TRUE(buttons.isHidden());
    EXPECT_TRUE(texts.isHidden());
    EXPECT_FALSE(window.mnuFrame->isEnabled());
    // The right button drops them at the press, before the page menu opens.
    mouse.Click(button, mouse.kGrab);
    mouse.Press(page, bare, Qt::RightButton);
    EXPECT_TRUE(buttons.isHidden());
    EXPECT_TRUE(window.mnuMenu->isVisible());
    CloseMenus();
    mouse.Release();
}

// The page menu takes the release of the right click that opened it: the
// first click after it, however the menu was left, keeps its selection.
TEST_F(ChapterMouseTest, TheFirstClickAfterThePageMenuKeepsItsSelection) {
    frmVisualMenuForChapters& window = Chapters();
    ChooseTitle(0);
    ResizeBorder& buttons = *window.ResizeBorder1;
    ResizeBorder& texts = *ChapterEditor().ResizeBorder2;
    const struct {
        MenuExit exit;
        PageLabel* element;
        ResizeBorder* frame;
    } cases[] = {{MenuExit::Escape, window.Label7, &texts},
                 {MenuExit::ItemChosenWithTheMouse, window.Label7, &texts},
                 {MenuExit::Escape, window.lbl[3], &buttons},
                 {MenuExit::ItemChosenWithTheMouse, window.lbl[3], &buttons}};
    for (const auto& c : cases) {
        ClickAroundThePageMenu(mouse, ChapterEditor(), *window.mnuMenu, c.exit, *c.element, *c.frame);
        EXPECT_EQ(window.mnuFrame->isEnabled(), c.frame == &buttons) << "\"Select frame\" follows the button frame";
    }
    SaveWindowPicture(window, "chapter-button-framed-after-the-page-menu");
}

// Each chapter button changed by the user's hands on page 1, the page turned
// and turned back, then Create: the saved project and the page video have
// every button where the page showed it. A button resized from its left or top
// grip keeps its new corner. The buttons cling to a guide; the texts do not.
TEST_F(ChapterMouseTest, ButtonsDraggedResizedAndKeyedLandInTheMenuWhereThePageShowsThem) {
    MakeMenuVideosFromTheStills();
    frmVisualMenuForChapters& window = Chapters();
    ChooseTitle(0);  // ten chapters, eight a page
    ASSERT_FALSE(window.Check1->isChecked()) << "each button keeps its own size";
    const int guide = window.lbl[6]->y() - 30;
    PageMouse& m = mouse;
    ResizeBorder& frame = *window.ResizeBorder1;
    QList<PageLabel*>& lbl = window.lbl;
    const std::vector<ElementChange> changes = {
        {"dragged", lbl[2], [&](QWidget& b) { m.Drag(b, m.kGrab, 21, 13); },
         [](QRect r) { return r.translated(21, 13); }},
        {"resized from the top-left grip", lbl[3], [&](QWidget& b) { m.Resize(b, frame, 0, -14, -9); },
         [](QRect r) { return r.adjusted(-14, -9, 0, 0); }},
        {"resized from the left grip", lbl[4], [&](QWidget& b) { m.Resize(b, frame, 7, 10, 0); },
         [](QRect r) { return r.adjusted(10, 0, 0, 0); }},
        {"resized from the top grip", lbl[5], [&](QWidget& b) { m.Resize(b, frame, 1, 0, 12); },
         [](QRect r) { return r.adjusted(0, 12, 0, 0); }},
        {"resized from the bottom-right grip", lbl[8], [&](QWidget& b) { m.Resize(b, frame, 4, 16, 8); },
         [](QRect r) { return r.adjusted(0, 0, 16, 8); }},
        {"moved with the arrow keys", lbl[1],
         [&](QWidget& b) {
             m.Keys(b, {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down});
         },
         [](QRect r) { return r.translated(1, 2); }},
        // A guide made above the button; the pointer 26 rows up brings the top 4 rows
        // below the guide, and it clings.
        {"dragged onto a guide", lbl[6],
         [&](QWidget& b) {
             GuideAtRow(guide);
             m.Drag(b, m.kGrab, 0, -26);
         },
         [guide](QRect r) { return QRect(QPoint(r.x(), guide), r.size()); }},
    };
    const QList<QRect> placed = MakeChanges(changes);
    auto chapterOf = [&](int k) { return static_cast<PageLabel*>(changes[k].element)->Index(); };

    ASSERT_EQ(ChapterEditor().Guides.lineH.Position(1), guide) << "the guide under the pointer";
    // The title dragged across the guide stays under the pointer.
    const QPoint title = window.Label1->pos();
    ASSERT_LT(title.y(), guide - 20);
    const int down = guide - title.y() - 4;
    mouse.Drag(*window.Label1, {10, 10}, 0, down);
    EXPECT_EQ(window.Label1->pos(), title + QPoint(0, down)) << "texts do not cling";

    window.cmdNext_Click();
    window.cmdBef_Click();
    for (int k = 0; k < placed.size(); ++k)
        EXPECT_EQ(changes[k].element->geometry(), placed[k]) << changes[k].what << " over a page turn";
    mouse.Click(*window.lbl[3], mouse.kGrab);
    SaveWindowPicture(window, "chapter-buttons-resized-after-a-page-turn");

    QString name = TestProgramFolder() + "/chapters.avi";
    QString setup;
    const QString first = window.CreateFile(name, nullptr, nullptr, setup, false);
    ASSERT_FALSE(first.isEmpty());
    const QStringList buttons = Project().GetAllNodesInNode(Project().Tree().Find("k" + first), "ButtonMenu");
    ASSERT_GE(buttons.size(), 8);
    const QImage video = FirstPictureOf(name);
    ASSERT_FALSE(video.isNull());
    SavePicture(video, placed, "chapter-video-with-the-page-buttons-outlined");
    for (int k = 0; k < placed.size(); ++k) {
        const int i = chapterOf(k);
        const QRect& r = placed[k];
        // A chapter's menu rectangle starts one pixel right of its button, as the chapter menus are made.
        EXPECT_EQ(FactsOf(buttons[i - 1], {}).rectangle,
                  QString("%1 %2 %3 %4").arg(r.x() + 1).arg(r.y()).arg(r.width()).arg(r.height()))
            << changes[k].what;
        EXPECT_EQ(FrameNumberOf(video.copy(r.adjusted(2, 2, -2, -2))), StartOf(i)) << changes[k].what;
    }
}
