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
#include "support/TestInput.h"

#include <QMenu>

// Runs each test on a project with two menus. The open one has buttons 1 to 3, elements 20, 30 and
// 40, whose rectangles are elements 21, 31 and 41. They start at (10, 20), (130, 20) and (250,
// 20), the first two 100 x 40 and the third 80 x 40. The other menu is element 50 and has one
// button.
class AlignCopyPasteTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        OpenMenu(TwoMenusProject());
        // Starts from false, so that a true value later can only come from the command under test.
        Shared().FileChanged = false;
    }
    // The canvas indexes of the marked buttons in rising order, a mark being an Appearance of 1.
    // Indexes of buttons start at 1.
    QList<int> Members() const {
        QList<int> members;
        for (int i = 1; i <= HighestCanvasIndex(*form); ++i)
            if (Label(i)->Appearance() == 1) members << i;
        return members;
    }
    // The text kept in the button element's tag, which holds its shape and the position of its
    // overlay.
    static QString Record(int objectID) { return Element(objectID)->Tag(); }
};

TEST_F(AlignCopyPasteTest, AlignRightMovesTheOtherMemberAndWritesBothBack) {
    // The list names the other members, the last argument the anchor, which is marked last.
    MultiSelect({1}, 2);
    ASSERT_EQ(Canvas().AnchorIndex, 2);
    EXPECT_TRUE(form->Item("mnuAlign")->isVisible());
    // Mode 3 lines up right edges. The anchor ends at 130 + 100 = 230, so button 1, also 100 wide,
    // moves to left 130 and covers it exactly.
    DoAlign(*form, 3);
    EXPECT_EQ(Label(1)->geometry(), Rect(130, 20, 100, 40)) << "right edges equal";
    EXPECT_EQ(Rectangle(21), Rect(130, 20, 100, 40));
    EXPECT_EQ(Rectangle(31), Rect(130, 20, 100, 40)) << "the anchor does not move";
    // UndoTop is -1 while the stack is empty, so 0 stands for exactly one snapshot.
    EXPECT_EQ(UndoStack().UndoTop, 0) << "one snapshot for the whole command";
    EXPECT_TRUE(Shared().FileChanged);
    EXPECT_EQ(Canvas().SelectedButtonIndex, 2) << "the last member is the selected button";
    EXPECT_EQ(Frame().ToControl(), Label(2)) << "the frame stays around the last member";
    EXPECT_EQ(Canvas().AnchorIndex, 2);
    EXPECT_EQ(Members(), QList<int>({1, 2})) << "the multi-selection stays, so a second align applies at once";
    UndoDo(*form);
    EXPECT_EQ(Rectangle(21), Rect(10, 20, 100, 40)) << "one undo step takes it back";
}

// Align modes 1 to 4 take the anchor's left, top, right and bottom edge; size modes 1 to 3 take
// its width, its height and both. Right gives 250 + 80 - 100 = 230, bottom gives 20 + 40 - 30 =
// 30. Align 9 and size 0 are no such modes and must leave the geometry as it is.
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
        // Puts button 1 back before each case, so no result carries over. Only the label is set,
        // not the tree, so the rectangle checked below must have been written by the command.
        Label(1)->setGeometry(10, 100, 100, 30);
        MultiSelect({1}, 3);
        if (c.align) DoAlign(*form, c.mode);
        else
            DoSameSize(*form, c.mode);
        EXPECT_EQ(Label(1)->geometry(), c.button1) << (c.align ? "align " : "size ") << c.mode;
        EXPECT_EQ(Rectangle(21), c.button1) << "written back in every mode";
        EXPECT_EQ(Overlay(1)->geometry(), c.button1) << "its overlay placed again ('0 0 0 0')";
        EXPECT_TRUE(Overlay(1)->isHidden()) << "and left hidden as it was";
        // The anchor is checked in each round, since every later case measures to it.
        EXPECT_EQ(Label(3)->geometry(), Rect(250, 20, 80, 40));
    }
}

