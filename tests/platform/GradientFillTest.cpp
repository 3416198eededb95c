// Our triangle fill: which pixels a triangle paints and the colours it gives them.

#include "platform/gdi.h"

#include <gtest/gtest.h>
#include <QSet>

namespace {

// The fill draws a channel's high byte, so 0xFF00 is full strength; with green and blue left out
// the corner is a shade of red.
TriVertex At(int32_t x, int32_t y, uint16_t red, uint16_t green = 0, uint16_t blue = 0) {
    return {x, y, red, green, blue, 0};
}

// The pixels a triangle mesh paints white over black.
QSet<QPoint> Painted(int width, int height, const std::vector<TriVertex>& vertices,
                     const std::vector<GradientTriangle>& mesh) {
    // Any pixel no longer black counts as painted, so the corners need a colour whose high byte is
    // not 0: a fill in 0x00FF would come out black and be missed.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    ImageContext dc(image);
    EXPECT_TRUE(GradientFill(dc, vertices, mesh, GRADIENT_FILL_TRIANGLE));
    QSet<QPoint> painted;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (image.pixel(x, y) != qRgb(0, 0, 0)) painted.insert(QPoint(x, y));
    return painted;
}

}  // namespace

TEST(GradientFill, TrianglesSharingAnEdgePaintItsPixelsOnce) {
    const std::vector<TriVertex> corners = {At(0, 0, 0xFF00, 0xFF00, 0xFF00), At(7, 0, 0xFF00, 0xFF00, 0xFF00),
                                            At(7, 5, 0xFF00, 0xFF00, 0xFF00), At(0, 5, 0xFF00, 0xFF00, 0xFF00)};
    // Each pair cuts the rectangle along one diagonal, 0 to 2 and then 1 to 3, so the shared edge
    // is tried sloping both ways.
    for (const auto& [first, second] : {std::pair{GradientTriangle{0, 1, 2}, GradientTriangle{0, 2, 3}},
                                        std::pair{GradientTriangle{0, 1, 3}, GradientTriangle{1, 2, 3}}}) {
        // Each triangle gets an image of its own, or a pixel painted by both would go unnoticed.
        // The image is two pixels larger each way than the 7 by 5 rectangle, so paint past the
        // right or bottom edge is seen too.
        const QSet<QPoint> a = Painted(9, 7, corners, {first});
        const QSet<QPoint> b = Painted(9, 7, corners, {second});
        EXPECT_TRUE((a & b).isEmpty());
        QSet<QPoint> whole;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) whole.insert(QPoint(x, y));
        EXPECT_EQ(a | b, whole) << "exactly the rectangle, its right and bottom edges left out";
    }
    // Corners in either turning direction paint the same pixels.
    EXPECT_EQ(Painted(9, 7, corners, {{0, 2, 1}}), Painted(9, 7, corners, {{0, 1, 2}}));
}

TEST(GradientFill, ColoursAreInterpolatedAndTheHighByteDrawn) {
    QImage image(8, 2, QImage::Format_RGB32);
    ImageContext dc(image);
    const std::vector<TriVertex> vertices = {At(0, 0, 0, 0x0100), At(8, 0, 0xFF00, 0x01FF), At(8, 2, 0xFF00, 0x01FF),
                                             At(0, 2, 0, 0x0100)};
    ASSERT_TRUE(
        GradientFill(dc, vertices, std::vector<GradientTriangle>{{0, 1, 2}, {0, 2, 3}}, GRADIENT_FILL_TRIANGLE));
    for (int x = 0; x < 8; ++x) {
        // The colour is taken at the pixel's centre and cut, not rounded, to its high byte: x = 0
        // gives 4080 >> 8 = 15, x = 7 gives 61200 >> 8 = 239.
        const int expected = int(std::lround((x + 0.5) / 8 * 0xFF00)) >> 8;
        EXPECT_EQ(qRed(image.pixel(x, 0)), expected) << x;
        EXPECT_EQ(qRed(image.pixel(x, 1)), expected) << x;
        EXPECT_EQ(qGreen(image.pixel(x, 0)), 1) << "0x0100 to 0x01FF is 1 throughout";
    }
}

TEST(GradientFill, OtherModesAndBadVertexNumbersDrawNothing) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::gray);
    const QImage before = image;
    ImageContext dc(image);
    const std::vector<TriVertex> vertices = {At(0, 0, 0xFF00), At(4, 0, 0xFF00), At(0, 4, 0xFF00)};
    EXPECT_FALSE(GradientFill(dc, vertices, std::vector<GradientTriangle>{{0, 1, 2}}, 0));
    // Only the second triangle names a vertex that does not exist, number 3 of 0 to 2, so the
    // unchanged image shows that nothing is painted before all numbers are checked.
    EXPECT_FALSE(
        GradientFill(dc, vertices, std::vector<GradientTriangle>{{0, 1, 2}, {0, 1, 3}}, GRADIENT_FILL_TRIANGLE));
    EXPECT_EQ(image, before);
    // Far-away corners are clipped to the target, not walked.
    const std::vector<TriVertex> huge = {At(INT32_MIN, INT32_MIN, 0xFF00), At(INT32_MAX, INT32_MIN, 0xFF00),
                                         At(0, INT32_MAX, 0xFF00)};
    // The top edge spans 4294967295, more than int32_t holds, so differences of coordinates need a
    // wider type.
    EXPECT_TRUE(GradientFill(dc, huge, std::vector<GradientTriangle>{{0, 1, 2}}, GRADIENT_FILL_TRIANGLE));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));
}
