// Selecting buttons and overlays on the canvas: clicks, Ctrl presses, the lock,
// link mode, the pop-up menu, double clicks and the overlay menus' check mark.

#include "canvas/ButtonEvents.h"
#include "canvas/PageSelection.h"
#include "CanvasFixture.h"
#include "menus/Form2.h"
#include "overlays/OverlaysFixture.h"
#include "properties/frmPropText.h"

#include <QListWidget>
#include <QMenu>

namespace {

// Label colour that marks a property row as waiting for a link target. The link tests set it by
// hand and expect 0 again once link mode has ended.
constexpr int32_t kWaiting = 16711680;

}  // namespace

// Opens the three-button menu before each test and clears FileChanged last, so that a later check
// of the flag sees only what the test itself did. Button i on the canvas belongs to element (i +
// 1) * 10, so button 1 is element 20 and button 3 is element 40.
class ButtonSelectionTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        OpenMenu();
        Shared().FileChanged = false;
    }
    // Sends only the left press, no click or release, so whatever changes in the selection comes
    // from the press handler. Shift 2 is Ctrl alone; callers pass 0 for a plain press and 3 for
    // Ctrl with Shift.
    void CtrlPress(int i, int16_t shift = 2) { Label1_MouseDown(*form, int16_t(i), 1, shift, 0, 0); }
    // Reads membership off the labels' Appearance rather than from the canvas state, which lets a
    // test compare the two. The result is in ascending order, so expected lists must be too.
    QList<int> Members() const {
        QList<int> members;
        for (int i = 1; i <= 3; ++i)
            if (Label(i)->Appearance() == 1) members << i;
        return members;
    }
    Properties& Rows() const { return *form->frmProp->Properties1; }
    bool ToolEnabled(const char* key) const { return form->ToolbarPicButton(key)->isEnabled(); }
};

TEST_F(ButtonSelectionTest, AClickSelectsTheButtonAndRepeatsTheWholeSelection) {
    // Button 3 goes first so that its overlay is showing and has to be hidden by the click on
    // button 1.
    Label1_Click(*form, 3);
    Label1_Click(*form, 1);
    EXPECT_EQ(Canvas().SelectedButtonIndex, 1);
    EXPECT_EQ(Frame().ToControl(), Label(1));
    EXPECT_FALSE(Frame().isHidden());
    EXPECT_FALSE(Frame().AllowMove());
    EXPECT_FALSE(Overlay(1)->isHidden());
    EXPECT_TRUE(Overlay(3)->isHidden()) << "the previous selection's overlay";
    EXPECT_EQ(Canvas().CurrentShapeName, "*Rect");
    EXPECT_EQ(ButtonLine(7), "10");
    for (const char* key : {"shapeSelect", "shapeName", "buttonDel", "shapeLineWidth"}) EXPECT_TRUE(ToolEnabled(key));
    EXPECT_TRUE(Enabled("mnuRemoveButton"));
    EXPECT_TRUE(Enabled("mnuCopyButtons2"));
    EXPECT_FALSE(Enabled("mnuPasteSize2")) << "no size copied";
    // Emptied by hand while button 1 is still selected: a handler that returned early for an
    // unchanged index would leave the count at 0.
    form->frmProp->lstButtonActions->clear();
    Label1_Click(*form, 1);
    EXPECT_EQ(form->frmProp->lstButtonActions->count(), 1) << "the action list is filled again";
    // Selecting alone must neither mark the file as changed nor add an undo step.
    EXPECT_FALSE(Shared().FileChanged);
    EXPECT_EQ(UndoStack().UndoTop, -1);
}

TEST_F(ButtonSelectionTest, ALockedMenuSelectsWithoutAFrameAndDoesNotDrag) {
    form->ToolbarPicButton("lock")->setChecked(true);
    Label1_Click(*form, 2);
    EXPECT_TRUE(Frame().isHidden());
    EXPECT_FALSE(Overlay(2)->isHidden());
    // StartDrag sends the press and the first move. Under the lock no grip may be taken, so
    // PressedGrip stays at -1.
    StartDrag(2, QPointF(5, 5));
    EXPECT_EQ(Frame().PressedGrip(), -1);
    EXPECT_FALSE(Shared().FileChanged);

    form->ToolbarPicButton("lock")->setChecked(false);
    StartDrag(2, QPointF(5, 5));
    EXPECT_EQ(Frame().PressedGrip(), 8) << "merely moving with the left button starts a drag";
    EXPECT_TRUE(Shared().FileChanged);
    // Ends the drag through whichever grip the frame reports as pressed, so it must run while the
    // drag is still on.
    Release();
}

