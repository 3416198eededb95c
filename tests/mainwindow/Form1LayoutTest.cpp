/*
 * Checks how the main window divides its client area into columns with two splitters. The tests
 * start a form, change a splitter, a tag or the window size, let the form's own handlers run by
 * direct call or through a resize, and read the positions back. The right splitter's tag links
 * those handlers: a drop writes its distance from the client's right edge there, and a resize
 * reads it to place the splitter again. Limits apply at a drop and at a resize, not during a drag.
 */
#include "Form1Fixture.h"

#include "mainwindow/Splitter.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "properties/frmPropText.h"

#include <QTreeWidget>

namespace {

class Form1Layout : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        form = Start();
        // Taken once at the start, so after a resize this still holds the old client width.
        width = form->Client()->width();
    }
    // Drops a splitter at x, as the user releasing it there.
    void DropLeft(int x) {
        // Moving the control applies no limit by itself; the release of button 1 does that.
        form->lblDiax->move(x, form->lblDiax->y());
        form->lblDiax_MouseUp(1, 0, 0, 0);
    }
    void DropRight(int x) {
        form->lblDiax2->move(x, form->lblDiax2->y());
        form->lblDiax2_MouseUp(1, 0, 0, 0);
    }
    std::unique_ptr<Form1> form;
    int width = 0;
};

}  // namespace

TEST_F(Form1Layout, StartsWithTheColumnsBetweenToolbarAndStatusBar) {
    const int top = form->Toolbar1->height() + 4;
    for (QWidget* control :
         std::initializer_list<QWidget*>{form->TreeView1, form->PicCon, form->PicCon2, form->lblDiax, form->lblDiax2})
        EXPECT_EQ(control->y(), top) << qPrintable(control->objectName());
    EXPECT_EQ(form->lblDiax->x(), 263);
    EXPECT_EQ(form->lblDiax2->x(), 692);
    EXPECT_EQ(form->lblDiax->width(), 6);
    EXPECT_EQ(form->TreeView1->width(), 263);
    EXPECT_EQ(form->PicCon->x(), 269);
    EXPECT_EQ(form->PicCon->width(), 692 - 269);
    // PicCon2 is measured to the client's right edge, PicCon only to the right splitter: 692 - 269
    // = 423.
    EXPECT_EQ(form->PicCon2->width(), width - 269);
    EXPECT_EQ(form->TreeView1->height(), form->Client()->height() - top - form->Status1->height());
    EXPECT_EQ(form->lblDiax->height(), form->TreeView1->height());
    EXPECT_EQ(form->Line1->width(), width);
    EXPECT_EQ(ControlTag(*form->lblDiax2), QString::number(width - 692));
}

TEST_F(Form1Layout, DroppedSplittersAreClamped) {
    // The splitters stay 100 pixels apart: with the right one at 692 the left stops at 592, and
    // with the left one at 263 the right stops at 363, even when dropped at 50. With the right one
    // at 2000, a left drop at 1900 meets that rule, so the client width decides.
    struct Case {
        const char* what;
        bool left;
        int rightAt;  // where the right splitter stands before the drop
        int dropAt;
        int expected;
    } cases[] = {
        {"left below 100", true, 692, 50, 100},
        {"left near the right splitter", true, 692, 650, 592},
        {"left into the last 100 pixels", true, 2000, 2000 - 100, 0},  // expected: client width - 100
        {"right past the left splitter", false, 692, 200, 363},
        {"right below 100", false, 692, 50, 363},
        {"right past the right edge", false, 692, 5000, 0},  // expected: client width - 6
    };
    for (const Case& c : cases) {
        // Both go back to known places, since the case before has moved one of them.
        form->lblDiax->move(263, form->lblDiax->y());
        form->lblDiax2->move(c.rightAt, form->lblDiax2->y());
        c.left ? DropLeft(c.dropAt) : DropRight(c.dropAt);
        // Zero in the table marks a result that depends on the client width, known only at run
        // time.
        const int expected = c.expected ? c.expected : c.left ? width - 100 : width - 6;
        EXPECT_EQ((c.left ? form->lblDiax : form->lblDiax2)->x(), expected) << c.what;
    }
    // Depends on the order of the cases: the last drop ends at client width - 6, so the distance
    // written is 6.
    EXPECT_EQ(ControlTag(*form->lblDiax2), "6");
}

TEST_F(Form1Layout, TheLastLimitWinsInANarrowWindow) {
    form->resize(150, 400);
    ProcessPendingEvents();
    const int narrow = form->Client()->width();
    // In a client area 150 wide this is 50, below the usual minimum of 100, so the limit at the
    // right edge has to be applied after that minimum. The right splitter then stands at 144, only
    // 94 pixels further.
    EXPECT_EQ(form->lblDiax->x(), narrow - 100);
    EXPECT_EQ(form->lblDiax2->x(), narrow - 6);
}

