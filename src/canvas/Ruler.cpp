/*
 * Clears a ruler strip, passes on its mouse events and draws its scale. A paint event fills the
 * background and hands the open painter to the host through Paint; the host can then fill a
 * RulerScale and let PaintRulerScale draw the ticks, numbers and guide marks. The strip keeps no
 * picture, so a changed page or guide shows only at the next paint.
 */
#include "canvas/Ruler.h"

#include "platform/controls.h"
#include "platform/vbcompat.h"

#include <QMouseEvent>
#include <QPainter>

Ruler::Ruler(QPalette::ColorRole background, QWidget* parent) : QWidget(parent), background_(background) {}

void Ruler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(background_));
    // The painter ends with this handler, so the host must draw during the signal and not keep the
    // reference.
    emit Paint(painter);
}

namespace {

template <typename Signal>
void Report(Ruler& ruler, Signal signal, const QMouseEvent& mouse) {
    emit(ruler.*signal)(static_cast<int16_t>(ButtonNumber(mouse)), static_cast<int16_t>(ShiftState(mouse.modifiers())),
                        static_cast<float>(mouse.position().x()), static_cast<float>(mouse.position().y()));
}

// Where the tick of value d starts across the ruler: numbered ticks (every 20)
// shorter than the ticks halfway between them (every 10), the others shortest.
double TickStart(int d, int rulerSize) {
    // A smaller start makes a longer tick: for a size of 27 the starts round to 16, 12 and 21.
    // Multiples of 20 are tested first because they are multiples of 10 too.
    if (d % 20 == 0) return rulerSize / 1.7;
    if (d % 10 == 0) return rulerSize / 2.2;
    return rulerSize / 1.3;
}

// The top-left corner of the number of the tick at ruler position t.
QPoint NumberCorner(const RulerScale& scale, int d, int t) {
    if (scale.Orientation == Qt::Vertical) return {2, t - 5};
    // Shifts the number left to centre it roughly on its tick: 120 at t = 149 starts at 142.
    const int before = d == 0 ? 2 : d < 100 ? 4 : 7;
    return {t - before, 1};
}

void DrawText(QPainter& painter, QPointF topLeft, const QString& text) {
    painter.drawText(QRectF(topLeft, QSizeF(100, 100)), Qt::AlignLeft | Qt::AlignTop, text);
}

}  // namespace

void Ruler::mousePressEvent(QMouseEvent* event) { Report(*this, &Ruler::MouseDown, *event); }
void Ruler::mouseMoveEvent(QMouseEvent* event) { Report(*this, &Ruler::MouseMove, *event); }
void Ruler::mouseReleaseEvent(QMouseEvent* event) { Report(*this, &Ruler::MouseUp, *event); }

void PaintRulerScale(QPainter& painter, const RulerScale& scale) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(6);
    painter.setFont(font);
    const bool vertical = scale.Orientation == Qt::Vertical;
    const int end = RoundToWhole(scale.Extent);
    for (int d = 0; d <= end; d += 2) {
        const int t = scale.Origin + d;
        // From its start to the edge next to the page, the last pixel left out.
        const int from = RoundToWhole(TickStart(d, scale.RulerSize));
        const int to = scale.Thickness - 2;
        // Set again for each tick, since a number drawn before it leaves its own colour in the
        // pen.
        painter.setPen(Qt::black);
        if (from <= to) {
            if (vertical) painter.drawLine(from, t, to, t);
            else
                painter.drawLine(t, from, t, to);
        }
        if (d % 20 == 0) {
            painter.setPen(scale.TextColor);
            DrawText(painter, NumberCorner(scale, d, t), QString::number(d));
        }
    }
    painter.setPen(scale.MarkColor);
    for (const float p : scale.Guides) {
        const QPointF along = vertical ? QPointF(0, p) : QPointF(p, 0);
        const QPointF corner = scale.MarkAtZero + along;
        DrawText(painter, QPointF(RoundToWhole(corner.x()), RoundToWhole(corner.y())), scale.Mark);
    }
}
