/*
 * Drives the project tree's event handlers against a small hand-written project and checks what
 * follows in the rest of the window. A click on a node goes to one dispatcher, which shows either
 * the property pane or the menu canvas, sets the status text, enables the commands that fit the
 * node, and records the visit in a history. The back and forward commands walk that history, while
 * collapsing, double-clicking and the Delete key lead back into the same display or into a menu
 * command. The tests share state through the form, Project() and Canvas(), so the order of the
 * clicks inside a test matters. Most tests call the handlers directly; a few send real mouse or
 * key events to show that the handlers are connected.
 */
#include "canvas/CanvasButtons.h"
#include "canvas/LabelExBorder.h"
#include "OpenProjectFixture.h"

#include "canvas/CanvasReset.h"
#include "helpviewer/TextFormat.h"
#include "mainwindow/NodeHistoryReset.h"
#include "mainwindow/Splitter.h"
#include "properties/frmProp.h"
#include "properties/frmPropText.h"
#include "properties/Properties.h"
#include "services/Module1.h"
#include "support/TestInput.h"

#include <QApplication>
#include <QLabel>

namespace {

// Opens the same project anew for each test. The objectIDs in the tests are fixed by that project:
// 6 is the title, 7 its media source, 17 the language menus, 18 the menu Main and 19 its button.
// Renumbering the project means changing these tests as well.
class NodeClick : public OpenProjectTest {
protected:
    void SetUp() override {
        OpenProjectTest::SetUp();
        Open(HandWrittenProject());
    }

    // The objectIDs of the history's entries, oldest first ("-" for a node that left the tree).
    QStringList HistoryIds() const {
        QStringList ids;
        // History positions count from 1, so the loop runs up to and including Count(), and a
        // Pos() of 0 means an empty history.
        for (int i = 1; i <= form->History().Count(); ++i) {
            const TreeNode* node = form->History().Entry(i);
            ids << (node ? node->Key() : QStringLiteral("-"));
        }
        return ids;
    }

    // Clicks the elements in the order given. A click counts as a visit, so the list is also the
    // history that a test starts from, apart from direct repeats.
    void ClickElements(std::initializer_list<int> objectIDs) {
        for (int id : objectIDs) Click(Element(id));
    }
};

}  // namespace

// Title 6 stands for the elements that are shown as a list of properties. The test checks both
// sides of the switch: the property pane appears with its tag set, and the canvas with its label
// disappears and loses its tag.
TEST_F(NodeClick, AnElementOutsideMenusShowsThePropertyPaneWithItsLinesAndHelp) {
    Click(Element(6));
    EXPECT_TRUE(form->PicCon2->isVisible());
    EXPECT_FALSE(form->PicCon->isVisible());
    EXPECT_FALSE(form->lblDiax2->isVisible());
    EXPECT_EQ(ControlTag(*form->PicCon2), "-1");
    EXPECT_EQ(ControlTag(*form->PicCon), "");
    EXPECT_EQ(form->lblPropFor->text(), "Title properties");
    // Attributes become lines, child elements don't. The count has to be right before the loop
    // reads the four lines.
    ASSERT_EQ(form->Properties1->LinesCount(), 4) << "the MediaSource child adds no line";
    const QStringList names = {"objectID", "translationLookupID", "defaultAudioTrack", "defaultSubtitleTrack"};
    const QStringList values = {"6", "4", "01wb", "none"};
    // Lines and columns count from 1 and the two lists from 0, hence the line - 1.
    for (int line = 1; line <= 4; ++line) {
        EXPECT_EQ(form->Properties1->Caption(line, 1), names[line - 1]);
        EXPECT_EQ(form->Properties1->Caption(line, 2), values[line - 1]);
        EXPECT_EQ(form->Properties1->ItemEnabled(line), line != 1) << "only the objectID is read-only";
    }
    // Compares the beginning of the help text alone, so the wording after the heading can change
    // without breaking the test.
    EXPECT_TRUE(form->TextFormat1->Text().startsWith("[am2][amt2][ab3x1][abc16744576][b][s10]Title[s8][/b]"));
    EXPECT_EQ(StatusText(), "Title");
    EXPECT_TRUE(Enabled("mnuRefreshTitle"));
    EXPECT_TRUE(Enabled("mnuRemoveTitle"));
    EXPECT_FALSE(Enabled("mnuRemoveLang"));
    EXPECT_FALSE(Enabled("mnuExportToTemplate"));
    EXPECT_FALSE(Enabled("mnuInsertTemplate"));
    EXPECT_FALSE(Enabled("mnuAddButton"));
    EXPECT_FALSE(form->frmProp->isVisible());
}

