// Gradients over picture boxes and windows, and pictures copied from a target.

#include "PictureColours.h"

#include "overlays/mdlhDCToPicture.h"
#include "overlays/modGradient.h"
#include "platform/colors.h"
#include "platform/gdi.h"
#include "platform/picturebox.h"
#include "platform/vbcompat.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kBlack = 0, kGrey = 0x808080;

class GradientTest : public ::testing::Test {
protected:
    void SetUp() override {
        box.SetSize(20, 20);
        box.SetBackColor(kGrey);
        box.Cls();
    }
    // Paints over the whole box; returns the colour value of a pixel.
    void Paint(int32_t c1, int32_t c2, int32_t c3, int32_t c4, std::optional<int32_t> middle = {}, int32_t mode = 0,
               int32_t diagonal = 0) {
        int32_t x = 0, y = 0, width = -1, height = -1;
        PaintGradient(box, c1, c2, c3, c4, middle, x, y, width, height, mode, diagonal);
    }
    int32_t At(int x, int y) const { return ColorValue(box.Image().pixelColor(x, y)); }
    bool Painted(int x, int y) const { return At(x, y) != kGrey; }

    PictureBox box;
};

}  // namespace

TEST_F(GradientTest, EachModePaintsItsTriangles) {
    // Sample pixels in the four quarters the two diagonals cut the box into.
    struct Case {
        int32_t mode;
        bool top, right, bottom, left;
    };
    const Case cases[] = {
        {0, true, true, true, true},    // the whole box
        {1, true, false, false, true},  // upper-left half
        {2, true, true, false, false},  // upper-right half
        {3, false, false, true, true},  // lower-left half
        {4, false, true, true, false},  // lower-right half
        {9, true, false, false, true},  // others as 1
        {-1, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        box.Cls();
        Paint(kWhite, kWhite, kWhite, kWhite, {}, c.mode);
        EXPECT_EQ(Painted(10, 2), c.top);
        EXPECT_EQ(Painted(17, 10), c.right);
        EXPECT_EQ(Painted(10, 17), c.bottom);
        EXPECT_EQ(Painted(2, 10), c.left);
    }
    // A centre colour ignores the mode: the whole box, as four triangles.
    box.Cls();
    Paint(kWhite, kWhite, kWhite, kWhite, kRed, 3);
    for (const QPoint& p : {QPoint(0, 0), QPoint(19, 0), QPoint(0, 19), QPoint(19, 19), QPoint(10, 10)})
        EXPECT_TRUE(Painted(p.x(), p.y())) << p.x() << "," << p.y();
    EXPECT_EQ(At(10, 10) & 0xFF, 255 - 0) << "red at the centre";
}

TEST_F(GradientTest, CornerColoursAndOneWayFills) {
    Paint(kRed, kBlue, kWhite, kBlack);  // top left, top right, bottom left, bottom right
    EXPECT_GT(box.Image().pixelColor(0, 0).red(), 240);
    EXPECT_GT(box.Image().pixelColor(19, 0).blue(), 200);
    EXPECT_GT(box.Image().pixelColor(0, 19).green(), 200);
    EXPECT_LT(box.Image().pixelColor(19, 19).red() + box.Image().pixelColor(19, 19).blue(), 60);

    Paint(kRed, kRed, kRed, kRed);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(At(x, y), kRed) << "a plain fill";

    Paint(kBlack, kWhite, kBlack, kWhite);  // left to right: every column one colour, growing
    for (int x = 0; x < 20; ++x)
        for (int y = 1; y < 20; ++y) EXPECT_EQ(At(x, y), At(x, 0)) << x << "," << y;
    EXPECT_LT(At(3, 0) & 0xFF, At(4, 0) & 0xFF);

    Paint(kBlack, kBlack, kWhite, kWhite);  // top to bottom
    for (int y = 0; y < 20; ++y)
        for (int x = 1; x < 20; ++x) EXPECT_EQ(At(x, y), At(0, y)) << x << "," << y;
}

TEST_F(GradientTest, TheDiagonalFlagChoosesTheSplit) {
    Paint(kBlack, kWhite, kWhite, kBlack, {}, 0, 0);  // split along the black corners
    EXPECT_LT(box.Image().pixelColor(10, 10).red(), 30);
    Paint(kBlack, kWhite, kWhite, kBlack, {}, 0, 1);  // split along the white ones
    EXPECT_GT(box.Image().pixelColor(10, 10).red(), 225);
}

TEST_F(GradientTest, TheCentreIsRoundedHalfToEven) {
    // Black corners, a red centre vertex at (cx, 4) of a box 8 high. In the
    // triangle over the left edge the red share at a pixel centre (c + 0.5, 3.5)
    // is (c + 0.5) / cx: width 5 puts cx at 2 (0.75 at column 1; 3 would give
    // 0.5), width 7 at 4 (0.625 at column 2; 3 would give 0.83).
    for (const auto& [width, column, red] : {std::tuple{5, 1, 191}, std::tuple{7, 2, 159}}) {
        box.Cls();
        int32_t x = 0, y = 0, w = width, h = 8;
        PaintGradient(box, kBlack, kBlack, kBlack, kBlack, kRed, x, y, w, h, 0, 0);
        EXPECT_EQ(box.Image().pixelColor(column, 3).red(), red) << width;
    }
}

TEST_F(GradientTest, NegativeSizesAreTheTargetsAndAreHandedBack) {
    box.SetSize(200, 30);
    int32_t x = 0, y = 0, width = -1, height = -5;
    const int32_t c = kWhite;
    PaintGradient(box, c, c, c, c, {}, x, y, width, height, 0, 0);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 30);
    EXPECT_EQ(At(199, 29), kWhite);

    // A sum past 32 bits is an overflow, and nothing is drawn.
    box.Cls();
    x = INT32_MAX - 5;
    width = 10;
    try {
        PaintGradient(box, c, c, c, c, {}, x, y, width, height, 0, 0);
        ADD_FAILURE() << "no overflow";
    } catch (const VbError& error) { EXPECT_EQ(error.Number(), vbErrOverflow); }
    EXPECT_EQ(At(0, 0), kGrey);
}

