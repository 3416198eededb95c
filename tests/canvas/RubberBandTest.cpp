// The empty page: the rubber band that selects the buttons it touches or
// becomes a new button, the right-click menu and the keys.

#include "canvas/ButtonEvents.h"
#include "canvas/CanvasToolbar.h"
#include "canvas/PageSelection.h"
#include "CanvasFixture.h"
#include "mainwindow/Form1.h"
#include "support/TestInput.h"

#include <QListWidget>
#include <QMenu>

namespace {

// Buttons 2, 5 and 7 lie inside (0, 0)-(120, 100); button 3 touches its right
// edge; the others lie far from it.
QByteArray BandProject() {
    // The position in this list, counted from 1, is the button's index on the canvas. Button 3
    // starts at column 120, exactly where the band of the tests ends, which makes it the case of
    // touching without overlap.
    const QRect places[] = {{300, 300, 40, 30}, {10, 10, 40, 30},   {120, 10, 40, 30}, {400, 10, 40, 30},
                            {60, 10, 40, 30},   {300, 100, 40, 30}, {10, 60, 40, 30},  {500, 400, 40, 30}};
    QString buttons;
    int id = 20;
    for (const QRect& place : places) {
        buttons += Button(id, place, "<Orvelline Shape='*Rect' width='3'/>");
        id += 10;
    }
    return MenuProject(R"(menuName="Band")", buttons);
}

constexpr int16_t kShift = 1;

}  // namespace

class RubberBandTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        OpenMenu(BandProject());
    }
    // A band from one point to another, with the modifiers of the whole gesture.
    void Band(QPointF from, QPointF to, int16_t shift = kShift) {
        Picture1_MouseDown(*form, 1, shift, float(from.x()), float(from.y()));
        Picture1_MouseMove(*form, 1, shift, float(to.x()), float(to.y()));
        Picture1_MouseUp(*form, 1, shift, float(to.x()), float(to.y()));
    }
    QList<int> Members() const {
        QList<int> members;
        // Appearance 1 marks a member of a multi-selection. A button selected alone keeps 0, so
        // this list is empty for a single selection too.
        for (int i = 1; i <= HighestCanvasIndex(*form); ++i)
            if (Label(i)->Appearance() == 1) members << i;
        return members;
    }
    QWidget& BandShape() const { return *form->Picture1->findChild<QWidget*>("shB"); }
    bool ToolEnabled(const char* key) const { return form->ToolbarPicButton(key)->isEnabled(); }
    QListWidget& Actions() const { return *form->frmProp->lstButtonActions; }
};

TEST_F(RubberBandTest, ABandSelectsTheButtonsItCoversButNotOneItOnlyTouches) {
    Band({0, 0}, {120, 100});
    EXPECT_EQ(Members(), QList<int>({2, 5, 7}));
    // A multi-selection and a single selection exclude each other: with three members
    // SelectedButtonIndex is 0, and the property lines are disabled.
    EXPECT_EQ(Canvas().SelectedCount, 3);
    EXPECT_EQ(Canvas().AnchorIndex, 7) << "the hit button with the highest index";
    EXPECT_EQ(Canvas().SelectedButtonIndex, 0);
    for (const char* key : {"shapeLineWidth", "shapeName", "buttonDel"}) EXPECT_TRUE(ToolEnabled(key));
    EXPECT_FALSE(form->frmProp->Properties1->isEnabled());
    EXPECT_TRUE(BandShape().isHidden());
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(Label(i)->ForeColor(), Settings().defButtonColor);
}

