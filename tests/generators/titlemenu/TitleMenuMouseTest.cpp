// The title window under the user's mouse and keys: what a click keeps
// selected, what the bare page drops, and buttons dragged, resized and moved
// with the arrow keys landing in the made menu where the page showed them.

#include "generators/pageeditor/GeneratedMenuFacts.h"
#include "generators/pageeditor/MenuVideoMaking.h"
#include "generators/pageeditor/PageMouse.h"
#include "generators/titlemenu/TitleMenuFixture.h"

#include "canvas/Ruler.h"
#include "services/LabelEx.h"

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>

namespace {

class TitleMenuMouseTest : public TitleMenuTest {
protected:
    PageMouse mouse;
};

}  // namespace

// A click frames what it lands on and leaves it framed, with "Select frame"
// and the arrow keys working on a picture button; the bare page drops both
// frames at the press.
TEST_F(TitleMenuMouseTest, AClickKeepsItsSelectionAndTheBarePageDropsItAtThePress) {
    frmPreviewMenu& window = Filled(3);
    ResizeBorder& buttons = *window.ResizeBorder1;
    ResizeBorder& texts = *window.Editor->ResizeBorder2;
    PageLabel& button = *window.Label4[2];

    mouse.Click(button, {20, 20});
    EXPECT_EQ(buttons.ToControl(), &button);
    EXPECT_FALSE(buttons.isHidden());
    EXPECT_TRUE(window.mnuFrame->isEnabled());
    EXPECT_EQ(window.focusWidget(), &buttons) << "the arrow keys go to the frame";
    SaveWindowPicture(window, "title-button-selected-by-a-click");
    const QPoint before = button.pos();
    QTest::keyClick(window.focusWidget(), Qt::Key_Right);
    QTest::keyClick(window.focusWidget(), Qt::Key_Down);
    EXPECT_EQ(button.pos(), before + QPoint(1, 1));
    EXPECT_EQ(window.ChapterLeft[2], before.x() + 1);
    EXPECT_EQ(window.ChapterTop[2], before.y() + 1);

    // A text clicked too: both frames stay.
    mouse.Click(*window.Label7, {10, 5});
    EXPECT_EQ(texts.ToControl(), window.Label7);
    EXPECT_FALSE(texts.isHidden());
    EXPECT_EQ(buttons.ToControl(), &button);
    EXPECT_EQ(window.focusWidget(), &texts);

    PictureBox& page = TitlePage();
    const QPoint bare(page.width() - 5, page.height() - 5);
    ASSERT_EQ(page.childAt(bare), nullptr);
    mouse.Press(page, bare);
    EXPECT_TRUE(buttons.isHidden()) << "dropped at the press";
    EXPECT_TRUE(texts.isHidden());
    EXPECT_FALSE(window.mnuFrame->isEnabled());
    mouse.Release();
    EXPECT_EQ(window.Editor->SelectedLabel, window.Label7) << "the element pressed last stays the one commands act on";
}

// Each button changed by the user's hands on page 1, the page turned and
// turned back, then Create: the saved project and the page video have every
// button where the page showed it. A dragged text passes a guide without
// clinging to it; only the picture buttons cling.
TEST_F(TitleMenuMouseTest, ButtonsDraggedResizedAndKeyedLandInTheMenuWhereThePageShowsThem) {
    MakeMenuVideosFromTheStills();
    frmPreviewMenu& window = Filled(8);
    QTest::mouseClick(window.Option1, Qt::LeftButton);  // six a page: two pages
    QTest::mouseClick(window.Check1, Qt::LeftButton);   // each button keeps its own size
    ASSERT_FALSE(window.Check1->isChecked());
    ASSERT_EQ(window.Label8->Caption(), "1/2");
    PageMouse& m = mouse;

    struct Change {
        const char* what;
        int button;
        std::function<void(PageLabel&)> act;
        std::function<QRect(QRect)> expected;
    };
    const Change changes[] = {
        {"dragged", 1,
         [&](PageLabel& b) {
             m.Drag(b, {30, 30}, 23, 17);
         },
         [](QRect r) { return r.translated(23, 17); }},
        {"resized from the top-left grip", 2,
         [&](PageLabel& b) {
             m.Click(b, {30, 30});
             m.DragGrip(*window.ResizeBorder1, 0, -18, -11);
         },
         [](QRect r) { return r.adjusted(-18, -11, 0, 0); }},
        {"resized from the left grip", 3,
         [&](PageLabel& b) {
             m.Click(b, {30, 30});
             m.DragGrip(*window.ResizeBorder1, 7, 12, 0);
         },
         [](QRect r) { return r.adjusted(12, 0, 0, 0); }},
        {"moved with the arrow keys", 4,
         [&](PageLabel& b) {
             m.Click(b, {30, 30});
             for (int k = 0; k < 3; ++k) QTest::keyClick(window.focusWidget(), Qt::Key_Left);
             QTest::keyClick(window.focusWidget(), Qt::Key_Up);
         },
         [](QRect r) { return r.translated(-3, -1); }},
        {"clicked only", 5,
         [&](PageLabel& b) {
             m.Click(b, {30, 30});
         },
         [](QRect r) { return r; }},
    };
    QList<QRect> placed;
    for (const Change& c : changes) {
        PageLabel& button = *window.Label4[c.button];
        const QRect before = button.geometry();
        c.act(button);
        placed << c.expected(before);
        EXPECT_EQ(button.geometry(), placed.last()) << c.what;
    }

    // A guide just below the title; the title dragged across it stays under the pointer.
    PageEditor& editor = *window.Editor;
    const int guide = window.Label1->y() + 20;
    mouse.Press(*editor.rullerL, {10, 27 + guide});
    mouse.Release();
    ASSERT_EQ(editor.Guides.lineH.UBound(), 1);
    EXPECT_EQ(editor.Guides.lineH.Position(1), guide) << "the guide under the pointer";
    const QPoint title = window.Label1->pos();
    mouse.Drag(*window.Label1, {10, 10}, 0, 16);
    EXPECT_EQ(window.Label1->pos(), title + QPoint(0, 16)) << "texts do not cling";

    window.cmdNext_Click();
    window.cmdBef_Click();
    for (int k = 0; k < placed.size(); ++k)
        EXPECT_EQ(window.Label4[k + 1]->geometry(), placed[k]) << changes[k].what << " over a page turn";

    QString name = TestProgramFolder() + "/titles.avi";
    QStringList menus;
    window.CreateFile(name, nullptr, &menus, false);
    ASSERT_EQ(menus.size(), 3);
    const QStringList buttons = Project().GetAllNodesInNode(Project().Tree().Find("k" + menus[1]), "ButtonMenu");
    ASSERT_GE(buttons.size(), 6);
    const QImage video = FirstPictureOf(name);
    ASSERT_FALSE(video.isNull());
    for (int k = 0; k < placed.size(); ++k) {
        const QRect& r = placed[k];
        // The menu's rectangle is one pixel wider than the button, as the title menus are made.
        EXPECT_EQ(FactsOf(buttons[k], {}).rectangle,
                  QString("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width() + 1).arg(r.height()))
            << changes[k].what;
        // Movie k + 1's button shows its frame k + 1, stretched over the button.
        EXPECT_EQ(FrameNumberOf(video.copy(r.adjusted(2, 2, -2, -2))), k + 1) << changes[k].what;
    }
}
