#pragma once
// Mouse events delivered to a shown window as the window system delivers them,
// so that Qt routes them as it would a real pointer: to the widget under it,
// to the widget holding the mouse, with enter and leave events on the way.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

// `at` is in the window's coordinates.
inline void WindowMouse(QWidget& window, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton,
                        Qt::MouseButtons held = Qt::NoButton) {
    QMouseEvent event(type, QPointF(at), QPointF(at), QPointF(window.windowHandle()->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(window.windowHandle(), &event);
}

inline void WindowMouseMove(QWidget& window, QPoint at) { WindowMouse(window, QEvent::MouseMove, at); }

inline void WindowClick(QWidget& window, QPoint at) {
    WindowMouse(window, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    WindowMouse(window, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}
