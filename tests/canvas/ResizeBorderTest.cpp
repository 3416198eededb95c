// The move-and-resize frame: its grips, drag steps, arrow keys, events and the mouse.

#include "canvas/FrameGrips.h"
#include "canvas/ResizeBorder.h"
#include "platform/pointer.h"
#include "services/PropertyBag.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace {

// The frame's events, in order, as text: "before", "on move 5 0", "after size".
struct EventLog {
    // The lambdas write through this, and the connections name no receiver object, so they last
    // until the frame is destroyed. A copied or moved log would leave the signals writing to the
    // old one.
    explicit EventLog(ResizeBorder& frame) {
        QObject::connect(&frame, &ResizeBorder::BeforeAction, [this] { events << "before"; });
        QObject::connect(&frame, &ResizeBorder::OnAction, [this](bool move, int32_t dx, int32_t dy) {
            events << QString("on %1 %2 %3").arg(move ? "move" : "size").arg(dx).arg(dy);
        });
        QObject::connect(&frame, &ResizeBorder::AfterAction,
                         [this](bool move) { events << QString("after %1").arg(move ? "move" : "size"); });
        QObject::connect(&frame, &ResizeBorder::KeyDown,
                         [this](int16_t key, int16_t shift) { events << QString("key %1 %2").arg(key).arg(shift); });
    }
    QStringList events;
};

// A target at (100, 50) of 80 x 30 in a container of 300 x 200, with the frame around it.
class ResizeBorderTest : public ::testing::Test {
protected:
    // The container deletes both widgets as its children. Members are initialised in the order of
    // their declaration, so container must stay declared before target and frame, and frame before
    // log, which connects to its signals.
    ResizeBorderTest() : target(new QWidget(&container)), frame(new ResizeBorder(&container)), log(*frame) {
        container.resize(300, 200);
        target->setGeometry(100, 50, 80, 30);
        frame->SetToControl(target);
    }

    // One drag of grip g from a point inside it by (dx, dy), and the release.
    void Drag(int grip, int dx, int dy) {
        // Grip positions are relative to the grip, so (3, 3) is a point inside its 7 x 7 pixels.
        // The release repeats the press point, yet takes no step back: the target stays where the
        // last move left it.
        frame->GripMouseDown(grip, 1, 0, 3, 3);
        frame->GripMouseMove(grip, 1, 0, static_cast<float>(3 + dx), static_cast<float>(3 + dy));
        frame->GripMouseUp(grip, 1, 0, 3, 3);
    }

    QWidget container;
    QWidget* target;
    ResizeBorder* frame;
    EventLog log;
};

QStringList ShownGrips(const ResizeBorder& frame) {
    QStringList shown;
    for (int grip = 0; grip < FrameGrips::Count; ++grip)
        if (frame.GripShown(grip)) shown << QString::number(grip);
    return shown;
}

}  // namespace

TEST_F(ResizeBorderTest, TheFrameLiesAGripOutsideItsTargetWithTheMiddleGripsOnHalves) {
    // Each side lies 7 pixels out: 100 - 7 = 93 and 80 + 14 = 94 across, 50 - 7 = 43 and 30 + 14 =
    // 44 down. A grip's place is its top left corner in the frame, so grip 3 starts at 94 - 7 = 87
    // and at (44 - 7) / 2 = 18.5.
    EXPECT_EQ(frame->geometry(), QRect(93, 43, 94, 44));
    EXPECT_EQ(frame->GripPlace(3), QPointF(87, 18.5));
    EXPECT_EQ(frame->GripPlace(8), QPointF(43.5, 18.5));
    EXPECT_EQ(frame->GripPlace(4), QPointF(87, 37));
    EXPECT_EQ(frame->GripToolTip(1), "43.5 0");
    EXPECT_EQ(FrameGrips::Cell(8, frame->size()), QRect(43, 18, 7, 7)) << "drawn on the whole pixels below";
}

