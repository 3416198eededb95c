// Right-aligned and centred parts on the fixed-metrics surface (8 pixels a
// character, 16 a line): lines are drawn on the strip and copied to the canvas.

#include "RenderFixture.h"

#include <gtest/gtest.h>

TEST(RenderAlignedLines, LinesAreCopiedToTheRightOrIntoTheMiddle) {
    struct Case {
        const char* markup;
        const char* texts;
    } cases[] = {
        // The band ends at the right limit; after [lgl] the text starts at the margin.
        {"[l][lgr]Right[l][lgl]Left", "360,16:Right|0,32:Left"},
        // Moved by half of (right limit - line end), truncated.
        {"[lgc]abcd[l]x", "184,0:abcd|196,16:x"},
        {"[lgc]a[l]b[l][lgr]c[l][lgl]", "196,0:a|196,16:b|392,32:c"},
        // Trailing blanks do not count.
        {"[lgr]ab  [lgl]", "384,0:ab  "},
        // Without a line break the text after [lgl] goes on where the aligned text ended before the move.
        {"[lgr]abc[lgl]def", "376,0:abc|24,0:def"},
        // A text that ends inside the part shows its last line.
        {"[lgr]ab[l]cd", "384,0:ab|384,16:cd"},
        // A line that a column stop or the end of the box ends is aligned in its column.
        {"[a50][lgr]ab[l]cd[a0]e", "181,2:ab|181,18:cd|392,36:e"},
        {"[a50][lgr]ab[a50]cd[a0]", "181,2:ab|380,2:cd"},
        // Other alignment letters are no alignment.
        {"[lgx]ab", "0,0:ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(Render(c.markup)->Texts(), c.texts) << c.markup;
}

TEST(RenderAlignedLines, WrappedRunAlignsEveryLineByItsOwnEnd) {
    auto r = Render("[lgr]aaaa bb cccccc", 100);
    EXPECT_EQ(r->Texts(), "44,0:aaaa bb|52,16:cccccc");
}

TEST(RenderAlignedLines, WrappedLinkIsAlignedLineByLineWithItsLastRectangle) {
    auto r = Render("[lgr]x [w]aaaa bbbb cccc dddd eeee ffff[/w] y[lgl]z", 100);
    // The last line is copied again with the text after the link, which replaces the first copy.
    EXPECT_EQ(r->Texts(), "12,0:x |28,0:aaaa bbbb|28,16:cccc dddd|12,32:eeee ffff|84,32: y|88,32:z");
    std::vector<QRect> rects;
    for (const TextRect& rect : r->links[1].Rects)
        if (rect.Right != 0) rects.push_back(QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right, rect.Bottom)));
    EXPECT_EQ(rects, (std::vector<QRect>{QRect(QPoint(28, 0), QPoint(100, 16)), QRect(QPoint(0, 16), QPoint(100, 32)),
                                         QRect(QPoint(12, 32), QPoint(84, 48))}));
}

TEST(RenderAlignedLines, LinkRectangleMovesWithItsLine) {
    auto r = Render("[lgr]go [w]here[/w][lgl]");
    EXPECT_EQ(r->Texts(), "344,0:go |368,0:here");
    ASSERT_EQ(r->links.size(), 2u);
    const TextRect& rect = r->links[1].Rects[0];
    EXPECT_EQ(QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right, rect.Bottom)),
              QRect(QPoint(368, 0), QPoint(400, 16)));
}

TEST(RenderAlignedLines, RulesStayAndColoursCarryOver) {
    auto r = Render("[c255][lgc]ab[l][e][c65280]cd[lgl]ef");
    ASSERT_EQ(r->canvas.lines.size(), 1u);
    EXPECT_EQ(r->canvas.lines[0].area.left(), 0);  // drawn on the canvas where the render pass puts it
    EXPECT_EQ(r->Texts(), "192,0:ab|192,18:cd|16,18:ef");
    EXPECT_EQ(r->canvas.texts[0].color, 255);
    EXPECT_EQ(r->canvas.texts[2].color, 65280);  // a colour set inside the part stays in force
}
