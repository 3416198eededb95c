/*
 * Turns presses, moves and releases on a ruler into guides made, moved and removed. A press stores
 * the index of the caught or new guide in axis.drag, a reference that lets the index outlast the
 * axis built for one event; moves and the release act on that index, and the release sets it back
 * to 0. A changed guide needs two repaints, the view over the page and the ruler with its mark.
 */
#include "canvas/RulerGuides.h"

#include "canvas/Ruler.h"
#include "platform/vbcompat.h"
#include "services/Module1.h"

#include <cmath>

void RulerGuides::SetColor(int32_t color) {
    lineH.SetColor(color);
    lineV.SetColor(color);
    Redraw();
    for (Ruler* ruler : {rullerL, rullerT})
        if (ruler) ruler->update();
}

void RulerGuides::Redraw() const {
    if (View) View->update();
}

void rullerHide_MouseDown(RulerGuides& guides, int16_t Button) {
    if (Button != 2) return;
    guides.lineH.Clear();
    guides.lineV.Clear();
    guides.Redraw();
    for (Ruler* ruler : {guides.rullerT, guides.rullerL})
        if (ruler) ruler->update();
}

float PageOrigin(const QWidget& page, const Ruler& ruler, Qt::Orientation along) {
    // With the page at y = 29 and the ruler at y = 0 the origin is 29, so a press at 100 stands
    // for page row 71.
    return float(along == Qt::Vertical ? page.y() - ruler.y() : page.x() - ruler.x());
}

namespace {

// A guide within less than this many pixels of a press is caught.
constexpr float kCatchDistance = 4;

float PageAt(const RulerAxis& axis, float c) { return c - axis.origin; }

void Changed(const RulerGuides& guides, Ruler& ruler) {
    guides.Redraw();
    ruler.update();
}

}  // namespace

void RulerMouseDown(const RulerGuides& guides, const RulerAxis& axis, int16_t Button, float c) {
    if (Button == 2) {
        axis.lines.Clear();
        // A drag in progress has lost its guide.
        axis.drag = 0;
        Changed(guides, axis.ruler);
        return;
    }
    if (Button != 1) return;
    axis.drag = 0;
    // Indexes start at 1, which leaves 0 to mean that no guide is dragged.
    for (int k = 1; k <= axis.lines.UBound(); ++k) {
        if (std::fabs(axis.lines.Position(k) + axis.origin - c) < kCatchDistance) {
            axis.drag = static_cast<int16_t>(k);
            return;
        }
    }
    if (!(float(axis.RulerSize) < c && c < axis.extent)) return;
    const int16_t added = axis.lines.Load();
    if (added == 0) return;
    axis.drag = added;
    axis.lines.Place(added, PageAt(axis, c), axis.across);
    Changed(guides, axis.ruler);
}

void RulerMouseMove(const RulerGuides& guides, const RulerAxis& axis, int16_t Button, float c) {
    // Button must be exactly 1: with left and right held together it is 3, and the guide stays
    // put.
    if (Button != 1 || axis.drag == 0) return;
    axis.lines.Place(axis.drag, PageAt(axis, c), axis.across);
    Changed(guides, axis.ruler);
}

void RulerMouseUp(const RulerGuides& guides, const RulerAxis& axis, int16_t Button, float c) {
    if (Button != 1 || axis.drag == 0) return;
    if (c < float(axis.RulerSize)) {
        axis.lines.Remove(axis.drag);
    } else {
        // With extent 400 and origin 29, a release at 450 gives page position 421, which is cut to
        // 371.
        const int32_t place =
            MinLong(int32_t(RoundHalfEven(PageAt(axis, c))), int32_t(RoundHalfEven(PageAt(axis, axis.extent))));
        axis.lines.Place(axis.drag, float(place), axis.across);
    }
    axis.drag = 0;
    Changed(guides, axis.ruler);
}
