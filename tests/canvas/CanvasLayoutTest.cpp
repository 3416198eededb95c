// The design area: scroll bars shown only when the page with its rulers does
// not fit, their ranges, the page and the rulers moving together, guides and
// rulers stretched with the page, and the rulers switched off and on.

#include "canvas/CanvasLayout.h"
#include "canvas/Ruler.h"
#include "canvas/Rulers.h"
#include "CanvasFixture.h"
#include "mainwindow/Form1.h"

#include <QScrollBar>

// Checks the layout in plain pixel sums. With rulers of 27 and a toolbar of 26, the unscrolled
// page sits at (27, 53). The viewport is the design area less 19 in width and less 19 and the
// toolbar in height, so 600 by 450 leaves 581 by 405.
class CanvasLayoutTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        OpenMenu();
        // A canvas toolbar 26 pixels high, the vertical bar below it as start-up places it.
        form->ToolbarPic->setFixedHeight(26);
        Down().move(Down().x(), 27);
    }
    // A page of that size, laid out as a menu's is, in a design area that the
    // main window's layout gives that size.
    void Lay(int width, int height, int pageWidth, int pageHeight) {
        // The page is sized before the area. The direct PicCon_Resize covers calls that change
        // only the page, such as the step from 720 to 1000 wide in an area that stays 900 by 450.
        form->Picture1->SetSize(pageWidth, pageHeight);
        PicCon_Resize(*form);
        form->PicCon->Move(form->PicCon->x(), form->PicCon->y(), width, height);
    }
    QScrollBar& Across() const { return *form->HScroll1; }
    QScrollBar& Down() const { return *form->VScroll1; }
    int T() const { return form->ToolbarPic->height(); }
    QPoint Page() const { return form->Picture1->pos(); }
};

TEST_F(CanvasLayoutTest, AFullSizePageScrollsWithItsRulersInASmallDesignArea) {
    ASSERT_EQ(T(), 26);
    Lay(600, 450, 720, 576);
    EXPECT_FALSE(Across().isHidden());
    EXPECT_FALSE(Down().isHidden());
    EXPECT_EQ(Across().geometry(), Rect(1, 450 - 17 - 3, 600 - 17 - 1, 17));
    EXPECT_EQ(Down().geometry(), Rect(600 - 17 - 3, 27, 17, 450 - 17 - 27));
    // The range is page plus ruler less viewport: 720 + 27 - 581 = 166 across and 576 + 27 - 405 =
    // 198 down.
    EXPECT_EQ(Across().maximum(), 166);
    EXPECT_EQ(Across().pageStep(), 581);
    EXPECT_EQ(Down().maximum(), 198);
    EXPECT_EQ(Down().pageStep(), 405);
    EXPECT_EQ(Page(), QPoint(27, 53));
    Across().setValue(166);
    Down().setValue(198);
    EXPECT_EQ(Page(), QPoint(-139, -145));
    EXPECT_EQ(Page().x() + 720, 581) << "the far edges at the viewport's";
    EXPECT_EQ(Page().y() + 576, 431);
    EXPECT_EQ(form->rullerT->x(), -166) << "the rulers scroll with the page";
    EXPECT_EQ(form->rullerL->y(), 26 - 198);
    EXPECT_EQ(form->rullerT->width(), 720 + 27);
    EXPECT_EQ(form->rullerL->height(), 576 + 27);
}

TEST_F(CanvasLayoutTest, APageThatFitsOrFillsTheViewportExactlyGetsNoBars) {
    struct Case {
        QSize page;
        bool across, down;
    };
    // The ruler counts towards the fit, so the widest page without a bar is 581 - 27 = 554. In the
    // last case 300 + 27 = 327 is within 405, so one bar does not bring the other.
    const Case cases[] = {
        {{400, 300}, false, false},
        {{581 - 27, 405 - 27}, false, false},  // exactly the viewport
        {{581 - 26, 405 - 26}, true, true},    // one pixel more
        {{720, 300}, true, false},
    };
    for (const Case& c : cases) {
        Lay(600, 450, c.page.width(), c.page.height());
        EXPECT_EQ(!Across().isHidden(), c.across) << c.page.width();
        EXPECT_EQ(!Down().isHidden(), c.down) << c.page.height();
        if (!c.across) { EXPECT_EQ(Page().x(), 27); }
        if (!c.down) { EXPECT_EQ(Page().y(), T() + 27); }
    }
}