// Attribute leaves belong to their element: clicking one shows the pane of the element it hangs
// on.
TEST_F(NodeClick, ALeafShowsItsElementAndAnotherLeafOfItDoesNotReloadThePane) {
    Click(Leaf(6, "defaultAudioTrack"));
    EXPECT_EQ(form->lblPropFor->text(), "Title properties");
    // Works as a marker. The project itself still holds 4 for this line, so a reload would
    // overwrite "edited". The status panel gets a foreign text for the opposite reason: it must be
    // set again even when the pane is left alone.
    form->Properties1->SetCaption(2, 2, "edited");
    form->Status1->Panel("menu")->SetText("other");
    Click(Leaf(6, "defaultSubtitleTrack"));
    EXPECT_EQ(form->Properties1->Caption(2, 2), "edited") << "not reloaded";
    EXPECT_EQ(StatusText(), "Title");

    Click(Element(17));
    EXPECT_EQ(form->lblPropFor->text(), "LanguageMenus properties");
    EXPECT_TRUE(Enabled("mnuRemoveLang"));
    EXPECT_TRUE(Enabled("mnuInsertTemplate"));
    EXPECT_FALSE(Enabled("mnuRefreshTitle"));
}

TEST_F(NodeClick, AnElementThatLeftTheTreeIsLoadedAgain) {
    Click(Element(12));
    // Remembering the index shows the trap: after the removal, element 14 sits at the number
    // element 12 had. A dispatcher that recognised the shown element by its index alone would take
    // the two for the same and keep the old pane.
    const int index = Element(12)->Index();
    Project().Tree().Remove(Element(12));
    ASSERT_EQ(Element(14)->Index(), index) << "the next element takes the removed one's place";
    Click(Element(14));
    EXPECT_EQ(form->lblPropFor->text(), "MenuTracks properties");
}

TEST_F(NodeClick, AMenuIsLaidOutOnceAndTheButtonANodeBelongsToIsSelected) {
    // The first click inside menu 18 lays the menu out on the canvas; later clicks on nodes of the
    // same menu must only change the selection.
    Click(Element(18));
    EXPECT_TRUE(form->PicCon->isVisible());
    EXPECT_FALSE(form->PicCon2->isVisible());
    EXPECT_TRUE(form->lblDiax2->isVisible());
    EXPECT_TRUE(form->frmProp->isVisible());
    EXPECT_EQ(ControlTag(*form->PicCon), "-1");
    EXPECT_EQ(Canvas().CurrentMenuID, 18);
    EXPECT_EQ(StatusText(), "Menu Main (18)");
    EXPECT_TRUE(Enabled("mnuAddButton"));
    EXPECT_FALSE(Enabled("mnuRemoveButton")) << "no button selected";
    EXPECT_TRUE(Enabled("mnuExportToTemplate"));
    EXPECT_TRUE(Enabled("mnuInsertTemplate"));
    EXPECT_FALSE(Enabled("mnuRemoveLang"));
    EXPECT_FALSE(Enabled("mnuRemoveTitle"));
    // Kept as pointers, so that comparing the lists later shows whether the same button widgets
    // are still there.
    const QList<LabelExBorder*> buttons = CanvasButtons(*form);
    ASSERT_EQ(buttons.size(), 1);

    // The second field is the number of the button that has to be selected afterwards, counting
    // from 1, with 0 for no button.
    struct Case {
        TreeNode* node;
        int selected;
    };
    const Case cases[] = {
        {Leaf(20, "left"), 1},                                // leaf, MenuRectangle, ButtonMenu
        {Leaf(24, "titleID"), 1},                             // leaf, action, Action, ButtonMenu
        {Element(19), 1},         {Leaf(18, "menuName"), 0},  // the menu's own leaves
        {Leaf(25, "menuID"), 0},                              // its exit action
    };
    for (const Case& c : cases) {
        // Set back before each click, so a selection left over from the previous case can't pass
        // for a new one.
        Canvas().SelectedButtonIndex = 0;
        Click(c.node);
        EXPECT_EQ(Canvas().SelectedButtonIndex, c.selected) << c.node->Text().toStdString();
        EXPECT_EQ(CanvasButtons(*form), buttons) << "the menu on the canvas is not laid out again";
    }
    EXPECT_EQ(StatusText(), "Menu  (18)") << "the name is read from the clicked node only";
    // Selecting the button through one of its leaves enables the remove command, which was
    // disabled when the menu itself was clicked.
    Click(Leaf(20, "top"));
    EXPECT_TRUE(Enabled("mnuRemoveButton"));

    ResetCanvas(*form);  // another project is opened
    EXPECT_TRUE(CanvasButtons(*form).isEmpty());
    EXPECT_EQ(Canvas().CurrentMenuID, 0);
    EXPECT_EQ(Canvas().SelectedButtonIndex, 0);
}

