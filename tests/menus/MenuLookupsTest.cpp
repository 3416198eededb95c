// The containers of menus: language menus found by code, made on demand, and
// MenuTracks found or made with Media.

#include "menus/MenuLookups.h"
#include "project/ProjectTestSupport.h"
#include "project/TreeViewToXml.h"

namespace {

class MenuLookupsTest : public ProjectTest {
protected:
    // Elements stand in the tree under the key "k" followed by their objectID, so element 2 is
    // found as "k2".
    static TreeNode* Node(int objectID) { return Tree().Find("k" + QString::number(objectID)); }
    static QString Xml(int objectID) { return TreeToXmlString(Node(objectID)); }
};

// Elements 2 and 5 carry the same code in different case, each with menus of its own, so a result
// tells which of them was taken. Element 7 has a code but no menus.
const QByteArray kTwoEnglish =
    R"(<RidUZazadOdorezi objectID="1">)"
    R"(<LanguageMenus objectID="2" languageCode="EN"><DivXMediaMenu objectID="3"/><DivXMediaMenu objectID="4"/></LanguageMenus>)"
    R"(<LanguageMenus objectID="5" languageCode="en"><DivXMediaMenu objectID="6"/></LanguageMenus>)"
    R"(<LanguageMenus objectID="7" languageCode="de"/>)"
    R"(</RidUZazadOdorezi>)";

TEST_F(MenuLookupsTest, LanguageCodesMatchWithoutRegardToCaseAndTheFirstElementWins) {
    ASSERT_TRUE(OpenText(kTwoEnglish));
    EXPECT_EQ(IsLanguageMenusThere("en"), Node(2));
    EXPECT_EQ(IsLanguageMenusThere("En"), Node(2));
    // Only the menus of the first match are listed; menu 6 of the second English element is not
    // added to them.
    EXPECT_EQ(LoadAllMenus("en"), QStringList({"3", "4"}));
    // A language menu without menus is an empty list, kept apart from no language menu.
    EXPECT_EQ(LoadAllMenus("DE"), QStringList());
    // The whole code has to match: "e" is no prefix search, and the blank at the end of "en " is
    // not trimmed away.
    for (const char* code : {"<new>", "??", "e", "en "}) {
        EXPECT_EQ(IsLanguageMenusThere(code), nullptr) << code;
        EXPECT_EQ(LoadAllMenus(code), std::nullopt) << code;
    }
}

TEST_F(MenuLookupsTest, NewLanguageMenusKeepTheCodeAsGivenAndAreFoundAfterwards) {
    ASSERT_TRUE(OpenText(R"(<RidUZazadOdorezi objectID="1"/>)"));
    const TreeNode* first = CreateLanguageMenusNode("FR");
    // Creating does not look for an element with that code first, so the same code twice gives two
    // elements. A caller that wants one has to ask IsLanguageMenusThere before.
    const TreeNode* second = CreateLanguageMenusNode("FR");
    EXPECT_EQ(first, Node(2));
    EXPECT_EQ(second, Node(3));
    EXPECT_EQ(Xml(2), R"(<LanguageMenus objectID="2" languageCode="FR" startingMenuID="none" rootMenuID="none"/>)");
    EXPECT_EQ(Node(2)->Image(), "menulang");
    // The root holds ID 1 and the two new elements took 2 and 3, which leaves 4 as the next.
    EXPECT_EQ(Project().NextObjectID, 4);
    EXPECT_EQ(IsLanguageMenusThere("fr"), Node(2));
}

TEST_F(MenuLookupsTest, MenuTracksAreFoundOrMadeWithWhatIsMissing) {
    struct Case {
        const char* project;
        int menuTracks;  // objectID of the MenuTracks returned
        const char* root;
    } cases[] = {
        {R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"><MenuTracks objectID="3"/></Media></RidUZazadOdorezi>)",
         3,
         R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"><MenuTracks objectID="3"/></Media></RidUZazadOdorezi>)"},
        {R"(<RidUZazadOdorezi objectID="1"><MEDIA objectID="2"/></RidUZazadOdorezi>)", 3,
         R"(<RidUZazadOdorezi objectID="1"><MEDIA objectID="2"><MenuTracks objectID="3"/></MEDIA></RidUZazadOdorezi>)"},
        {R"(<RidUZazadOdorezi objectID="1"/>)", 3,
         R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"><MenuTracks objectID="3"/></Media></RidUZazadOdorezi>)"},
        // A Media deeper down is not the project's.
        {R"(<RidUZazadOdorezi objectID="1"><Title objectID="2"><Media objectID="3"><MenuTracks objectID="4"/></Media></Title></RidUZazadOdorezi>)",
         6,
         R"(<RidUZazadOdorezi objectID="1"><Title objectID="2"><Media objectID="3"><MenuTracks objectID="4"/></Media></Title>)"
         R"(<Media objectID="5"><MenuTracks objectID="6"/></Media></RidUZazadOdorezi>)"},
    };
    for (const Case& c : cases) {
        // Set back before each project, so that the IDs of made nodes follow from this project
        // alone. In the last case 4 is the highest in use, so Media becomes 5 and MenuTracks 6.
        Project().NextObjectID = 0;
        ASSERT_TRUE(OpenText(c.project));
        const TreeNode* menuTracks = GetMenuTracksOrCreate();
        EXPECT_EQ(menuTracks, Node(c.menuTracks)) << c.project;
        // The whole project is compared from its root, so a node made needlessly or in the wrong
        // place shows up too.
        EXPECT_EQ(Xml(1), c.root);
        EXPECT_EQ(Node(c.menuTracks)->Image(), "menutracks");
    }
}

TEST_F(MenuLookupsTest, AnEmptyTreeHasNoContainersAndGetsNone) {
    EXPECT_EQ(IsLanguageMenusThere("en"), nullptr);
    EXPECT_EQ(LoadAllMenus("en"), std::nullopt);
    EXPECT_EQ(CreateLanguageMenusNode("en"), nullptr);
    EXPECT_EQ(GetMenuTracksOrCreate(), nullptr);
    // A refused creation must not leave a first node behind in the empty tree.
    EXPECT_EQ(Tree().Count(), 0);
}

TEST_F(MenuLookupsTest, TheLanguageMenusOfANodeIsItsNearestSuchAncestor) {
    ASSERT_TRUE(OpenText(kTwoEnglish));
    // Attributes are nodes of the tree as well: the child of menu 6 is an attribute leaf, and the
    // way up leads from it over the menu to element 5.
    EXPECT_EQ(LanguageMenusOfNode(Node(6)->Child()), Node(5));
    // The search begins at the node itself, so a LanguageMenus is its own answer.
    EXPECT_EQ(LanguageMenusOfNode(Node(2)), Node(2));
    EXPECT_EQ(LanguageMenusOfNode(Node(1)), nullptr);
    EXPECT_EQ(LanguageMenusOfNode(nullptr), nullptr);
}

}  // namespace
