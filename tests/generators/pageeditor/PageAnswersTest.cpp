/*
 * Checks, from tables of typed text, how an answer becomes a page side, a whole number or a menu
 * name, and how one drag step is snapped to guides. The answer functions take only the text, while
 * SnapToGuides also carries state between steps through the guide number it is handed and
 * overwrites.
 */
#include "canvas/GuideSnap.h"
#include "generators/pageeditor/PageAnswers.h"

#include <gtest/gtest.h>

// Rounding comes before the limit and the lowering: 99.5 becomes 100 and passes while 99 is
// refused, and 1000.6 becomes 1001, then 1000.
TEST(PageAnswers, PageSideIsAtLeast100AndLoweredToAMultipleOf4) {
    const struct {
        const char* answer;
        std::optional<int32_t> side;
    } cases[] = {
        {"721", 720},          {"103", 100},       {"100", 100},   {"99", std::nullopt},   {"99.5", 100},
        {"100.5", 100},        {"1000.6", 1000},   {"640px", 640}, {"0", std::nullopt},    {"-720", std::nullopt},
        {"abc", std::nullopt}, {"", std::nullopt}, {"4096", 4096}, {"4100", std::nullopt}, {"1e12", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PageSideAnswer(c.answer), c.side) << c.answer;
}

TEST(PageAnswers, NumbersAreTheLeadingNumberHalvesToEven) {
    const struct {
        const char* answer;
        int32_t value;
    } cases[] = {{"-3", -3}, {"2.5", 2}, {"3.5", 4}, {"abc", 0}, {"", 0}, {" 7 px", 7}, {"99999999999", 2147483647}};
    for (const auto& c : cases) EXPECT_EQ(WholeAnswer(c.answer), c.value) << c.answer;
}

TEST(PageAnswers, MenuNameEndsInOneBlank) {
    EXPECT_EQ(MenuNameAnswer("Menu"), "Menu ");
    EXPECT_EQ(MenuNameAnswer("Menu "), "Menu ");
    EXPECT_EQ(MenuNameAnswer(""), " ");
}

// A drag step along one axis: pointer position, grab offset, element size and
// the guides; what the step does with the element and the pointer, and the
// guide it is snapped to afterwards.
TEST(GuideSnap, LeadingEdgeThenTrailingEdgeOfTheFirstGuideInReach) {
    const struct {
        const char* name;
        // Pointer minus grab is the leading edge: 110 - 4 = 106 is 6 past guide 100, so the edge
        // goes to 100 and the pointer to 104.
        float pointer;
        float grab;
        int size;
        QList<float> guides;
        // Counted from 1, with 0 for no guide: among guides 104 and 98, number 1 is 104, taken
        // although 98 is nearer to the edge at 100.
        int32_t snappedBefore;
        std::optional<int> edge;
        std::optional<float> pointerTo;
        int32_t snappedAfter;
    } cases[] = {
        {"top 6 from the guide snaps, the pointer keeps its grab", 110, 4, 20, {100}, 0, 100, 104, 1},
        {"exactly 7 does not snap", 111, 4, 20, {100}, 0, std::nullopt, std::nullopt, 0},
        {"above the guide by 6", 98, 4, 20, {100}, 0, 100, 104, 1},
        {"within the band the pointer is left alone", 108, 4, 20, {100}, 1, 100, std::nullopt, 1},
        {"leaving the band returns under the pointer", 120, 4, 20, {100}, 1, 116, 120, 0},
        {"the bottom edge snaps: top = guide - size + 1", 80, 4, 20, {100}, 0, 81, 85, 1},
        {"leading edge before trailing edge of one guide", 98, 0, 2, {100}, 0, 100, 100, 1},
        {"the lower index wins", 100, 0, 10, {104, 98}, 0, 104, 104, 1},
        {"no guides: nothing", 50, 5, 10, {}, 0, std::nullopt, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        // A copy, because the step writes to it and the table is const.
        int32_t snapped = c.snappedBefore;
        const GuideSnapStep step = SnapToGuides(c.pointer, c.grab, c.size, c.guides, snapped);
        EXPECT_EQ(step.edge, c.edge) << c.name;
        EXPECT_EQ(step.pointer, c.pointerTo) << c.name;
        EXPECT_EQ(snapped, c.snappedAfter) << c.name;
    }
}
