/*
 * Finds the Form1 above a widget, measures a widget's distance from its top-level window's right
 * edge and moves a widget with the pointer. Begin stores where pointer and window start, Follow
 * works out each place from those starts, and End writes the distance to the tag. Follow and End
 * do nothing without a window.
 */
#include "properties/DockedWindow.h"

#include "mainwindow/Form1.h"
#include "platform/controls.h"
#include "platform/pointer.h"

#include <algorithm>

namespace {

// The part of a dragged window that stays inside its parent, so that it can be caught again.
constexpr int kCatchableWidth = 40;
constexpr int kCatchableHeight = 19;

}  // namespace

Form1* MainWindowOf(const QWidget& window) {
    for (QWidget* ancestor = window.parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (auto* form = qobject_cast<Form1*>(ancestor)) return form;
    return nullptr;
}

int RightEdgeDistance(const QWidget& window) {
    const QRect outer = window.window()->frameGeometry();
    return outer.x() + outer.width() - window.mapToGlobal(QPoint(0, 0)).x();
}

void WindowDrag::Begin(QWidget& window) {
    window_ = &window;
    pointerStart_ = PointerPosition();
    windowStart_ = window.pos();
}

void WindowDrag::Follow() {
    if (!window_) return;
    QPoint place = windowStart_ + (PointerPosition() - pointerStart_);
    if (const QWidget* parent = window_->parentWidget(); parent && !window_->isWindow()) {
        // A window 200 pixels wide may go left to x = -160; std::max keeps the bounds in order in
        // a narrow parent.
        const int leftmost = kCatchableWidth - window_->width();
        place.setX(std::clamp(place.x(), leftmost, std::max(leftmost, parent->width() - kCatchableWidth)));
        place.setY(std::clamp(place.y(), 0, std::max(0, parent->height() - kCatchableHeight)));
    }
    window_->move(place);
}

void WindowDrag::End() {
    if (!window_) return;
    SetControlTag(*window_, QString::number(RightEdgeDistance(*window_)));
    window_.clear();
}
