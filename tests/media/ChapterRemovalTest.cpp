/*
 * Checks, on a small project loaded into the tree, how chapters and tracks are taken out and how
 * the menu actions that played them are pointed at new chapters. Removal leaves the actions'
 * mediaObjectID as it was; relinking then pairs old and new IDs by their place in the two lists.
 * The tree searches are checked on the same project. The fixture loads it again before each test,
 * so a test may alter the tree.
 */
#include "media/ChapterRemoval.h"
#include "media/FindInTree.h"
#include "platform/treeview.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"
#include "project/XmlToTreeView.h"
#include "services/Module1.h"
#include "support/DialogScript.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Takes id and id + 1, so Lookup(21) also uses 22 and fits between chapter 20 and its track 23.
QByteArray Lookup(int id, const char* value) {
    return "<TranslationLookup objectID=\"" + QByteArray::number(id) + "\"><Translation objectID=\"" +
           QByteArray::number(id + 1) + "\" languageCode=\"en\" value=\"" + value + "\"/></TranslationLookup>";
}

// Chapter id announced by a comment, named by lookup id + 1, with a video track
// id + 3 and an audio track (audioTrack) that shares lookup 40. nameLookup
// overrides the name's lookup.
QByteArray Chapter(int id, int audioTrack, int nameLookup = 0) {
    const QByteArray n = QByteArray::number(id);
    return "<!-- -> Chapter " + n + " --><Chapter objectID=\"" + n + "\" translationLookupID=\"" +
           QByteArray::number(nameLookup ? nameLookup : id + 1) + "\"><MediaTrack objectID=\"" +
           QByteArray::number(id + 3) + "\" startFrame=\"0\" endFrame=\"9\" type=\"video\"/><MediaTrack objectID=\"" +
           QByteArray::number(audioTrack) + "\" translationLookupID=\"40\" type=\"audio\"/></Chapter>";
}

// Takes three IDs: button 52 has action 53 and PlayAction 54, and it is the last one whose
// mediaObjectID the tests read.
QByteArray Button(int id, int chapter) {
    return "<ButtonMenu objectID=\"" + QByteArray::number(id) + "\"><Action objectID=\"" + QByteArray::number(id + 1) +
           "\"><PlayAction objectID=\"" + QByteArray::number(id + 2) + "\" titleID=\"6\" mediaObjectID=\"" +
           QByteArray::number(chapter) + "\"/></Action></ButtonMenu>";
}

// Title 6 with four chapters (20, 24, 28, 32; the last names Media as its
// lookup), menu 51 "Main" whose buttons 52, 55 and 58 play chapters 20, 32 and
// 20, and menu 61 without a name whose button 62 and own action play chapter 32.
const QByteArray kFourChaptersProject =
    "<RidUZazadOdorezi objectID=\"1\"><TranslationTable objectID=\"3\">" + Lookup(21, "1") + Lookup(25, "2") +
    Lookup(29, "3") + Lookup(40, "Audio") +
    "</TranslationTable><Media objectID=\"2\"><Title objectID=\"6\"><MediaSource objectID=\"7\" location=\"m.avi\"/>"
    "<!-- a note -->" +
    Chapter(20, 42) + Chapter(24, 43) + Chapter(28, 44) + Chapter(32, 45, 2) +
    "</Title></Media><LanguageMenus objectID=\"50\"><DivXMediaMenu objectID=\"51\" menuName=\"Main\">" +
    Button(52, 20) + Button(55, 32) + Button(58, 20) + "</DivXMediaMenu><DivXMediaMenu objectID=\"61\" menuName=\"\">" +
    Button(62, 32) +
    "<Action objectID=\"65\"><PlayAction objectID=\"66\" titleID=\"6\" mediaObjectID=\"32\"/></Action>"
    "</DivXMediaMenu></LanguageMenus></RidUZazadOdorezi>";

class ChapterRemovalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadXmlFileToTree(WriteProgramFile("project.xml", kFourChaptersProject), Tree()));
    }

    static TreeView& Tree() { return Project().Tree(); }
    static TreeNode* Node(int id) { return GetNodeByKey("k" + QString::number(id)); }
    // The texts of a node's children.
    static QStringList Children(int id) {
        QStringList texts;
        // Attributes are child nodes too, with texts such as "objectID = 6", so they show up in
        // the list beside the elements.
        for (const TreeNode* child = Node(id)->Child(); child; child = child->Next()) texts << child->Text();
        return texts;
    }
    static QString PlayedBy(int action) { return Project().GetPropertyInNode(Node(action), "mediaObjectID"); }
};

}  // namespace

