#pragma once
// Keyboard and mouse input as the user would give it, without a window system:
// each event goes straight to its target widget, or, for the Window* helpers, to
// a shown window, which routes it as it would a real pointer (to the widget
// under it or holding the mouse, with enter and leave events on the way).

#include <QEvent>
#include <QPoint>
#include <QString>

class QWidget;

// A key press and its release; text is what the key types (empty for keys that type nothing).
void PressKey(QWidget* target, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Types letters, digits and blanks one key after another.
void Type(QWidget* target, const QString& text);

// One mouse event at a point of the target; held is the buttons down after it.
void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A press and a release of a button at a point.
void Click(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton);

// Two clicks in a row, the second reported as a double click, as the window system sends them.
void DoubleClick(QWidget* target, QPoint at);

// A mouse event at a point of a shown window, in the window's coordinates.
void WindowMouse(QWidget& window, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton,
                 Qt::MouseButtons held = Qt::NoButton);
void WindowMouseMove(QWidget& window, QPoint at);
void WindowClick(QWidget& window, QPoint at);