TEST_F(NodeClick, TheTextPaletteShowsForASelectedTextButtonAndHidesOutsideMenus) {
    Click(Element(19));
    EXPECT_FALSE(form->frmPropText->isVisible());
    // The tag is changed after the first click, with the menu already laid out. The next click on
    // a node below the button then has to find the button, see its shape and bring up the palette.
    Element(19)->SetTag("<Orvelline Shape='*Text'/>");  // a text button
    Click(Element(20));
    EXPECT_TRUE(form->frmPropText->isVisible());
    Click(Element(6));
    EXPECT_FALSE(form->frmPropText->isVisible());
}

TEST_F(NodeClick, PasteIsEnabledInMenusOnlyAfterButtonsWereCopied) {
    // Enabled by hand so that the click below can be seen to disable it; otherwise the check would
    // pass on the start-up state.
    form->Item("mnuCopySize2")->setEnabled(true);
    Click(Element(18));
    EXPECT_FALSE(Enabled("mnuPasteButtons2"));
    EXPECT_FALSE(Enabled("mnuCopySize2"));
    // A tag of "1" on the paste item records that buttons have been copied. It decides about
    // pasting only inside a menu: on title 6 the command is disabled again although the tag is
    // still there.
    SetControlTag(*form->Item("mnuPasteButtons2"), "1");
    Click(Element(19));
    EXPECT_TRUE(Enabled("mnuPasteButtons2"));
    Click(Element(6));
    EXPECT_FALSE(Enabled("mnuPasteButtons2"));
}

TEST_F(NodeClick, NoNodeChangesNothing) {
    Click(Element(6));
    // The handler can be called without a node. It must then leave the pane, the status text and
    // the history alone.
    form->TreeView1_NodeClick(nullptr);
    EXPECT_EQ(form->History().Count(), 1);
    EXPECT_EQ(StatusText(), "Title");
}

// Clicking 6 twice leaves one entry, and with nothing before it the back command stays disabled.
// The later return to 6 is stored again, because 7 came in between: k6, k7, k6.
TEST_F(NodeClick, HistoryKeepsOneEntryPerVisitUnlessTheSameNodeComesTwiceInARow) {
    ClickElements({6, 6});
    EXPECT_EQ(HistoryIds(), QStringList({"k6"}));
    EXPECT_FALSE(Enabled("mnuPreviusNode"));
    ClickElements({7, 6});
    EXPECT_EQ(HistoryIds(), QStringList({"k6", "k7", "k6"}));
    EXPECT_EQ(form->History().Pos(), 3);
    EXPECT_TRUE(Enabled("mnuPreviusNode"));
    EXPECT_FALSE(Enabled("mnuNextNode"));
}

TEST_F(NodeClick, HistoryHoldsTheLast100Visits) {
    // The loop needs 101 different nodes. With fewer, Item(i) would run past the tree and the
    // limit would not be reached.
    ASSERT_GE(Project().Tree().Count(), 101);
    for (int i = 1; i <= 101; ++i) Click(Project().Tree().Item(i));
    EXPECT_EQ(form->History().Count(), 100);
    EXPECT_EQ(form->History().Pos(), 100);
    // The 101st visit pushes the oldest out: what was visited second is now entry 1, and the
    // position stays at 100 instead of running past the end.
    EXPECT_EQ(form->History().Entry(1), Project().Tree().Item(2));
    EXPECT_EQ(form->History().Entry(100), Project().Tree().Item(101));
}

