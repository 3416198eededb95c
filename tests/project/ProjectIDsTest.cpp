/*
 * Checks how object IDs are written, recognised and collected from a tree. IdForm pads a number to
 * at least four digits and PlainId strips that padding; two further rules decide which attribute
 * names refer to an object and which values refer to none. IdList holds the padded forms sorted as
 * text, and LoadIDs fills one from tree nodes. WalkFrom is checked for the same range of nodes:
 * the start, its later siblings and everything below them.
 */
#include "project/ProjectIDs.h"
#include "ProjectTestSupport.h"

TEST(ProjectIDs, FourDigitForm) {
    // The number is read from the front of the text, so "12abc" gives 12, text without a leading
    // number gives 0, and "&H10" is read as hexadecimal 16. The sign stays outside the four
    // digits: -3 becomes "-0003".
    const std::pair<const char*, const char*> cases[] = {
        {"7", "0007"},     {"123", "0123"},     {"10000", "10000"},
        {"", "0000"},      {"abc", "0000"},     {"007", "0007"},
        {" 12 ", "0012"},  {"-3", "-0003"},     {"2.5", "0002"},  // half to even
        {"3.5", "0004"},   {"12abc", "0012"},   {"&H10", "0016"},
        {"+5", "0005"},    {"1e3", "1000"},     {"9223372036854775807", "9223372036854775807"},
        {"1e30", "1E+30"}, {"-1e30", "-1E+30"},  // beyond 64 bits: no whole number's form
    };
    for (const auto& [text, form] : cases) EXPECT_EQ(IdForm(QString(text)), form) << text;
    EXPECT_EQ(PlainId("0057"), "57");
    // One zero must survive the stripping, or ID 0 would turn into empty text.
    EXPECT_EQ(PlainId("0000"), "0");
    EXPECT_EQ(PlainId("-0003"), "-3");
    EXPECT_EQ(PlainId("1E+30"), "1E+30");
}

TEST(ProjectIDs, ReferenceRule) {
    // Case and outer spaces don't matter. The action names count without ending in ID, and
    // "madeUpId" counts through its ending alone.
    for (const char* name : {"objectID", "translationLookupID", "menuID", " MENUID ", "startingMenuItemID",
                             "exitAction", "selectAction", "rightAction", "madeUpId"})
        EXPECT_TRUE(IsReferenceName(QString(name))) << name;
    // The two track IDs are exceptions to the ending rule; "idea" shows that ID at the beginning
    // is not enough.
    for (const char* name :
         {"trackID", "sourceTrackID", "defaultAudioTrack", "defaultSubtitleTrack", "location", "i", "idea", ""})
        EXPECT_FALSE(IsReferenceName(QString(name))) << name;
    for (const char* value : {"", "  ", "none", "NONE", " None "})
        EXPECT_TRUE(RefersToNothing(QString(value))) << value;
    // "0" is a real value here, and "none" must be the whole word, not just a beginning.
    for (const char* value : {"0", "nonexistent", "12"}) EXPECT_FALSE(RefersToNothing(QString(value))) << value;
}

TEST(ProjectIDs, ListKeepsTextOrderAndFindsFirstEqualEntry) {
    IdList ids;
    for (const char* form : {"9999", "0012", "10000", "0003", "0012"}) ids.Add(form);
    ASSERT_EQ(ids.Count(), 5);
    EXPECT_EQ(ids.At(1), "0003");
    EXPECT_EQ(ids.At(4), "10000");  // text order: before 9999
    EXPECT_EQ(ids.At(5), "9999");
    EXPECT_EQ(ids.Position("0012"), 2);  // the first of two equal entries
    EXPECT_EQ(ids.Position("10000"), 4);
    // Positions count from 1, which leaves 0 free to mean absent.
    EXPECT_EQ(ids.Position("0004"), 0);
    // Entries are compared as stored text, so a caller must pass the padded form: "12" misses the
    // entry "0012".
    EXPECT_FALSE(ids.Contains("12"));
    ids.AddAll({"0001", "99999"});
    EXPECT_EQ(ids.At(1), "0001");
    EXPECT_EQ(ids.Position("99999"), 7);
}

class LoadIDsTest : public ProjectTest {};

TEST_F(LoadIDsTest, CollectsObjectIdsOfTheNodeItsFollowingSiblingsAndTheirDescendants) {
    TreeView& tree = Tree();
    TreeNode* root = tree.Add(nullptr, tvwChild, "k1", "Root");
    tree.Add(root, tvwChild, {}, "objectID = 1");
    TreeNode* a = tree.Add(root, tvwChild, "k12", "A");
    tree.Add(a, tvwChild, {}, "OBJECTID=12");
    TreeNode* b = tree.Add(root, tvwChild, "k5", "B");
    tree.Add(b, tvwChild, {}, " objectid  = 5");
    TreeNode* inner = tree.Add(b, tvwChild, "k10000", "C");
    tree.Add(inner, tvwChild, {}, "objectID = 10000");
    tree.Add(inner, tvwChild, {}, "objectIDs = 3");               // another name
    tree.Add(inner, tvwChild, {}, "objectID");                    // no value
    tree.Add(nullptr, tvwChild, {}, "objectID = 77", "comment");  // top-level leaf after the root

    IdList ids;
    LoadIDs(root, ids);
    ASSERT_EQ(ids.Count(), 5);
    EXPECT_EQ((QStringList{ids.At(1), ids.At(2), ids.At(3), ids.At(4), ids.At(5)}),
              (QStringList{"0001", "0005", "0012", "0077", "10000"}));

    ids.Clear();
    LoadIDs(b, ids);  // B, its descendants; A comes before it and is left out
    // The top-level 77 is not reached this time, because the walk ends with the children of B's
    // parent. That leaves 5 and 10000.
    EXPECT_EQ(ids.Count(), 2);
    EXPECT_TRUE(ids.Contains("0005"));
    EXPECT_FALSE(ids.Contains("0012"));
}

TEST_F(LoadIDsTest, WalkVisitsEachNodeBeforeItsChildrenAndStopsAtTheStartsParent) {
    TreeView& tree = Tree();
    TreeNode* root = tree.Add(nullptr, tvwChild, {}, "r");
    TreeNode* a = tree.Add(root, tvwChild, {}, "a");
    tree.Add(a, tvwChild, {}, "a1");
    TreeNode* b = tree.Add(root, tvwChild, {}, "b");
    TreeNode* b1 = tree.Add(b, tvwChild, {}, "b1");
    tree.Add(b1, tvwChild, {}, "b11");
    tree.Add(root, tvwChild, {}, "c");
    tree.Add(nullptr, tvwChild, {}, "after");
    QStringList seen;
    WalkFrom(a, [&](TreeNode* node) { seen << node->Text(); });
    // "after" is missing because it is a sibling of a's parent, not of a.
    EXPECT_EQ(seen.join(' '), "a a1 b b1 b11 c");
    seen.clear();
    WalkFrom(root, [&](TreeNode* node) { seen << node->Text(); });
    EXPECT_EQ(seen.join(' '), "r a a1 b b1 b11 c after");
    seen.clear();
    WalkFrom(nullptr, [&](TreeNode* node) { seen << node->Text(); });
    EXPECT_TRUE(seen.isEmpty());
}
