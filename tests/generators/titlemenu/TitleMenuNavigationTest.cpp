/*
 * Checks how the buttons of one title page are linked for remote-control style movement, first as
 * plain data and then as attributes in the project tree. Page builds the button set for a page
 * situation, TitlePageNavigation turns it into links, and Links flattens those into one string
 * that a table row can hold. The last test passes the same kind of links to
 * WriteTitlePageNavigation and reads them back from the nodes.
 */
#include "generators/titlemenu/TitleMenuNavigation.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"

#include <gtest/gtest.h>

namespace {

// Page page of pageCount with pictures picture buttons "b1".., and the page
// buttons "P", "M", "N" where the page has them.
TitlePageButtons Page(int pageCount, int page, int pictures, bool withMain) {
    // An id left empty means the page has no such button: page 1 gets no "P" and the last page no
    // "N", so a single page has neither.
    TitlePageButtons buttons;
    for (int i = 1; i <= pictures; ++i) buttons.pictures << "b" + QString::number(i);
    if (page > 1) buttons.previous = "P";
    if (withMain) buttons.main = "M";
    if (page < pageCount) buttons.next = "N";
    return buttons;
}

// "id:left/right/down" per button, in ring order.
QString Links(const TitlePageButtons& page) {
    // An empty link leaves nothing after its slash, which is why many expected entries end in "/".
    QStringList links;
    for (const TitleButtonLinks& button : TitlePageNavigation(page))
        links << button.objectID + ':' + button.leftAction + '/' + button.rightAction + '/' + button.downAction;
    return links.join(' ');
}

}  // namespace

TEST(TitleMenuNavigationTest, EveryPageSituationClosesItsOwnRing) {
    struct Case {
        int pageCount, page, pictures;
        bool main;
        const char* links;
    };
    // The ring runs through the pictures, then P, M and N, skipping those absent, and its ends
    // meet. On page 2 of 3 with three pictures it is b1 b2 b3 P M N, so b1 goes left to N and N
    // goes right to b1. Down is set only on the last picture, and only when there is a main
    // button.
    const Case cases[] = {
        // the only page
        {1, 1, 1, false, "b1:b1/b1/"},
        {1, 1, 1, true, "b1:M/M/M M:b1/b1/"},
        {1, 1, 2, false, "b1:b2/b2/ b2:b1/b1/"},
        {1, 1, 3, true, "b1:M/b2/ b2:b1/b3/ b3:b2/M/M M:b3/b1/"},
        // first of several
        {2, 1, 2, false, "b1:N/b2/ b2:b1/N/ N:b2/b1/"},
        {3, 1, 3, true, "b1:N/b2/ b2:b1/b3/ b3:b2/M/M M:b3/N/ N:M/b1/"},
        // between first and last
        {3, 2, 2, false, "b1:N/b2/ b2:b1/P/ P:b2/N/ N:P/b1/"},
        {3, 2, 3, true, "b1:N/b2/ b2:b1/b3/ b3:b2/P/M P:b3/M/ M:P/N/ N:M/b1/"},
        // last of several, also with one button (9 items at 8 a page)
        {2, 2, 1, false, "b1:P/P/ P:b1/b1/"},
        {2, 2, 1, true, "b1:M/P/M P:b1/M/ M:P/b1/"},
        {3, 3, 4, true, "b1:M/b2/ b2:b1/b3/ b3:b2/b4/ b4:b3/P/M P:b4/M/ M:P/b1/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Links(Page(c.pageCount, c.page, c.pictures, c.main)), c.links)
            << "page " << c.page << " of " << c.pageCount << ", " << c.pictures << " pictures, main " << c.main;
}

TEST(TitleMenuNavigationTest, WritesTheLinksOntoTheButtonNodes) {
    TreeNode* menu = AddElementNode(nullptr, "Menu", 10, "menu", "objectid");
    TreeNode* b1 = AddElementNode(menu, "ButtonMenu", 11, "button", "objectid");
    AddAttributeLeaf(b1, "leftAction", "99");  // from an earlier page layout: replaced
    TreeNode* b2 = AddElementNode(menu, "ButtonMenu", 12, "button", "objectid");
    TreeNode* main = AddElementNode(menu, "ButtonMenu", 13, "button", "objectid");
    TitlePageButtons page;
    // The links find their nodes by these ids, so they must match the numbers given to
    // AddElementNode above.
    page.pictures = {"11", "12"};
    page.main = "13";
    WriteTitlePageNavigation(TitlePageNavigation(page));

    const ProjectTree& project = Project();
    auto links = [&](TreeNode* node) {
        return project.GetPropertyInNode(node, "leftAction") + '/' + project.GetPropertyInNode(node, "rightAction") +
               '/' + project.GetPropertyInNode(node, "downAction") + '/' + project.GetPropertyInNode(node, "upAction");
    };
    // The ring is 11, 12, 13: left of the first is the last. Down and up stay empty here, and only
    // button 12, the last picture, gets a down link to 13.
    EXPECT_EQ(links(b1), "13/12//");
    EXPECT_EQ(links(b2), "11/13/13/");
    EXPECT_EQ(links(main), "12/11//");
}
