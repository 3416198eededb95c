/*
 * Checks the arithmetic that spreads chapter buttons over menu pages, and how a translation's
 * value becomes a chapter caption. Places come in one list indexed by chapter number from 1,
 * running on across pages.
 */
#include "generators/chaptermenu/ChapterLayout.h"
#include "generators/chaptermenu/ChapterList.h"

#include <gtest/gtest.h>

TEST(ChapterLayout, PagesAndPlacesOnTwoRows) {
    struct Count {
        int chapters, perPage, pages;
    };
    // A part-filled page counts as a whole one: 13 chapters at 6 a page need 3. No chapters give
    // no page.
    for (const Count& c : {Count{13, 6, 3}, Count{14, 6, 3}, Count{13, 8, 2}, Count{14, 8, 2}, Count{8, 8, 1},
                           Count{9, 8, 2}, Count{1, 6, 1}, Count{200, 8, 25}, Count{0, 8, 0}})
        EXPECT_EQ(ChapterPageCount(c.chapters, c.perPage), c.pages) << c.chapters << "/" << c.perPage;

    // 8 a page on 640 x 480 with buttons of 120 x 90: columns 32, 184, 336, 488; rows 95 and 220.
    const QList<QPointF> eight = AutoChapterPlaces(9, 8, QSizeF(640, 480), QSizeF(120, 90));
    // The width left over is shared among the gaps: 640 - 4 * 120 = 160 over 5 gaps is 32, and
    // each column is 32 + 120 further on.
    EXPECT_EQ(eight[1], QPointF(32, 95));
    EXPECT_EQ(eight[4], QPointF(488, 95));
    EXPECT_EQ(eight[5], QPointF(32, 220));
    EXPECT_EQ(eight[8], QPointF(488, 220));
    EXPECT_EQ(eight[9], QPointF(32, 95));  // page 2 starts at the top again
    // 6 a page: columns 70, 260, 450.
    const QList<QPointF> six = AutoChapterPlaces(7, 6, QSizeF(640, 480), QSizeF(120, 90));
    // Here 640 - 3 * 120 = 280 over 4 gaps gives 70.
    EXPECT_EQ(six[3], QPointF(450, 95));
    EXPECT_EQ(six[4], QPointF(70, 220));
    EXPECT_EQ(six[7], QPointF(70, 95));
}

TEST(ChapterLayout, ChapterNamesFromTranslations) {
    struct Name {
        const char* value;
        const char* caption;
    };
    // Plain numbers get the "Chapter" prefix; a leading zero or space prevents it, and outer
    // spaces are trimmed.
    for (const Name& n : {Name{"3", "Chapter 3"}, Name{"12", "Chapter 12"}, Name{" Intro ", "Intro"},
                          Name{"007", "007"}, Name{"", ""}, Name{"2.5", "Chapter 2.5"}, Name{" 4", "4"}})
        EXPECT_EQ(ChapterNameOfValue(n.value), n.caption) << n.value;
}
