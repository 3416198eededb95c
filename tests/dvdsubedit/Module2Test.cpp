// Finding the button frames on a captured picture, and copying a window into a picture box.

#include "FramedPictures.h"

#include "dvdsubedit/ButtonSetStore.h"
#include "dvdsubedit/Module2.h"
#include "platform/capture.h"
#include "platform/picturebox.h"
#include "support/DialogScript.h"

#include <gtest/gtest.h>
#include <QImage>
#include <vector>

namespace {

const QString TooMany = "More than 20 buttons found";

// Paints the frames in list order over a dark grey whose green part is 0x20, so the background
// itself cannot pass for a frame line. The ARGB32 format keeps the alpha of the colour as given,
// which the see-through case depends on.
QImage Picture(int width, int height, const std::vector<ButtonRect>& frames, QRgb colour = kFrameGreen) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(0xFF202020);
    for (const ButtonRect& f : frames) DrawFrame(image, f, colour);
    return image;
}

// n frames of 10 x 10 in rows of five, columns 20 pixels apart.
std::vector<ButtonRect> Grid(int n) {
    // The frames come out in the order the scan reports them, column by column from the left and
    // downwards within a column, so one list serves both to draw the picture and as the expected
    // result. For i = 7, x = 5 + 20 * 1 = 25 and y = 5 + 20 * 2 = 45, which gives (25, 45, 35,
    // 55).
    std::vector<ButtonRect> frames;
    for (int i = 0; i < n; ++i) {
        const int x = 5 + 20 * (i / 5), y = 5 + 20 * (i % 5);
        frames.push_back({x, y, x + 10, y + 10});
    }
    return frames;
}

}  // namespace

// Stands outside the unnamed namespace because GoogleTest finds a printer by argument-dependent
// lookup in the namespace of the printed type.
void PrintTo(const ButtonRect& r, std::ostream* os) {
    *os << "(" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
}

