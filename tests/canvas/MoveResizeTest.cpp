// Dragging buttons and overlays on the canvas: snapping, the multi-selection,
// the tree and undo, and the overlay's position text.

#include "canvas/ButtonEvents.h"
#include "CanvasFixture.h"
#include "project/ExtraInfo.h"

// Plays pointer and key input against a menu of three buttons and checks the labels, the overlays,
// the rectangles in the tree and the undo stack together. A drag runs through StartDrag, MoveTo
// and Release, while the selection frame takes its own down, move and up calls. During a drag the
// dragged button moves on screen and reaches the tree at the end, whereas other selected buttons
// are written as they move. Overlay positions are texts of four numbers, each the button's value
// minus the overlay's.
class MoveResizeTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        OpenMenu();
        // Opening is over, so a flag found set later comes from the test's own actions.
        Shared().FileChanged = false;
    }
};

TEST_F(MoveResizeTest, AButtonSnapsToAHorizontalGuideByItsTopOrItsLowestRow) {
    AddGuide(true, 100);
    Label(1)->setGeometry(10, 20, 100, 30);
    StartDrag(1, QPointF(20, 10));
    // The button is held 10 below its top, so pointer 104 means top 94. Tops 94 to 106 are caught
    // at 100, while 93 and 107 are free. Tops 63 and 75 are caught by the lowest row and go to 71,
    // as 71 + 29 = 100, while 62 and 76 are free.
    const std::pair<int, int> cases[] = {{104, 100}, {110, 100}, {116, 100}, {103, 93}, {117, 107}, {73, 71},
                                         {85, 71},   {72, 62},   {86, 76},   {50, 40},  {112, 100}, {60, 50}};
    for (const auto& [pointerY, top] : cases) {
        MoveTo(QPointF(40, pointerY));
        EXPECT_EQ(Label(1)->y(), top) << "pointer at " << pointerY;
    }
    Release();
    EXPECT_EQ(Rectangle(21), QRect(20, 50, 100, 30)) << "the last place, written at the end";
}

TEST_F(MoveResizeTest, TheFirstCatchOfAGuidePutsThePointerOnTheButtonsPlace) {
    AddGuide(true, 100);
    AddGuide(false, 200);
    Label(1)->setGeometry(10, 20, 100, 30);
    StartDrag(1, QPointF(20, 10));
    Pointer().moves.clear();
    MoveTo(QPointF(40, 104));
    // The button jumped from top 94 to 100, so the pointer is put at 100 + 10 to keep its hold on
    // the same spot.
    EXPECT_EQ(PointerOnPage(), QPoint(40, 110));
    // Guides are numbered from 1 in each direction, and 0 means that none holds the button.
    EXPECT_EQ(Canvas().SnapLineH, 1);
    MoveTo(QPointF(40, 108));
    EXPECT_EQ(Pointer().moves.size(), 1) << "the same guide again moves the pointer no more";
    MoveTo(QPointF(185, 108));  // left 165: its right edge 264 is not near 200, its left not either
    MoveTo(QPointF(197, 108));  // left 177 is 23 away; right edge 276
    EXPECT_EQ(Label(1)->x(), 177);
    MoveTo(QPointF(223, 108));  // left 203 is 3 from the vertical guide
    EXPECT_EQ(Label(1)->x(), 200);
    // Left 203 became 200, and the pointer follows to 200 + 20 = 220.
    EXPECT_EQ(PointerOnPage(), QPoint(220, 108));
    EXPECT_EQ(Canvas().SnapLineV, 1);
    MoveTo(QPointF(300, 160));
    EXPECT_EQ(Label(1)->pos(), QPoint(280, 150)) << "released from both guides, it follows the pointer";
    EXPECT_EQ(Canvas().SnapLineH, 0);
    EXPECT_EQ(Canvas().SnapLineV, 0);
    Release();
}

TEST_F(MoveResizeTest, OfTwoGuidesInReachTheLowerIndexWins) {
    AddGuide(true, 105);
    AddGuide(true, 100);
    Label(1)->setGeometry(10, 20, 100, 30);
    StartDrag(1, QPointF(20, 10));
    // The top would be 102, which is 2 from guide 2 at 100 and 3 from guide 1 at 105; the index
    // decides, not the distance.
    MoveTo(QPointF(40, 112));
    EXPECT_EQ(Label(1)->y(), 105);
    EXPECT_EQ(Canvas().SnapLineH, 1);
    Release();
}

