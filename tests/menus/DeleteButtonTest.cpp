// Deleting canvas buttons: what goes with them, what referred to them, the canvas
// after, and the multi-selection.

#include "ButtonsFixture.h"
#include "canvas/ButtonEvents.h"
#include "canvas/CanvasButtons.h"
#include "canvas/LabelExBorder.h"
#include "canvas/ResizeBorder.h"
#include "canvas/Undo.h"
#include "mainwindow/Form1.h"
#include "project/ExtraInfo.h"

#include <functional>
#include <QAction>
#include <QListWidget>

namespace {

// Checks what deleting canvas buttons does to the tree, the overlay tracks, the neighbours'
// navigation, the canvas and the undo stack. Every test starts from the freshly opened menu with
// buttons 20, 30 and 40 under labels 1 to 3. A deletion works on the canvas selection, so a test
// first clicks a label or marks several, then calls DeleteButton and inspects the tree. Labels are
// renumbered after a deletion, so an index used later refers to the new order.
class DeleteButtons : public ButtonsTest {
protected:
    void SetUp() override {
        ButtonsTest::SetUp();
        OpenMenu();
    }

    // Selects canvas button index as a click does, then deletes.
    void DeleteSelected(int index) {
        // The click sets the selected index that DeleteButton acts on; without a selection the
        // deletion does nothing.
        Label1_Click(*form, static_cast<int16_t>(index));
        form->DeleteButton();
    }

    // Gives "start/end". An overlay track covers a single frame that matches its button's
    // position, so the second button's track reads "1/1".
    static QString Frames(int track) {
        return Project().GetPropertyInNode(Element(track), "startFrame") + "/" +
               Project().GetPropertyInNode(Element(track), "endFrame");
    }
    // The raw text shows an attribute that was kept but emptied, which Value cannot tell from one
    // that is gone.
    static QString LeafText(int objectID, const QString& name) { return Leaf(objectID, name)->Text(); }
    // Compares only the start of the leaf text, so a longer name beginning the same way would
    // match too. The element must exist, because its children are read without a check.
    bool HasLeaf(int objectID, const char* name) const {
        for (const TreeNode* child = Element(objectID)->Child(); child; child = child->Next())
            if (child->Text().startsWith(QLatin1String(name))) return true;
        return false;
    }
};

}  // namespace

TEST_F(DeleteButtons, TheMiddleButtonGoesWithItsTrackAndTheOthersCloseTheGap) {
    Shared().FileChanged = false;
    DeleteSelected(2);

    EXPECT_FALSE(Element(30));
    EXPECT_FALSE(Element(31));
    EXPECT_FALSE(Element(33)) << "its overlay track";
    // The chain 20, 30, 40 becomes 20, 40: each neighbour takes over the link that button 30 had
    // on its far side.
    EXPECT_EQ(Value(20, "rightAction"), "40");
    EXPECT_EQ(Value(40, "leftAction"), "20");
    EXPECT_EQ(Frames(23), "0/0");
    // Track 33 held frame 1, so track 43 moves down from 2 to 1, while 23 before the gap stays at
    // 0.
    EXPECT_EQ(Frames(43), "1/1");
    EXPECT_EQ(ExtraInfoAttr(Element(5)->Tag(), "Buttons"), "2");
    EXPECT_EQ(Canvas().ButtonsCount, 2);
    EXPECT_FALSE(Menus().MenuTrackItems.Contains("33"));
    EXPECT_EQ(Canvas().MenuButtonIDs, QStringList({"20", "40"}));
    EXPECT_EQ(Value(10, "startingMenuItemID"), "20");
    EXPECT_EQ(LeafText(13, "buttonMenuID"), "buttonMenuID =") << "the menu's enter action";
    EXPECT_EQ(Value(25, "buttonMenuID"), "30") << "a button's own action is not looked into";
    EXPECT_TRUE(Shared().FileChanged);

    EXPECT_EQ(LabelTags(), QStringList({"20", "40"}));
    EXPECT_EQ(Label(2)->geometry(), Rect(250, 20, 80, 40));
    EXPECT_EQ(Overlay(2)->FuncToCall(), "CreateOval") << "the moved button shows its own overlay";
    // The overlay is the button's rectangle shifted and sized by its Position of 6 6 -12 -12: left
    // 250 - 6 = 244, top 20 - 6 = 14, width 80 + 12 = 92, height 40 + 12 = 52.
    EXPECT_EQ(Overlay(2)->geometry(), Rect(244, 14, 92, 52));
    EXPECT_EQ(Canvas().SelectedButtonIndex, 0);
    EXPECT_EQ(Canvas().SelectedCount, 0);
    EXPECT_TRUE(form->ResizeBorder1->isHidden());
    EXPECT_FALSE(form->frmProp->Properties1->isEnabled());
    for (const char* key : {"shapeSelect", "shapeName", "buttonDel", "shapeLineWidth"})
        EXPECT_FALSE(form->ToolbarPicButton(key)->isEnabled()) << key;
    EXPECT_FALSE(form->Item("mnuRemoveButton")->isEnabled());
}

