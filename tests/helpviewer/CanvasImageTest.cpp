/*
 * Draws on a CanvasImage and reads Image() back, to pin how many pixel rows it holds and which
 * pixels a box or line paints.
 */
#include "helpviewer/CanvasImage.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(CanvasImage, HoldsOnlyTheRowsDrawnWithinItsHeight) {
    CanvasImage canvas;
    canvas.SetWidth(100);
    canvas.SetHeight(5000);
    canvas.SetBackColor(0xFFFFFF);
    canvas.Cls();
    EXPECT_TRUE(canvas.Image().isNull());  // nothing drawn yet: no pixels held

    canvas.SetForeColor(255);
    // Row 29 is the last one painted, so 30 rows must exist; the limit of 100 fails if the whole
    // height of 5000 were held.
    canvas.Box(10, 20, 19, 29);
    EXPECT_GE(canvas.Image().height(), 30);
    EXPECT_LT(canvas.Image().height(), 100);
    EXPECT_EQ(canvas.Image().pixelColor(15, 25), QColor(255, 0, 0));
    EXPECT_EQ(canvas.Image().pixelColor(15, 5), QColor(255, 255, 255));

    canvas.Box(0, 6000, 10, 6010);  // below the height: clipped
    EXPECT_LE(canvas.Image().height(), 5000);
    canvas.SetHeight(25);  // the content's height: rows below it dropped
    EXPECT_EQ(canvas.Image().height(), 25);
}

TEST(CanvasImage, LinesLeaveOutTheirEndPoint) {
    CanvasImage canvas;
    canvas.SetWidth(20);
    canvas.SetHeight(20);
    canvas.Cls();
    canvas.SetForeColor(0);
    // Pixels 2 to 9 are painted, and the pen rests on the unpainted 10.
    canvas.Line(2, 5, 10, 5);
    EXPECT_EQ(canvas.Image().pixelColor(9, 5), QColor(0, 0, 0));
    EXPECT_EQ(canvas.Image().pixelColor(10, 5), QColor(255, 255, 255));
    EXPECT_EQ(canvas.CurrentX, 10);
}
