// The selection highlight on the fixed-metrics surface: 8 pixels a character, 16 a line.

#include "FixedMetricsSurface.h"
#include "helpviewer/SelectionPass.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kWhite = 16777215;

// An anchor in the canvas's starting font.
SelectionAnchor At(int x, int y, int pos) {
    SelectionAnchor anchor;
    anchor.X = x;
    anchor.Y = y;
    anchor.Pos = pos;
    anchor.Font = {QStringLiteral("Arial"), 8.0f};
    return anchor;
}

std::unique_ptr<FixedMetricsSurface> Paint(const QString& text, const SelectionAnchor& anchor, int currentPos) {
    auto canvas = std::make_unique<FixedMetricsSurface>(400);
    TokenStacks tokens;
    DrawSelection(*canvas, tokens, text, 0, anchor, currentPos);
    return canvas;
}

}  // namespace

TEST(SelectionPass, PaintsTheStretchBetweenTwoPositionsWhiteOnBlack) {
    // Anchor before b (position 2), pointer before g (position 11).
    auto p = Paint("abc def[l]ghi", At(8, 0, 2), 11);
    EXPECT_EQ(p->TextPositions(), "8,0:bc def");
    ASSERT_EQ(p->texts.size(), 1u);
    EXPECT_EQ(p->texts[0].color, kWhite);
    EXPECT_TRUE(p->texts[0].opaque);
    EXPECT_EQ(p->TextBackColor(), p->BackColor());  // the background is transparent again
    EXPECT_FALSE(p->OpaqueTextBackground());
    EXPECT_EQ(p->ForeColor(), 0);
}

TEST(SelectionPass, Stretches) {
    struct Case {
        const char* text;
        SelectionAnchor anchor;
        int currentPos;
        const char* texts;
    } cases[] = {
        {"abc def[l]ghi", At(8, 0, 2), 0, "8,0:bc def|0,16:ghi"},  // pointer on no text: to the end
        {"a[[b", At(0, 0, 1), 3, "0,0:a["},                        // the escaped pair is kept whole
        {"abc", At(8, 0, 2), 2, ""},                               // nothing between the two
        {"abc", At(16, 0, 3), 1, ""},                              // a backward stretch paints nothing
        {"ab[lgc]cd", At(0, 0, 1), 0, "0,0:ab|0,16:cd"},           // an alignment tag is a line break here
        {"a[c255][g1.png][a50]b", At(0, 0, 1), 0, "0,0:a|8,0:b"},  // colours, pictures and boxes are passed over
    };
    for (const Case& c : cases) EXPECT_EQ(Paint(c.text, c.anchor, c.currentPos)->TextPositions(), c.texts) << c.text;
}

TEST(SelectionPass, KeepsTheAnchorsFontAndFollowsSizeTags) {
    SelectionAnchor anchor = At(8, 0, 2);
    anchor.Font.bold = true;
    auto p = Paint("ab[s14]cd", anchor, 0);
    ASSERT_EQ(p->texts.size(), 2u);
    EXPECT_TRUE(p->texts[0].font.bold);
    EXPECT_EQ(p->texts[1].font.size, 14.0f);
    EXPECT_EQ(p->TextPositions(), "8,0:b|16,0:cd");
}

// Only an opening link tag lays its text out at once; every other text is painted.
TEST(SelectionPass, PaintsTheTextOfLinksAndAfterThem) {
    EXPECT_EQ(Paint("ab[w]cd[w]ef gh", At(0, 0, 1), 0)->TextPositions(), "0,0:ab|16,0:cd|32,0:ef gh");
    // From inside a link, its closing tag starts the link layout and the next link's tag ends it.
    EXPECT_EQ(Paint("ab[w]cd[w]ef[w]gh[w]ij", At(24, 0, 7), 0)->TextPositions(), "24,0:d|32,0:ef|48,0:gh|64,0:ij");
}
