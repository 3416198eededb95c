// The commands on the buttons of the canvas as a whole: align and same size to
// the anchor, copying and pasting buttons (also into another menu), copying and
// pasting a size, removing and undoing.

#include "canvas/AlignSize.h"
#include "canvas/ButtonEvents.h"
#include "canvas/CanvasCommands.h"
#include "canvas/CopyPaste.h"
#include "canvas/PageSelection.h"
#include "CanvasFixture.h"
#include "project/ExtraInfo.h"

#include <QMenu>

namespace {

// ButtonsProject with a second menu (50, "Second") that has one button of its own (51).
QByteArray TwoMenusProject() {
    QByteArray xml = ButtonsProject();
    xml.replace(R"(</DivXMediaMenu></LanguageMenus>)",
                R"(</DivXMediaMenu><DivXMediaMenu objectID="50" backgroundVideoID="5" backgroundAudioID="none")"
                R"( menuType="title" menuName="Second" startingMenuItemID="51">)"
                R"(<ButtonMenu objectID="51" overlayID="none"><!-- <Orvelline Shape='*Rect' width='3'/> -->)"
                R"(<MenuRectangle objectID="52" left="300" top="200" width="50" height="30"/></ButtonMenu>)"
                R"(</DivXMediaMenu></LanguageMenus>)");
    return xml;
}

}  // namespace

class AlignCopyPasteTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        OpenMenu(TwoMenusProject());
        Shared().FileChanged = false;
    }
    // A fresh selection: button `anchor` clicked, the others added with Ctrl, then a right click on the anchor.
    void MultiSelect(std::initializer_list<int> others, int anchor) {
        Picture1_MouseDown(*form, 1, 0, 0, 0);
        Label1_Click(*form, int16_t(anchor));
        for (const int i : others) Label1_MouseDown(*form, int16_t(i), 1, 2, 0, 0);
        Label1_MouseUp(*form, int16_t(anchor), 2, 0, 0, 0);
        form->Item("mnuButtonMenu")->menu()->hide();
    }
    QList<int> Members() const {
        QList<int> members;
        for (int i = 1; i <= HighestCanvasIndex(*form); ++i)
            if (Label(i)->Appearance() == 1) members << i;
        return members;
    }
    static QString Record(int objectID) { return Element(objectID)->Tag(); }
};

TEST_F(AlignCopyPasteTest, AlignRightMovesTheOtherMemberAndWritesBothBack) {
    MultiSelect({1}, 2);
    ASSERT_EQ(Canvas().AnchorIndex, 2);
    EXPECT_TRUE(form->Item("mnuAlign")->isVisible());
    DoAlign(*form, 3);
    EXPECT_EQ(Label(1)->geometry(), Rect(130, 20, 100, 40)) << "right edges equal";
    EXPECT_EQ(Rectangle(21), Rect(130, 20, 100, 40));
    EXPECT_EQ(Rectangle(31), Rect(130, 20, 100, 40)) << "the anchor does not move";
    EXPECT_EQ(UndoStack().UndoTop, 1) << "one snapshot per member";
    EXPECT_TRUE(Shared().FileChanged);
    EXPECT_EQ(Canvas().SelectedButtonIndex, 0);
    EXPECT_EQ(Frame().ToControl(), Label(2)) << "the frame stays around the last member";
    EXPECT_EQ(Members(), QList<int>({1, 2})) << "the multi-selection stays, so a second align applies at once";
    UndoDo(*form);
    UndoDo(*form);
    EXPECT_EQ(Rectangle(21), Rect(10, 20, 100, 40)) << "two undo steps take it back";
}