TEST_F(RubberBandTest, TheBandSpansThePressPointAndThePointerInAnyDirection) {
    Picture1_MouseDown(*form, 1, kShift, 120, 100);
    EXPECT_FALSE(BandShape().isHidden());
    // The pointer is now above and to the left of the press, so the corners are put in order: the
    // band starts at (0, 0) and keeps a positive size of 120 x 100.
    Picture1_MouseMove(*form, 1, kShift, 0, 0);
    EXPECT_EQ(BandShape().geometry(), Rect(0, 0, 120, 100));
    Picture1_MouseMove(*form, 1, kShift, 130, 110);
    EXPECT_EQ(BandShape().geometry(), Rect(120, 100, 10, 10)) << "the press point stays a corner";
    Picture1_MouseMove(*form, 1, 0, 300, 300);
    EXPECT_EQ(BandShape().geometry(), Rect(120, 100, 10, 10)) << "a move without Shift leaves the band";
    // The button argument is a mask, 1 for left and 2 for right, so 3 means both are held.
    Picture1_MouseMove(*form, 3, kShift, 300, 300);
    EXPECT_EQ(BandShape().geometry(), Rect(120, 100, 10, 10)) << "nor a move with both buttons";
}

TEST_F(RubberBandTest, OneCaughtButtonIsSelectedAsByAClickWithAnEmptyActionList) {
    // The band covers just a part of button 2, which spans (10, 10) to (50, 40); overlapping is
    // enough. A single hit does not become a multi-selection of one: SelectedCount stays 0, and
    // the frame goes around the button.
    Band({5, 5}, {30, 30});
    EXPECT_EQ(Canvas().SelectedButtonIndex, 2);
    EXPECT_EQ(Canvas().SelectedCount, 0);
    EXPECT_EQ(Label(2)->Appearance(), 0);
    EXPECT_EQ(Frame().ToControl(), Label(2));
    EXPECT_FALSE(Overlay(2)->isHidden());
    EXPECT_TRUE(form->frmProp->Properties1->isEnabled());
    EXPECT_EQ(Actions().count(), 0);
    EXPECT_FALSE(Actions().isEnabled());
}

TEST_F(RubberBandTest, AShiftClickOrABandOverNothingSelectsNothing) {
    Band({0, 0}, {120, 100});
    // The point lies inside button 2, but a band without width and height overlaps nothing, so the
    // three buttons selected before are dropped and none is caught.
    Band({15, 15}, {15, 15});
    EXPECT_EQ(Canvas().SelectedCount, 0) << "a band of no size meets nothing";
    EXPECT_TRUE(Members().isEmpty());
    Band({200, 200}, {250, 250});
    EXPECT_EQ(Canvas().SelectedCount, 0);
    for (const char* key : {"shapeLineWidth", "shapeName", "buttonDel"}) EXPECT_FALSE(ToolEnabled(key));
}

TEST_F(RubberBandTest, AReleaseActsOnlyOnABandItsOwnPressStarted) {
    Band({0, 0}, {120, 100});
    Picture1_MouseDown(*form, 1, 0, 200, 200);  // no band: the selection is dropped
    // Shift is held from here on, but the press came without it and started no band. If the
    // rectangle of the first band were still in use, this release would select buttons 2, 5 and 7
    // again.
    Picture1_MouseMove(*form, 1, kShift, 0, 0);
    Picture1_MouseUp(*form, 1, kShift, 0, 0);
    EXPECT_EQ(Canvas().SelectedCount, 0) << "the earlier band is not used again";
    EXPECT_TRUE(Members().isEmpty());

    Picture1_MouseDown(*form, 1, kShift, 0, 0);
    Picture1_MouseMove(*form, 1, kShift, 120, 100);
    Picture1_MouseUp(*form, 1, 0, 120, 100);
    EXPECT_TRUE(Members().isEmpty()) << "released without Shift: no selection";
    EXPECT_TRUE(BandShape().isHidden()) << "but the band has ended";
}

