#include "canvas/CanvasLayout.h"

#include "canvas/Ruler.h"
#include "canvas/RulerGuides.h"
#include "mainwindow/Form1.h"
#include "platform/controls.h"
#include "platform/picturebox.h"
#include "platform/vbcompat.h"
#include "services/ProgramSettings.h"

#include <optional>
#include <QRegion>
#include <QScrollBar>

namespace {

constexpr double kLargestRange = 32767;

// A bar's page step or range maximum, a whole number; none when the bar cannot take it.
std::optional<int> BarValue(double value, double least) {
    const double whole = RoundHalfEven(value);
    if (whole < least || whole > kLargestRange) return std::nullopt;
    return static_cast<int>(whole);
}

// The range and page step of a shown bar; each that is out of bounds keeps its previous value.
void SetRange(QScrollBar& bar, double maximum, double pageStep) {
    if (const std::optional<int> step = BarValue(pageStep, 1)) bar.setPageStep(*step);
    // A maximum below the position moves the position down to it.
    if (const std::optional<int> top = BarValue(maximum, 0)) bar.setMaximum(*top);
}

int Position(const QScrollBar& bar) { return bar.isHidden() ? 0 : bar.value(); }

// The bars stand a few pixels inside the design area's edges, with a gap between their ends: the page,
// its buttons and the rulers reach under all of that, so the area shows nothing right of the vertical
// bar, below the horizontal one or in the corner between them.
void ClipToBars(QWidget& area, const QScrollBar& across, const QScrollBar& down, int toolbar) {
    const QRect all = area.rect();
    const int right = down.geometry().right() + 1;
    const int bottom = across.geometry().bottom() + 1;
    QRegion shown(all);
    shown -= QRect(right, toolbar, all.width() - right, all.height() - toolbar);
    shown -= QRect(0, bottom, all.width(), all.height() - bottom);
    shown -= QRect(QPoint(across.geometry().right() + 1, down.geometry().bottom() + 1), QPoint(right - 1, bottom - 1));
    area.setMask(shown);
}

}  // namespace

void PicCon_Resize(Form1& form) {
    QWidget& area = *form.PicCon;
    QScrollBar& across = *form.HScroll1;
    QScrollBar& down = *form.VScroll1;
    const PictureBox& page = *form.Picture1;
    const int ruler = Settings().RulerSize;
    const int toolbar = form.ToolbarPic->height();
    if (const int width = area.width() - down.width() - across.x(); width >= 0) across.resize(width, across.height());
    if (const int height = area.height() - across.height() - down.y(); height >= 0) down.resize(down.width(), height);
    down.move(area.width() - down.width() - 3, down.y());
    across.move(across.x(), area.height() - across.height() - 3);

    // Each viewport is reduced by the other bar whether that shows or not.
    const int viewWidth = area.width() - down.width() - 2;
    const int viewHeight = area.height() - across.height() - toolbar - 2;
    across.setVisible(viewWidth < page.width() + ruler);
    down.setVisible(viewHeight < page.height() + ruler);
    if (!across.isHidden()) SetRange(across, page.width() + ruler - viewWidth, viewWidth);
    HScroll1_Change(form);
    if (!down.isHidden()) SetRange(down, page.height() + ruler - viewHeight, viewHeight);
    VScroll1_Change(form);
    ClipToBars(area, across, down, toolbar);
}

void Picture1_Resize(Form1& form) {
    const PictureBox& page = *form.Picture1;
    RulerGuides& guides = form.Guides();
    guides.lineH.Stretch(float(page.width()));
    guides.lineV.Stretch(float(page.height()));
    if (guides.View) guides.View->resize(page.size());
    guides.Redraw();
    const int ruler = Settings().RulerSize;
    form.rullerL->resize(form.rullerL->width(), page.height() + ruler);
    form.rullerT->resize(page.width() + ruler, form.rullerT->height());
}

void HScroll1_Change(Form1& form) {
    const int p = Position(*form.HScroll1);
    const int ruler = Settings().RulerSize;
    form.Picture1->move(ruler - p, form.Picture1->y());
    form.rullerT->move(-p, form.rullerT->y());
}

void VScroll1_Change(Form1& form) {
    const int p = Position(*form.VScroll1);
    const int ruler = Settings().RulerSize;
    const int toolbar = form.ToolbarPic->height();
    form.Picture1->move(form.Picture1->x(), toolbar - p + ruler);
    form.rullerL->move(form.rullerL->x(), toolbar - p);
}
