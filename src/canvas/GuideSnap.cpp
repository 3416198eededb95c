/*
 * Works out one step of a drag along one axis. The only state between calls is snapped, which the
 * caller has to keep separately for each axis.
 */
#include "canvas/GuideSnap.h"

#include "platform/vbcompat.h"

#include <cmath>

namespace {

// A guide catches an edge that lies less than this many pixels from it.
constexpr float kSnapDistance = 7;

}  // namespace

GuideSnapStep SnapToGuides(float pointer, float grab, int size, const QList<float>& guides, int32_t& snapped) {
    const float edge = pointer - grab;
    for (int i = 1; i <= guides.size(); ++i) {
        const float guide = guides[i - 1];
        int placed = 0;
        if (std::fabs(edge - guide) < kSnapDistance) placed = RoundToWhole(guide);
        else if (std::fabs(edge + static_cast<float>(size) + 1 - guide) < kSnapDistance)
            placed = RoundToWhole(guide - static_cast<float>(size) + 1);
        else
            continue;
        GuideSnapStep step{placed, std::nullopt};
        // The pointer jumps only on reaching a new guide: pointer 105 and grab 3 put the edge at
        // 102, so a guide at 100 gives edge 100 and pointer 103.
        if (snapped != i) {
            step.pointer = static_cast<float>(placed) + grab;
            snapped = i;
        }
        return step;
    }
    if (snapped == 0) return {};
    snapped = 0;
    return {RoundToWhole(edge), pointer};
}