TEST_F(ChapterRemovalTest, RemovesChaptersWithTheirCommentsAndLookups) {
    // 99 names no chapter and must not disturb the rest. Chapter 32 names element 2, Media, as its
    // lookup; deleting by ID without looking at the element's kind would take the whole title
    // away.
    RemoveChapters({"20", "24", "28", "32", "99"});
    EXPECT_EQ(Children(6), (QStringList{"objectID = 6", "MediaSource", " a note "})) << "a comment elsewhere stays";
    EXPECT_EQ(Children(3), (QStringList{"objectID = 3"})) << "names and the shared audio lookup";
    EXPECT_NE(Node(2), nullptr) << "a lookup ID that names no TranslationLookup removes nothing";
    EXPECT_EQ(Node(44), nullptr);
}

TEST_F(ChapterRemovalTest, RemovesTracksWithTheirLookups) {
    // Tracks 27 and 43 go together with lookup 40, while lookup 25 stays because it names the
    // chapter and not a track.
    RemoveMediaTracks(Node(24));
    EXPECT_EQ(Children(24), (QStringList{"objectID = 24", "translationLookupID = 25"}));
    EXPECT_EQ(Node(40), nullptr);
    EXPECT_NE(Node(25), nullptr);
    RemoveMediaTracks(Node(28));  // its lookup is gone already
    EXPECT_EQ(Node(44), nullptr);
}

TEST_F(ChapterRemovalTest, RelinkingPointsEveryActionAtTheNewChapter) {
    QList<int> shown;
    Dialogs()
        .ExpectMessage("Chapter with ID 32 deleted, but was in use at action in button 55 in menu Main")
        .ExpectMessage("Chapter with ID 32 deleted, but was in use at action in button 62 in menu 61");
    RemoveChapters({"20", "24", "28", "32"});
    // Three new chapters for four old ones pair 20 with 70, 24 with 71 and 28 with 72, so 32 is
    // left over. The callback receives the button that still plays it, and mid(1) drops the "k" of
    // the key.
    RelinkChapterActions(
        {"20", "24", "28", "32"}, {70, 71, 72}, [&](TreeNode* button) { shown << button->Key().mid(1).toInt(); },
        nullptr);
    EXPECT_EQ(PlayedBy(54), "70");
    EXPECT_EQ(PlayedBy(60), "70") << "a second reference to the same chapter too";
    EXPECT_EQ(Project().GetPropertyInNode(Node(54), "titleID"), "6");
    EXPECT_EQ(PlayedBy(57), "32") << "no successor: the reference stays, reported";
    EXPECT_EQ(PlayedBy(64), "32");
    EXPECT_EQ(PlayedBy(66), "32") << "a menu's own action: neither changed nor reported";
    EXPECT_EQ(shown, (QList<int>{55, 62}));
    EXPECT_TRUE(Node(55)->Expanded());
    EXPECT_TRUE(Node(62)->Expanded());
    EXPECT_FALSE(Node(52)->Expanded());
}

// Nothing is removed first: relinking goes by the ID texts and needs neither the old chapters gone
// nor the new ones present. Action 66 belongs to a menu itself and still follows 32 to 71; it is
// passed over just when there is no successor.
TEST_F(ChapterRemovalTest, RelinkingToMoreNewChaptersLeavesTheRestUnreferenced) {
    RelinkChapterActions(
        {"20", "32"}, {70, 71, 72, 73, 74}, [](TreeNode*) { ADD_FAILURE(); }, nullptr);
    EXPECT_EQ(PlayedBy(54), "70");
    EXPECT_EQ(PlayedBy(57), "71");
    EXPECT_EQ(PlayedBy(66), "71");
}

TEST_F(ChapterRemovalTest, FindInTreeComparesWholeLeafTexts) {
    TreeNode* found = nullptr;
    ASSERT_TRUE(FindInTree(ProjectRoot(), "MEDIAOBJECTID = 20", found));
    EXPECT_EQ(found->Parent(), Node(54)) << "the first in tree order";
    EXPECT_TRUE(FindInTree(ProjectRoot(), "titleid = 6", found));
    EXPECT_EQ(found->Parent(), Node(54));
    // The three leaves are those of PlayActions 57, 64 and 66.
    EXPECT_EQ(FindAllInTree(ProjectRoot(), "mediaobjectid = 32").size(), 3);
    EXPECT_TRUE(FindAllInTree(ProjectRoot(), "mediaobjectid = 3").isEmpty()) << "32 is not 3";

    TreeNode* untouched = Node(7);
    EXPECT_FALSE(FindInTree(ProjectRoot(), "Title", untouched)) << "an element with children never matches";
    EXPECT_EQ(untouched, Node(7));
    // The search looks below its start: the leaf given here has exactly the text asked for and
    // still gives no match.
    EXPECT_FALSE(FindInTree(Node(54)->Child(), "objectID = 54", untouched)) << "a start without children";
    EXPECT_EQ(untouched, Node(7));

    // False on entry means that the search has already ended, so the call returns true at once and
    // leaves the found node alone.
    bool keepGoing = false;
    EXPECT_TRUE(FindInTreeHide(Node(54)->Child(), "nothing", keepGoing, untouched)) << "a search already ended";
    EXPECT_EQ(untouched, Node(7));
}
