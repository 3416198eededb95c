// The ring of links that closes a page of picture buttons, on title pages
// ("b1".., Previous "P", Main "M", Next "N") and chapter pages (with Setup "S"
// on the first page), and its writing onto the button nodes.

#include "generators/pageeditor/GeneratorRun.h"
#include "generators/pageeditor/NavigationLink.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"

#include <gtest/gtest.h>
#include <QMap>

namespace {

// Page page of pageCount with picture buttons named prefix 1.., and "P", "M",
// "S", "N" where the page has them (Setup only on the first page).
PageRing Page(const QString& prefix, int pageCount, int page, int pictures, bool withMain, bool withSetup) {
    PageRing buttons;
    for (int i = 1; i <= pictures; ++i) buttons.pictures << prefix + QString::number(i);
    if (page > 1) buttons.previous = "P";
    if (withMain) buttons.main = "M";
    if (withSetup && page == 1) buttons.setup = "S";
    if (page < pageCount) buttons.next = "N";
    return buttons;
}

// "id:left/right/down" per button, in the order their first link is written.
QString Links(const PageRing& page) {
    QStringList order;
    QMap<QString, QMap<QString, QString>> keys;
    for (const NavigationLink& link : PageRingLinks(page)) {
        if (!order.contains(link.button)) order << link.button;
        EXPECT_FALSE(keys[link.button].contains(link.attribute)) << "written twice: " << link.button.toStdString();
        keys[link.button][link.attribute] = link.target;
    }
    QStringList links;
    for (const QString& button : order) {
        const QMap<QString, QString>& key = keys[button];
        EXPECT_FALSE(key.contains("upAction"));
        links << button + ':' + key["leftAction"] + '/' + key["rightAction"] + '/' + key["downAction"];
    }
    return links.join(' ');
}

}  // namespace

TEST(PageRingTest, EveryTitleAndChapterPageClosesItsOwnRing) {
    struct Case {
        const char* prefix;  // "b" a title page's picture buttons, "c" a chapter page's
        int pageCount, page, pictures;
        bool main, setup;
        const char* links;
    };
    const Case cases[] = {
        // title pages: the only page
        {"b", 1, 1, 1, false, false, "b1:b1/b1/"},
        {"b", 1, 1, 1, true, false, "b1:M/M/M M:b1/b1/"},
        {"b", 1, 1, 2, false, false, "b1:b2/b2/ b2:b1/b1/"},
        {"b", 1, 1, 3, true, false, "b1:M/b2/ b2:b1/b3/ b3:b2/M/M M:b3/b1/"},
        // first of several
        {"b", 2, 1, 2, false, false, "b1:N/b2/ b2:b1/N/ N:b2/b1/"},
        {"b", 3, 1, 3, true, false, "b1:N/b2/ b2:b1/b3/ b3:b2/M/M M:b3/N/ N:M/b1/"},
        // between first and last
        {"b", 3, 2, 2, false, false, "b1:N/b2/ b2:b1/P/ P:b2/N/ N:P/b1/"},
        {"b", 3, 2, 3, true, false, "b1:N/b2/ b2:b1/b3/ b3:b2/P/M P:b3/M/ M:P/N/ N:M/b1/"},
        // last of several, also with one button (9 items at 8 a page)
        {"b", 2, 2, 1, false, false, "b1:P/P/ P:b1/b1/"},
        {"b", 2, 2, 1, true, false, "b1:M/P/M P:b1/M/ M:P/b1/"},
        {"b", 3, 3, 4, true, false, "b1:M/b2/ b2:b1/b3/ b3:b2/b4/ b4:b3/P/M P:b4/M/ M:P/b1/"},
        // chapter pages: one page, with and without Main and Setup
        {"c", 1, 1, 1, false, false, "c1:c1/c1/"},
        {"c", 1, 1, 1, true, false, "c1:M/M/M M:c1/c1/"},
        {"c", 1, 1, 1, false, true, "c1:S/S/ S:c1/c1/"},
        {"c", 1, 1, 1, true, true, "c1:S/M/M M:c1/S/ S:M/c1/"},
        {"c", 1, 1, 3, true, true, "c1:S/c2/ c2:c1/c3/ c3:c2/M/M M:c3/S/ S:M/c1/"},
        // the first of several: Setup without Main leads left to the last chapter
        {"c", 2, 1, 2, true, true, "c1:N/c2/ c2:c1/M/M M:c2/S/ S:M/N/ N:S/c1/"},
        {"c", 2, 1, 2, false, true, "c1:N/c2/ c2:c1/S/ S:c2/N/ N:S/c1/"},
        {"c", 2, 1, 2, false, false, "c1:N/c2/ c2:c1/N/ N:c2/c1/"},
        // a middle page of three
        {"c", 3, 2, 2, true, true, "c1:N/c2/ c2:c1/P/M P:c2/M/ M:P/N/ N:M/c1/"},
        // the last page, also with a single chapter (9 chapters at 8 a page)
        {"c", 3, 3, 2, true, true, "c1:M/c2/ c2:c1/P/M P:c2/M/ M:P/c1/"},
        {"c", 2, 2, 1, true, false, "c1:M/P/M P:c1/M/ M:P/c1/"},
        {"c", 2, 2, 1, false, false, "c1:P/P/ P:c1/c1/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Links(Page(c.prefix, c.pageCount, c.page, c.pictures, c.main, c.setup)), c.links)
            << c.prefix << ": page " << c.page << " of " << c.pageCount << ", " << c.pictures << " pictures, main "
            << c.main << ", setup " << c.setup;
}

TEST(PageRingTest, TheLinksAreWrittenOntoTheButtonNodes) {
    TreeNode* menu = AddElementNode(nullptr, "Menu", 10, "menu", "objectid");
    TreeNode* b1 = AddElementNode(menu, "ButtonMenu", 11, "button", "objectid");
    AddAttributeLeaf(b1, "leftAction", "99");  // from an earlier page layout: replaced
    TreeNode* b2 = AddElementNode(menu, "ButtonMenu", 12, "button", "objectid");
    TreeNode* main = AddElementNode(menu, "ButtonMenu", 13, "button", "objectid");
    PageRing page;
    page.pictures = {"11", "12"};
    page.main = "13";
    WriteNavigationLinks(PageRingLinks(page));

    const ProjectTree& project = Project();
    auto links = [&](TreeNode* node) {
        return project.GetPropertyInNode(node, "leftAction") + '/' + project.GetPropertyInNode(node, "rightAction") +
               '/' + project.GetPropertyInNode(node, "downAction") + '/' + project.GetPropertyInNode(node, "upAction");
    };
    EXPECT_EQ(links(b1), "13/12//");
    EXPECT_EQ(links(b2), "11/13/13/");
    EXPECT_EQ(links(main), "12/11//");
}
