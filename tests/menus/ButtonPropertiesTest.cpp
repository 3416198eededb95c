// The button property window filled from the canvas button, the navigation
// choices, the menu's enter and exit actions, and the lines written back.

#include "ButtonsFixture.h"
#include "canvas/ButtonEvents.h"
#include "canvas/CanvasButtons.h"
#include "canvas/LabelExBorder.h"
#include "menus/MenuActionIDs.h"
#include "properties/ButtonProperties.h"

#include <QComboBox>
#include <QListWidget>

namespace {

// Checks the traffic between the canvas buttons, the project tree and the button property window
// in both directions. SetUp opens the three-button menu, so each test starts with labels 1 to 3
// standing for buttons 20, 30 and 40. A test then alters the tree, the canvas state or a window
// line, calls the function under test and reads the outcome through the small readers here and in
// the base fixture. The order matters: state changed after the call is not picked up until the
// next one.
class ButtonProperties : public ButtonsTest {
protected:
    void SetUp() override {
        ButtonsTest::SetUp();
        OpenMenu();
    }

    // Takes the 1-based property line, as ButtonLine does, and returns the entries in list order,
    // so a comparison also checks their order. A line without choices gives an empty list.
    QStringList Choices(int line) const {
        QStringList choices;
        const QComboBox* list = form->frmProp->Properties1->Combo1(line);
        for (int i = 0; i < list->count(); ++i) choices << list->itemText(i);
        return choices;
    }
    // An Action element id under the element, with one action element per kind (id + 1, id + 2, ...).
    static void AddAction(int owner, int id, const QStringList& kinds) {
        TreeView& tree = Project().Tree();
        TreeNode* action = tree.Add(Element(owner), tvwChild, "k" + QString::number(id), "Action", "action");
        tree.Add(action, tvwChild, QString(), "objectID = " + QString::number(id), "objectid");
        for (const QString& kind : kinds) {
            // The id is raised before use, so AddAction(30, 60, ...) with two kinds makes 61 and
            // 62. Callers must leave room between their ids: 50 and 51, then 60 to 62.
            TreeNode* child = tree.Add(action, tvwChild, "k" + QString::number(++id), kind, "action");
            tree.Add(child, tvwChild, QString(), "objectID = " + QString::number(id), "objectid");
        }
    }
    QStringList ActionList() const {
        QStringList ids;
        for (int i = 0; i < form->frmProp->lstButtonActions->count(); ++i)
            ids << form->frmProp->lstButtonActions->item(i)->text();
        return ids;
    }
};

}  // namespace

TEST_F(ButtonProperties, TheWindowShowsTheButtonItsActionsAndItsRectangle) {
    // Button 30 with two actions: a jump to a menu, then a play and an audio choice.
    AddAction(30, 50, {"MenuTransitionAction"});
    AddAction(30, 60, {"PlayAction", "AudioSelectAction"});
    // Button 30 already has an empty selectAction but no upAction, which is why only the next call
    // passes true.
    Project().UpdatePropertyInNode(Element(30), "selectAction", "60", false);
    Project().UpdatePropertyInNode(Element(30), "upAction", "none", true);
    // Disabled beforehand, so the later isEnabled check shows that filling the window turned it
    // on.
    form->frmProp->Properties1->setEnabled(false);

    AddPropertiesButton(*form, 2, true);

    const QStringList values = {"33", "60", "", "", "20", "40", "130", "20", "100", "40"};
    for (int line = 1; line <= 10; ++line) EXPECT_EQ(ButtonLine(line), values[line - 1]) << line;
    // Only the Action elements are choices; their children 51, 61 and 62 appear as kinds in the
    // tooltip, each with a leading space.
    EXPECT_EQ(Choices(2), QStringList({"50", "60"}));
    EXPECT_EQ(form->frmProp->Properties1->TextToolTip(2), " MenuTransitionAction PlayAction AudioSelectAction");
    EXPECT_EQ(Choices(3), QStringList({"20", "30", "40"})) << "\"none\" is no choice";
    EXPECT_EQ(ActionList(), QStringList({"50", "60"}));
    EXPECT_TRUE(form->frmProp->Properties1->isEnabled());
    EXPECT_TRUE(form->frmProp->cmdAddButtonAction->isEnabled());

    // Label 3 is button 40, which has no actions; the 50 and 60 still listed are those of button
    // 30.
    AddPropertiesButton(*form, 3, false);
    EXPECT_EQ(ActionList(), QStringList({"50", "60"})) << "the action list is left alone";
    EXPECT_EQ(Choices(2), QStringList()) << "line 2 is refilled all the same";
    EXPECT_EQ(form->frmProp->Properties1->TextToolTip(2), "");
    EXPECT_EQ(ButtonLine(1), "43");

    // The "x" is a marker: a call that filled the window would overwrite it, so finding it at the
    // end proves that indexes 0 and 9 and the Tag 99 all left the lines alone.
    form->frmProp->Properties1->SetCaption(1, 2, "x");
    for (int index : {0, 9}) AddPropertiesButton(*form, index, false);  // no label
    SetControlTag(*Label(1), "99");
    AddPropertiesButton(*form, 1, false);  // a Tag of no element
    EXPECT_EQ(ButtonLine(1), "x");
}