TEST_F(DeleteButtons, NavigationIsRelinkedPastTheDeletedButton) {
    struct Case {
        const char* what;
        std::function<void()> before;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"30 has no right neighbour: 20 loses its rightAction",
         [] { Project().UpdatePropertyInNode(Element(30), "rightAction", "<none>", false); },
         [this] { EXPECT_FALSE(HasLeaf(20, "rightAction")); }},
        {"30 leads up to itself: what pointed up at it keeps an empty upAction",
         [] {
             // Button 40 would inherit button 30's own upAction, but that is 30 again, the button
             // being deleted, so the link is emptied instead.
             Project().UpdatePropertyInNode(Element(30), "upAction", "30", true);
             Project().UpdatePropertyInNode(Element(40), "upAction", "30", true);
         },
         [this] { EXPECT_EQ(LeafText(40, "upAction"), "upAction ="); }},
        {"starting at 30: the menu starts at its last button",
         [] { Project().UpdatePropertyInNode(Element(10), "startingMenuItemID", "30", false); },
         [this] {
             EXPECT_EQ(LeafText(10, "startingMenuItemID"), "startingMenuItemID = 40");
             EXPECT_EQ(MenuLine(3), "40");
         }},
        {"a comment after the last button: the start still moves to it",
         [] {
             Project().UpdatePropertyInNode(Element(10), "startingMenuItemID", "30", false);
             Project().Tree().Add(Element(40), tvwNext, QString(), " note", "comment");
         },
         [this] { EXPECT_EQ(Value(10, "startingMenuItemID"), "40"); }},
        {"a value equal to the ID that is no reference keeps it",
         [] {
             Project().UpdatePropertyInNode(Element(10), "menuName", "30", false);
             Project().UpdatePropertyInNode(Element(21), "left", "30", false);
         },
         [this] {
             EXPECT_EQ(Value(10, "menuName"), "30");
             EXPECT_EQ(Value(21, "left"), "30");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shared().FileChanged = false;  // opened afresh without a question
        // Reloading the project gives each case an untouched tree; otherwise the deletion of
        // button 30 in one case would break the next.
        OpenMenu();
        c.before();
        DeleteSelected(2);
        c.check();
    }
}

TEST_F(DeleteButtons, TheOnlyButtonTakesTheStartWithIt) {
    // Deleting from the highest index down keeps labels 2 and 1 on the same buttons for the
    // following calls.
    DeleteSelected(3);
    DeleteSelected(2);
    EXPECT_EQ(Value(10, "startingMenuItemID"), "20");
    DeleteSelected(1);
    // With no button left to start at, the attribute is removed altogether, not emptied.
    EXPECT_FALSE(HasLeaf(10, "startingMenuItemID"));
    EXPECT_EQ(HighestCanvasIndex(*form), 0);
    EXPECT_EQ(ExtraInfoAttr(Element(5)->Tag(), "Buttons"), "0");
}

TEST_F(DeleteButtons, TheTrackGoneIsTheButtonsOwnWhateverThePropertyWindowShows) {
    Label1_Click(*form, 2);
    form->frmProp->Properties1->SetCaption(1, 2, "43");  // not yet filled for the button
    form->DeleteButton();
    EXPECT_FALSE(Element(33));
    EXPECT_TRUE(Element(43));
    EXPECT_EQ(Frames(43), "1/1");
}

TEST_F(DeleteButtons, AMultiSelectionGoesFromTheHighestDown) {
    // Appearance 1 marks a label as selected, and the count below makes the marks a
    // multi-selection; both are needed.
    for (int i : {1, 3}) Label(i)->setProperty("Appearance", 1);
    Canvas().SelectedCount = 2;
    // Were label 1 deleted first, label 3 would become label 2 and the second deletion would miss
    // its button.
    form->DeleteButton();
    EXPECT_FALSE(Element(20));
    EXPECT_FALSE(Element(40));
    EXPECT_EQ(LabelTags(), QStringList({"30"}));
    EXPECT_EQ(Frames(33), "0/0");
    // The start was button 20, which is gone, so it moves to the last button remaining.
    EXPECT_EQ(Value(10, "startingMenuItemID"), "30");
    // Neither deleted button had a further neighbour to hand over, so both links of button 30
    // disappear.
    EXPECT_FALSE(HasLeaf(30, "leftAction"));
    EXPECT_FALSE(HasLeaf(30, "rightAction"));
    EXPECT_EQ(Canvas().SelectedCount, 0);
    EXPECT_EQ(Canvas().SelectedButtonIndex, 0);
}

TEST_F(DeleteButtons, NothingSelectedOrNoMenuChangesNothing) {
    const QString before = Xml(1);
    // Menu 10 exists but nothing counts as selected; 0 and 99 are no menus at all.
    for (int menuID : {10, 0, 99}) {
        Canvas().CurrentMenuID = menuID;
        Label(2)->setProperty("Appearance", 1);  // marked, but no multi-selection counted
        Shared().FileChanged = false;
        form->DeleteButton();
        EXPECT_EQ(Xml(1), before);
        EXPECT_FALSE(Shared().FileChanged);
        EXPECT_EQ(HighestCanvasIndex(*form), 3);
    }
}

TEST_F(DeleteButtons, BrokenOverlaysAndTagsAreSkipped) {
    Project().UpdatePropertyInNode(Element(20), "overlayID", "none", false);
    // An overlayID is only a number and can name any element, so the deletion must not remove
    // whatever it finds there; menu 10 has to survive.
    Project().UpdatePropertyInNode(Element(30), "overlayID", "10", false);  // the menu, no track
    SetControlTag(*Label(3), "99");                                         // no element
    DeleteSelected(3);
    DeleteSelected(2);
    DeleteSelected(1);
    EXPECT_TRUE(Element(10));
    EXPECT_FALSE(Element(20));
    EXPECT_FALSE(Element(30));
    EXPECT_EQ(Frames(43), "2/2") << "button 40 stayed in the tree, its frame untouched";
    EXPECT_EQ(HighestCanvasIndex(*form), 1) << "laid out again: 40 is still a button of the menu";
}

TEST_F(DeleteButtons, OneUndoStepBringsAllTheDeletedButtonsBack) {
    const QString before = Xml(1);
    for (int i : {1, 2, 3}) Label(i)->setProperty("Appearance", 1);
    Canvas().SelectedCount = 3;
    form->DeleteButton();
    // An empty stack has UndoTop -1, so 0 means that the three deletions share one step.
    EXPECT_EQ(UndoStack().UndoTop, 0);
    UndoDo(*form);
    EXPECT_EQ(Xml(1), before);
    EXPECT_EQ(LabelTags(), QStringList({"20", "30", "40"}));

    // The guard holds until the end of the test, and the undo above emptied the stack, so a
    // snapshot taken in spite of it would show as 0.
    const SuppressUndoGuard suppressed;
    DeleteSelected(1);
    EXPECT_EQ(UndoStack().UndoTop, -1);
}
