// The rulers of the design canvas: catching, making, dragging, dropping and
// clearing guide lines, the corner box, and what the rulers draw.

#include "canvas/CanvasColors.h"
#include "canvas/Ruler.h"
#include "canvas/Rulers.h"
#include "CanvasFixture.h"
#include "mainwindow/Form1.h"
#include "support/TestInput.h"

#include <QPainter>

class RulersTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        OpenMenu();
        form->Picture1->SetSize(500, 400);
    }
    GuideLineArray& H() const { return form->Guides().lineH; }
    GuideLineArray& V() const { return form->Guides().lineV; }
    // A left press and release on the left ruler, at ruler positions.
    void Drop(float press, float release) {
        rullerL_MouseDown(*form, 1, 0, 5, press);
        // Equal positions stand for a click: the handlers see a press and a release with no move
        // between them.
        if (release != press) rullerL_MouseMove(*form, 1, 0, 5, release);
        rullerL_MouseUp(*form, 1, 0, 5, release);
    }
    QList<float> Positions(const GuideLineArray& lines) const {
        QList<float> positions;
        // Guides are numbered from 1, and UBound is 0 when there are none, so the loop then does
        // not run.
        for (int i = 1; i <= lines.UBound(); ++i) positions << lines.Position(i);
        return positions;
    }
    // The left ruler (vertical) or the top ruler as it paints itself.
    QImage Painted(bool left) const {
        Ruler& ruler = left ? *form->rullerL : *form->rullerT;
        QImage image(ruler.size(), QImage::Format_RGB32);
        // A new QImage holds undefined pixels. The white ground is also what the tests below
        // compare against to find ink.
        image.fill(Qt::white);
        QPainter painter(&image);
        if (left) rullerL_Paint(*form, painter);
        else
            rullerT_Paint(*form, painter);
        return image;
    }
};

TEST_F(RulersTest, APressMakesAGuideThatTheDragMovesAndTheReleaseFixes) {
    rullerL_MouseDown(*form, 1, 0, 5, 127);  // the page's row 100: the ruler starts 27 pixels above the page
    ASSERT_EQ(H().UBound(), 1);
    // DragLineH is the index of the guide being dragged, and 0 means that no drag is on.
    EXPECT_EQ(form->Guides().DragLineH, 1);
    const GuideLine& line = H().Line(1);
    EXPECT_EQ(QRectF(QPointF(line.X1, line.Y1), QPointF(line.X2, line.Y2)), QRectF(QPointF(0, 100), QPointF(500, 100)));
    EXPECT_TRUE(line.Visible);
    // Ruler position 600 is page row 600 - 27 = 573, past the page's height of 400. The limit is
    // applied at the release.
    rullerL_MouseMove(*form, 1, 0, 5, 600);
    EXPECT_EQ(H().Position(1), 573) << "not limited while dragging";
    rullerL_MouseMove(*form, 3, 0, 5, 200);
    EXPECT_EQ(H().Position(1), 573) << "a move with both buttons drags nothing";
    rullerL_MouseUp(*form, 2, 0, 5, 200);
    EXPECT_EQ(form->Guides().DragLineH, 1) << "a right release does not end the drag";
    rullerL_MouseUp(*form, 1, 0, 5, 200);
    EXPECT_EQ(H().Position(1), 173);
    EXPECT_EQ(form->Guides().DragLineH, 0);
}

TEST_F(RulersTest, AGuideIsCaughtThreePixelsAwayButNotFour) {
    Drop(127, 127);
    // The press at 130 is row 103, 3 pixels from the guide at 100, so that guide is dragged to 138
    // - 27 = 111. The later press at 142 is row 115, 4 pixels from 111, and makes a new guide.
    Drop(130, 138);
    EXPECT_EQ(Positions(H()), QList<float>({111})) << "caught at 3 pixels and moved";
    Drop(142, 142);
    EXPECT_EQ(Positions(H()), QList<float>({111, 115})) << "4 pixels away: a new guide";
    // Row 113 is 2 pixels from both 111 and 115, so the distance does not decide; the index does.
    rullerL_MouseDown(*form, 1, 0, 5, 140);
    EXPECT_EQ(form->Guides().DragLineH, 1) << "of two in reach the lower index";
    rullerL_MouseUp(*form, 1, 0, 5, 140);
}

