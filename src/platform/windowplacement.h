#pragma once
// Where the program puts a top-level window itself (centred on another window,
// or where it was last): always so that the user can reach its caption, on the
// available area (the screen without its panels) of the screen it lands on.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top-left corner of a frame of frameSize wanted at wanted, moved as little
// as possible so that the frame lies inside available; a frame larger than
// available keeps its top-left corner, where the caption begins, inside it.
QPoint OnScreenTopLeft(const QPoint& wanted, const QSize& frameSize, const QRect& available);

// Moves the frame of a top-level window to wanted, kept on the screen as above.
void MoveWindowOnScreen(QWidget& window, const QPoint& wanted);