TEST_F(NodeClick, BackAndForwardWalkTheHistoryWithoutRecordingAndSelectTheNode) {
    ClickElements({6, 7, 8, 12});
    // Two steps back from position 4 lead to position 2, which holds element 7. The moves select
    // and show the node but must not count as visits, so the four entries stay as they were.
    form->mnuPreviusNode_Click();
    form->mnuPreviusNode_Click();
    EXPECT_EQ(form->History().Pos(), 2);
    EXPECT_EQ(Project().Tree().SelectedItem(), Element(7));
    EXPECT_EQ(form->lblPropFor->text(), "MediaSource properties");
    EXPECT_EQ(HistoryIds(), QStringList({"k6", "k7", "k8", "k12"}));
    EXPECT_TRUE(Enabled("mnuPreviusNode"));
    EXPECT_TRUE(Enabled("mnuNextNode"));

    form->mnuNextNode_Click();
    EXPECT_EQ(form->History().Pos(), 3);
    EXPECT_EQ(Project().Tree().SelectedItem(), Element(8));
    form->mnuNextNode_Click();
    form->mnuNextNode_Click();  // at the end: nothing
    EXPECT_EQ(form->History().Pos(), 4);
    EXPECT_FALSE(Enabled("mnuNextNode"));
    // Three of the five steps lead from position 4 to 1; the other two must have no effect.
    for (int i = 0; i < 5; ++i) form->mnuPreviusNode_Click();  // stops at the first entry
    EXPECT_EQ(form->History().Pos(), 1);
    EXPECT_EQ(Project().Tree().SelectedItem(), Element(6));
    EXPECT_FALSE(Enabled("mnuPreviusNode"));
}

TEST_F(NodeClick, AVisitAfterGoingBackDropsTheEntriesAfterTheCurrentOne) {
    ClickElements({6, 7, 8, 12});
    form->mnuPreviusNode_Click();
    form->mnuPreviusNode_Click();
    // The position is 2 here, so the visit to 3 cuts off k8 and k12 before it is added.
    Click(Element(3));
    EXPECT_EQ(HistoryIds(), QStringList({"k6", "k7", "k3"}));
    EXPECT_FALSE(Enabled("mnuNextNode"));

    // Two steps back lead from position 3 to 1. A click on the node that is already current adds
    // no entry, yet it still cuts off what lay ahead, so k6 alone remains.
    form->mnuPreviusNode_Click();
    form->mnuPreviusNode_Click();
    Click(Element(6));  // the node that is current now
    EXPECT_EQ(HistoryIds(), QStringList({"k6"}));
    EXPECT_EQ(form->History().Pos(), 1);
}

TEST_F(NodeClick, ASingleEntryGoesNowhere) {
    Click(Element(6));
    form->mnuPreviusNode_Click();
    form->mnuNextNode_Click();
    EXPECT_EQ(form->History().Pos(), 1);
    EXPECT_EQ(form->History().Count(), 1);
}

// Going back finds nothing but entries whose nodes are gone. Nothing gets selected, and such an
// entry reads as null instead of pointing to a deleted node.
TEST_F(NodeClick, AClearedTreeLeavesNoEntryToGoBackTo) {
    ClickElements({6, 7});
    Project().Tree().Clear();  // closing the project keeps the history, whose nodes are gone
    form->mnuPreviusNode_Click();
    EXPECT_EQ(Project().Tree().SelectedItem(), nullptr);
    EXPECT_EQ(form->History().Entry(1), nullptr);
    Open(HandWrittenProject());
    form->TreeView1_Collapse(Element(2));  // the node shown is gone: nothing to compare
    EXPECT_EQ(form->History().Count(), 1);
}