TEST_F(ResizeBorderTest, EachGripChangesOnlyWhatItGoverns) {
    struct Case {
        int grip;
        int dx, dy;
        QRect target;
        QStringList events;
    };
    // Grips run clockwise from the top left corner, 0, to the left side, 7; grip 8 moves. Grip 1
    // drops the 10 across, so a purely sideways drag has no step to report. Grip 7 dragged by 100
    // would leave a width of 80 - 100 = -20, and grip 5 a height of 30 - 40 = -10: the size then
    // stays as it was, though the left edge still goes to 200 and the step is reported in full.
    const Case cases[] = {
        {4, 10, 5, QRect(100, 50, 90, 35), {"before", "on size 10 5", "after size"}},
        {1, 10, 5, QRect(100, 55, 80, 25), {"before", "on size 0 5", "after size"}},
        {1, 10, 0, QRect(100, 50, 80, 30), {"before", "after size"}},
        {0, -4, -6, QRect(96, 44, 84, 36), {"before", "on size -4 -6", "after size"}},
        {6, 5, 5, QRect(105, 50, 75, 35), {"before", "on size 5 5", "after size"}},
        {7, 100, 0, QRect(200, 50, 80, 30), {"before", "on size 100 0", "after size"}},
        {5, 0, -40, QRect(100, 50, 80, 30), {"before", "on size 0 -40", "after size"}},
        {8, 5, -3, QRect(105, 47, 80, 30), {"before", "on move 5 -3", "after move"}},
    };
    for (const Case& c : cases) {
        target->setGeometry(100, 50, 80, 30);
        frame->SetToControl(target);
        log.events.clear();
        Drag(c.grip, c.dx, c.dy);
        EXPECT_EQ(target->geometry(), c.target) << "grip " << c.grip;
        EXPECT_EQ(log.events, c.events) << "grip " << c.grip;
        EXPECT_EQ(frame->geometry(), FrameGrips::Around(c.target)) << "placed around the target again";
    }
}

TEST_F(ResizeBorderTest, AMoveHidesTheFrameUntilTheReleaseAndEachStepMeasuresFromTheLast) {
    // The container is never shown in this test, so isVisible would be false throughout. isHidden
    // tells the frame's own state.
    frame->show();
    frame->StartActionMove(10, 5);
    EXPECT_EQ(log.events, QStringList({"before"}));
    EXPECT_EQ(MouseCaptureHolder(), frame) << "the frame holds the mouse";
    // The press lies at 10 - 43 + 7 = -26 and 5 - 18 + 7 = -6 from the pixel the handle is drawn on.
    frame->GripMouseMove(8, 1, 0, -26 + 4, -6);
    EXPECT_TRUE(frame->isHidden());
    // Both moves are given relative to the press point and their steps add up: 100 + 4 + 3 = 107
    // across and 50 + 0 + 2 = 52 down.
    frame->GripMouseMove(8, 1, 0, -26 + 3, -6 + 2);
    frame->GripMouseMove(8, 2, 0, -26 + 50, -6);  // not the left button alone
    EXPECT_EQ(target->geometry(), QRect(107, 52, 80, 30));
    frame->GripMouseUp(8, 1, 0, 0, 0);
    EXPECT_FALSE(frame->isHidden());
    EXPECT_EQ(MouseCaptureHolder(), nullptr);
    EXPECT_EQ(log.events, QStringList({"before", "on move 4 0", "on move 3 2", "after move"}));
}

TEST_F(ResizeBorderTest, ArrowKeysMoveOrWithShiftAloneResizeByOnePixel) {
    struct Case {
        int key, shift;
        QRect target;
        QStringList events;
    };
    // Codes 37 to 40 are the left, up, right and down arrows. Shift 1 resizes; 2 and 3 hold
    // another modifier, so they move. Keys raise no "before", and KeyDown comes last, when the
    // step is already done. 46 is no arrow and is just reported.
    const Case cases[] = {
        {38, 1, QRect(100, 50, 80, 29), {"on size 0 -1", "after size", "key 38 1"}},
        {40, 1, QRect(100, 50, 80, 31), {"on size 0 1", "after size", "key 40 1"}},
        {37, 1, QRect(100, 50, 79, 30), {"on size -1 0", "after size", "key 37 1"}},
        {38, 2, QRect(100, 49, 80, 30), {"on move 0 -1", "after move", "key 38 2"}},
        {39, 3, QRect(101, 50, 80, 30), {"on move 1 0", "after move", "key 39 3"}},
        {46, 0, QRect(100, 50, 80, 30), {"key 46 0"}},
    };
    for (const Case& c : cases) {
        target->setGeometry(100, 50, 80, 30);
        frame->SetToControl(target);
        log.events.clear();
        frame->HandleKeyDown(c.key, c.shift);
        EXPECT_EQ(target->geometry(), c.target) << c.key << "/" << c.shift;
        EXPECT_EQ(frame->geometry().size(), FrameGrips::Around(c.target).size()) << c.key << "/" << c.shift;
        EXPECT_EQ(log.events, c.events) << c.key << "/" << c.shift;
    }
    frame->SetHandleArrows(false);
    log.events.clear();
    frame->HandleKeyDown(38, 0);
    EXPECT_EQ(log.events, QStringList({"key 38 0"})) << "every key is still reported";
}