TEST_F(ButtonSelectionTest, CtrlPressesBuildAndTrimTheMultiSelection) {
    Label1_Click(*form, 1);
    struct Step {
        int button;
        int16_t shift;
        QList<int> members;
    };
    // The rows run in sequence on one canvas, each starting from the selection the row before
    // left, so they can't be reordered. Row 1 takes in button 1 from the plain click above, giving
    // {1, 2}. After the dissolving press on 2, a Ctrl press on 1 gives {1} alone, as no plain
    // selection is left to join. In the last row shift 3 on button 2, not a member, ends the
    // selection just as a plain press would.
    const Step steps[] = {
        {2, 2, {1, 2}},                              // beside a plain selection: two at once
        {2, 2, {1}},                                 // a member leaves, alone
        {3, 2, {1, 3}}, {3, 0, {1, 3}},              // a plain press on a member keeps the selection
        {2, 0, {}},                                  // a plain press on another button dissolves it
        {1, 2, {1}},    {3, 2, {1, 3}}, {2, 3, {}},  // Ctrl with Shift is not Ctrl
    };
    for (const Step& step : steps) {
        CtrlPress(step.button, step.shift);
        EXPECT_EQ(Members(), step.members) << "press on " << step.button << " with " << step.shift;
        // The stored count has to agree with the labels after every step, including 0 once the
        // selection is dissolved.
        EXPECT_EQ(Canvas().SelectedCount, step.members.size());
    }
    // Button 3 was a member until the last step, so its text colour must have been put back.
    EXPECT_EQ(Label(3)->ForeColor(), Settings().defButtonColor);
}

TEST_F(ButtonSelectionTest, AClickOnAMemberMakesItTheAnchorAndTheRightClickOffersAlign) {
    Label1_Click(*form, 1);
    CtrlPress(2);
    // The arguments after the form are button index 2, then mouse button 2, the right one. The
    // release alone opens the menu, and the call returns with the menu still showing, so the test
    // has to hide it.
    Label1_MouseUp(*form, 2, 2, 0, 0, 0);
    QMenu* menu = form->Item("mnuButtonMenu")->menu();
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    EXPECT_EQ(Canvas().AnchorIndex, 2);
    EXPECT_TRUE(form->Item("mnuAlign")->isVisible());
    EXPECT_TRUE(form->Item("mnuSize")->isVisible());
    EXPECT_FALSE(form->frmProp->lstButtonActions->isEnabled());
    EXPECT_FALSE(Enabled("mnuPasteSize"));
    EXPECT_TRUE(Enabled("mnuRemoveButton2"));

    // A right click outside the selection first selects that button alone, which takes the align
    // and size items away again.
    Label1_MouseUp(*form, 3, 2, 0, 0, 0);
    menu->hide();
    EXPECT_FALSE(form->Item("mnuAlign")->isVisible()) << "not a member";
    EXPECT_FALSE(form->Item("mnuSize")->isVisible());
    EXPECT_EQ(Canvas().SelectedButtonIndex, 3);
}

