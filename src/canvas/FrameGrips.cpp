/*
 * Turns a grip index into geometry and a pointer step into a changed rectangle. Place computes a
 * grip's corner and Cell floors it to whole pixels. Drag edits the target itself and also returns
 * what to report as a Change, whereas ArrowKey only returns a Change, which Apply can carry out on
 * a rectangle. Nothing is stored between calls, so the caller keeps the rectangle and passes in
 * the movement of one step at a time.
 */
#include "canvas/FrameGrips.h"

#include <cmath>

QPointF FrameGrips::Place(int grip, const QSizeF& frame) {
    const double right = frame.width() - GripSize;
    const double bottom = frame.height() - GripSize;
    // Halving what is left after one grip centres it: a frame 114 wide gives right 107 and middle
    // 53.5, which Cell floors to 53.
    const double middleX = right / 2;
    const double middleY = bottom / 2;
    static constexpr std::array<std::array<int, 2>, Count> columnsAndRows = {
        {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {1, 1}}};
    const std::array<double, 3> x = {0, middleX, right};
    const std::array<double, 3> y = {0, middleY, bottom};
    const auto& [column, row] = columnsAndRows.at(grip);
    return {x[column], y[row]};
}

QRect FrameGrips::Cell(int grip, const QSizeF& frame) {
    const QPointF place = Place(grip, frame);
    return {static_cast<int>(std::floor(place.x())), static_cast<int>(std::floor(place.y())), GripSize, GripSize};
}

std::array<bool, FrameGrips::Count> FrameGrips::Shown(const Allow& allow) {
    return {allow.left && allow.top,
            allow.top,
            allow.width && allow.top,
            allow.width,
            allow.width && allow.height,
            allow.height,
            allow.left && allow.height,
            allow.left,
            allow.move};
}

std::optional<FrameGrips::Change> FrameGrips::Drag(int grip, int dx, int dy, QRect& target) {
    const bool move = grip == MoveHandle;
    const bool across = dx != 0 && Horizontal(grip);
    const bool down = dy != 0 && Vertical(grip);
    // Movement the grip does not govern counts as none: grip 3 with dx 0 and dy 4 ends here.
    if (!across && !down && !(move && (dx != 0 || dy != 0))) return std::nullopt;
    if (RightSide(grip) && target.width() + dx >= 0) target.setWidth(target.width() + dx);
    if (LeftSide(grip)) {
        const int width = target.width() - dx;
        // moveLeft shifts the whole rectangle and setWidth then trims its right end, so the
        // opposite edge holds: left 10, width 50 and dx 5 become left 15, width 45.
        target.moveLeft(target.left() + dx);
        if (width >= 0) target.setWidth(width);
    }
    if (BottomSide(grip) && target.height() + dy >= 0) target.setHeight(target.height() + dy);
    if (TopSide(grip)) {
        const int height = target.height() - dy;
        target.moveTop(target.top() + dy);
        if (height >= 0) target.setHeight(height);
    }
    if (move) target.translate(dx, dy);
    return Change{move, move || Horizontal(grip) ? dx : 0, move || Vertical(grip) ? dy : 0};
}

std::optional<FrameGrips::Change> FrameGrips::ArrowKey(int keyCode, int shift) {
    static constexpr std::array<std::array<int, 2>, 4> steps = {{{-1, 0}, {0, -1}, {1, 0}, {0, 1}}};
    if (keyCode < 37 || keyCode > 40) return std::nullopt;
    // Key 38 picks entry 1, (0, -1); the range check above keeps the index inside the table.
    const auto& [dx, dy] = steps.at(keyCode - 37);
    return Change{shift != 1, dx, dy};
}

void FrameGrips::Apply(const Change& change, QRect& rect) {
    if (change.isMove) {
        rect.translate(change.dX, change.dY);
        return;
    }
    if (rect.width() + change.dX >= 0) rect.setWidth(rect.width() + change.dX);
    if (rect.height() + change.dY >= 0) rect.setHeight(rect.height() + change.dY);
}