TEST_F(ButtonProperties, NavigationChoicesFollowTheCanvasButtons) {
    // Reversed and without 30, so the lists can match only if they are filled from these IDs and
    // not from the tree.
    Canvas().MenuButtonIDs = {"40", "20"};
    form->frmPropMenu->Properties1->SetCaption(3, 2, "20");
    UpdateListsWithButtons(*form);
    for (int line = 3; line <= 6; ++line) EXPECT_EQ(Choices(line), QStringList({"40", "20"}));
    EXPECT_EQ(MenuLine(3), "20") << "the menu keeps its starting button";

    Canvas().MenuButtonIDs.clear();
    UpdateListsWithButtons(*form);
    EXPECT_EQ(Choices(5), QStringList());
    // With no buttons left, the former choice "20" has nothing to select and the caption becomes
    // empty.
    EXPECT_EQ(MenuLine(3), "");
    EXPECT_EQ(form->frmPropMenu->Properties1->Combo1(3)->count(), 0);
}

TEST_F(ButtonProperties, TheMenusEnterAndExitActionsAreFound) {
    struct Case {
        const char* enter;
        const char* exit;
        QString enterID, exitID;
    };
    const Case cases[] = {
        {"11", "12", "11", "12"},
        {"12", "12", "12", ""},  // the same action is the enter action only
        {"none", "", "", ""},
    };
    // The cases share one project, and the second expects an empty exit ID right after the first
    // set "12", so a load that kept old values would fail.
    for (const Case& c : cases) {
        Project().UpdatePropertyInNode(Element(10), "enterAction", c.enter, false);
        Project().UpdatePropertyInNode(Element(10), "exitAction", c.exit, false);
        LoadActionsFromMenu();
        EXPECT_EQ(Menus().MenuEnterActionID, c.enterID) << c.enter;
        EXPECT_EQ(Menus().MenuExitActionID, c.exitID) << c.exit;
    }
    // There is no element 99, so the load has to cope with a current menu that is not in the tree.
    Canvas().CurrentMenuID = 99;
    LoadActionsFromMenu();
    EXPECT_EQ(Menus().MenuEnterActionID, "");
}

TEST_F(ButtonProperties, TheLinesAreWrittenBackAndMarkTheProjectChanged) {
    Label1_Click(*form, 2);  // button 30: leftAction 20, rightAction 40, no upAction or downAction
    // Cleared after the click, so only the write-back can set it again.
    Shared().FileChanged = false;
    UpdateTreeFromProp(*form);
    EXPECT_FALSE(Shared().FileChanged) << "nothing differs";

    Properties& lines = *form->frmProp->Properties1;
    lines.SetCaption(5, 2, "40");
    lines.SetCaption(4, 2, "20");
    UpdateTreeFromProp(*form);
    EXPECT_EQ(Value(30, "leftAction"), "40");
    EXPECT_EQ(Value(30, "downAction"), "") << "no attribute is added";
    EXPECT_TRUE(Shared().FileChanged);

    // Now the attribute exists, so the empty selection that follows overwrites its 40 instead of
    // being ignored.
    Project().UpdatePropertyInNode(Element(30), "downAction", "40", true);
    lines.SetCaption(4, 2, "99");  // no such choice: no selection
    UpdateTreeFromProp(*form);
    EXPECT_EQ(Leaf(30, "downAction")->Text(), "downAction = ");
}

TEST_F(ButtonProperties, OpeningAnotherProjectForgetsTheMenusButtonsAndActions) {
    // Opening menu 10 in SetUp filled these; without them the empty values expected below would
    // prove nothing.
    ASSERT_EQ(Menus().MenuEnterActionID, "11");
    ASSERT_EQ(Canvas().MenuButtonIDs.size(), 3);
    Shared().FileChanged = false;
    OpenProject(MenusProject());
    EXPECT_EQ(Canvas().MenuButtonIDs, QStringList());
    EXPECT_EQ(Menus().MenuEnterActionID, "");
    EXPECT_EQ(Menus().MenuExitActionID, "");
    // The node belonged to the tree just replaced, so keeping it would leave a reference into the
    // old project.
    EXPECT_EQ(Canvas().MenuVideoTrackNode.Get(), nullptr);
}
