// Action lists written from the rows of the action-list editor.

#include "canvas/ButtonEvents.h"
#include "canvas/CanvasButtons.h"
#include "canvas/LabelExBorder.h"
#include "project/ProjectWindowFixture.h"

#include "canvas/MenuCanvas.h"
#include "menus/ActionNodes.h"
#include "menus/Form2.h"
#include "platform/vbcompat.h"
#include "project/TreeViewToXml.h"

#include <vector>

namespace {

// One row of lstActions: type goes into column 0, id1 and id2 into columns 1 and 2. The action
// type decides which ids are written, so MenuTransitionAction uses id1 alone.
struct Row {
    const char* type;
    const char* id1;
    const char* id2;
};

class ActionNodesTest : public ProjectWindowTest {
protected:
    // The tests spell out objectIDs such as 26 to 29, which hold only while project.xml leaves 26
    // as the next one. A failed assertion here keeps the test body from running.
    void SetUp() override {
        ProjectWindowTest::SetUp();
        OpenFile(*form, WriteProject("project.xml"));
        ASSERT_EQ(Project().NextObjectID, 26);
    }

    void ShowMenuOnCanvas() { ParceMenu(*form, GetNodeByKey("k18")); }

    // Clears the list first, so that a test which calls this repeatedly sees just the rows of its
    // current step.
    void SetRows(const std::vector<Row>& rows) {
        ListView& list = *LoadedForm2(*form).lstActions;
        list.clear();
        for (const Row& row : rows) {
            QTreeWidgetItem* item = list.AddItem(row.type);
            item->setText(1, row.id1);
            item->setText(2, row.id2);
        }
    }

    static QString XmlOf(const QString& objectID) { return TreeToXmlString(GetNodeByKey("k" + objectID)); }
};

// The second id of the last row, 99, must not turn up in the XML, because a menu transition has a
// single target.
const std::vector<Row> kThreeRows = {
    {"PlayAction", "6", "12"}, {"AudioSelectAction", "6", "01wb"}, {"MenuTransitionAction", "18", "99"}};

}  // namespace

TEST_F(ActionNodesTest, ANewListTakesTheNextObjectIDsInRowOrderUnderItsOwner) {
    struct Case {
        bool isButton;
        const char* owner;
    } cases[] = {{false, "k18"}, {true, "k19"}};
    for (const Case& c : cases) {
        // Reopening the project brings NextObjectID back to 26 and removes the list made by the
        // case before, so both cases can expect the same XML.
        OpenFile(*form, WriteProject("project.xml"));
        ShowMenuOnCanvas();
        // A button is selected in both cases, so isButton alone decides whether the menu k18 or
        // the button k19 becomes the owner.
        Label1_Click(*form, 1);
        SetRows(kThreeRows);
        // An empty list ID asks for a new list. The list takes 26 and its three actions 27, 28 and
        // 29, which leaves 30 as the next objectID.
        EXPECT_EQ(UpdateOrAddActionNode(*form, QString(), c.isButton), "26");
        EXPECT_EQ(XmlOf("26"),
                  "<Action objectID=\"26\">"
                  "<PlayAction objectID=\"27\" titleID=\"6\" mediaObjectID=\"12\"/>"
                  "<AudioSelectAction objectID=\"28\" titleID=\"6\" trackID=\"01wb\"/>"
                  "<MenuTransitionAction objectID=\"29\" menuID=\"18\"/></Action>")
            << c.owner;
        EXPECT_EQ(GetNodeByKey(c.owner)->LastChild(), GetNodeByKey("k26")) << c.owner;
        EXPECT_EQ(Project().NextObjectID, 30);
        EXPECT_EQ(GetNodeByKey("k28")->Image(), "action");
        EXPECT_EQ(GetNodeByKey("k28")->Child()->Image(), "objectid");
        EXPECT_EQ(GetNodeByKey("k28")->LastChild()->Image(), "prop");
        // The owner's reference is the caller's to set.
        EXPECT_EQ(Project().GetPropertyInNode(GetNodeByKey("k19"), "selectAction"), "23");
    }
}

