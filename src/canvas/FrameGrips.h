#pragma once
// The arithmetic of the selection frame: the frame's rectangle around its
// target, the places of its nine grips, which grips show, and what one drag
// step of a grip or one arrow key does to the target. Pixels; the middle grips
// lie on halves.
//
// Grips by index: 0 top-left, 1 top, 2 top-right, 3 right, 4 bottom-right,
// 5 bottom, 6 bottom-left, 7 left, 8 the move handle in the middle.

#include <array>
#include <optional>
#include <QPointF>
#include <QRect>
#include <QSizeF>

class FrameGrips {
public:
    static constexpr int GripSize = 7;
    static constexpr int MoveHandle = 8;
    static constexpr int Count = 9;

    // The frame around a target: the target grown by a grip on every side.
    static QRect Around(const QRect& target) { return target.adjusted(-GripSize, -GripSize, GripSize, GripSize); }
    // A grip's top-left corner in a frame of that size.
    static QPointF Place(int grip, const QSizeF& frame);
    // The whole pixels a grip is drawn on and takes the mouse in: its place rounded down.
    static QRect Cell(int grip, const QSizeF& frame);

    static bool LeftSide(int grip) { return grip == 0 || grip == 6 || grip == 7; }
    static bool RightSide(int grip) { return grip == 2 || grip == 3 || grip == 4; }
    static bool TopSide(int grip) { return grip == 0 || grip == 1 || grip == 2; }
    static bool BottomSide(int grip) { return grip == 4 || grip == 5 || grip == 6; }
    static bool Horizontal(int grip) { return LeftSide(grip) || RightSide(grip); }
    static bool Vertical(int grip) { return TopSide(grip) || BottomSide(grip); }

    // Which grips show for the frame's Allow properties.
    struct Allow {
        bool left = true;
        bool top = true;
        bool width = true;
        bool height = true;
        bool move = true;
    };
    static std::array<bool, Count> Shown(const Allow& allow);

    // What a change reports: the target moved (or resized) by dX and dY.
    struct Change {
        bool isMove = false;
        int dX = 0;
        int dY = 0;
    };
    // One drag step of a grip by the pointer's movement (dx, dy). Empty when the
    // step changes nothing the grip governs; otherwise the target takes the
    // changes, each skipped when it would make a width or height negative.
    static std::optional<Change> Drag(int grip, int dx, int dy, QRect& target);
    // One arrow key (37 left, 38 up, 39 right, 40 down): with Shift alone a
    // one-pixel resize, with any other modifiers a one-pixel move. Empty for other keys.
    static std::optional<Change> ArrowKey(int keyCode, int shift);
    // Applies a move or resize (as an arrow key gives it) to a rectangle; a
    // size that would become negative stays.
    static void Apply(const Change& change, QRect& rect);
};
