// The auto-hide pin of the property windows, pixel by pixel.

#include "platform/picturebox.h"
#include "platform/sound.h"
#include "services/Module1.h"
#include "support/DialogScript.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

// A white picture with black as its fore colour.
std::unique_ptr<PictureBox> Picture(int width, int height) {
    auto picture = std::make_unique<PictureBox>();
    picture->SetSize(width, height);
    picture->SetBackColor(0xFFFFFF);
    picture->SetForeColor(0);
    // Cls comes after the colours because it fills the picture with the back colour set by then.
    picture->Cls();
    return picture;
}

// The picture's pixels from (x0, y0), "#" for the fore colour, "." for anything else.
QStringList Rows(const PictureBox& picture, int x0, int y0, int columns, int rows) {
    // One string per pixel row, top to bottom. Only exact black counts as "#", so a grey pixel
    // reads as ".".
    QStringList art;
    for (int y = y0; y < y0 + rows; ++y) {
        QString row;
        for (int x = x0; x < x0 + columns; ++x) row += picture.Image().pixel(x, y) == qRgb(0, 0, 0) ? '#' : '.';
        art << row;
    }
    return art;
}

// Counts over the whole picture, while the tests hand Rows just the glyph's area. When the two
// counts agree, no black pixel lies outside that area.
int BlackPixels(const PictureBox& picture) {
    return int(Rows(picture, 0, 0, picture.Width(), picture.Height()).join(QString()).count('#'));
}

}  // namespace

TEST(AutoHideGlyph, LyingPinCentredInThePicture) {
    struct Case {
        int width, height;
        QStringList rows;
    };
    const Case cases[] = {
        {12,
         7,
         {"....#.......", "....#######.", "....#.....#.", "#####.....#.", "....#######.", "....#######.",
          "....#......."}},
        // A height of 6 still has edges one pixel thick (6 \ 7 is 0, taken as 1).
        {12, 6, {"....#.......", "....#######.", "....#.....#.", "###########.", "....#######.", "....#......."}},
        // A height of 14 draws the edges one pixel further in.
        {12,
         14,
         {"....#.......", "....#.......", "....#######.", "....#.....#.", "....#.....#.", "....#.....#.",
          "....#.....#.", "#####.....#.", "....#.....#.", "....#.....#.", "....#######.", "....#######.",
          "....#.......", "....#......."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        auto picture = Picture(30, 20);
        // DrawAutoHideGlyph can write a new size into these arguments, so it gets copies and the
        // case keeps the expected values.
        int width = c.width, height = c.height;
        DrawAutoHideGlyph(*picture, false, false, width, height, -1, -1, -1, -1, false);
        // With -1 for all four corners the pin is centred in the whole picture. The division drops
        // the half: 12 by 7 in 30 by 20 starts at x 9 and y 6.
        const int x0 = (30 - c.width) / 2, y0 = (20 - c.height) / 2;
        EXPECT_EQ(Rows(*picture, x0, y0, c.width, c.height), c.rows);
        EXPECT_EQ(BlackPixels(*picture), QStringList(c.rows).join(QString()).count('#')) << "nothing outside";
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST(AutoHideGlyph, UprightPinInARectangleAndItsSizeHandedBack) {
    auto picture = Picture(40, 20);
    // The size goes in as for a lying pin. The upright pin is 7 wide, the height passed in, and 9
    // comes back as its height.
    int width = 12, height = 7;
    // The pin rectangle of a caption bar: (10, 3)-(22, 14).
    DrawAutoHideGlyph(*picture, true, false, width, height, 10, 3, 22, 14, false);
    const int x0 = 10 + 3;  // the nearest whole number to (12 - 7) / 2 + 0.1
    // The rectangle is 11 high and (11 - 9) / 2 is 1. Ten rows are compared, one more than the
    // height handed back, because the needle ends there.
    const int y0 = 3 + 1;
    const QStringList rows = {".#####.", ".#..##.", ".#..##.", ".#..##.", ".#..##.",
                              ".#..##.", "#######", "...#...", "...#...", "...#..."};
    EXPECT_EQ(Rows(*picture, x0, y0, 7, 10), rows);
    EXPECT_EQ(BlackPixels(*picture), rows.join(QString()).count('#'));
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 9);
}

TEST(AutoHideGlyph, FitTakesThePicturesSizeAndClearPaintsItFirst) {
    auto picture = Picture(14, 9);
    DrawLine(picture->hdc(), 0, 0, 14, 0, 1, 0);  // something to clear
    // Fit replaces these zeros with the picture's size less one pixel on each side: 14 - 2 = 12
    // and 9 - 2 = 7.
    int width = 0, height = 0;
    DrawAutoHideGlyph(*picture, false, true, width, height, -1, -1, -1, -1, true);
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 7);
    // The pin starts at (1, 1), so row 0 is white only if the line was wiped.
    EXPECT_EQ(Rows(*picture, 0, 0, 14, 1), QStringList({".............."})) << "cleared";
    EXPECT_EQ(Rows(*picture, 1, 1, 12, 1), QStringList({"....#......."}));
}

TEST(AutoHideGlyph, ASizeBelowOneBeepsAndSaysSoWithoutDrawing) {
    int beeps = 0;
    // The recorder refers to the local counter, so it has to be removed before the test returns.
    SetBeepRecorder([&beeps] { ++beeps; });
    for (const auto& [w, h] : {std::pair{0, 7}, std::pair{12, -1}}) {
        auto picture = Picture(30, 20);
        Dialogs().ExpectMessage("Error in dimensions");
        int width = w, height = h;
        DrawAutoHideGlyph(*picture, true, false, width, height, -1, -1, -1, -1, false);
        EXPECT_EQ(BlackPixels(*picture), 0);
        Dialogs().VerifyAllShown();
    }
    EXPECT_EQ(beeps, 2);
    SetBeepRecorder(nullptr);
}