// Removing a node doesn't touch the history at once: all four entries are still counted. The first
// step back reaches element 7; the second meets the dead entry, drops it and goes on to 6, leaving
// three entries and position 1.
TEST_F(NodeClick, EntriesThatLeftTheTreeAreDroppedOnTheWayBack) {
    ClickElements({6, 12, 7});
    Project().Tree().Remove(Element(12));
    Click(Leaf(7, "location"));  // a different node than the newest entry
    EXPECT_EQ(form->History().Count(), 4);
    form->mnuPreviusNode_Click();
    EXPECT_EQ(Project().Tree().SelectedItem(), Element(7));
    form->mnuPreviusNode_Click();
    EXPECT_EQ(Project().Tree().SelectedItem(), Element(6)) << "the removed chapter is passed over";
    EXPECT_EQ(HistoryIds(), QStringList({"k6", "k7", Leaf(7, "location")->Key()}));
    EXPECT_EQ(form->History().Pos(), 1);
}

TEST_F(NodeClick, ANewHistoryStartsEmpty) {
    ClickElements({6, 7});
    // Also makes the window forget which element it shows. Without that, the click on 7 below
    // would find its own element already in the pane and leave the edited line standing.
    ResetNodeHistory(*form);
    EXPECT_EQ(form->History().Count(), 0);
    EXPECT_EQ(form->History().Pos(), 0);
    EXPECT_FALSE(Enabled("mnuPreviusNode"));
    EXPECT_FALSE(Enabled("mnuNextNode"));
    form->Properties1->SetCaption(1, 2, "edited");
    Click(Element(7));
    EXPECT_EQ(form->Properties1->Caption(1, 2), "7") << "the pane is loaded again";
}

TEST_F(NodeClick, CollapsingTheBranchOfTheNodeShownShowsTheCollapsedNode) {
    Click(Leaf(7, "location"));
    // The shown leaf lies under element 7, which is in branch 2, so closing branch 3 hides nothing
    // of it and changes nothing.
    form->TreeView1_Collapse(Element(3));  // another branch
    EXPECT_EQ(form->History().Count(), 1);
    // Now the shown node disappears from view, so the collapsed node takes its place and is
    // recorded as a visit. Collapsing it again adds nothing, as the shown node is then not inside
    // the branch but its top.
    form->TreeView1_Collapse(Element(2));
    EXPECT_EQ(form->lblPropFor->text(), "Media properties");
    EXPECT_EQ(form->History().Entry(2), Element(2));
    form->TreeView1_Collapse(Element(2));  // the collapsed node itself
    EXPECT_EQ(form->History().Count(), 2);
}

TEST_F(NodeClick, DoubleClickOnAnIdFollowsIt) {
    struct Case {
        TreeNode* leaf;
        TreeNode* shown;  // none: nothing happens
    };
    // The value after the "=" is read as a number and taken as an objectID, whatever the attribute
    // means. A value that yields no number leads nowhere.
    const Case cases[] = {
        {Leaf(8, "mediaSourceID"), Element(7)},
        {Leaf(11, "trackID"), Element(1)},  // 01wb reads as 1
        {Leaf(15, "location"), nullptr},    // a drive path reads as 0
        {Leaf(6, "defaultSubtitleTrack"), nullptr},
        {Element(6), nullptr},  // no "="
    };
    for (const Case& c : cases) {
        // The history is emptied and the leaf is selected instead of clicked, so an entry found
        // afterwards comes from the double click alone.
        form->ResetNodeHistory();
        c.leaf->SetSelected(true);
        form->TreeView1_DblClick();
        EXPECT_EQ(Project().Tree().SelectedItem(), c.shown ? c.shown : c.leaf) << c.leaf->Text().toStdString();
        EXPECT_EQ(form->History().Count(), c.shown ? 1 : 0) << c.leaf->Text().toStdString();
    }
    // A target that is closed must be opened when the double click leads to it.
    Element(7)->SetExpanded(false);
    Leaf(8, "mediaSourceID")->SetSelected(true);
    form->TreeView1_DblClick();
    EXPECT_TRUE(Element(7)->Expanded());
    EXPECT_EQ(form->lblPropFor->text(), "MediaSource properties");
}

