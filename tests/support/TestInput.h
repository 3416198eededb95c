#pragma once
// Keyboard and mouse input sent to widgets as the user would give it, without
// a window system: each event goes straight to its target.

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