TEST_F(MoveResizeTest, TheMembersFollowAndAreWrittenAtOnceAndOneUndoTakesTheWholeDragBack) {
    const QString before = TreeText();
    Label1_Click(*form, 1);
    Label1_MouseDown(*form, 2, 1, 2, 0, 0);
    Label1_MouseDown(*form, 3, 1, 2, 0, 0);
    ASSERT_EQ(Canvas().SelectedCount, 3);
    StartDrag(2, QPointF(50, 20));
    // Held at 50, 20, button 2 goes to left 185 - 50 = 135, five to the right, and the others move
    // by the same five: 10 to 15 and 250 to 255.
    MoveTo(QPointF(185, 40));
    EXPECT_EQ(Rectangle(21), QRect(15, 20, 100, 40)) << "a member, written at once";
    EXPECT_EQ(Rectangle(41), QRect(255, 20, 80, 40));
    EXPECT_EQ(Rectangle(31), QRect(130, 20, 100, 40)) << "the dragged button waits for the end";
    EXPECT_EQ(Overlay(3)->geometry(), QRect(249, 14, 92, 52)) << "a member's overlay follows";
    EXPECT_EQ(ButtonLine(7), "135") << "the window shows the dragged button";
    Release();
    EXPECT_EQ(Rectangle(31), QRect(135, 20, 100, 40));
    EXPECT_TRUE(Shared().FileChanged);
    EXPECT_EQ(UndoStack().UndoTop, 0) << "one snapshot, taken before the first write";
    UndoDo(*form);
    EXPECT_EQ(TreeText(), before) << "all three back";
}

TEST_F(MoveResizeTest, ResizingTheMultiSelectionKeepsMembersThatWouldVanish) {
    Label1_Click(*form, 2);
    Label1_MouseDown(*form, 1, 1, 2, 0, 0);
    Label1_MouseDown(*form, 3, 1, 2, 0, 0);
    Label(1)->setGeometry(10, 20, 8, 40);
    Label(3)->setGeometry(250, 20, 30, 40);
    Frame().GripMouseDown(3, 1, 0, 3, 3);
    // The grip moves from 3 to -7, so widths shrink by 10: 100 to 90 and 30 to 20. Button 1 would
    // end at 8 - 10 = -2 and keeps its 8.
    Frame().GripMouseMove(3, 1, 0, -7, 3);
    Frame().GripMouseUp(3, 1, 0, -7, 3);
    EXPECT_EQ(Label(1)->width(), 8);
    EXPECT_EQ(Label(3)->width(), 20);
    EXPECT_EQ(Label(2)->width(), 90);
    EXPECT_EQ(Rectangle(41), QRect(250, 20, 20, 40));
    EXPECT_EQ(Rectangle(31), QRect(130, 20, 90, 40));
}

TEST_F(MoveResizeTest, AnArrowKeyStepIsOneUndoStepAndAPressWithoutMovementStillEndsAChange) {
    Label1_Click(*form, 1);
    Frame().HandleKeyDown(40, 0);
    EXPECT_EQ(Rectangle(21), QRect(10, 21, 100, 40));
    EXPECT_EQ(UndoStack().UndoTop, 0);
    // With the modifier the key resizes instead of moving: the top stays at 21 and the height
    // drops from 40 to 39.
    Frame().HandleKeyDown(38, 1);
    EXPECT_EQ(Rectangle(21), QRect(10, 21, 100, 39));
    EXPECT_EQ(UndoStack().UndoTop, 1);

    Shared().FileChanged = false;
    StartDrag(1, QPointF(5, 5));
    EXPECT_TRUE(Shared().FileChanged) << "the start of a drag marks the project";
    Shared().FileChanged = false;
    // Released without a move, yet the change is closed like a real one: a further snapshot, the
    // flag set again and the rectangle as it was.
    Release();
    EXPECT_EQ(UndoStack().UndoTop, 2);
    EXPECT_EQ(Rectangle(21), QRect(10, 21, 100, 39));
    EXPECT_TRUE(Shared().FileChanged);
}

TEST_F(MoveResizeTest, DirectCallersKeepTheirSnapshotAndSuppressionHoldsIt) {
    // Selection and geometry are set directly, without the frame, so the call itself has to take
    // the snapshot before it writes.
    Canvas().SelectedButtonIndex = 3;
    Label(3)->setGeometry(250, 20, 80, 50);
    ResizeBorder1_AfterAction(*form, false);
    EXPECT_EQ(UndoStack().UndoTop, 0);
    EXPECT_EQ(Rectangle(41), QRect(250, 20, 80, 50));
    EXPECT_EQ(Overlay(3)->geometry(), QRect(244, 14, 92, 62));
    {
        // Snapshots are held back while the guard lives, so the second call leaves the stack where
        // it was.
        const SuppressUndoGuard noSnapshot;
        ResizeBorder1_AfterAction(*form, true);
    }
    EXPECT_EQ(UndoStack().UndoTop, 0);
}