// Rewriting the button's list 23 (one PlayAction 24): the first actions keep
// their objectIDs, surplus ones go, rows beyond them take new objectIDs.
TEST_F(ActionNodesTest, RewritingAListKeepsTheFirstObjectIDsAndFollowsTheRows) {
    // The steps share one project, and each starts from the list the step before left. Step one
    // reuses 24 and takes 26 and 27; step two keeps 24 and 26 and drops 27; step three empties the
    // list. Step four has no action to reuse and takes 28, so IDs freed earlier are not handed out
    // again. An unknown type still gets an element, but without id attributes.
    struct Step {
        std::vector<Row> rows;
        const char* xml;
        int32_t nextObjectID;
    } steps[] = {
        {{{"SubtitleSelectAction", "6", "02sb"}, {"ButtonTransitionAction", "19", "7"}, {"playaction", "6", "12"}},
         "<Action objectID=\"23\"><SubtitleSelectAction objectID=\"24\" titleID=\"6\" trackID=\"02sb\"/>"
         "<ButtonTransitionAction objectID=\"26\" buttonMenuID=\"19\"/>"
         "<playaction objectID=\"27\" titleID=\"6\" mediaObjectID=\"12\"/></Action>",
         28},
        {{{"PlayFromCurrentOffsetAction", "6", "6"}, {"NoSuchAction", "1", "2"}},
         "<Action objectID=\"23\"><PlayFromCurrentOffsetAction objectID=\"24\" titleID=\"6\" mediaObjectID=\"6\"/>"
         "<NoSuchAction objectID=\"26\"/></Action>",
         28},
        {{}, "<Action objectID=\"23\"/>", 28},
        {{{"MenuTransitionAction", "18", ""}},
         "<Action objectID=\"23\"><MenuTransitionAction objectID=\"28\" menuID=\"18\"/></Action>",
         29},
    };
    for (const Step& step : steps) {
        SetRows(step.rows);
        EXPECT_EQ(UpdateOrAddActionNode(*form, "23", true), "23");
        EXPECT_EQ(XmlOf("23"), step.xml);
        EXPECT_EQ(Project().NextObjectID, step.nextObjectID);
    }
    EXPECT_EQ(GetNodeByKey("k27"), nullptr);  // removed with the third action
}

TEST_F(ActionNodesTest, AReusedActionLosesEverythingBelowIt) {
    TreeView& tree = Project().Tree();
    // Action 24 gets an extra property and a nested element with a key of its own, so the test can
    // tell a kept objectID from kept contents.
    TreeNode* play = GetNodeByKey("k24");
    Project().UpdatePropertyInNode(play, "extra", "1", true);
    TreeNode* inner = tree.Add(play, tvwChild, "k90", "Inner", "node");
    tree.Add(inner, tvwChild, QString(), "objectID = 90", "objectid");
    SetRows({{"MenuTransitionAction", "18", ""}});
    // No menu was put on the canvas here: a list given by its ID is rewritten without needing an
    // owner.
    UpdateOrAddActionNode(*form, "23", false);
    EXPECT_EQ(XmlOf("23"), "<Action objectID=\"23\"><MenuTransitionAction objectID=\"24\" menuID=\"18\"/></Action>");
    EXPECT_EQ(GetNodeByKey("k90"), nullptr);
}

// A missing list, a button's list with no button selected and a menu's list with
// no menu on the canvas fail before anything changes.
TEST_F(ActionNodesTest, AMissingOwnerOrListRaisesAndChangesNothing) {
    struct Case {
        const char* nodeID;
        bool isButton;
        // With 999 the list itself is not in the tree. The two empty IDs ask for a new list, whose
        // owner is then lacking.
        bool menuShown;
    } cases[] = {{"999", false, true}, {"", true, true}, {"", false, false}};
    for (const Case& c : cases) {
        OpenFile(*form, WriteProject("project.xml"));
        if (c.menuShown) ShowMenuOnCanvas();
        SetRows(kThreeRows);
        const QString before = TreeToXmlString(Project().Tree().Item(1));
        EXPECT_THROW(UpdateOrAddActionNode(*form, c.nodeID, c.isButton), VbError) << c.nodeID << c.isButton;
        EXPECT_EQ(TreeToXmlString(Project().Tree().Item(1)), before);
        // The counter is checked apart from the tree, since an objectID taken before the failure
        // would leave no trace in the XML.
        EXPECT_EQ(Project().NextObjectID, 26);
    }
}