TEST_F(RulersTest, ThePressMakesNoGuideOverTheRulerOrPastThePagesExtent) {
    // The limits apply to the position on the ruler and are themselves left out: 27 is page row 0
    // and 400 is row 373, yet neither makes a guide.
    for (const float c : {0.f, 27.f, 400.f, 450.f}) {
        rullerL_MouseDown(*form, 1, 0, 5, c);
        EXPECT_EQ(H().UBound(), 0) << c;
        EXPECT_EQ(form->Guides().DragLineH, 0);
    }
    rullerT_MouseDown(*form, 1, 0, 499, 5);
    EXPECT_EQ(V().UBound(), 1) << "the top ruler's bound is the page's width";
}

TEST_F(RulersTest, TheReleasePlaceDecidesWhetherTheGuideStaysAndWhere) {
    struct Case {
        float release;
        QList<float> positions;
    };
    // A release before 27 removes the guide, and one past 400 counts as 400, which is row 373.
    // Halves go to the even number: 98.5 is 71.5 and gives 72, 99.5 is 72.5 and also gives 72, and
    // 100.5 is 73.5 and gives 74.
    const Case cases[] = {{26, {}}, {27, {0}}, {98.5f, {72}}, {99.5f, {72}}, {100.5f, {74}}, {900, {373}}};
    for (const Case& c : cases) {
        H().Clear();
        Drop(127, c.release);
        EXPECT_EQ(Positions(H()), c.positions) << "released at " << c.release;
        EXPECT_EQ(form->Guides().DragLineH, 0);
    }
}

TEST_F(RulersTest, ARemovedGuidesFollowersMoveDownOneIndex) {
    Drop(60, 60);
    Drop(90, 90);
    Drop(120, 120);
    // The press catches the second guide, at row 63, and the release at 10 is before the page, so
    // it is removed. The third, at row 93, takes index 2.
    Drop(90, 10);
    EXPECT_EQ(Positions(H()), QList<float>({33, 93}));
}

TEST_F(RulersTest, ARightClickClearsItsRulersGuidesAndTheCornerBoxClearsBoth) {
    Drop(60, 60);
    rullerT_MouseDown(*form, 1, 0, 60, 5);
    rullerT_MouseUp(*form, 1, 0, 60, 5);
    rullerL_MouseDown(*form, 2, 0, 5, 60);
    EXPECT_EQ(H().UBound(), 0);
    EXPECT_EQ(V().UBound(), 1) << "the other ruler's guides stay";
    Drop(60, 60);
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton})
        SendMouse(form->rullerHide, QEvent::MouseButtonPress, {3, 3}, button, button);
    EXPECT_EQ(H().UBound() + V().UBound(), 2) << "only the right button clears";
    SendMouse(form->rullerHide, QEvent::MouseButtonPress, {3, 3}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(H().UBound() + V().UBound(), 0);
}

TEST_F(RulersTest, ARightClickInTheMiddleOfADragEndsIt) {
    Drop(60, 60);
    rullerL_MouseDown(*form, 1, 0, 5, 60);
    // The right press clears the guides while one of them is being dragged. The index must go back
    // to 0 with them, or the left move and release below would address a guide that is gone.
    rullerL_MouseDown(*form, 2, 0, 5, 60);
    EXPECT_EQ(form->Guides().DragLineH, 0);
    rullerL_MouseMove(*form, 1, 0, 5, 90);
    rullerL_MouseUp(*form, 1, 0, 5, 90);
    EXPECT_EQ(H().UBound(), 0) << "no removed guide is addressed";
}

TEST_F(RulersTest, TheThirtyTwoThousandSevenHundredSixtyEighthGuideIsRefused) {
    // Load returns 0 once the array is full, which ends the loop at 32767, the highest index a
    // signed 16-bit number holds.
    while (H().Load() != 0) {}
    ASSERT_EQ(H().UBound(), 32767);
    // Row 323 is a place where a press otherwise makes a guide, so the full array is what stops it
    // here.
    rullerL_MouseDown(*form, 1, 0, 5, 350);
    EXPECT_EQ(H().UBound(), 32767);
    EXPECT_EQ(form->Guides().DragLineH, 0);
}