// The frame left after an align wraps the last member as the selected button:
// its grip resizes that button in the tree, the property window and the saved
// file alike, the other members follow, and no overlay position is touched.
TEST_F(AlignCopyPasteTest, AGripDragAfterAlignResizesTheFramedButtonEverywhere) {
    MultiSelect({1, 3}, 2);
    // Taken before the align, so the comparison below covers both the align and the drag.
    const QStringList records = {Record(20), Record(30), Record(40)};
    DoAlign(*form, 1);
    // Button 3 is marked after button 1 and so is the last member: it gets the frame although
    // button 2 is the anchor.
    ASSERT_EQ(Frame().ToControl(), Label(3));
    ASSERT_EQ(Canvas().SelectedButtonIndex, 3);
    EXPECT_FALSE(Overlay(3)->isHidden()) << "the selected button's overlay shows";
    EXPECT_TRUE(Overlay(2)->isHidden()) << "the earlier selection's does not";

    DragGrip(4, 10, 5);  // bottom-right

    // The align put button 3 at left 130 with its own 80 x 40; the drag by 10 and 5 makes it 90 x
    // 45.
    EXPECT_EQ(Label(3)->geometry(), Rect(130, 20, 90, 45));
    EXPECT_EQ(Rectangle(41), Rect(130, 20, 90, 45));
    EXPECT_EQ(ButtonLine(9), "90");
    EXPECT_EQ(ButtonLine(10), "45");
    // The members grow by the same amount, not to the same size: 100 x 40 becomes 110 x 45.
    for (const int objectID : {21, 31}) EXPECT_EQ(Rectangle(objectID), Rect(130, 20, 110, 45)) << "members follow";
    // The record's offsets are counted from the button: 130 - 6 = 124, 20 - 6 = 14, 90 + 12 = 102,
    // 45 + 12 = 57.
    EXPECT_EQ(Overlay(3)->geometry(), Rect(124, 14, 102, 57)) << "'6 6 -12 -12' around the new size";
    EXPECT_EQ(QStringList({Record(20), Record(30), Record(40)}), records) << "no overlay position written";

    // The file is read back as text, to show that the new size reaches the disk while the
    // overlay's position in the comment stays as it was.
    const QString saved = TestProgramFolder() + "/aligned.xml";
    ASSERT_TRUE(SaveFile(*form, false, true, saved));
    const QByteArray file = ReadTestFile(saved);
    EXPECT_TRUE(file.contains(R"(<MenuRectangle objectID="41" left="130" top="20" width="90" height="45"/>)"));
    EXPECT_TRUE(file.contains("<!-- <Orvelline Shape='*Oval' width='3' Position='6 6 -12 -12'/> -->"));
}

// An align over marked buttons of which the last has lost its element: the others
// are written, the frame lets the lost one go, and a drag of the released frame does nothing.
TEST_F(AlignCopyPasteTest, AnAlignOverADeletedMemberReleasesTheFrame) {
    MultiSelect({1, 3}, 2);
    // Takes the element out of the tree behind the canvas's back: label 3 is still there and still
    // marked when the align runs.
    Project().Tree().Remove(Element(40));
    DoAlign(*form, 1);
    EXPECT_EQ(Rectangle(21), Rect(130, 20, 100, 40));
    EXPECT_EQ(Canvas().SelectedButtonIndex, 0);
    EXPECT_EQ(Frame().ToControl(), nullptr);
    EXPECT_TRUE(Frame().isHidden());
    // Tree and undo stack are noted after the align, so any difference below comes from the drag
    // alone.
    const QString before = TreeText();
    const int undoTop = UndoStack().UndoTop;
    DragGrip(4, 10, 5);
    EXPECT_EQ(TreeText(), before);
    EXPECT_EQ(UndoStack().UndoTop, undoTop);

    // One marked button aligns to itself, framed and selected.
    Picture1_MouseDown(*form, 1, 0, 0, 0);
    // Shift value 2 is Ctrl, as in the key events of the other tests, and marks this one button.
    // The release with mouse button 2, the right one, brings up the pop-up menu, which is closed
    // before going on.
    Label1_MouseDown(*form, 1, 1, 2, 0, 0);
    Label1_MouseUp(*form, 1, 2, 0, 0, 0);
    form->Item("mnuButtonMenu")->menu()->hide();
    DoSameSize(*form, 3);
    // Still the place the align gave it: measured against itself, the button keeps its size.
    EXPECT_EQ(Rectangle(21), Rect(130, 20, 100, 40));
    EXPECT_EQ(Canvas().SelectedButtonIndex, 1);
    EXPECT_EQ(Frame().ToControl(), Label(1));
}

