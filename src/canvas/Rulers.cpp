#include "canvas/Rulers.h"

#include "canvas/CanvasLayout.h"
#include "canvas/Ruler.h"
#include "canvas/RulerGuides.h"
#include "mainwindow/Form1.h"
#include "platform/colors.h"
#include "platform/gdi.h"
#include "platform/picturebox.h"
#include "platform/vbcompat.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"

#include <cmath>
#include <QAction>
#include <QPainter>

namespace {

// A guide within less than this many pixels of a press is caught.
constexpr float kCatchDistance = 4;

// One ruler with what it works on: the left ruler with the horizontal guides
// and the page's height along it, or the top ruler with the vertical ones.
struct RulerAxis {
    Ruler& ruler;
    GuideLineArray& lines;
    int16_t& drag;
    float extent;  // the page along the ruler
    float across;  // the page across it: a guide's length
};

RulerAxis LeftAxis(Form1& form) {
    RulerGuides& guides = form.Guides();
    return {*guides.rullerL, guides.lineH, guides.DragLineH, float(form.Picture1->height()),
            float(form.Picture1->width())};
}

RulerAxis TopAxis(Form1& form) {
    RulerGuides& guides = form.Guides();
    return {*guides.rullerT, guides.lineV, guides.DragLineV, float(form.Picture1->width()),
            float(form.Picture1->height())};
}

float PageAt(float c) { return c - float(Settings().RulerSize) - 2; }

void Changed(const Form1& form, Ruler& ruler) {
    form.Guides().Redraw();
    ruler.update();
}

void MouseDown(Form1& form, const RulerAxis& axis, int16_t Button, float c) {
    if (Button == 2) {
        axis.lines.Clear();
        // A drag in progress has lost its guide.
        axis.drag = 0;
        Changed(form, axis.ruler);
        return;
    }
    if (Button != 1) return;
    axis.drag = 0;
    for (int k = 1; k <= axis.lines.UBound(); ++k) {
        if (std::fabs(axis.lines.Position(k) + float(Settings().RulerSize) + 2 - c) < kCatchDistance) {
            axis.drag = static_cast<int16_t>(k);
            return;
        }
    }
    if (!(float(Settings().RulerSize) < c && c < axis.extent)) return;
    const int16_t added = axis.lines.Load();
    if (added == 0) return;
    axis.drag = added;
    axis.lines.Place(added, PageAt(c), axis.across);
    form.Guides().Redraw();
}

void MouseMove(Form1& form, const RulerAxis& axis, int16_t Button, float c) {
    if (Button != 1 || axis.drag == 0) return;
    axis.lines.Place(axis.drag, PageAt(c), axis.across);
    Changed(form, axis.ruler);
}

void MouseUp(Form1& form, const RulerAxis& axis, int16_t Button, float c) {
    if (Button != 1 || axis.drag == 0) return;
    const int32_t ruler = Settings().RulerSize;
    if (c < float(ruler)) {
        axis.lines.Remove(axis.drag);
    } else {
        const int32_t place =
            MinLong(int32_t(RoundHalfEven(PageAt(c))), int32_t(RoundHalfEven(axis.extent - ruler - 2)));
        axis.lines.Place(axis.drag, float(place), axis.across);
    }
    axis.drag = 0;
    Changed(form, axis.ruler);
}

void Paint(const Form1& form, QPainter& painter, const GuideLineArray& lines, const Ruler& ruler) {
    const int32_t size = Settings().RulerSize;
    const bool vertical = lines.Orientation() == Qt::Horizontal;
    RulerScale scale;
    scale.Orientation = vertical ? Qt::Vertical : Qt::Horizontal;
    scale.Thickness = vertical ? ruler.width() : ruler.height();
    scale.RulerSize = size;
    scale.Extent = vertical ? form.Picture1->height() : form.Picture1->width();
    scale.TextColor = ruler.palette().color(QPalette::ButtonText);
    scale.Mark = vertical ? QStringLiteral(">") : QStringLiteral("|");
    scale.MarkAtZero = vertical ? QPointF(size / 2.0, size - 3) : QPointF(size + 1, size / 2.0 - 2);
    scale.MarkColor = ControlColor(lines.Color());
    for (int i = 1; i <= lines.UBound(); ++i) scale.Guides << lines.Position(i);
    PaintRulerScale(painter, scale);
}

}  // namespace

void mnuViewRullers_Click(Form1& form) {
    ProgramSettings& settings = Settings();
    QAction* item = form.Item(QStringLiteral("mnuViewRullers"));
    if (settings.RulerSize != 0) {
        settings.RulerSize = 0;
        item->setChecked(false);
        form.rullerHide->hide();
    } else {
        settings.RulerSize = RulerThickness;
        item->setChecked(true);
        form.rullerHide->show();
        form.rullerHide->resize(RulerThickness + 1, RulerThickness + 1);
        Picture1_Resize(form);
    }
    form.rullerL->resize(settings.RulerSize, form.rullerL->height());
    form.rullerT->resize(form.rullerT->width(), settings.RulerSize);
    PicCon_Resize(form);
}

void rullerL_MouseDown(Form1& form, int16_t Button, int16_t, float, float Y) {
    MouseDown(form, LeftAxis(form), Button, Y);
}
void rullerL_MouseMove(Form1& form, int16_t Button, int16_t, float, float Y) {
    MouseMove(form, LeftAxis(form), Button, Y);
}
void rullerL_MouseUp(Form1& form, int16_t Button, int16_t, float, float Y) { MouseUp(form, LeftAxis(form), Button, Y); }
void rullerT_MouseDown(Form1& form, int16_t Button, int16_t, float X, float) {
    MouseDown(form, TopAxis(form), Button, X);
}
void rullerT_MouseMove(Form1& form, int16_t Button, int16_t, float X, float) {
    MouseMove(form, TopAxis(form), Button, X);
}
void rullerT_MouseUp(Form1& form, int16_t Button, int16_t, float X, float) { MouseUp(form, TopAxis(form), Button, X); }

void rullerL_Paint(const Form1& form, QPainter& painter) {
    Paint(form, painter, form.Guides().lineH, *form.Guides().rullerL);
}

void rullerT_Paint(const Form1& form, QPainter& painter) {
    Paint(form, painter, form.Guides().lineV, *form.Guides().rullerT);
}
