#pragma once
// What the property windows share as windows docked inside the main window:
// the main window that holds them, their distance from its right edge (the
// window's tag, by which the main window keeps them in place when it is laid
// out), moving them with the pointer held on a control of their own, as a
// title bar moves a window of its own, and their controls at design places.

#include <QPoint>
#include <QPointer>
#include <QWidget>

class Form1;

// A control of a window with its name, at its place in its parent.
template <typename Control>
Control* Placed(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(name);
    control->setGeometry(left, top, width, height);
    return control;
}

// The main window a docked window lies in; none for a window outside one.
Form1* MainWindowOf(const QWidget& window);

// Pixels from a docked window's left edge to the right outer edge of the
// top-level window holding it; negative when the docked window lies further right.
int RightEdgeDistance(const QWidget& window);

// A move of a docked window with the pointer, read through the pointer seam.
class WindowDrag {
public:
    // Starts following the pointer from where it is now.
    void Begin(QWidget& window);
    bool Active() const { return !window_.isNull(); }
    // Moves the window by as much as the pointer has moved since Begin. The
    // window stays where its top and a part of its width can be caught again.
    void Follow();
    // Ends the move; the window's tag becomes its RightEdgeDistance.
    void End();

private:
    QPointer<QWidget> window_;
    QPoint pointerStart_;
    QPoint windowStart_;
};
