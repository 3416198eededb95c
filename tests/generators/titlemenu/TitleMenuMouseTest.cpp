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

    mouse.Click(button, mouse.kGrab);
    ExpectFramed(buttons, button);
    EXPECT_TRUE(window.mnuFrame->isEnabled());
    SaveWindowPicture(window, "title-button-selected-by-a-click");
    const QPoint before = button.pos();
    QTest::keyClick(window.focusWidget(), Qt::Key_Right);
    QTest::keyClick(window.focusWidget(), Qt::Key_Down);
    EXPECT_EQ(button.pos(), before + QPoint(1, 1));
    EXPECT_EQ(window.ChapterLeft[2], before.x() + 1);
    EXPECT_EQ(window.ChapterTop[2], before.y() + 1);

    // A text clicked too: both frames stay.
    mouse.Click(*window.Label7, mouse.kGrab);
    ExpectFramed(texts, *window.Label7);
    EXPECT_EQ(buttons.ToControl(), &button);

    PictureBox& page = TitlePage();
    mouse.Press(page, BarePoint(page));
    EXPECT_TRUE(buttons.isHidden()) << "dropped at the press";
    EXPECT_TRUE(texts.isHidden());
    EXPECT_FALSE(window.mnuFrame->isEnabled());
    mouse.Release();
    EXPECT_EQ(window.Editor->SelectedLabel, window.Label7) << "the element pressed last stays the one commands act on";
}

// The page menu takes the release of the right click that opened it: the
// first click after it, however the menu was left, keeps its selection.
TEST_F(TitleMenuMouseTest, TheFirstClickAfterThePageMenuKeepsItsSelection) {
    frmPreviewMenu& window = Filled(3);
    ResizeBorder& buttons = *window.ResizeBorder1;
    ResizeBorder& texts = *window.Editor->ResizeBorder2;
    const struct {
        MenuExit exit;
        PageLabel* element;
        ResizeBorder* frame;
    } cases[] = {{MenuExit::Escape, window.Label4[2], &buttons},
                 {MenuExit::ItemChosenWithTheMouse, window.Label4[2], &buttons},
                 {MenuExit::Escape, window.Label7, &texts},
                 {MenuExit::ItemChosenWithTheMouse, window.Label7, &texts}};
    for (const auto& c : cases) {
        ClickAroundThePageMenu(mouse, *window.Editor, *window.mnuMenu, c.exit, *c.element, *c.frame);
        EXPECT_EQ(window.mnuFrame->isEnabled(), c.frame == &buttons) << "\"Select frame\" follows the button frame";
    }
    SaveWindowPicture(window, "title-button-framed-after-the-page-menu");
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
    ResizeBorder& frame = *window.ResizeBorder1;
    const std::vector<ElementChange> changes = {
        {"dragged", window.Label4[1], [&](QWidget& b) { m.Drag(b, m.kGrab, 23, 17); },
         [](QRect r) { return r.translated(23, 17); }},
        {"resized from the top-left grip", window.Label4[2], [&](QWidget& b) { m.Resize(b, frame, 0, -18, -11); },
         [](QRect r) { return r.adjusted(-18, -11, 0, 0); }},
        {"resized from the left grip", window.Label4[3], [&](QWidget& b) { m.Resize(b, frame, 7, 12, 0); },
         [](QRect r) { return r.adjusted(12, 0, 0, 0); }},
        {"moved with the arrow keys", window.Label4[4],
         [&](QWidget& b) {
             m.Keys(b, {Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Up});
         },
         [](QRect r) { return r.translated(-3, -1); }},
        {"clicked only", window.Label4[5], [&](QWidget& b) { m.Click(b, m.kGrab); }, [](QRect r) { return r; }},
    };
    const QList<QRect> placed = MakeChanges(changes);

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
