#pragma once
// Snapping a dragged control to the guide lines along one axis, as the design
// canvas and the generators' page editors do it: the first guide (in index
// order) that the control's leading edge, or else its trailing edge, comes less
// than 7 pixels near takes that edge, and the pointer jumps so that it keeps its
// grab offset; while the control stays snapped to that guide the pointer is left
// alone; once no guide is in reach a snapped control returns under the pointer.

#include <cstdint>
#include <optional>
#include <QList>

struct GuideSnapStep {
    std::optional<int> edge;       // the control's new left or top; none: as the drag left it
    std::optional<float> pointer;  // where the pointer goes along the axis; none: it stays
};

// pointer: the pointer along the axis in page pixels; grab: the press inside
// the control; size: the control's width or height; guides: the guides'
// positions from index 1 on; snapped: the guide snapped to last (0 for none),
// updated.
GuideSnapStep SnapToGuides(float pointer, float grab, int size, const QList<float>& guides, int32_t& snapped);
