/*
 * Draws the generated overlays, each into a fresh 4-bit bitmap that starts out filled with the
 * see-through colour. Shapes are placed by fractions of the bitmap's size or by the pen width, and
 * are drawn in the fixed colours below, which select the table's indices. Later drawing covers
 * earlier drawing, so the order of the calls decides what stays visible.
 */
#include "overlays/OverlayGenerators.h"

#include "overlays/OverlayRecord.h"
#include "platform/vbcompat.h"

#include <algorithm>

namespace {

// The base table's other colours as program colour values: each draws its own index.
constexpr int32_t kColor1 = 0x0000FF;  // pure red, index 1
constexpr int32_t kColor2 = 0x00FFFF;  // yellow, index 2
constexpr int32_t kColor3 = 0xFFFFFF;  // white, index 3

// A shadow deeper than any picture only moves the text out of it.
constexpr double kMaxShadowDepth = 65536;

// The table is set before the fill and before any drawing, because colours stand for indices
// through it.
std::unique_ptr<cDIB> NewOverlay(int32_t W, int32_t H) {
    auto dib = std::make_unique<cDIB>();
    dib->Create(W, H, 4);
    dib->SetColorTable(OverlayBaseTable());
    dib->Cls(kOverlaySeeThrough);
    return dib;
}

}  // namespace

// All coordinates are fractions of the size. For 100 by 50 the box runs from (20, 5) to (80, 40),
// the arms lie at y 10 and the feet at y 46. The feet reach in to x 25 and 75 and slant up to the
// box's lower corners; the side angles have their tips at x 8 and 92, at y 28.
std::unique_ptr<cDIB> CreateShape1(int32_t LineWidth, int32_t W, int32_t H) {
    std::unique_ptr<cDIB> dib = NewOverlay(W, H);
    const double w = W;
    const double h = H;
    const int32_t xL = RoundToWhole(w / 5);
    const int32_t xR = RoundToWhole(w - w / 5);
    const int32_t yT = RoundToWhole(h / 10);
    const int32_t yB = RoundToWhole(h - (2 * h) / 10);
    const int32_t yA = RoundToWhole(h / 5);
    const int32_t yC = RoundToWhole(((h - (2 * h) / 10) + h / 5) - h / 10 + 1);
    const int32_t xa = RoundToWhole(w / 5 + w / 20);
    const int32_t xb = RoundToWhole((w - w / 5) - w / 20);
    const int32_t xs = RoundToWhole((w / 5) / 2.5);
    const int32_t xs2 = RoundToWhole(w - (w / 5) / 2.5);
    const int32_t ym = (yC - yA) / 2 + yA;
    auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        dib->DrawLine(x1, y1, x2, y2, LineWidth, kColor1);
    };
    dib->DrawRect(xL, yT, xR, yB, LineWidth, kColor1);
    line(0, yA, xL, yA);
    line(xR, yA, W, yA);
    line(0, yC, xa, yC);
    line(xa, yC, xL, yB);
    line(xb, yC, W, yC);
    line(xb, yC, xR, yB);
    line(0, yA, xs, ym);
    line(0, yC, xs, ym);
    line(xs2, ym, W, yA);
    line(xs2, ym, W, yC);
    return dib;
}

// The box shrinks with the pen: at width 3 and W 100 it runs from x 2 to x 98, at width 1 from 0
// to 100.
std::unique_ptr<cDIB> CreateOval(int32_t LineWidth, int32_t W, int32_t H) {
    std::unique_ptr<cDIB> dib = NewOverlay(W, H);
    dib->DrawEllipse(LineWidth - 1, LineWidth - 1, W - LineWidth + 1, H - LineWidth + 1, LineWidth, kColor1);
    return dib;
}

std::unique_ptr<cDIB> CreateRect(int32_t LineWidth, int32_t W, int32_t H) {
    std::unique_ptr<cDIB> dib = NewOverlay(W, H);
    // Adding 0.1 lifts the half of an odd width off the rounding tie: width 3 gives 1.6 and so 2.
    // An even width 4 gives 2.1 and so 2, and its left and top edges start one pixel further in,
    // at 3.
    const int32_t r = RoundToWhole(LineWidth / 2.0 + 0.1);
    const int32_t a = LineWidth % 2 == 0 ? r + 1 : r;
    dib->DrawRect(a, a, W - r, H - r, LineWidth, kColor1);
    // Drawn last, so the ring stays whole where a wide pen reaches the edge.
    dib->DrawRect(0, 0, W, H, 1, kColor2);
    return dib;
}

std::unique_ptr<cDIB> CreateText(int32_t W, int32_t H, const QString& Text, int32_t OutlineWidth, const QString& Shadow,
                                 const QFont& Font) {
    std::unique_ptr<cDIB> dib = NewOverlay(W, H);
    dib->SetFont(Font);
    const double d = std::clamp(Val(Shadow), -kMaxShadowDepth, kMaxShadowDepth);
    // A depth of 0, a negative one or a text without a leading number draws no shadow.
    if (d > 0) {
        const QString corner = ShadowCorner(Shadow);
        // The corner sets the signs: "4RB" moves the shadow by (4, 4), "4LT" by (-4, -4), and a
        // plain "4" falls to the left-bottom case, (-4, 4). The rectangle is shifted whole, so the
        // shadow wraps its lines like the text.
        const double dx = corner == QLatin1String("RT") || corner == QLatin1String("RB") ? d : -d;
        const double dy = corner == QLatin1String("LT") || corner == QLatin1String("RT") ? -d : d;
        dib->SetTextColor(kColor3);
        dib->DrawOutlinedText(Text,
                              TextRect{RoundToWhole(dx), RoundToWhole(dy), RoundToWhole(W + dx), RoundToWhole(H + dy)},
                              1, 1, true, OutlineWidth, kColor3);
    }
    // The text follows its shadow so that it lies on top of it.
    dib->SetTextColor(kColor1);
    dib->DrawOutlinedText(Text, TextRect{0, 0, W, H}, 1, 1, true, OutlineWidth, kColor2);
    return dib;
}
