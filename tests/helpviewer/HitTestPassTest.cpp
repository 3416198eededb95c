// The hit test on the fixed-metrics surface: 8 pixels a character, 16 a line.

#include "FixedMetricsSurface.h"
#include "helpviewer/HitTestPass.h"

#include <gtest/gtest.h>

namespace {

struct Hit {
    int pos = -1;
    int x = 0;
    int y = 0;
    std::optional<CanvasFont> font;
    int margin = 0;
    int hanging = 0;
};

Hit Locate(const QString& text, int x, int y, int formatMethod = 0) {
    FixedMetricsSurface canvas(400);
    TokenStacks tokens;
    Hit hit;
    hit.x = x;
    hit.y = y;
    LocateTextAtXY(canvas, tokens, text, formatMethod, {hit.pos, hit.x, hit.y, hit.font, hit.margin, hit.hanging});
    EXPECT_EQ(tokens.Count(), 0);
    return hit;
}

}  // namespace

TEST(HitTestPass, FindsTheCharacterAndCaretUnderThePoint) {
    struct Case {
        const char* text;
        int x, y;
        int pos, caretX, caretY;
    } cases[] = {
        {"abc def[l]ghi", 12, 5, 2, 8, 0},        // right half of b: still before b
        {"abc def[l]ghi", 16, 5, 3, 16, 0},       // on the boundary: the right-hand character
        {"abc def[l]ghi", 56, 5, 7, 48, 0},       // on the right edge: the last character
        {"abc def[l]ghi", 100, 5, 11, 0, 16},     // right of a line's end: start of the next line
        {"abc def[l]ghi", 20, 20, 13, 16, 16},    // second line
        {"[m20]abc[l]def", 5, 20, 12, 20, 16},    // in the left margin: start of the line
        {"a[[b", 18, 5, 4, 16, 0},                // the escaped bracket counts twice
        {"ab[u]cd", 16, 5, 2, 8, 0},              // the left edge of a continuing piece belongs to the piece before
        {"go [w]here[/w] now", 30, 5, 15, 0, 0},  // link text is never hit: the piece after it decides
        {"/b x[y/b ", 20, 5, 7, 16, 0},           // slash mark-up: a bracket before the hit counts too
    };
    for (const Case& c : cases) {
        const int method = c.text[0] == '/' ? 1 : 0;
        const Hit hit = Locate(c.text, c.x, c.y, method);
        EXPECT_EQ(hit.pos, c.pos) << c.text << " at " << c.x << "," << c.y;
        EXPECT_EQ(hit.x, c.caretX) << c.text << " at " << c.x << "," << c.y;
        EXPECT_EQ(hit.y, c.caretY) << c.text << " at " << c.x << "," << c.y;
    }
}

TEST(HitTestPass, NoHitKeepsTheValuesPassedIn) {
    for (auto [text, x, y] : {std::tuple{"", 5, 5}, {"abc", 5, 40}, {"abc", 100, 5}, {"abc", 5, -3}}) {
        const Hit hit = Locate(text, x, y);
        EXPECT_EQ(hit.pos, -1) << text;
        EXPECT_EQ(hit.x, x);
        EXPECT_FALSE(hit.font.has_value());
    }
}

TEST(HitTestPass, HitFontCarriesTheAttributesInForce) {
    const Hit hit = Locate("a[b][s14]bc", 20, 5);
    ASSERT_TRUE(hit.font.has_value());
    EXPECT_TRUE(hit.font->bold);
    EXPECT_EQ(hit.font->size, 14.0f);
    EXPECT_EQ(hit.pos, 10);
}
