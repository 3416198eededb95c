/*
 * Checks the generated overlay bitmaps by the palette index of their pixels: 0 is background, 1
 * the shape or text, 2 an outline and 3 a text shadow. The tests draw at a chosen size and pen
 * width, then compare single pixels, bounding boxes or whole pixel sets with values worked out
 * here. For text, a drawing without shadow serves as the yardstick for those with one, so both
 * have to use the same font and size.
 */
#include "overlays/OverlayGenerators.h"
#include "support/OverlayPixels.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace {

// These checks are not fatal, so the pixel checks after a wrong size or table still run and add
// their detail.
void ExpectOverlayOf(cDIB& dib, int width, int height) {
    EXPECT_EQ(dib.Width(), width);
    EXPECT_EQ(dib.Height(), height);
    EXPECT_EQ(dib.BPP(), 4);
    std::vector<uint32_t> table;
    dib.GetColorTable(table);
    EXPECT_EQ(table, OverlayBaseTable());
}

// Pixels that leave the bitmap are dropped, as they are in the drawing: in a width of 160, x 158
// moved by 4 would be 162.
QSet<QPoint> Moved(const QSet<QPoint>& pixels, int dx, int dy, const QRect& inside) {
    QSet<QPoint> moved;
    for (const QPoint& p : pixels)
        if (inside.contains(p + QPoint(dx, dy))) moved.insert(p + QPoint(dx, dy));
    return moved;
}

QSet<QPoint> Ink(cDIB& dib) { return PixelsOfIndex(dib, 1) | PixelsOfIndex(dib, 2) | PixelsOfIndex(dib, 3); }

const QFont& BoldTextFont() {
    // Built on the first call, not at program start, because a QFont needs the application object
    // to exist.
    static const QFont font("Arial", 18, QFont::Bold);
    return font;
}

}  // namespace

TEST(OverlayGenerators, RectangleIsAnInnerRingOfThePenWidthInsideTheOutermostRing) {
    // The pen's ring starts at the second pixel for every width (a and r of each width
    // put a pen centred on its outline there), and the outermost ring is index 2.
    constexpr int W = 40, H = 24;
    for (const int L : {1, 2, 3, 4, 5}) {
        std::unique_ptr<cDIB> dib = CreateRect(L, W, H);
        ExpectOverlayOf(*dib, W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // The distance to the nearest edge decides the index. With pen 3, distance 0 gives
                // 2, distances 1 to 3 give 1, and from 4 inwards it is 0.
                const int edge = std::min({x, y, W - 1 - x, H - 1 - y});
                const int expected = edge == 0 ? 2 : edge <= L ? 1 : 0;
                ASSERT_EQ(IndexAt(*dib, x, y), expected) << "pen " << L << " at " << x << "," << y;
            }
    }
}

TEST(OverlayGenerators, Shape1PointsFor100x50And35High) {
    struct Point {
        int W, H, x, y, index;
        const char* what;
    };
    const Point points[] = {
        {100, 50, 20, 5, 1, "box from (xL 20, yT 5)"},
        {100, 50, 79, 39, 1, "to (xR 80, yB 40), right and bottom edge left out"},
        {100, 50, 80, 20, 0, "column xR itself is outside the box"},
        {100, 50, 20, 4, 0, "above the box"},
        {100, 50, 0, 10, 1, "left arm at yA 10"},
        {100, 50, 99, 10, 1, "right arm to the edge"},
        {100, 50, 0, 46, 1, "left foot at yC 46"},
        {100, 50, 25, 46, 1, "the foot turns up at xa 25"},
        {100, 50, 75, 46, 1, "and at xb 75"},
        {100, 50, 0, 47, 0, "below the feet"},
        {100, 50, 92, 28, 1, "right angle from (xs2 92, ym 28)"},
        {100, 50, 8, 28, 0, "the left angle ends at (xs 8, ym 28), its end left out"},
        {100, 35, 0, 32, 1, "35 high: yC is 32.5 rounded to 32"},
        {100, 35, 0, 33, 0, "not 33"},
        {100, 35, 0, 7, 1, "yA 7"},
    };
    // Pen 1 keeps the lines one pixel thick, so a point can tell an edge from its neighbour. The
    // rows for 35 high pin down the rounding: taking 32.5 up to 33 would break both.
    for (const Point& p : points) {
        std::unique_ptr<cDIB> dib = CreateShape1(1, p.W, p.H);
        ExpectOverlayOf(*dib, p.W, p.H);
        EXPECT_EQ(IndexAt(*dib, p.x, p.y), p.index) << p.what;
        EXPECT_EQ(IndexSet(*dib), QSet<int>({0, 1}));
    }
}