namespace {

// One picture and what the scan must make of it. The order of found matters, since entry j is
// compared with slot j + 1 of the set. scannedHeight is the height expected in the set's slot 0:
// the picture's own height, or width / ratio when force is on.
struct ScanCase {
    const char* name;
    QImage picture;
    std::vector<ButtonRect> found;
    int32_t scannedHeight;
    bool force = false;
    float ratio = 0;
};

std::vector<ScanCase> ScanCases() {
    QImage thick = Picture(80, 60, {{10, 10, 40, 30}, {11, 11, 39, 29}});
    QImage leftGap = Picture(80, 60, {{10, 10, 40, 30}});
    // Column 10 is the frame's left edge, so one black pixel at row 20 breaks it and no frame is
    // expected. The next picture breaks the right edge (column 40) and the bottom edge (row 30)
    // instead, and that frame is still found.
    leftGap.setPixel(10, 20, 0xFF000000);
    QImage rightGap = Picture(80, 60, {{10, 10, 40, 30}});
    rightGap.setPixel(40, 20, 0xFF000000), rightGap.setPixel(25, 30, 0xFF000000);
    QImage seeThrough = Picture(80, 60, {{10, 10, 40, 30}}, 0x0000FF00);
    // Forced to 1.8, a width of 720 gives 720 / 1.8 = 400 rows, numbered 0 to 399. The first frame
    // ends on row 399 and is found; the second needs row 400 and is not.
    QImage forced = Picture(720, 576, {{10, 300, 60, 399}, {100, 300, 160, 400}});
    return {
        {"frame at 10,20 to 60,45", Picture(100, 60, {{10, 20, 60, 45}}), {{10, 20, 60, 45}}, 60},
        {"none", Picture(50, 40, {}), {}, 40},
        {"7x7 found, 6x6 and 40x6 not",
         Picture(120, 60, {{5, 5, 11, 11}, {30, 5, 35, 10}, {50, 5, 90, 10}}),
         {{5, 5, 11, 11}},
         60},
        {"edge in column 0 or row 0", Picture(80, 60, {{0, 10, 20, 30}, {30, 0, 50, 20}}), {}, 60},
        {"one step off green", Picture(80, 60, {{10, 10, 40, 30}}, 0xFF00FE00), {}, 60},
        {"one step of red or blue", Picture(80, 60, {{10, 10, 40, 30}}, 0xFF01FF00), {}, 60},
        {"alpha not looked at", seeThrough, {{10, 10, 40, 30}}, 60},
        {"same column: upper first",
         Picture(80, 90, {{10, 50, 30, 70}, {10, 10, 30, 30}}),
         {{10, 10, 30, 30}, {10, 50, 30, 70}},
         90},
        {"left columns first",
         Picture(80, 60, {{40, 5, 60, 20}, {10, 30, 30, 50}}),
         {{10, 30, 30, 50}, {40, 5, 60, 20}},
         60},
        {"frame inside a frame",
         Picture(80, 60, {{5, 5, 60, 50}, {10, 10, 30, 30}}),
         {{5, 5, 60, 50}, {10, 10, 30, 30}},
         60},
        {"two-pixel lines: only the inner ring is a frame", thick, {{11, 11, 39, 29}}, 60},
        {"gap in the left edge", leftGap, {}, 60},
        {"gaps in right and bottom edges", rightGap, {{10, 10, 40, 30}}, 60},
        {"20 frames", Picture(100, 110, Grid(20)), Grid(20), 110},
        {"force 1.8 on 720 wide", forced, {{10, 300, 60, 399}}, 400, true, 1.8f},
        {"force past the picture", Picture(60, 40, {{10, 10, 30, 30}}), {{10, 10, 30, 30}}, 600, true, 0.1f},
        {"force with ratio 0", Picture(60, 40, {{10, 10, 30, 30}}), {}, 0, true, 0.0f},
        {"force with negative ratio", Picture(60, 40, {{10, 10, 30, 30}}), {}, -30, true, -2.0f},
    };
}

TEST(FindColourButtons, FramesOfTheTable) {
    for (const ScanCase& c : ScanCases()) {
        SCOPED_TRACE(c.name);
        ButtonRectTable rects{};
        rects[3][1] = {1, 1, 1, 1};  // what an earlier set left is overwritten or ignored
        const int32_t n = FindColourButtons(c.picture, ButtonFrameColour, rects, 3, c.force, c.ratio);
        // Must stop the test on a mismatch, because the loop below indexes c.found up to n.
        ASSERT_EQ(n, int32_t(c.found.size()));
        EXPECT_EQ(rects[3][0].Left, c.picture.width());
        EXPECT_EQ(rects[3][0].Top, c.scannedHeight);
        EXPECT_EQ(rects[3][0].Right, n);
        for (int j = 0; j < n; ++j) EXPECT_EQ(rects[3][j + 1], c.found[j]) << "button " << j + 1;
        EXPECT_EQ(rects[2][0], ButtonRect{}) << "other sets untouched";
    }
}

// The scan keeps frames 0 to 19 of the 23. Slots count from 1 because slot 0 holds the picture's
// size and the button count, so slot 20 must hold frames[19], which is (65, 85, 75, 95).
TEST(FindColourButtons, PastTwentyFramesWarnsOnceAndKeepsTheFirstTwenty) {
    Dialogs().ExpectMessage(TooMany);
    ButtonRectTable rects{};
    const auto frames = Grid(23);
    EXPECT_EQ(FindColourButtons(Picture(120, 110, frames), ButtonFrameColour, rects, 1, false, 0), 20);
    EXPECT_EQ(rects[1][0].Right, 20);
    EXPECT_EQ(rects[1][20], frames[19]);
    EXPECT_EQ(Dialogs().Shown().size(), 1);
}

TEST(CaptureWindow, TheTargetsImageBecomesTheBoxPicture) {
    TestXSession session;
    QImage shown(30, 20, QImage::Format_RGB32);
    shown.fill(0xFF123456);
    session.windows.push_back({.id = 7, .title = "menu", .geometry = {0, 0, 30, 20}, .image = shown});
    // Has no image, which is how the session presents a window that is gone by the time it is
    // captured.
    session.windows.push_back({.id = 8, .title = "gone", .geometry = {0, 0, 30, 20}});
    SetCaptureBackendForTests(&session);
    PictureBox box;
    // Smaller than the window, so the 30 x 20 checked below can only come from the capture.
    box.SetSize(5, 5);

    CaptureWindow(CaptureTarget::XWindow(7), box);
    EXPECT_EQ(box.Width(), 30);
    EXPECT_EQ(box.Height(), 20);
    EXPECT_EQ(box.Image().pixel(29, 19), 0xFF123456u);

    // White differs from the colour captured before, so the check tells a cleared box from one
    // that still holds the old picture.
    box.SetBackColor(0xFFFFFF);
    CaptureWindow(CaptureTarget::XWindow(8), box);
    EXPECT_EQ(box.Image().size(), QSize(30, 20));
    EXPECT_EQ(box.Image().pixel(10, 10), 0xFFFFFFFFu) << "a vanished window leaves the box blank";
}

}  // namespace