TEST_F(RubberBandTest, InAddButtonModeTheBandBecomesANewButton) {
    QAction* add = form->ToolbarPicButton("buttonAdd");
    // setChecked does not trigger the action, so the toolbar's handler is called by hand. It reads
    // the button as already pressed, as after a real click.
    add->setChecked(true);
    ToolbarPic_ButtonClick(*form, add);
    EXPECT_TRUE(Canvas().AddButtonMode);
    EXPECT_EQ(form->Picture1->cursor().shape(), Qt::CrossCursor);
    // In this mode the band needs no Shift, hence the 0.
    Band({30, 250}, {30, 250}, 0);
    // An assertion that ends the test, because Label(9) below needs the ninth button to be there.
    ASSERT_EQ(HighestCanvasIndex(*form), 9);
    EXPECT_EQ(Label(9)->geometry(), Rect(30, 250, 0, 0)) << "a click without dragging: no size";
    EXPECT_EQ(Canvas().SelectedButtonIndex, 9);
    EXPECT_FALSE(Canvas().AddButtonMode);
    EXPECT_FALSE(add->isChecked());
    EXPECT_EQ(form->Picture1->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(BandShape().isHidden());

    // The mode ended with the first button, so it has to be switched on again for the second.
    add->setChecked(true);
    ToolbarPic_ButtonClick(*form, add);
    Band({200, 260}, {150, 220}, 0);
    EXPECT_EQ(Label(10)->geometry(), Rect(150, 220, 50, 40));
    // UndoTop counts from 0: one snapshot leaves it at 0, so 1 stands for the two buttons added.
    EXPECT_EQ(UndoStack().UndoTop, 1) << "one snapshot per button";
}

TEST_F(RubberBandTest, ARightReleaseDropsTheSelectionAndOffersOnlyThePageCommands) {
    Label1_Click(*form, 2);
    // The release alone drops the selection and opens the menu; no press is sent before it.
    Picture1_MouseUp(*form, 2, 0, 50, 50);
    EXPECT_EQ(Canvas().SelectedButtonIndex, 0);
    EXPECT_EQ(Frame().ToControl(), nullptr);
    QMenu* menu = form->Item("mnuButtonMenu")->menu();
    EXPECT_TRUE(menu->isVisible());
    // The popup is closed before the entries are checked, so that it does not stay open after the
    // test. The entries keep the state they were given for this opening.
    menu->hide();
    for (const char* hidden : {"mnuAlign", "mnuSize", "mnuCopyButtons"})
        EXPECT_FALSE(form->Item(hidden)->isVisible()) << hidden;
    for (const char* grey : {"mnuOverlays", "mnuRemoveButton2", "mnuCopySize", "mnuPasteSize", "mnuResetOverlayPos",
                             "mnuCopySize2", "mnuPasteSize2", "mnuCopyButtons2"})
        EXPECT_FALSE(Enabled(grey)) << grey;
}

TEST_F(RubberBandTest, ALeftPressEndsLinkMode) {
    Label1_Click(*form, 2);
    Canvas().PickButtonMode = true;
    // The line gets a colour other than 0 first, so that the 0 expected after the press shows a
    // reset.
    form->frmProp->Properties1->SetLabelForeColor(4, 16711680);
    Picture1_MouseDown(*form, 1, 0, 250, 250);
    EXPECT_FALSE(Canvas().PickButtonMode);
    EXPECT_EQ(form->frmProp->Properties1->LabelForeColor(4), 0);
}

TEST_F(RubberBandTest, TheMouseAndTheDeleteKeyReachThePageThroughItsEvents) {
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    SendMouse(form->Picture1, QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton, Qt::LeftButton, shift);
    // In Qt a move carries no button of its own; the one held down is in the second argument,
    // which is where the drag has to look for it.
    SendMouse(form->Picture1, QEvent::MouseMove, {120, 100}, Qt::NoButton, Qt::LeftButton, shift);
    SendMouse(form->Picture1, QEvent::MouseButtonRelease, {120, 100}, Qt::LeftButton, Qt::NoButton, shift);
    EXPECT_EQ(Canvas().SelectedCount, 3);
    PressKey(form->Picture1, Qt::Key_Delete);
    // Eight buttons less the three caught leave five. The deletion also ends the selection, so the
    // second key press has nothing to act on.
    EXPECT_EQ(HighestCanvasIndex(*form), 5) << "the multi-selection deleted";
    PressKey(form->Picture1, Qt::Key_Delete);
    EXPECT_EQ(HighestCanvasIndex(*form), 5) << "nothing selected: nothing deleted";
}