TEST_F(MoveResizeTest, PositionTextsPlaceTheOverlay) {
    Label(1)->setGeometry(100, 50, 80, 30);
    struct Case {
        const char* tag;
        bool move;
        QRect overlay;
    };
    // The button is at 100, 50 with size 80 x 30, and each number is subtracted: 6 6 -12 -12 gives
    // 94, 44, 92, 42. Sizes below zero become 0, as 80 - 90 does. Texts with too few, empty or
    // non-numeric pieces give the default of 6 around. The case that just moves keeps the 0 x 0 of
    // the case before it, so the order matters.
    const Case cases[] = {
        {"6 6 -12 -12", false, QRect(94, 44, 92, 42)},  {"", false, QRect(94, 44, 92, 42)},
        {"0 0 90 40", false, QRect(100, 50, 0, 0)},     {"3 2 0 0", true, QRect(97, 48, 0, 0)},
        {"1 2 3", false, QRect(94, 44, 92, 42)},        {"a b c d", false, QRect(94, 44, 92, 42)},
        {"1  2 3 4", false, QRect(94, 44, 92, 42)},     {"1 2 3 4 5", false, QRect(99, 48, 77, 0)},
        {"2.5 -1.5 0 0", false, QRect(98, 52, 80, 30)},
    };
    // The fourth piece runs to the end, blanks and all ("4 5" reads 45).
    for (const Case& c : cases) {
        SetControlTag(*Overlay(1), c.tag);
        PlaceShapeFromTag(*form, 1, c.move);
        EXPECT_EQ(Overlay(1)->geometry(), c.overlay) << c.tag;
    }
}

TEST_F(MoveResizeTest, AnOverlayMovedWithTheFrameStoresItsPositionAndKeepsItsShape) {
    Shape1_MouseDown(*form, 3, 1, 0, 0, 0);
    EXPECT_EQ(Frame().ToControl(), Overlay(3));
    EXPECT_TRUE(Frame().AllowMove());
    Frame().GripMouseDown(8, 1, 0, 3, 3);
    Frame().GripMouseMove(8, 1, 0, 3 + 3, 3 + 4);  // from 6 outside to 3 left and 2 above
    Frame().GripMouseUp(8, 1, 0, 0, 0);
    // The pointer went 3 right and 4 down, so the overlay goes from 244, 14 to 247, 18. The stored
    // text follows from the button at 250, 20: 250 - 247 = 3 and 20 - 18 = 2, with the sizes still
    // at -12.
    EXPECT_EQ(Overlay(3)->geometry(), QRect(247, 18, 92, 52));
    EXPECT_EQ(Element(40)->Tag(), R"(<Orvelline Shape="*Oval" width="3" Position="3 2 -12 -12"/>)");
    EXPECT_EQ(ControlTag(*Overlay(3)), "3 2 -12 -12");
    EXPECT_TRUE(Shared().FileChanged);
    EXPECT_EQ(UndoStack().UndoTop, 0);
}

TEST_F(MoveResizeTest, ARecordThatDoesNotParseStartsAnewThroughTheDom) {
    Element(30)->SetTag("");
    // The name holds characters that are special in XML, so it comes back whole just if the record
    // is written with escaping.
    Canvas().CurrentShapeName = "it's & <co>";
    PlaceShapeToPos(*form, 2, 127, 18, 106, 44);
    EXPECT_EQ(ControlTag(*Overlay(2)), "3 2 -6 -4");
    EXPECT_EQ(Overlay(2)->geometry(), QRect(127, 18, 106, 44));
    const ExtraInfo record(Element(30)->Tag());
    ASSERT_TRUE(record.Parsed()) << Element(30)->Tag().toStdString();
    EXPECT_EQ(record.Attr("Shape"), "it's & <co>");
    EXPECT_EQ(record.Attr("Position"), "3 2 -6 -4");
    EXPECT_EQ(UndoStack().UndoTop, -1) << "no snapshot";

    // An unterminated record cannot be read, so nothing of it is kept, not even its Shape.
    Element(30)->SetTag("<Orvelline Shape='x");
    Canvas().CurrentShapeName.clear();
    // The overlay is given the button's own rectangle, hence the four zeros.
    PlaceShapeToPos(*form, 2, 130, 20, 100, 40);
    EXPECT_EQ(Element(30)->Tag(), R"(<Orvelline Position="0 0 0 0"/>)") << "no kind in hand: no Shape";
}

TEST_F(MoveResizeTest, DeleteOnTheFrameRemovesTheSelectedButton) {
    Label1_Click(*form, 2);
    Frame().HandleKeyDown(46, 0);
    EXPECT_EQ(LabelTags(), QStringList({"20", "40"}));
    EXPECT_EQ(Element(30), nullptr);
}
