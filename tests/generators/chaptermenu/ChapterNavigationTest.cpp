#include "generators/chaptermenu/ChapterNavigation.h"

#include <gtest/gtest.h>
#include <QMap>

namespace {

// Page page of pageCount with chapter buttons "c1".., and "P", "M", "S", "N"
// where the page has them (Setup only on the first page).
ChapterPageButtons Page(int pageCount, int page, int chapters, bool withMain, bool withSetup) {
    ChapterPageButtons buttons;
    for (int i = 1; i <= chapters; ++i) buttons.chapters << "c" + QString::number(i);
    if (page > 1) buttons.previous = "P";
    if (withMain) buttons.main = "M";
    if (withSetup && page == 1) buttons.setup = "S";
    if (page < pageCount) buttons.next = "N";
    return buttons;
}

// "id:left/right/down" per button, in the order their first link is written.
QString Links(const ChapterPageButtons& page) {
    QStringList order;
    QMap<QString, QMap<QString, QString>> keys;
    for (const NavigationLink& link : ChapterPageLinks(page)) {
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

TEST(ChapterNavigationTest, EveryPageClosesItsOwnRing) {
    struct Case {
        int pageCount, page, chapters;
        bool main, setup;
        const char* links;
    };
    const Case cases[] = {
        // one page, with and without Main and Setup
        {1, 1, 1, false, false, "c1:c1/c1/"},
        {1, 1, 1, true, false, "c1:M/M/M M:c1/c1/"},
        {1, 1, 1, false, true, "c1:S/S/ S:c1/c1/"},
        {1, 1, 1, true, true, "c1:S/M/M M:c1/S/ S:M/c1/"},
        {1, 1, 3, true, true, "c1:S/c2/ c2:c1/c3/ c3:c2/M/M M:c3/S/ S:M/c1/"},
        // the first of several: Setup without Main leads left to the last chapter
        {2, 1, 2, true, true, "c1:N/c2/ c2:c1/M/M M:c2/S/ S:M/N/ N:S/c1/"},
        {2, 1, 2, false, true, "c1:N/c2/ c2:c1/S/ S:c2/N/ N:S/c1/"},
        {2, 1, 2, false, false, "c1:N/c2/ c2:c1/N/ N:c2/c1/"},
        // a middle page of three
        {3, 2, 2, true, true, "c1:N/c2/ c2:c1/P/M P:c2/M/ M:P/N/ N:M/c1/"},
        // the last page, also with a single chapter (9 chapters at 8 a page)
        {3, 3, 2, true, true, "c1:M/c2/ c2:c1/P/M P:c2/M/ M:P/c1/"},
        {2, 2, 1, true, false, "c1:M/P/M P:c1/M/ M:P/c1/"},
        {2, 2, 1, false, false, "c1:P/P/ P:c1/c1/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Links(Page(c.pageCount, c.page, c.chapters, c.main, c.setup)), c.links)
            << "page " << c.page << " of " << c.pageCount << ", " << c.chapters << " chapters, main " << c.main
            << ", setup " << c.setup;
}
