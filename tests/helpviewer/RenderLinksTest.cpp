// Links on the fixed-metrics surface: 8 pixels a character, 16 a line.

#include "RenderFixture.h"

#include <gtest/gtest.h>

namespace {

// This is 0xFF0000 with red in the low byte, so blue is the high one; the 255 in [c255] is red.
constexpr int kBlue = 16711680;

// Leaves out entries whose four sides are all zero; one side other than zero is enough to keep a
// rectangle at the origin.
std::vector<QRect> UsedRects(const LinkRecord& link) {
    std::vector<QRect> rects;
    for (const TextRect& r : link.Rects) {
        if (r.Left || r.Top || r.Right || r.Bottom)
            rects.push_back(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)));
    }
    return rects;
}

// Built from corners as in UsedRects, so only the edges are compared. QRect counts both corner
// pixels, and its width() would be one more than the text's.
QRect R(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }

}  // namespace

TEST(RenderLinks, LinkIsDrawnInBlueAndRecordedWithItsRectangle) {
    auto r = Render("[c255]see [w]http://x.org[/w] now");
    EXPECT_EQ(r->Texts(), "0,0:see |32,0:http://x.org|128,0: now");
    EXPECT_EQ(r->canvas.texts[1].color, kBlue);
    EXPECT_EQ(r->canvas.texts[2].color, 0);  // the pass's starting colour, not the red before the link
    // Entry 0 stays without rectangles and the first link is entry 1, so the size is one more than
    // the number of links.
    ASSERT_EQ(r->links.size(), 2u);
    EXPECT_TRUE(UsedRects(r->links[0]).empty());
    EXPECT_EQ(r->links[1].Target, "http://x.org");
    EXPECT_EQ(UsedRects(r->links[1]), std::vector<QRect>{R(32, 0, 128, 16)});
}

TEST(RenderLinks, WrappedLinkRecordsItsFirstPieceTheBlockAndTheLastLine) {
    // "cc dd" runs from 24 to 64, and the next word would pass 100. The middle rectangle reaches
    // 88, beyond the 80 where the ten letters end.
    auto r = Render("ab [w]cc dd eeeeeeeeee ffffffff gg[/w]", 100);
    EXPECT_EQ(r->Texts(), "0,0:ab |24,0:cc dd|0,16:eeeeeeeeee|0,32:ffffffff gg");
    ASSERT_EQ(r->links.size(), 2u);
    EXPECT_EQ(UsedRects(r->links[1]), (std::vector<QRect>{R(24, 0, 64, 16), R(0, 16, 88, 32), R(0, 32, 88, 48)}));
}

TEST(RenderLinks, OnlyTheTextUpToTheNextTagIsTheTarget) {
    auto r = Render("[w]some [b]words[/b] more[/w] x[w]two[/w][w][/w]");
    // Three links and entry 0: even the empty [w][/w] takes an entry, with no target or rectangle.
    ASSERT_EQ(r->links.size(), 4u);
    EXPECT_EQ(r->links[1].Target, "some ");
    EXPECT_EQ(UsedRects(r->links[1]), std::vector<QRect>{R(0, 0, 40, 16)});
    EXPECT_EQ(r->canvas.texts[1].color, kBlue);  // drawn in blue, but not part of the link
    EXPECT_EQ(r->links[2].Target, "two");
    EXPECT_TRUE(r->links[3].Target.isEmpty());
    EXPECT_TRUE(UsedRects(r->links[3]).empty());
}

TEST(RenderLinks, DisabledViewerDrawsLinksGreyAndStillRecordsThem) {
    RenderInputs inputs;
    inputs.enabled = false;
    auto r = Render("[w]abc[/w]", 400, inputs);
    EXPECT_EQ(r->canvas.texts[0].color, inputs.grayTextColor);
    ASSERT_EQ(r->links.size(), 2u);
    EXPECT_EQ(UsedRects(r->links[1]).size(), 1u);
}