TEST_F(Form1Layout, WideningKeepsTheRightSplitterAtItsDistanceFromTheEdge) {
    const int canvasWidth = form->PicCon->width();
    form->resize(form->width() + 200, form->height() + 50);
    ProcessPendingEvents();
    EXPECT_EQ(form->lblDiax->x(), 263);
    // The tag still says width - 692, so the new place is (width + 200) - (width - 692) = 892.
    EXPECT_EQ(form->lblDiax2->x(), 692 + 200);
    EXPECT_EQ(form->PicCon->width(), canvasWidth + 200);
}

TEST_F(Form1Layout, AnEmptyTagPutsTheRightSplitterFlushWithTheEdge) {
    SetControlTag(*form->lblDiax2, "");
    form->Form_Resize();
    // The splitter is 6 pixels wide and stops where it still fits inside the client area.
    EXPECT_EQ(form->lblDiax2->x(), width - 6);
}

TEST_F(Form1Layout, DraggingFollowsThePointerWithoutLimits) {
    form->lblDiax_MouseDown(1, 0, 3, 10);
    // Coordinates are relative to the splitter: grabbed at 3 and now at -197, it moves by -200,
    // from 263 to 63. The minimum of 100 waits for the release of button 1.
    form->lblDiax_MouseMove(1, 0, 3 - 200, 10);
    EXPECT_EQ(form->lblDiax->x(), 63);
    form->lblDiax_MouseMove(2, 0, 100, 10);  // not the left button alone
    EXPECT_EQ(form->lblDiax->x(), 63);
    form->lblDiax_MouseUp(2, 0, 0, 0);  // other buttons do not drop
    EXPECT_EQ(form->lblDiax->x(), 63);
    form->lblDiax_MouseUp(1, 0, 0, 0);
    EXPECT_EQ(form->lblDiax->x(), 100);
}

TEST_F(Form1Layout, PanesShowAsTheirTagsSay) {
    SetControlTag(*form->PicCon, "-1");
    SetControlTag(*form->PicCon2, "");
    form->Form_Resize();
    EXPECT_TRUE(form->PicCon->isVisible());
    EXPECT_FALSE(form->PicCon2->isVisible());
    // New tags change nothing on screen until a resize or a drop of the left splitter applies
    // them.
    SetControlTag(*form->PicCon, "0");
    SetControlTag(*form->PicCon2, "-1");
    form->lblDiax2_MouseUp(1, 0, 0, 0);  // the right splitter leaves visibility alone
    EXPECT_TRUE(form->PicCon->isVisible());
    form->lblDiax_MouseUp(1, 0, 0, 0);
    EXPECT_FALSE(form->PicCon->isVisible());
    EXPECT_TRUE(form->PicCon2->isVisible());
}

TEST_F(Form1Layout, PropertyWindowsKeepTheirDistanceFromTheRightEdge) {
    SetControlTag(*form->frmProp, "173");
    SetControlTag(*form->frmPropText, "599");
    SetControlTag(*form->frmPropMenu, "");
    // Takes the window off its tagged distance; the resize must restore x from the tag and leave y
    // at 40.
    form->frmProp->move(10, 40);
    form->resize(form->width() + 100, form->height());
    ProcessPendingEvents();
    // The main window's right outer edge, in client coordinates.
    const int right = form->Client()->mapFromGlobal(QPoint(form->frameGeometry().right() + 1, 0)).x();
    EXPECT_EQ(form->frmProp->pos(), QPoint(right - 173, 40));
    EXPECT_EQ(form->frmPropText->x(), right - 599);
    EXPECT_EQ(form->frmPropMenu->x(), right);  // an empty tag touches the right edge
}

TEST_F(Form1Layout, MinimisedNothingMoves) {
    form->setWindowState(Qt::WindowMinimized);
    if (!form->isMinimized()) GTEST_SKIP() << "the platform does not minimise";
    form->lblDiax2->move(5000, form->lblDiax2->y());
    form->Form_Resize();
    EXPECT_EQ(form->lblDiax2->x(), 5000);
    form->lblDiax2_MouseUp(1, 0, 0, 0);
    EXPECT_EQ(form->lblDiax2->x(), 5000);  // no right-edge limit while minimised
    // The drop did not write the tag either, so the distance from before minimising is kept.
    EXPECT_EQ(ControlTag(*form->lblDiax2), QString::number(width - 692));
}