TEST_F(CanvasLayoutTest, ShrinkingWhileScrolledToTheEndKeepsTheFarEdgeAtTheViewport) {
    Lay(600, 450, 720, 576);
    Across().setValue(166);
    // A narrower area only raises the maximum, 747 - 481 = 266, so position 166 stays valid. At
    // 650 the maximum falls to 747 - 631 = 116 and pulls the position down with it.
    Lay(500, 450, 720, 576);
    EXPECT_EQ(Across().maximum(), 266);
    EXPECT_EQ(Across().value(), 166);
    Lay(650, 450, 720, 576);
    EXPECT_EQ(Across().maximum(), 116) << "the position above the new maximum moved down to it";
    EXPECT_EQ(Page().x() + 720, 631);

    Lay(900, 450, 720, 576);
    EXPECT_TRUE(Across().isHidden());
    EXPECT_EQ(Page().x(), 27) << "placed as for position 0";
    EXPECT_EQ(Across().value(), 116) << "the position is kept while hidden";
    // The new maximum is 1000 + 27 - 881 = 146, so the kept position 116 is still in range and
    // takes effect again.
    Lay(900, 450, 1000, 576);  // a wider menu laid out
    EXPECT_FALSE(Across().isHidden());
    EXPECT_EQ(Across().maximum(), 146);
    EXPECT_EQ(Page().x(), 27 - 116) << "the bar is back at its kept position";
}

TEST_F(CanvasLayoutTest, ADesignAreaSmallerThanTheBarsLeavesTheirSizes) {
    Lay(600, 450, 720, 576);
    const QSize across = Across().size();
    const QSize down = Down().size();
    // The bar lengths would come out negative here, 10 - 17 - 1 = -8 for the horizontal one, so
    // the old sizes stay while the vertical bar is still moved, to x = -10.
    Lay(10, 10, 720, 576);
    EXPECT_EQ(Across().size(), across);
    EXPECT_EQ(Down().size(), down);
    EXPECT_EQ(Down().x(), 10 - 17 - 3) << "the following steps still run";
}

TEST_F(CanvasLayoutTest, HiddenRulersHaveNoThicknessAndComeBackLongerThanThePage) {
    Lay(600, 450, 400, 300);
    // QAction::trigger does nothing on a disabled action, so the item is enabled first.
    form->Item("mnuViewRullers")->setEnabled(true);
    form->Item("mnuViewRullers")->trigger();
    EXPECT_EQ(Settings().RulerSize, 0);
    EXPECT_FALSE(form->Item("mnuViewRullers")->isChecked());
    EXPECT_TRUE(form->rullerHide->isHidden());
    EXPECT_EQ(form->rullerL->width(), 0);
    EXPECT_EQ(form->rullerT->height(), 0);
    EXPECT_EQ(Page(), QPoint(0, T()));

    form->Item("mnuViewRullers")->trigger();
    EXPECT_EQ(Settings().RulerSize, 27);
    EXPECT_TRUE(form->Item("mnuViewRullers")->isChecked());
    EXPECT_FALSE(form->rullerHide->isHidden());
    // The corner piece is one pixel larger than the rulers' 27, while each ruler is the page
    // length plus 27, as in 400 + 27 = 427.
    EXPECT_EQ(form->rullerHide->size(), QSize(28, 28));
    EXPECT_EQ(form->rullerL->size(), QSize(27, 327));
    EXPECT_EQ(form->rullerT->size(), QSize(427, 27));
    EXPECT_EQ(Page(), QPoint(27, T() + 27));
}

TEST_F(CanvasLayoutTest, TheGuidesStretchAcrossAPageThatChangesSize) {
    AddGuide(true, 50);
    AddGuide(false, 80);
    // Only the page is resized, without Lay, so the guides must follow from the page's own size
    // change. Just the far ends X2 and Y2 move.
    form->Picture1->SetSize(500, 400);
    EXPECT_EQ(form->Guides().lineH.Line(1).X2, 500);
    EXPECT_EQ(form->Guides().lineV.Line(1).Y2, 400);
    EXPECT_EQ(form->Guides().lineH.Line(1).Y1, 50) << "at their positions";
    EXPECT_EQ(form->Guides().View->size(), QSize(500, 400));
}
