/*
 * Builds key and mouse events on the stack and delivers them with sendEvent, so their handlers
 * have run by the time a helper returns. Clicks and typed text are sequences of the single-event
 * helpers. The Window functions send to the widget's QWindow instead, which exists only once the
 * widget has a native window.
 */
#include "support/TestInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

void PressKey(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    // The release goes to the same pointer, so the target must outlive its handling of the press.
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

void Type(QWidget* target, const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.toUpper().unicode();
        // The key code ignores case while the text keeps it: 'c' gives Key_A + 2, which is Key_C,
        // with the text "c". Shift is not reported for capitals, and other characters go out as
        // Key_Space with their own text.
        const int key = (u >= 'A' && u <= 'Z')   ? Qt::Key_A + (u - 'A')
                        : (u >= '0' && u <= '9') ? Qt::Key_0 + (u - '0')
                                                 : Qt::Key_Space;
        PressKey(target, key, QString(c));
    }
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers) {
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held, modifiers);
    QApplication::sendEvent(target, &event);
}

void Click(QWidget* target, QPoint at, Qt::MouseButton button) {
    SendMouse(target, QEvent::MouseButtonPress, at, button, button);
    // No button is held any more once this one is up.
    SendMouse(target, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

void DoubleClick(QWidget* target, QPoint at) {
    Click(target, at);
    // The double click takes the place of the second press, so the target sees press, release,
    // double click, release.
    SendMouse(target, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(target, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void WindowMouse(QWidget& window, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    // The second position is the one within the window, here equal to the local one.
    QMouseEvent event(type, QPointF(at), QPointF(at), QPointF(window.windowHandle()->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(window.windowHandle(), &event);
}

// With the default arguments no button is held, so this is a hover and not a drag.
void WindowMouseMove(QWidget& window, QPoint at) { WindowMouse(window, QEvent::MouseMove, at); }

void WindowClick(QWidget& window, QPoint at) {
    WindowMouse(window, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    WindowMouse(window, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}
