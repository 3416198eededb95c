/*
 * Sends each pointer and capture call to the installed test pointer, or to Qt's cursor and mouse
 * grab when there is none.
 */
#include "platform/pointer.h"

#include <QCursor>

namespace {

TestPointer*& Installed() {
    static TestPointer* pointer = nullptr;
    return pointer;
}

}  // namespace

QPoint PointerPosition() { return Installed() ? Installed()->position : QCursor::pos(); }

void SetPointerPosition(const QPoint& global) {
    if (TestPointer* pointer = Installed()) {
        pointer->position = global;
        pointer->moves << global;
        return;
    }
    QCursor::setPos(global);
}

void CaptureMouse(QWidget& widget) {
    if (TestPointer* pointer = Installed()) pointer->holder = &widget;
    else if (QWidget::mouseGrabber() != &widget)
        widget.grabMouse();
}

void ReleaseMouseCapture() {
    if (TestPointer* pointer = Installed()) pointer->holder = nullptr;
    else if (QWidget* holder = QWidget::mouseGrabber())
        holder->releaseMouse();
}

// The test holder is a QPointer, so it reads as null once its widget is destroyed.
QWidget* MouseCaptureHolder() { return Installed() ? Installed()->holder.data() : QWidget::mouseGrabber(); }

// Only the address is kept: the object must stay alive until another pointer or nullptr is set.
void SetTestPointer(TestPointer* pointer) { Installed() = pointer; }
