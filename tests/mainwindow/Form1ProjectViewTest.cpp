/*
 * Checks the simplified tree that can stand in for the full project tree. The fixture opens a
 * project and builds the simplified tree from the project's own; the tests then switch between the
 * two views by menu command, or click nodes of the simplified one. A click is judged by its effect
 * elsewhere: the element selected in the project tree and the menu current on the canvas. Both
 * trees and the canvas state are reached through global accessors, so a test that needs a clean
 * state after a click has to reset it.
 */
#include "canvas/CanvasState.h"
#include "OpenProjectFixture.h"
#include "project/SimpleView.h"
#include "services/Module1.h"
#include "support/TestInput.h"

class SimpleModeTest : public OpenProjectTest {
protected:
    void SetUp() override {
        OpenProjectTest::SetUp();
        Open(HandWrittenProject());
        // Must follow Open, as the simplified tree is derived from the project's nodes.
        BuildSimpleView(Project().Tree(), SimpleTree());
    }

    // Exactly one of the two trees is expected to be visible.
    void ExpectTreeShown(bool projectTree) const {
        EXPECT_EQ(form->TreeView1->isVisible(), projectTree);
        EXPECT_EQ(form->tv2()->isVisible(), !projectTree);
    }
    bool ExpertChecked() const { return form->Item("mnuExpertMode")->isChecked(); }

    // A node of the simplified view by its text.
    static TreeNode* ViewNode(const QString& text) {
        // Items count from 1, and the first node with exactly this text is taken. A miss is
        // recorded without ending the test, so the caller goes on with a null node.
        for (int i = 1; i <= SimpleTree().Count(); ++i)
            if (SimpleTree().Item(i)->Text() == text) return SimpleTree().Item(i);
        ADD_FAILURE() << "no node " << text.toStdString();
        return nullptr;
    }
};

TEST_F(SimpleModeTest, OutsideDevelopmentModeSimpleModeOnlySaysNotWorkingYet) {
    SetInIDEForTests(false);
    Dialogs().ExpectMessage("Not working yet");
    form->Item("mnuSimpleMode")->trigger();
    ExpectTreeShown(true);
    EXPECT_EQ(Dialogs().Shown().first().text, "Not working yet");
    EXPECT_EQ(Dialogs().Shown().first().style, vbOKOnly);
    EXPECT_TRUE(ExpertChecked());
    EXPECT_FALSE(form->Item("mnuSimpleMode")->isVisible());
}

TEST_F(SimpleModeTest, InDevelopmentModeTheTwoCommandsSwapTheTreesWithoutMovingCheckMarks) {
    SetInIDEForTests(true);
    form->Item("mnuSimpleMode")->trigger();
    ExpectTreeShown(false);
    // The simplified view takes the exact place of the project tree, so the columns stay as they
    // were.
    EXPECT_EQ(form->tv2()->geometry(), form->TreeView1->geometry());
    EXPECT_TRUE(ExpertChecked());
    EXPECT_FALSE(form->Item("mnuSimpleMode")->isChecked());
    form->Item("mnuExpertMode")->trigger();
    ExpectTreeShown(true);
    EXPECT_TRUE(ExpertChecked());
    // Choosing the mode already in force must neither clear its check mark nor hide the tree.
    form->Item("mnuExpertMode")->trigger();
    ExpectTreeShown(true);
    EXPECT_TRUE(ExpertChecked());
}

TEST_F(SimpleModeTest, NodeClicksLeadToTheMenuOfTheProjectTree) {
    // The node lies under menu 18, and that menu wins over the button's own number, 19.
    form->tv2_NodeClick(ViewNode("Button 19"));
    EXPECT_EQ(Canvas().CurrentMenuID, 18);
    EXPECT_TRUE(form->PicCon->isVisible());
    EXPECT_EQ(Project().Tree().SelectedItem(), Element(18)) << "the menu, not the button";
    EXPECT_EQ(StatusText(), "Menu Main (18)");
}

TEST_F(SimpleModeTest, NodesThatAreNoMenuOrButtonDoNothing) {
    for (const char* text : {"Menus (en)", "Titles", "location = movie.avi"}) {
        form->tv2_NodeClick(ViewNode(text));
        EXPECT_EQ(Canvas().CurrentMenuID, 0) << text;
        EXPECT_EQ(Project().Tree().SelectedItem(), nullptr) << text;
    }
}

TEST_F(SimpleModeTest, AButtonOutsideAMenuLeadsToItsButtonAndUnknownKeysDoNothing) {
    TreeView& view = SimpleTree();
    // Without a parent menu to lead to, the number in the text counts: element 19 is selected,
    // while the canvas shows the menu that holds it, 18.
    form->tv2_NodeClick(view.Add(nullptr, tvwChild, {}, "Button 19", "button"));
    EXPECT_EQ(Project().Tree().SelectedItem(), Element(19));
    EXPECT_EQ(Canvas().CurrentMenuID, 18);

    // Cleared so that a wrong reaction to one of the next three clicks shows.
    Canvas().CurrentMenuID = 0;
    Project().Tree().SetSelectedItem(nullptr);
    form->tv2_NodeClick(view.Add(nullptr, tvwChild, {}, "Button 77", "button"));
    form->tv2_NodeClick(view.Add(nullptr, tvwChild, "k99", "Menu Gone (99)", "menu"));
    form->tv2_NodeClick(view.Add(nullptr, tvwChild, {}, "button 19", "button"));  // "Button" in this case only
    EXPECT_EQ(Project().Tree().SelectedItem(), nullptr);
    EXPECT_EQ(Canvas().CurrentMenuID, 0);
}

TEST_F(SimpleModeTest, AClickOnTheShownViewIsHandled) {
    SetInIDEForTests(true);
    form->Item("mnuSimpleMode")->trigger();
    TreeNode* button = ViewNode("Button 19");
    // A node in a collapsed branch has an empty visualRect, so its branch must be open before the
    // click position is taken.
    form->tv2()->EnsureVisible(button);
    ProcessPendingEvents();
    const QPoint at = form->tv2()->visualRect(form->tv2()->IndexOf(button)).center();
    // The centre of an empty rectangle is (0, 0); stopping here avoids a click on some other node.
    ASSERT_FALSE(at.isNull());
    ::Click(form->tv2()->viewport(), at);
    EXPECT_EQ(Canvas().CurrentMenuID, 18);
    SaveWindowPicture(*form, "simple-mode");
}

// The hidden simplified view takes its model when first shown, with the
// expanded nodes and the selection its tree was given while it was hidden.
TEST_F(SimpleModeTest, TheViewTakesItsModelWhenFirstShownWithTheTreesState) {
    SetInIDEForTests(true);
    EXPECT_EQ(form->tv2()->model(), nullptr);
    TreeNode* button = ViewNode("Button 19");
    // There is no model yet, so the nodes themselves have to keep these states. A Qt view given a
    // model starts with nothing expanded and no current index; showing the view must therefore
    // carry both over from the tree.
    button->Parent()->SetExpanded(true);
    button->SetSelected(true);
    form->Item("mnuSimpleMode")->trigger();
    ASSERT_NE(form->tv2()->model(), nullptr);
    EXPECT_TRUE(form->tv2()->isExpanded(form->tv2()->IndexOf(button->Parent())));
    EXPECT_EQ(form->tv2()->currentIndex(), form->tv2()->IndexOf(button));
    // Attaching the model must not clear the tree's own selection.
    EXPECT_EQ(SimpleTree().SelectedItem(), button);
}