TEST_F(ButtonSelectionTest, LinkModeFillsTheFourDirectionsInTurnAndThenEnds) {
    Label1_Click(*form, 1);
    Canvas().PickButtonMode = true;
    // Only row 3 is marked; link mode itself has to move on to rows 4, 5 and 6. The clicks on 2,
    // 3, 1, 2 write 30, 40, 20 and 30 to element 20, so a button may link to itself and a target
    // may repeat.
    Rows().SetLabelForeColor(3, kWaiting);
    for (const int target : {2, 3, 1, 2}) Label1_Click(*form, int16_t(target));
    EXPECT_EQ(Value(20, "upAction"), "30");
    EXPECT_EQ(Value(20, "downAction"), "40");
    EXPECT_EQ(Value(20, "leftAction"), "20");
    EXPECT_EQ(Value(20, "rightAction"), "30");
    EXPECT_FALSE(Canvas().PickButtonMode);
    EXPECT_EQ(Canvas().SelectedButtonIndex, 1) << "linking selects nothing";
    for (int row = 3; row <= 6; ++row) EXPECT_EQ(Rows().LabelForeColor(row), 0) << row;
    EXPECT_TRUE(Shared().FileChanged);
    Label1_Click(*form, 3);
    EXPECT_EQ(Canvas().SelectedButtonIndex, 3) << "a fifth click selects";

    // Link mode is on but no row carries the waiting colour. The click is still consumed: it
    // leaves the tree and the selection alone and yet sets FileChanged, which is why the flag is
    // reset first.
    Canvas().PickButtonMode = true;
    Shared().FileChanged = false;
    const QString before = TreeText();
    Label1_Click(*form, 2);
    EXPECT_TRUE(Shared().FileChanged) << "set also when no row waits";
    EXPECT_EQ(TreeText(), before);
    EXPECT_EQ(Canvas().SelectedButtonIndex, 3);
}