TEST_F(GradientTest, AWindowIsPaintedOnItsSurfaceOverItsInnerSize) {
    QWidget window;
    window.resize(40, 10);
    QImage surface(40, 10, QImage::Format_RGB32);
    surface.fill(Qt::gray);
    ImageContext dc(surface);
    int32_t x = 0, y = 0, width = -1, height = -1;
    PaintGradientForm(window, dc, kRed, kRed, kRed, kRed, {}, x, y, width, height, 0, 0);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 10);
    EXPECT_EQ(surface.pixel(39, 9), qRgb(255, 0, 0));
}

TEST_F(GradientTest, APictureCopiedFromATarget) {
    Paint(kRed, kBlue, kWhite, kBlack);
    const QImage picture = hDCToPicture(box.hdc(), 15, 15, 10, 4);
    ASSERT_EQ(picture.size(), QSize(10, 4));
    EXPECT_EQ(picture.pixel(0, 0), box.Image().pixel(15, 15));
    EXPECT_EQ(picture.pixel(4, 3), box.Image().pixel(19, 18));
    EXPECT_EQ(picture.pixel(5, 0), qRgb(0, 0, 0)) << "outside the target stays black";
    EXPECT_TRUE(hDCToPicture(box.hdc(), 0, 0, 0, 5).isNull());

    const int handle = RegisterBitmapHandle(QImage(3, 2, QImage::Format_RGB32));
    EXPECT_EQ(BitmapToPicture(handle).size(), QSize(3, 2));
    EXPECT_EQ(BitmapOfHandle(handle), nullptr) << "the picture took the bitmap over";
}
