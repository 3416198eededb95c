#include "generators/titlemenu/TitleMenuLayout.h"

#include <gtest/gtest.h>

TEST(TitleMenuLayout, WorkedExamplesGiveEvenRowsAndColumns) {
    struct Case {
        QSizeF page, button;
        int perPage;
        QList<double> columns;
        double row1, row2;
    };
    const Case cases[] = {
        {{720, 576}, {120, 90}, 8, {48, 216, 384, 552}, 137, 262},
        {{720, 576}, {120, 90}, 6, {90, 300, 510}, 137, 262},
        {{640, 480}, {120, 90}, 8, {32, 184, 336, 488}, 105, 230},
        {{640, 480}, {120, 90}, 6, {70, 260, 450}, 105, 230},
    };
    for (const Case& c : cases) {
        const int n = c.perPage / 2;
        // Page 1 shown, button 1 anywhere before: the layout puts it at the margin first.
        const QList<QPointF> places = AutoTitlePlaces(c.perPage * 2, c.perPage, 1, c.page, c.button, 0);
        for (int i = 1; i <= c.perPage * 2; ++i) {
            const int slot = (i - 1) % c.perPage;
            EXPECT_DOUBLE_EQ(places[i].x(), c.columns[slot % n]) << c.page.width() << " " << i;
            EXPECT_DOUBLE_EQ(places[i].y(), slot < n ? c.row1 : c.row2) << c.page.width() << " " << i;
        }
    }
}

TEST(TitleMenuLayout, PageCountsAndTheStepFromButtonOne) {
    struct Count {
        int buttons, perPage, pages;
    };
    for (const Count& c : {Count{0, 8, 0}, Count{1, 8, 1}, Count{8, 8, 1}, Count{9, 8, 2}, Count{13, 6, 3},
                           Count{13, 8, 2}, Count{14, 6, 3}, Count{14, 8, 2}})
        EXPECT_EQ(TitlePageCount(c.buttons, c.perPage), c.pages) << c.buttons << "/" << c.perPage;

    // Another page shown while button 1 stands off the margin: its left edge is the step.
    const QList<QPointF> places = AutoTitlePlaces(14, 6, 2, {720, 576}, {120, 90}, 10);
    EXPECT_DOUBLE_EQ(places[7].x(), 90);
    EXPECT_DOUBLE_EQ(places[8].x(), 90 + 130);
    EXPECT_DOUBLE_EQ(places[10].x(), 90);  // second row
    EXPECT_DOUBLE_EQ(places[10].y(), 262);
    EXPECT_DOUBLE_EQ(places[13].x(), 90);  // page 3 starts at the first slot
    EXPECT_DOUBLE_EQ(places[13].y(), 137);
}