TEST_F(RulersTest, TheRealMouseOnTheTopRulerMakesAVerticalGuide) {
    SendMouse(form->rullerT, QEvent::MouseButtonPress, {80, 5}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(form->rullerT, QEvent::MouseMove, {130, 5}, Qt::NoButton, Qt::LeftButton);
    SendMouse(form->rullerT, QEvent::MouseButtonRelease, {130, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Positions(V()), QList<float>({103})) << "under the pointer: the page starts 27 pixels into the ruler";
    const GuideLine& line = V().Line(1);
    EXPECT_EQ(line.Y2, 400) << "across the page";
}

TEST_F(RulersTest, TheScaleHasATickEveryTwoPixelsAndANumberEveryTwenty) {
    const QImage top = Painted(false);
    const QRgb black = qRgb(0, 0, 0);
    // Ticks at column d + 27, level with the page's column d: numbered ones from row 16, those halfway
    // from 12, the rest from 21, to row 25.
    const std::pair<int, int> ticks[] = {{27, 16}, {29, 21}, {37, 12}, {47, 16}, {127, 16}};
    for (const auto& [column, from] : ticks) {
        // The pixel above the first row must not be black, or a longer tick would pass as a
        // shorter one.
        EXPECT_NE(top.pixel(column, from - 1), black) << column;
        for (int y = from; y <= 25; ++y) EXPECT_EQ(top.pixel(column, y), black) << column << ", " << y;
        EXPECT_NE(top.pixel(column, 26), black) << "the last pixel left out";
    }
    EXPECT_NE(top.pixel(28, 20), black) << "no tick between two";
    // The numbers: "0" from 2 pixels, "20" from 4 and "100" from 7 pixels before their tick.
    auto inkFrom = [&](int left, int right) {
        // Goes through the columns from the left and returns the first with a pixel that is not
        // pure white, or -1. Stopping before row 12 keeps the ticks out, as the highest of them
        // begin there.
        for (int x = left; x < right; ++x)
            for (int y = 0; y < 12; ++y)
                if (top.pixel(x, y) != qRgb(255, 255, 255)) return x;
        return -1;
    };
    // The ticks of 0, 20 and 100 stand at columns 27, 47 and 127, so the numbers start at 27 - 2 =
    // 25, 47 - 4 = 43 and 127 - 7 = 120.
    EXPECT_EQ(inkFrom(20, 28), 25);
    EXPECT_EQ(inkFrom(40, 48), 43);
    EXPECT_EQ(inkFrom(118, 128), 120);
}

TEST_F(RulersTest, TheMarksOfTheGuidesAreWrittenInTheTemplatesColour) {
    SetGuideLinesColor(*form, 0xFF00);  // green
    Drop(75, 75);                       // page position 48
    EXPECT_EQ(H().Color(), 0xFF00);
    EXPECT_EQ(V().Color(), 0xFF00);
    const QImage left = Painted(true);
    // The mark '>' from column 14, its middle level with the guide: ruler row 48 + 27.
    int top = left.height();
    // The two bounds start outside the image on opposite sides, so the first green pixel sets
    // both. If none is found, bottom stays -1 and the assertion below ends the test before a
    // middle is worked out.
    int bottom = -1;
    // A pixel counts as part of the mark when its green exceeds both red and blue by more than 40.
    // Black, grey and white have equal parts and drop out, and so do faint edges blended with the
    // white ground.
    for (int x = 0; x < 27; ++x)
        for (int y = 0; y < left.height(); ++y)
            if (const QColor c = left.pixel(x, y); c.green() - std::max(c.red(), c.blue()) > 40) {
                EXPECT_GE(x, 14);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(bottom, 0) << "no mark";
    EXPECT_NEAR((top + bottom) / 2.0, 48 + 27, 1);
}