// A button that is selected but not marked is no member: both commands leave it as it is, take no
// snapshot and do not flag the file as changed.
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

    // Opens the other menu by a click on its element; the copies must outlast this change of menu.
    Click(Element(50));
    ASSERT_EQ(Canvas().CurrentMenuID, 50);
    EXPECT_TRUE(Enabled("mnuPasteButtons2")) << "the tree offers the paste while its tag is 1";
    const QString before = TreeText();
    Form_KeyDown(*form, 86, 2);  // Ctrl+V
    // The menu's own button keeps index 1, so the three pasted ones take 2 to 4, which is why the
    // arrays are read at i - 2.
    ASSERT_EQ(HighestCanvasIndex(*form), 4);
    const QRect copied[] = {Rect(10, 20, 100, 40), Rect(130, 20, 100, 40), Rect(250, 20, 80, 40)};
    const char* const shapes[] = {"*Rect", "*Rect", "*Oval"};
    for (int i = 2; i <= 4; ++i) {
        EXPECT_EQ(Label(i)->geometry(), copied[i - 2]);
        // A label's tag holds the objectID of its element, which leads to the record the paste
        // wrote.
        EXPECT_EQ(ExtraInfoAttr(Element(ControlTag(*Label(i)).toInt())->Tag(), "Shape"), shapes[i - 2]);
        EXPECT_EQ(Overlay(i)->FuncToCall(), i == 4 ? "CreateOval" : "CreateRect") << "laid out from the copied record";
    }
    EXPECT_EQ(Members(), QList<int>({2, 3, 4})) << "the menu's own button is not marked";
    EXPECT_EQ(Canvas().SelectedCount, 3);
    // Several pasted buttons become a marked group with no single selected button. A paste of one
    // does the opposite, as the next test shows.
    EXPECT_EQ(Canvas().SelectedButtonIndex, 0);
    EXPECT_EQ(UndoStack().UndoTop, 0) << "one snapshot for the whole paste";
    // Undo is held back so that the paste takes one snapshot, and has to be on again afterwards,
    // or later changes could not be undone.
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
    // Moves the newest paste away from the button it was stacked on. The two would otherwise have
    // equal rectangles, and the copy could not show which one it was taken from.
    Label(5)->move(0, 0);
    Form_KeyDown(*form, 67, 2);
    ASSERT_EQ(Canvas().Copies.CopiedButtonRects.size(), 1);
    EXPECT_EQ(Canvas().Copies.CopiedButtonRects[0].Left, 0) << "the selected paste copied";
}

