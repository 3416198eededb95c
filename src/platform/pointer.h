#pragma once
// The mouse pointer: where it is on the screen, moving it there, and holding
// the mouse for one widget (capture), so that a drag keeps receiving every
// movement until its button is released. Everything goes through here, so that
// tests can put a pointer of their own in place of the system's.

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

// The pointer's position in global screen coordinates.
QPoint PointerPosition();
// Moves the pointer to a global screen position.
void SetPointerPosition(const QPoint& global);

// The widget receives all mouse movement and releases until the capture is released.
void CaptureMouse(QWidget& widget);
// Releases the capture, whichever widget holds it.
void ReleaseMouseCapture();
// The widget holding the capture; none when no widget does.
QWidget* MouseCaptureHolder();

// A pointer tests set in place of the system's: reads answer position, moves
// set it and are recorded, and a capture is only remembered.
struct TestPointer {
    QPoint position;
    QList<QPoint> moves;
    QPointer<QWidget> holder;
};
// Installs the test pointer; nullptr gives the system's pointer back.
void SetTestPointer(TestPointer* pointer);
