/*
 * Keeps the guides of one direction in a list and paints both directions over a page. Indices
 * count from 1 while the list counts from 0, so guide i sits at i - 1. A new guide goes through
 * Load, which appends it hidden, and then Place, which gives it coordinates and shows it. The
 * arrays know nothing of the view, so whoever changes them has to see to the repaint.
 */
#include "canvas/GuideLines.h"

#include "canvas/RulerGuides.h"
#include "mainwindow/Form1.h"
#include "platform/colors.h"
#include "platform/gdi.h"

#include <limits>
#include <QPainter>

float GuideLineArray::Position(int i) const {
    const GuideLine& line = Line(i);
    return orientation_ == Qt::Horizontal ? line.Y1 : line.X1;
}

int16_t GuideLineArray::Load() {
    // Stopping at 32767 elements keeps UBound's cast to 16 bits exact.
    if (guides_.size() >= std::numeric_limits<int16_t>::max()) return 0;
    guides_.append(GuideLine{});
    return UBound();
}

void GuideLineArray::Place(int i, float p, float extent) {
    GuideLine& line = guides_[i - 1];
    if (orientation_ == Qt::Horizontal) line = {0, p, extent, p, true};
    else
        line = {p, 0, p, extent, true};
}

void GuideLineArray::Stretch(float extent) {
    for (GuideLine& line : guides_) (orientation_ == Qt::Horizontal ? line.X2 : line.Y2) = extent;
}

void GuideLineArray::Remove(int i) {
    // With guides at 10, 20 and 30, removing guide 1 copies 20 and 30 down and drops the last
    // element. The index must be an existing one, since removeLast needs a list that is not empty.
    for (int k = i; k < UBound(); ++k) {
        GuideLine& line = guides_[k - 1];
        const GuideLine& next = guides_[k];
        if (orientation_ == Qt::Horizontal) {
            line.Y1 = next.Y1;
            line.Y2 = next.Y2;
        } else {
            line.X1 = next.X1;
            line.X2 = next.X2;
        }
    }
    guides_.removeLast();
}

// The arrays are held by reference, so they must outlive the view.
GuideLinesView::GuideLinesView(const GuideLineArray& lineH, const GuideLineArray& lineV, QWidget* page)
    : QWidget(page), lineH_(lineH), lineV_(lineV) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void GuideLinesView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const GuideLineArray* lines : {&lineH_, &lineV_}) {
        QPen pen(ControlColor(lines->Color()), 1, Qt::DashDotDotLine);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        for (int i = 1; i <= lines->UBound(); ++i) {
            const GuideLine& line = lines->Line(i);
            // Through the pixel centres, so that the one-pixel line covers its row or column.
            if (line.Visible)
                painter.drawLine(QPointF(line.X1 + 0.5, line.Y1 + 0.5), QPointF(line.X2 + 0.5, line.Y2 + 0.5));
        }
    }
}

QList<float> GuidePositions(const Form1& form, bool horizontal) {
    const GuideLineArray& lines = horizontal ? form.Guides().lineH : form.Guides().lineV;
    QList<float> positions;
    for (int i = 1; i <= lines.UBound(); ++i) positions << lines.Position(i);
    return positions;
}