// The menus' keys typed on the page, as the window delivers them, before any
// menu was opened: the pop-up menu's Ctrl+C and Ctrl+V, and the Features
// menu's Shift+F8 (remove the selected button) and F8 (add buttons).
TEST_F(AlignCopyPasteTest, MenuKeysWorkBeforeAnyMenuWasOpened) {
    // Sends the keys to the page widget instead of calling a handler, so the shortcuts themselves
    // are tested.
    auto type = [this](int key, Qt::KeyboardModifiers modifiers) { PressKey(form->Picture1, key, {}, modifiers); };
    Label1_Click(*form, 2);
    type(Qt::Key_C, Qt::ControlModifier);
    type(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(HighestCanvasIndex(*form), 4);
    EXPECT_EQ(Label(4)->geometry(), Label(2)->geometry()) << "pasted over the copied one";
    EXPECT_EQ(Canvas().SelectedButtonIndex, 4);
    type(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(HighestCanvasIndex(*form), 3) << "the pasted button removed";
    // Shift+F8 must not be taken for plain F8, which would have switched the adding of buttons on.
    EXPECT_FALSE(Canvas().AddButtonMode);
    type(Qt::Key_F8, Qt::NoModifier);
    EXPECT_TRUE(Canvas().AddButtonMode);
}

TEST_F(AlignCopyPasteTest, ACopyWithNothingSelectedKeepsTheEarlierOneAndAPasteWithoutAMenuDoesNothing) {
    Label1_Click(*form, 3);
    mnuCopyButtons_Click(*form);
    // A press on the empty page drops the selection, so the second copy finds nothing to take.
    Picture1_MouseDown(*form, 1, 0, 0, 0);
    mnuCopyButtons_Click(*form);
    EXPECT_EQ(Canvas().Copies.CopiedButtonTags, QStringList({Record(40)}));
    // Right is left plus width, 250 + 80 = 330, not the 329 that QRect::right() would give.
    EXPECT_EQ(Canvas().Copies.CopiedButtonRects[0].Right, 330);

    // No menu is current at 0. The copy is still held, so only the missing menu can stop the
    // paste.
    Canvas().CurrentMenuID = 0;
    mnuPasteButtons_Click(*form);
    EXPECT_EQ(HighestCanvasIndex(*form), 3);
    EXPECT_EQ(UndoStack().UndoTop, -1);
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(AlignCopyPasteTest, APasteThatFailsHalfWayLeavesUndoOn) {
    Label1_Click(*form, 1);
    mnuCopyButtons_Click(*form);
    // The new button would take an objectID already in use, which makes the paste fail after it
    // has begun.
    Project().NextObjectID = 20;  // the objectID of a button already there
    Dialogs().ExpectMessage("");
    mnuPasteButtons_Click(*form);
    EXPECT_FALSE(UndoStack().SuppressUndo);
    EXPECT_EQ(HighestCanvasIndex(*form), 3) << "laid out again as the tree stands";
    Label1_Click(*form, 2);
    // Key 40 is the Down arrow, which moves the selected button. The paste's own snapshot is at 0,
    // so this change must come to lie at 1.
    Frame().HandleKeyDown(40, 0);
    EXPECT_EQ(UndoStack().UndoTop, 1) << "the next change takes its snapshot";
}

TEST_F(AlignCopyPasteTest, APastedSizeGoesThroughTheWidthAndHeightLines) {
    // Gives button 1 a width no other button has, so that the 120 found on button 3 can only come
    // from the copied size.
    Label(1)->setGeometry(10, 20, 120, 40);
    Label1_Click(*form, 1);
    EXPECT_FALSE(Enabled("mnuPasteSize2"));
    ResizeBorder1_KeyDown(*form, 115, 0);  // F4
    EXPECT_TRUE(Canvas().Copies.SizeCopied);
    EXPECT_TRUE(Enabled("mnuPasteSize2"));
    Label1_Click(*form, 3);
    // Cleared again, so that the flag checked at the end is set by the paste itself.
    Shared().FileChanged = false;
    Picture1_KeyDown(*form, 116, 0);  // F5
    EXPECT_EQ(Label(3)->size(), QSize(120, 40));
    EXPECT_EQ(ButtonLine(9), "120");
    EXPECT_EQ(ButtonLine(10), "40");
    EXPECT_EQ(Rectangle(41), Rect(250, 20, 120, 40));
    // Position '6 6 -12 -12' around the new size: 250 - 6 = 244, 20 - 6 = 14, 120 + 12 = 132, 40 +
    // 12 = 52.
    EXPECT_EQ(Overlay(3)->geometry(), Rect(244, 14, 132, 52)) << "the overlay follows";
    EXPECT_EQ(UndoStack().UndoTop, 0) << "one snapshot for both lines";
    EXPECT_TRUE(Shared().FileChanged);
}

TEST_F(AlignCopyPasteTest, RemoveRunsTheToolbarsDeleteWhileTheCanvasShows) {
    Label1_Click(*form, 2);
    // With the canvas hidden the command must do nothing, even though button 2 is still selected.
    form->PicCon->hide();
    mnuRemoveButton_Click(*form);
    EXPECT_EQ(HighestCanvasIndex(*form), 3);
    form->PicCon->show();
    form->Item("mnuRemoveButton2")->trigger();
    EXPECT_EQ(LabelTags(), QStringList({"20", "40"}));
    // One snapshot only: the call made while the canvas was hidden left none behind.
    EXPECT_EQ(UndoStack().UndoTop, 0);
    form->Item("mnuUndo")->trigger();
    EXPECT_EQ(LabelTags(), QStringList({"20", "30", "40"}));
}
