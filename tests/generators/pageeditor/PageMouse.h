#pragma once
// The user's mouse and keys on a generator window, sent as Qt's test library
// sends them:
// a press goes to the widget under the pointer, which keeps the mouse until
// the release unless a drag takes it (a selection frame holds the mouse while
// it drags, and the moves and the release then go to it, as the window system
// routes them). The test pointer follows every event, so that the guides'
// snapping reads where it is.

#include "canvas/FrameGrips.h"
#include "canvas/ResizeBorder.h"
#include "platform/pointer.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QTest>
#include <vector>

class PageMouse {
public:
    // A press at a point of widget's.
    void Press(QWidget& widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        Pointer().position = widget.mapToGlobal(at);
        pressed_ = &widget;
        button_ = button;
        QTest::mousePress(&widget, button, {}, at);
    }
    // The held button moved to a point of the screen.
    void MoveTo(QPoint global) {
        QWidget& receiver = Receiver();
        Pointer().position = global;
        QTest::mouseMove(&receiver, receiver.mapFromGlobal(global));
    }
    // The held button released where the pointer is.
    void Release() {
        QWidget& receiver = Receiver();
        QTest::mouseRelease(&receiver, button_, {}, receiver.mapFromGlobal(Pointer().position));
        pressed_ = nullptr;
    }
    void Click(QWidget& widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        Press(widget, at, button);
        Release();
    }
    // The left button pressed at a point of widget's, moved by (dx, dy) in
    // steps of at most 4 pixels, and released.
    void Drag(QWidget& widget, QPoint at, int dx, int dy) {
        // The widget moves with the pointer: the way is set out on the screen.
        const QPoint start = widget.mapToGlobal(at);
        Press(widget, at);
        const int steps = std::max({1, std::abs(dx) / 4, std::abs(dy) / 4});
        for (int k = 1; k <= steps; ++k) MoveTo(start + QPoint(dx * k / steps, dy * k / steps));
        Release();
    }
    // The same from the middle of one of a frame's grips (0 top-left, 1 top, ..., 7 left).
    void DragGrip(ResizeBorder& frame, int grip, int dx, int dy) {
        Drag(frame, FrameGrips::Cell(grip, frame.size()).center(), dx, dy);
    }
    // A click on an element, then a drag of a grip of the frame it gets.
    void Resize(QWidget& element, ResizeBorder& frame, int grip, int dx, int dy) {
        Click(element, kGrab);
        DragGrip(frame, grip, dx, dy);
    }
    // A click on an element, then the keys, each to the widget that has its window's focus.
    void Keys(QWidget& element, std::initializer_list<Qt::Key> keys) {
        Click(element, kGrab);
        for (const Qt::Key key : keys) QTest::keyClick(element.window()->focusWidget(), key);
    }

    // Where the changes below take hold of an element.
    static constexpr QPoint kGrab{5, 5};

private:
    QWidget& Receiver() const {
        QWidget* holder = MouseCaptureHolder();
        return holder ? *holder : *pressed_;
    }

    QPointer<QWidget> pressed_;
    Qt::MouseButton button_ = Qt::LeftButton;
};

// The frame is around the element, shown, and has its window's focus, so that
// the arrow keys go to it.
inline void ExpectFramed(const ResizeBorder& frame, const QWidget& element) {
    EXPECT_EQ(frame.ToControl(), &element);
    EXPECT_FALSE(frame.isHidden());
    EXPECT_EQ(frame.window()->focusWidget(), &frame);
}

// A point of the page near its bottom-right corner, where no element lies.
inline QPoint BarePoint(const QWidget& page) {
    const QPoint point(page.width() - 5, page.height() - 5);
    EXPECT_EQ(page.childAt(point), nullptr);
    return point;
}

// One change the user makes to a page element, and where it leaves the
// element, from its place before.
struct ElementChange {
    const char* what;
    QWidget* element;
    std::function<void(QWidget&)> make;
    std::function<QRect(QRect)> placed;
};

// Makes the changes in turn, each checked on the page; the places they leave.
inline QList<QRect> MakeChanges(const std::vector<ElementChange>& changes) {
    QList<QRect> places;
    for (const ElementChange& change : changes) {
        const QRect before = change.element->geometry();
        change.make(*change.element);
        places << change.placed(before);
        EXPECT_EQ(change.element->geometry(), places.last()) << change.what;
    }
    return places;
}