TEST_F(AlignCopyPasteTest, EveryAlignAndSizeModeMeasuresToTheAnchor) {
    struct Case {
        bool align;
        int mode;
        QRect button1;
    };
    // Button 1 at (10, 100), 100 x 30 beside the anchor 3 at (250, 20), 80 x 40.
    const Case cases[] = {
        {true, 1, Rect(250, 100, 100, 30)}, {true, 2, Rect(10, 20, 100, 30)},  {true, 3, Rect(230, 100, 100, 30)},
        {true, 4, Rect(10, 30, 100, 30)},   {true, 9, Rect(10, 100, 100, 30)}, {false, 1, Rect(10, 100, 80, 30)},
        {false, 2, Rect(10, 100, 100, 40)}, {false, 3, Rect(10, 100, 80, 40)}, {false, 0, Rect(10, 100, 100, 30)},
    };
    for (const Case& c : cases) {
        Label(1)->setGeometry(10, 100, 100, 30);
        MultiSelect({1}, 3);
        if (c.align) DoAlign(*form, c.mode);
        else
            DoSameSize(*form, c.mode);
        EXPECT_EQ(Label(1)->geometry(), c.button1) << (c.align ? "align " : "size ") << c.mode;
        EXPECT_EQ(Rectangle(21), c.button1) << "written back in every mode";
        EXPECT_EQ(Overlay(1)->geometry(), c.button1) << "its overlay placed again ('0 0 0 0')";
        EXPECT_TRUE(Overlay(1)->isHidden()) << "and left hidden as it was";
        EXPECT_EQ(Label(3)->geometry(), Rect(250, 20, 80, 40));
    }
}