// A double click anywhere in the tree works on the selected node.
TEST_F(NodeClick, ADoubleClickBesideTheItemsFollowsTheSelectedLeaf) {
    Leaf(8, "mediaSourceID")->SetSelected(true);
    // With the branches closed the few rows left end well above the lower edge, which gives a spot
    // without an item to click on. The check before the double click makes sure that the spot is
    // really empty.
    form->TreeView1->collapseAll();
    QWidget* viewport = form->TreeView1->viewport();
    const QPoint below(5, viewport->height() - 3);
    ASSERT_FALSE(form->TreeView1->indexAt(below).isValid());
    DoubleClick(viewport, below);
    EXPECT_EQ(Project().Tree().SelectedItem(), Element(7));
    EXPECT_EQ(form->History().Count(), 1);
}

// The lookup ID leads to element 9, as with other IDs. In addition its last translation, 10, is
// expanded to show its text, while the selection stays on 9.
TEST_F(NodeClick, DoubleClickOnATranslationLookupIdAlsoOpensItsLastTranslation) {
    Leaf(11, "translationLookupID")->SetSelected(true);
    form->TreeView1_DblClick();
    EXPECT_EQ(Project().Tree().SelectedItem(), Element(9));
    EXPECT_TRUE(Element(10)->Expanded());
    EXPECT_FALSE(Element(10)->Selected());
}

TEST_F(NodeClick, DeleteOnATitleRunsRemoveTitle) {
    int removals = 0;
    // Counts how often the command is run, not how many titles are deleted.
    QObject::connect(form->Item("mnuRemoveTitle"), &QAction::triggered, [&removals] { ++removals; });
    // Disabled on purpose: the Delete key must run the command even when the item was not enabled
    // beforehand.
    form->Item("mnuRemoveTitle")->setEnabled(false);
    // Two questions are expected, one for the direct call with 46 and one for the real key press.
    // The answer No keeps the title in the tree, so it can be selected again for the second round.
    for (int asked = 0; asked < 2; ++asked) Dialogs().ExpectMessage("delete the selected title?", vbNo);
    Leaf(6, "objectID")->SetSelected(true);
    form->TreeView1_KeyDown(46, 1);
    EXPECT_EQ(removals, 1);
    // Neither another key on the title nor Delete on a media source may run the command, so the
    // count stays at 1 and no third question appears.
    form->TreeView1_KeyDown(45, 0);
    Element(7)->SetSelected(true);
    form->TreeView1_KeyDown(46, 0);
    EXPECT_EQ(removals, 1);
    // Through the tree's own key handling.
    Element(6)->SetSelected(true);
    PressKey(form->TreeView1, Qt::Key_Delete);
    EXPECT_EQ(removals, 2);
}

TEST_F(NodeClick, MovingOverTheTreeOutsideDevelopmentModeOnlyClearsTheTooltip) {
    const TreeNode* withInfo = Element(16);
    ASSERT_FALSE(withInfo->Tag().isEmpty());
    // The rectangle of an item can be used only while the item is in view, so the tree is scrolled
    // there first.
    form->TreeView1->scrollTo(form->TreeView1->IndexOf(withInfo));
    const QPoint over = form->TreeView1->visualRect(form->TreeView1->IndexOf(withInfo)).center();
    form->TreeView1->setToolTip("kept");
    form->TreeView1_MouseMove(0, 0, over.x(), over.y());
    EXPECT_EQ(form->TreeView1->toolTip(), InIDE() ? withInfo->Tag() : "kept");
    // The first argument is the pressed mouse button. While one is held, even a point outside the
    // items leaves the tooltip as it is; the same move without a button clears it.
    form->TreeView1_MouseMove(1, 0, -50, -50);
    EXPECT_FALSE(form->TreeView1->toolTip().isEmpty()) << "not while a button is down";
    form->TreeView1_MouseMove(0, 0, -50, -50);
    EXPECT_EQ(form->TreeView1->toolTip(), "");
}

TEST_F(NodeClick, AUserClickOnTheTreeRunsTheDispatcher) {
    const QModelIndex title = form->TreeView1->IndexOf(Element(6));
    // Scrolled into view so that the click position exists on screen. The call that follows
    // carries :: because the fixture's own Click, which takes a node, hides the function that
    // clicks on a widget.
    form->TreeView1->scrollTo(title);
    ::Click(form->TreeView1->viewport(), form->TreeView1->visualRect(title).center());
    EXPECT_EQ(form->lblPropFor->text(), "Title properties");
    EXPECT_EQ(form->History().Count(), 1);
}
