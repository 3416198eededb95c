#pragma once
// The user's mouse on a generator window, sent as Qt's test library sends it:
// a press goes to the widget under the pointer, which keeps the mouse until
// the release unless a drag takes it (a selection frame holds the mouse while
// it drags, and the moves and the release then go to it, as the window system
// routes them). The test pointer follows every event, so that the guides'
// snapping reads where it is.

#include "canvas/FrameGrips.h"
#include "canvas/ResizeBorder.h"
#include "platform/pointer.h"
#include "support/TestWindows.h"

#include <algorithm>
#include <cstdlib>
#include <QPointer>
#include <QTest>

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

private:
    QWidget& Receiver() const {
        QWidget* holder = MouseCaptureHolder();
        return holder ? *holder : *pressed_;
    }

    QPointer<QWidget> pressed_;
    Qt::MouseButton button_ = Qt::LeftButton;
};