TEST_F(AlignCopyPasteTest, WithNothingMarkedAlignOnlyDropsTheSelectedButton) {
    Label1_Click(*form, 1);
    DoAlign(*form, 1);
    DoSameSize(*form, 3);
    EXPECT_EQ(Canvas().SelectedButtonIndex, 0);
    EXPECT_EQ(UndoStack().UndoTop, -1);
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(AlignCopyPasteTest, ThreeButtonsPastedIntoAnotherMenuLieWhereTheyLayAndBecomeTheSelection) {
    MultiSelect({1, 3}, 2);
    Form_KeyDown(*form, 67, 2);  // Ctrl+C
    EXPECT_EQ(Canvas().Copies.CopiedButtonRects.size(), 3);
    EXPECT_TRUE(Enabled("mnuPasteButtons2"));
    EXPECT_EQ(ControlTag(*form->Item("mnuPasteButtons2")), "1");

    Click(Element(50));
    ASSERT_EQ(Canvas().CurrentMenuID, 50);
    EXPECT_TRUE(Enabled("mnuPasteButtons2")) << "the tree offers the paste while its tag is 1";
    const QString before = TreeText();
    Form_KeyDown(*form, 86, 2);  // Ctrl+V
    ASSERT_EQ(HighestCanvasIndex(*form), 4);
    const QRect copied[] = {Rect(10, 20, 100, 40), Rect(130, 20, 100, 40), Rect(250, 20, 80, 40)};
    const char* const shapes[] = {"*Rect", "*Rect", "*Oval"};
    for (int i = 2; i <= 4; ++i) {
        EXPECT_EQ(Label(i)->geometry(), copied[i - 2]);
        EXPECT_EQ(ExtraInfoAttr(Element(ControlTag(*Label(i)).toInt())->Tag(), "Shape"), shapes[i - 2]);
        EXPECT_EQ(Overlay(i)->FuncToCall(), i == 4 ? "CreateOval" : "CreateRect") << "laid out from the copied record";
    }
    EXPECT_EQ(Members(), QList<int>({2, 3, 4})) << "the menu's own button is not marked";
    EXPECT_EQ(Canvas().SelectedCount, 3);
    EXPECT_EQ(Canvas().SelectedButtonIndex, 0);
    EXPECT_EQ(UndoStack().UndoTop, 0) << "one snapshot for the whole paste";
    EXPECT_FALSE(UndoStack().SuppressUndo);
    EXPECT_TRUE(Shared().FileChanged);

    UndoDo(*form);
    EXPECT_EQ(TreeText(), before) << "one undo takes all three back";
    EXPECT_EQ(HighestCanvasIndex(*form), 1);
}

TEST_F(AlignCopyPasteTest, ASinglePastedButtonIsSelectedAndCopiedAgainByCtrlC) {
    Label1_Click(*form, 2);
    mnuCopyButtons_Click(*form);
    mnuPasteButtons_Click(*form);
    ASSERT_EQ(HighestCanvasIndex(*form), 4);
    EXPECT_EQ(Label(4)->geometry(), Label(2)->geometry()) << "stacked on the copied one";
    EXPECT_EQ(Canvas().SelectedButtonIndex, 4);
    EXPECT_EQ(Canvas().SelectedCount, 0);
    EXPECT_EQ(Frame().ToControl(), Label(4));
    mnuPasteButtons_Click(*form);
    EXPECT_EQ(HighestCanvasIndex(*form), 5) << "every paste uses the same copy";
    Label(5)->move(0, 0);
    Form_KeyDown(*form, 67, 2);
    ASSERT_EQ(Canvas().Copies.CopiedButtonRects.size(), 1);
    EXPECT_EQ(Canvas().Copies.CopiedButtonRects[0].Left, 0) << "the selected paste copied";
}

TEST_F(AlignCopyPasteTest, ACopyWithNothingSelectedKeepsTheEarlierOneAndAPasteWithoutAMenuDoesNothing) {
    Label1_Click(*form, 3);
    mnuCopyButtons_Click(*form);
    Picture1_MouseDown(*form, 1, 0, 0, 0);
    mnuCopyButtons_Click(*form);
    EXPECT_EQ(Canvas().Copies.CopiedButtonTags, QStringList({Record(40)}));
    EXPECT_EQ(Canvas().Copies.CopiedButtonRects[0].Right, 330);

    Canvas().CurrentMenuID = 0;
    mnuPasteButtons_Click(*form);
    EXPECT_EQ(HighestCanvasIndex(*form), 3);
    EXPECT_EQ(UndoStack().UndoTop, -1);
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(AlignCopyPasteTest, APasteThatFailsHalfWayLeavesUndoOn) {
    Label1_Click(*form, 1);
    mnuCopyButtons_Click(*form);
    Project().NextObjectID = 20;  // the objectID of a button already there
    Dialogs().ExpectMessage("");
    mnuPasteButtons_Click(*form);
    EXPECT_FALSE(UndoStack().SuppressUndo);
    EXPECT_EQ(HighestCanvasIndex(*form), 3) << "laid out again as the tree stands";
    Label1_Click(*form, 2);
    Frame().HandleKeyDown(40, 0);
    EXPECT_EQ(UndoStack().UndoTop, 1) << "the next change takes its snapshot";
}

TEST_F(AlignCopyPasteTest, APastedSizeGoesThroughTheWidthAndHeightLines) {
    Label(1)->setGeometry(10, 20, 120, 40);
    Label1_Click(*form, 1);
    EXPECT_FALSE(Enabled("mnuPasteSize2"));
    ResizeBorder1_KeyDown(*form, 115, 0);  // F4
    EXPECT_TRUE(Canvas().Copies.SizeCopied);
    EXPECT_TRUE(Enabled("mnuPasteSize2"));
    Label1_Click(*form, 3);
    Shared().FileChanged = false;
    Picture1_KeyDown(*form, 116, 0);  // F5
    EXPECT_EQ(Label(3)->size(), QSize(120, 40));
    EXPECT_EQ(ButtonLine(9), "120");
    EXPECT_EQ(ButtonLine(10), "40");
    EXPECT_EQ(Rectangle(41), Rect(250, 20, 120, 40));
    EXPECT_EQ(Overlay(3)->geometry(), Rect(244, 14, 132, 52)) << "the overlay follows";
    EXPECT_EQ(UndoStack().UndoTop, 1) << "one snapshot per line";
    EXPECT_TRUE(Shared().FileChanged);
}

TEST_F(AlignCopyPasteTest, RemoveRunsTheToolbarsDeleteWhileTheCanvasShows) {
    Label1_Click(*form, 2);
    form->PicCon->hide();
    mnuRemoveButton_Click(*form);
    EXPECT_EQ(HighestCanvasIndex(*form), 3);
    form->PicCon->show();
    form->Item("mnuRemoveButton2")->trigger();
    EXPECT_EQ(LabelTags(), QStringList({"20", "40"}));
    EXPECT_EQ(UndoStack().UndoTop, 0);
    form->Item("mnuUndo")->trigger();
    EXPECT_EQ(LabelTags(), QStringList({"20", "30", "40"}));
}