TEST_F(ResizeBorderTest, ARightClickRaisesOnlyTheEndAndWithoutATargetNothingEnds) {
    // The right button raises no "before" and takes no step, but its release still raises
    // AfterAction. A handler cannot take an "after" as proof that something changed.
    frame->GripMouseDown(4, 2, 0, 3, 3);
    frame->GripMouseMove(4, 2, 0, 13, 8);
    frame->GripMouseUp(4, 2, 0, 13, 8);
    EXPECT_EQ(log.events, QStringList({"after size"}));
    EXPECT_EQ(target->geometry(), QRect(100, 50, 80, 30));

    frame->SetToControl(nullptr);
    EXPECT_TRUE(frame->isHidden());
    log.events.clear();
    // Without a target the steps are still worked out and reported, and the release still shows
    // the frame. The hide and the second SetToControl below rule out that SetToControl is what
    // shows it.
    Drag(4, 10, 5);
    EXPECT_EQ(log.events, QStringList({"before", "on size 10 5"})) << "no end without a target";
    frame->SetToControl(target);
    EXPECT_FALSE(frame->isHidden()) << "the release showed it";
    frame->hide();
    frame->SetToControl(target);
    EXPECT_TRUE(frame->isHidden()) << "setting a target keeps the frame hidden";
}

TEST_F(ResizeBorderTest, TheAllowPropertiesShowTheGripsTheyGovernAndAreStored) {
    EXPECT_EQ(ShownGrips(*frame), QStringList({"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
    frame->SetAllowLeft(false);
    EXPECT_EQ(ShownGrips(*frame), QStringList({"1", "2", "3", "4", "5", "8"}));
    frame->SetAllowTop(false);
    frame->SetAllowLeft(true);
    EXPECT_EQ(ShownGrips(*frame), QStringList({"3", "4", "5", "6", "7", "8"})) << "0 needs the top too";

    PropertyBag saved;
    frame->WriteProperties(saved);
    EXPECT_TRUE(saved.Contains("allowtop"));
    EXPECT_FALSE(saved.Contains("AllowLeft")) << "equal to its default";
    PropertyBag stored;
    stored.WriteProperty("AllowMove", false);
    stored.WriteProperty("RefreshContainer", true);
    ResizeBorder restored;
    // A property missing from the bag reads as its default, so left and top stay allowed, which
    // grip 0 needs, and the arrow keys stay handled.
    restored.ReadProperties(stored);
    EXPECT_FALSE(restored.GripShown(8));
    EXPECT_TRUE(restored.GripShown(0));
    EXPECT_TRUE(restored.RefreshContainer());
    EXPECT_TRUE(restored.HandleArrows());
}

// Shown on a screen: only the grips take the mouse, and a drag stays inside the container.
TEST_F(ResizeBorderTest, OnlyTheGripsTakeTheMouseAndADragStaysInsideTheContainer) {
    int targetPresses = 0;
    struct Pressed : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress) ++*count;
            return false;
        }
    } filter;
    filter.count = &targetPresses;
    target->installEventFilter(&filter);
    frame->SetAllowMove(false);
    container.show();
    frame->show();
    ProcessPendingEvents();
    // The events go to the container's window and not to a widget, so that Qt itself finds the
    // child under the point. windowHandle() is null until there is a native window, so show() must
    // come first.
    auto press = [this](const QPoint& at) {
        const QPointF global = container.mapToGlobal(QPointF(at));
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(container.windowHandle(), &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(container.windowHandle(), &up);
    };
    press(QPoint(140, 65));  // the middle, where the hidden move handle would be
    EXPECT_EQ(targetPresses, 1);
    EXPECT_EQ(log.events, QStringList());
    // Grip 4 covers columns 93 + 87 = 180 to 186 and rows 43 + 37 = 80 to 86, just outside the
    // target, which ends at column 179 and row 79.
    press(QPoint(183, 83));  // on grip 4
    EXPECT_EQ(targetPresses, 1);
    EXPECT_EQ(log.events, QStringList({"before", "after size"}));

    log.events.clear();
    // The drag starts at container column 100 + 40 = 140. The pointer at 1000 counts as 299, a
    // step of 159, which puts the left edge at 259. The limit holds the pointer and not the
    // target, whose right part now lies outside the container. StartActionMove works although
    // AllowMove is off.
    frame->StartActionMove(40, 15);
    const QPointF far = container.mapToGlobal(QPointF(1000, 65));
    QMouseEvent move(QEvent::MouseMove, frame->mapFromGlobal(far), far, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &move);
    EXPECT_EQ(target->geometry(), QRect(259, 50, 80, 30)) << "the pointer kept at the container's last column";
}