TEST_F(ButtonSelectionTest, LinkModeWithoutASelectedButtonWritesNothingAndSelectsTheClickedOne) {
    // A left press on the page leaves SelectedButtonIndex at 0, so link mode has no button to
    // write to. The next click on a button then ends the mode, clears the waiting row and selects
    // in the same step.
    Picture1_MouseDown(*form, 1, 0, 5, 5);
    Canvas().PickButtonMode = true;
    Rows().SetLabelForeColor(3, kWaiting);
    const QString before = TreeText();
    Label1_Click(*form, 2);
    EXPECT_EQ(TreeText(), before);
    EXPECT_FALSE(Canvas().PickButtonMode);
    EXPECT_EQ(Rows().LabelForeColor(3), 0);
    EXPECT_EQ(Canvas().SelectedButtonIndex, 2);
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(ButtonSelectionTest, APressOnThePageDropsEverySelectionAndLinkMode) {
    // Sets up a frame, a multi-selection of 1 and 3, link mode and a waiting row together, so that
    // a single left press has all of them to undo.
    Label1_Click(*form, 1);
    CtrlPress(3);
    Canvas().PickButtonMode = true;
    Rows().SetLabelForeColor(5, kWaiting);
    Picture1_MouseDown(*form, 2, 0, 5, 5);
    EXPECT_EQ(Canvas().SelectedButtonIndex, 1) << "another mouse button does nothing";
    Picture1_MouseDown(*form, 1, 0, 5, 5);
    EXPECT_EQ(Canvas().SelectedButtonIndex, 0);
    EXPECT_EQ(Canvas().SelectedCount, 0);
    EXPECT_EQ(Members(), QList<int>());
    EXPECT_TRUE(Frame().isHidden());
    // Hiding the frame isn't enough; it must also let go of its control.
    EXPECT_EQ(Frame().ToControl(), nullptr);
    EXPECT_TRUE(Overlay(1)->isHidden());
    EXPECT_FALSE(Canvas().PickButtonMode);
    EXPECT_EQ(Rows().LabelForeColor(5), 0);
    EXPECT_FALSE(Rows().isEnabled());
    for (const char* key : {"shapeSelect", "shapeName", "buttonDel", "shapeLineWidth"}) EXPECT_FALSE(ToolEnabled(key));
    EXPECT_FALSE(Enabled("mnuRemoveButton"));
}

TEST_F(ButtonSelectionTest, APressOnAnOverlayFramesItForMovingEvenWhenLocked) {
    // The lock keeps the frame off buttons but not off overlays.
    form->ToolbarPicButton("lock")->setChecked(true);
    Label1_Click(*form, 1);
    Shape1_MouseDown(*form, 3, 1, 0, 0, 0);
    // Button and overlay selection exclude each other: choosing overlay 3 sets the button index
    // back to 0.
    EXPECT_EQ(Canvas().SelectedButtonIndex, 0);
    EXPECT_EQ(Canvas().SelectedShapeIndex, 3);
    EXPECT_EQ(Frame().ToControl(), Overlay(3));
    EXPECT_FALSE(Frame().isHidden());
    EXPECT_TRUE(Frame().AllowMove());
    EXPECT_TRUE(Overlay(1)->isHidden());
    EXPECT_EQ(Canvas().CurrentShapeName, "*Oval");
    EXPECT_FALSE(ToolEnabled("shapeSelect"));
    EXPECT_TRUE(ToolEnabled("shapeName"));
    EXPECT_TRUE(ToolEnabled("shapeLineWidth"));

    // Overlays share the buttons' pop-up menu, so its items must be switched for the overlay:
    // removing a button is off, the overlay commands are on.
    Shape1_MouseUp(*form, 3, 2, 0, 0, 0);
    form->Item("mnuButtonMenu")->menu()->hide();
    EXPECT_FALSE(Enabled("mnuRemoveButton2"));
    EXPECT_TRUE(Enabled("mnuOverlays"));
    EXPECT_TRUE(Enabled("mnuResetOverlayPos"));

    Label1_Click(*form, 2);
    EXPECT_TRUE(Overlay(3)->isHidden()) << "the framed overlay goes when a button is selected";
    EXPECT_FALSE(Overlay(2)->isHidden());
}

TEST_F(ButtonSelectionTest, AButtonWithoutShapeNeverTakesOverTheTextKindOfTheButtonBefore) {
    // Three records for buttons 1 to 3: a text shape, one that parses but has no Shape, and one
    // cut off inside an attribute.
    Element(20)->SetTag("<Orvelline Shape='*Text' Text='Play'/>");
    Element(30)->SetTag("<Orvelline width='2'/>");
    Element(40)->SetTag("<Orvelline Shape='x");
    for (const bool byOverlay : {false, true}) {
        auto select = [&](int i) {
            if (byOverlay) Shape1_MouseDown(*form, int16_t(i), 1, 0, 0, 0);
            else
                Label1_Click(*form, int16_t(i));
        };
        // Button 1 comes before each of the other two so that *Text and the visible text panel are
        // there to be wrongly carried over.
        select(1);
        EXPECT_EQ(Canvas().CurrentShapeName, "*Text");
        EXPECT_FALSE(form->frmPropText->isHidden());
        select(2);
        EXPECT_EQ(Canvas().CurrentShapeName, "") << "by overlay: " << byOverlay;
        EXPECT_TRUE(form->frmPropText->isHidden());
        // Selecting must not write a default shape into the record.
        EXPECT_EQ(Element(30)->Tag(), "<Orvelline width='2'/>");
        select(1);
        select(3);
        EXPECT_EQ(Canvas().CurrentShapeName, "*Rect") << "a record that does not parse, as the layout drew it";
        EXPECT_TRUE(form->frmPropText->isHidden());
    }
}

TEST_F(ButtonSelectionTest, TheLineWidthItemOfTheButtonIsTicked) {
    Element(30)->SetTag("<Orvelline Shape='*Shape1' width='5'/>");
    Label1_Click(*form, 2);
    QStringList ticked;
    // Gathers every ticked item instead of testing one, so a tick left over from the button before
    // makes the list too long.
    for (const QAction* item : form->ItemArray("mnuOverlayWidthValue"))
        if (item->isChecked()) ticked << item->text();
    EXPECT_EQ(ticked, QStringList({"5"}));
    Label1_Click(*form, 3);
    ticked.clear();
    for (const QAction* item : form->ItemArray("mnuOverlayWidthValue"))
        if (item->isChecked()) ticked << item->text();
    EXPECT_EQ(ticked, QStringList({"3"}));
}

TEST_F(ButtonSelectionTest, AButtonWhoseElementIsGoneTakesNoClicks) {
    Label1_Click(*form, 1);
    // The label stays on the canvas while its element is gone, so each handler has to notice that
    // and leave button 1 selected.
    Project().Tree().Remove(Element(30));
    Label1_Click(*form, 2);
    CtrlPress(2);
    StartDrag(2, QPointF(5, 5));
    Label1_DblClick(*form, 2);
    Label1_MouseUp(*form, 2, 2, 0, 0, 0);
    EXPECT_EQ(Canvas().SelectedButtonIndex, 1);
    EXPECT_EQ(Canvas().SelectedCount, 0);
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(ButtonSelectionTest, ADoubleClickFollowsTheOnlyMenuTransitionOrOpensTheActionList) {
    struct Case {
        int setting;
        QString actions;
        bool follows;
        bool editor;
    };
    const QString play = R"(<PlayAction objectID="27" titleID="none"/>)";
    // With setting 1, a single transition to menu 10 is followed even beside a play action. Two
    // transitions, a second Action element or the target 99 open the editor instead. Setting 2
    // opens the editor even for a lone transition, and 0 does neither.
    const Case cases[] = {
        {1, R"(<Action objectID="24"><MenuTransitionAction objectID="25" menuID="10"/>)" + play + "</Action>", true,
         false},
        {1,
         R"(<Action objectID="24"><MenuTransitionAction objectID="25" menuID="10"/>)"
         R"(<MenuTransitionAction objectID="26" menuID="10"/></Action>)",
         false, true},
        {1,
         R"(<Action objectID="24"><MenuTransitionAction objectID="25" menuID="10"/></Action>)"
         R"(<Action objectID="26">)" +
             play + "</Action>",
         false, true},
        {1, R"(<Action objectID="24"><MenuTransitionAction objectID="25" menuID="99"/></Action>)", false, true},
        {2, R"(<Action objectID="24"><MenuTransitionAction objectID="25" menuID="10"/></Action>)", false, true},
        {0, R"(<Action objectID="24"><MenuTransitionAction objectID="25" menuID="10"/></Action>)", false, false},
    };
    for (const Case& c : cases) {
        QByteArray project = ButtonsProject();
        // The search text must match ButtonsProject to the letter; replace does nothing when it
        // finds no match, and the case would then run on the original action.
        project.replace(R"(<Action objectID="24"><ButtonTransitionAction objectID="25" buttonMenuID="30"/></Action>)",
                        c.actions.toUtf8());
        OpenMenu(project);
        Settings().DoubleClickInButtonsAction = c.setting;
        Label1_Click(*form, 1);
        // Puts the tree on the button, so that finding element 10 selected afterwards proves the
        // transition was followed.
        Project().Tree().SetSelectedItem(Element(20));
        bool opened = false;
        if (c.editor)
            Dialogs().ExpectWindow("Form2", [&opened](QDialog& window) {
                opened = true;
                window.reject();
            });
        Label1_DblClick(*form, 1);
        Dialogs().VerifyAllShown();
        EXPECT_EQ(opened, c.editor) << c.actions.toStdString();
        EXPECT_EQ(Project().Tree().SelectedItem() == Element(10), c.follows) << c.actions.toStdString();
        EXPECT_EQ(Frame().ToControl() == nullptr, c.follows) << c.actions.toStdString();
    }
    Settings().ShowDebugMessage = true;
    Settings().DoubleClickInButtonsAction = 0;
    Dialogs().ExpectMessage("At button double click").ExpectMessage("End at button double click");
    Label1_DblClick(*form, 1);
    Canvas().PickButtonMode = true;
    Label1_DblClick(*form, 1);  // nothing in link mode, not even the step messages
}

class OverlayCheckMarkTest : public OverlaysTest {};

TEST_F(OverlayCheckMarkTest, TheMarkGoesToTheItemThePathNamesOrStays) {
    Bitmap("Star.bmp");
    Bitmap("frames/Gold.bmp");
    LoadOverlaysToMenu(*form);
    // The cases build on each other, because a path that matches nothing leaves the earlier mark.
    // File paths match in either case, as FRAMES\GOLD.BMP ticks Gold. Starred names need the exact
    // case, so *oval.bmp leaves Gold ticked, and *Star.bmp does not reach the bitmap Star.
    const std::pair<const char*, const char*> cases[] = {
        {"*Oval.bmp", "Oval"}, {"FRAMES\\GOLD.BMP", "Gold"}, {"nofolder\\Star.bmp", "Gold"}, {"*Star.bmp", "Gold"},
        {"*oval.bmp", "Gold"}, {"star.bmp", "Star"},         {"frames\\Silver.bmp", "Star"}, {"*Text.bmp", "Text"},
    };
    for (const auto& [path, checked] : cases) {
        SetOverlayCheckItem(*form, path);
        EXPECT_EQ(CheckedItems(), QStringList({checked})) << path;
    }
}
