/*
 * Checks reading, collecting, updating and finding nodes in a project tree. Every NodeOperations
 * test loads the hand-written project again, so the edits of one test don't reach the next. An
 * element's attributes are child leaves with text such as "objectID = 12", standing beside its
 * child elements, so lookups and insertions depend on the order of the children. Most nodes are
 * fetched by keys such as "k11", which ties the expected values to that project's layout.
 */
#include "project/ProjectTree.h"
#include "ProjectFiles.h"
#include "ProjectTestSupport.h"

namespace {

// Joins the direct children in sibling order, so one comparison checks both their texts and their
// places. Deeper nodes are left out.
QString ChildTexts(const TreeNode* node) {
    QStringList texts;
    for (const TreeNode* child = node->Child(); child; child = child->Next()) texts << child->Text();
    return texts.join('|');
}

}  // namespace

class NodeOperations : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        // A failed load is fatal here, which keeps the test body from running against a tree
        // without the expected keys.
        ASSERT_TRUE(OpenText(HandWrittenProject()));
    }
    static TreeNode* Node(const char* key) { return GetNodeByKey(key); }
};

TEST_F(NodeOperations, ReadAttributesByTheBeginningOfTheirName) {
    struct Case {
        const char* key;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"k11", "type", "Audio"},  // any case of the leaf, first leaf that begins with the name
        {"k11", "TYPE", "Audio"},    {"k11", "track", "01wb"},  // the beginning of a longer attribute name matches it
        {"k6", "chap", "Chapter"},                              // element children take part, giving their name
        {"k11", "startFrame", ""},                              // no such leaf
        {"k18", "menuName", "Main"},
    };
    for (const Case& c : cases) EXPECT_EQ(Project().GetPropertyInNode(Node(c.key), c.name), c.value) << c.key << c.name;
    // A null node reads as empty text, just like a missing leaf, so the result alone can't tell
    // the two apart.
    EXPECT_EQ(Project().GetPropertyInNode(nullptr, "type"), "");
}

TEST_F(NodeOperations, CollectObjectIdsOfChildElements) {
    ProjectTree& project = Project();
    // The name filter ignores case but needs the whole element name; the next check shows that
    // "Translation" alone finds nothing.
    EXPECT_EQ(project.GetAllNodesInNode(Node("k3"), "translationLOOKUP"), QStringList({"4", "9"}));
    EXPECT_EQ(project.GetAllNodesInNode(Node("k3"), "Translation"), QStringList());
    // Without a name filter, the IDs come back whatever the child elements are called.
    EXPECT_EQ(project.GetAllNodesInNodeAll(Node("k2")), QStringList({"6", "14"}));
    EXPECT_EQ(project.Get1NodeInNode(Node("k3"), "TranslationLookup"), "9");  // the last one wins
    EXPECT_EQ(project.Get1NodeInNode(Node("k2"), "Chapter"), "");
    EXPECT_EQ(project.Get1NodeInNode(Node("k6"), "chapter"), "12");
}

TEST_F(NodeOperations, UpdateRewritesRemovesOrAddsLeaves) {
    ProjectTree& project = Project();
    TreeNode* menu = Node("k18");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(project.UpdatePropertyInNode(menu, "MENUNAME", "Start", false));
    EXPECT_EQ(project.GetPropertyInNode(menu, "menuname"), "Start");
    // The whole leaf text is replaced, name included. The bars on both sides also require the leaf
    // to stand between other children, so it kept a place inside the list.
    EXPECT_TRUE(ChildTexts(menu).contains("|MENUNAME = Start|"));  // the caller's case

    // Nothing changes in either call: a missing leaf can't be removed, and without permission to
    // add, the value 30 has nowhere to go.
    EXPECT_FALSE(project.UpdatePropertyInNode(menu, "enterAction", "<none>", true));
    EXPECT_FALSE(project.UpdatePropertyInNode(menu, "enterAction", "30", false));
    const int before = Tree().Count();
    EXPECT_TRUE(project.UpdatePropertyInNode(menu, "startingMenuItemID", "<none>", true));
    EXPECT_EQ(Tree().Count(), before - 1);

    // Added after the leading leaves, before the first child element.
    TreeNode* chapter = Node("k12");
    ASSERT_NE(chapter, nullptr);
    EXPECT_TRUE(project.UpdatePropertyInNode(chapter, "note", "x", true));
    ASSERT_EQ(ChildTexts(chapter), "objectID = 12|translationLookupID = 4|note = x|MediaTrack");
    // The third child is the new leaf. It has no key, so later code must reach it through its
    // element.
    TreeNode* added = chapter->Child()->Next()->Next();
    EXPECT_EQ(added->Image(), "prop");
    EXPECT_EQ(added->Key(), "");

    // An element whose first child is an element gets the leaf second.
    TreeNode* bare = Tree().Add(chapter, tvwChild, "", "Extra");
    Tree().Add(bare, tvwChild, "", "Inner");
    Tree().Add(bare->Child(), tvwChild, "", "objectID = 40");
    EXPECT_TRUE(project.UpdatePropertyInNode(bare, "kind", "a", true));
    EXPECT_EQ(ChildTexts(bare), "Inner|kind = a");

    TreeNode* empty = Tree().Add(chapter, tvwChild, "", "Empty");
    // An element without children gets no leaf even though adding is allowed, and the false result
    // is the caller's sign of that.
    EXPECT_FALSE(project.UpdatePropertyInNode(empty, "kind", "a", true));
    EXPECT_EQ(empty->Children(), 0);
}

TEST_F(NodeOperations, ParentNodeIsTheSelectionOrItsNearestElement) {
    // Nothing is selected after loading, so callers must expect null.
    EXPECT_EQ(Project().GetParentNode(), nullptr);
    TreeNode* track = Node("k11");
    ASSERT_NE(track, nullptr);
    // The first child is an attribute leaf, so the answer is the element that owns it. Selecting
    // the element itself gives that element, not its parent.
    track->Child()->SetSelected(true);
    EXPECT_EQ(Project().GetParentNode(), track);
    track->SetSelected(true);
    EXPECT_EQ(Project().GetParentNode(), track);
    // A selected top-level leaf has no element above it, so the result is null despite a
    // selection.
    Tree().Add(nullptr, tvwChild, "", "a comment after the root", "comment")->SetSelected(true);
    EXPECT_EQ(Project().GetParentNode(), nullptr);
}

TEST_F(NodeOperations, GetNodeByKeyGivesNoNodeForAMissingKey) {
    const TreeNode* source = GetNodeByKey("k7");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Text(), "MediaSource");
    EXPECT_EQ(GetNodeByKey("k99"), nullptr);
    // Added leaves carry an empty key, yet searching for an empty key finds none of them.
    EXPECT_EQ(GetNodeByKey(""), nullptr);
}