TEST(OverlayGenerators, OvalLiesInsideThePenWidthFromTheEdges) {
    // Pen L on the outline (L - 1, L - 1) to (W - L + 1, H - L + 1).
    const std::pair<int, QRect> cases[] = {{1, QRect(QPoint(0, 0), QPoint(99, 39))},
                                           {2, QRect(QPoint(0, 0), QPoint(98, 38))},
                                           {3, QRect(QPoint(1, 1), QPoint(98, 38))},
                                           {4, QRect(QPoint(1, 1), QPoint(97, 37))}};
    // For pen 3 the outline runs from (2, 2) to (98, 38) with its far edges left out, so columns 2
    // to 97. The pen adds one pixel on either side, which gives 1 to 98.
    for (const auto& [L, box] : cases) {
        std::unique_ptr<cDIB> dib = CreateOval(L, 100, 40);
        ExpectOverlayOf(*dib, 100, 40);
        EXPECT_EQ(BoxOfIndex(*dib, 1), box) << "pen " << L;
        EXPECT_EQ(IndexSet(*dib), QSet<int>({0, 1})) << "pen " << L;
    }
}

TEST(OverlayGenerators, TextShadowIsTheOutlinedTextMovedTowardsItsCorner) {
    constexpr int W = 160, H = 60;
    std::unique_ptr<cDIB> plain = CreateText(W, H, "Play", 2, "", BoldTextFont());
    ExpectOverlayOf(*plain, W, H);
    const QSet<QPoint> text = Ink(*plain);
    // The comparisons below would pass on empty sets, so text and outline must both be there
    // first.
    ASSERT_FALSE(PixelsOfIndex(*plain, 1).isEmpty());
    ASSERT_FALSE(PixelsOfIndex(*plain, 2).isEmpty());
    EXPECT_TRUE(PixelsOfIndex(*plain, 3).isEmpty());

    // The number is the distance and the letters are the direction. An unknown corner such as XY
    // acts as LB, a leading space is skipped, and a missing number counts as 0, which gives no
    // shadow.
    const std::tuple<const char*, int, int> shadows[] = {
        {"4RB", 4, 4}, {"3LB", -3, 3}, {"3XY", -3, 3}, {"2LT", -2, -2}, {" 2RT", 2, -2}, {"0RB", 0, 0}, {"RB", 0, 0}};
    for (const auto& [shadow, dx, dy] : shadows) {
        std::unique_ptr<cDIB> dib = CreateText(W, H, "Play", 2, shadow, BoldTextFont());
        EXPECT_EQ(PixelsOfIndex(*dib, 1), PixelsOfIndex(*plain, 1)) << shadow;
        EXPECT_EQ(PixelsOfIndex(*dib, 2), PixelsOfIndex(*plain, 2)) << shadow;
        const QSet<QPoint> behind = dx == 0 && dy == 0 ? QSet<QPoint>() : Moved(text, dx, dy, QRect(0, 0, W, H));
        // The shadow lies behind the text, so it keeps only the pixels that the text and its
        // outline leave free.
        EXPECT_EQ(PixelsOfIndex(*dib, 3), behind - text) << shadow;
    }
}

TEST(OverlayGenerators, TextWithoutOutlineShowsIndexOneOnly) {
    std::unique_ptr<cDIB> dib = CreateText(120, 40, "Menu", 0, "", BoldTextFont());
    EXPECT_EQ(IndexSet(*dib), QSet<int>({0, 1}));
}

TEST(OverlayGenerators, NoSizeGivesAnEmptyBitmap) {
    // A size that is zero or negative still returns an object, which callers can dereference; only
    // its hdc is null.
    for (const auto& [W, H] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-5, 10}}) {
        EXPECT_EQ(CreateRect(3, W, H)->hdc(), nullptr);
        EXPECT_EQ(CreateOval(3, W, H)->hdc(), nullptr);
        EXPECT_EQ(CreateShape1(3, W, H)->hdc(), nullptr);
        EXPECT_EQ(CreateText(W, H, "x", 1, "4RB", BoldTextFont())->hdc(), nullptr);
    }
}
