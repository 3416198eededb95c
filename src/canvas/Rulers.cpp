/*
 * Connects the main window's two rulers to the shared guide and drawing code. Each mouse handler
 * builds a RulerAxis from the window's present layout and passes it on with the one coordinate
 * that runs along its ruler; the paint handlers gather the same layout into a RulerScale.
 * Settings().RulerSize is the common state: it says whether the rulers show, sets the tick lengths
 * and bounds where guides are made or dropped.
 */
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

RulerAxis LeftAxis(Form1& form) {
    RulerGuides& guides = form.Guides();
    // The values go in by position: the page's height is the extent along this ruler and its width
    // the guide's length. Both are floats, so swapping them would still compile. The drag index is
    // bound by reference and therefore survives from the press to the release.
    return {*guides.rullerL,
            guides.lineH,
            guides.DragLineH,
            float(form.Picture1->height()),
            float(form.Picture1->width()),
            Settings().RulerSize,
            PageOrigin(*form.Picture1, *guides.rullerL, Qt::Vertical)};
}

RulerAxis TopAxis(Form1& form) {
    RulerGuides& guides = form.Guides();
    return {*guides.rullerT,
            guides.lineV,
            guides.DragLineV,
            float(form.Picture1->width()),
            float(form.Picture1->height()),
            Settings().RulerSize,
            PageOrigin(*form.Picture1, *guides.rullerT, Qt::Horizontal)};
}

void Paint(const Form1& form, QPainter& painter, const GuideLineArray& lines, const Ruler& ruler) {
    const int32_t size = Settings().RulerSize;
    // Horizontal guides belong to the left ruler, so the ruler's direction is the opposite of its
    // guides'.
    const bool vertical = lines.Orientation() == Qt::Horizontal;
    RulerScale scale;
    scale.Orientation = vertical ? Qt::Vertical : Qt::Horizontal;
    scale.Thickness = vertical ? ruler.width() : ruler.height();
    scale.RulerSize = size;
    scale.Origin = int(PageOrigin(*form.Picture1, ruler, vertical ? Qt::Vertical : Qt::Horizontal));
    scale.Extent = vertical ? form.Picture1->height() : form.Picture1->width();
    scale.TextColor = ruler.palette().color(QPalette::ButtonText);
    scale.Mark = vertical ? QStringLiteral(">") : QStringLiteral("|");
    // Each mark's middle on its guide.
    scale.MarkAtZero = vertical ? QPointF(size / 2.0, scale.Origin - 5) : QPointF(scale.Origin - 1, size / 2.0 - 2);
    scale.MarkColor = ControlColor(lines.Color());
    // Positions are page positions, to which PaintRulerScale adds MarkAtZero: with an origin of
    // 29, a guide at 40 gets its mark's top at 64, 5 pixels above its row 69.
    for (int i = 1; i <= lines.UBound(); ++i) scale.Guides << lines.Position(i);
    PaintRulerScale(painter, scale);
}

}  // namespace

void mnuViewRullers_Click(Form1& form) {
    ProgramSettings& settings = Settings();
    QAction* item = form.Item(QStringLiteral("mnuViewRullers"));
    // The stored size doubles as the on/off state, so the menu's check mark and the corner box
    // must change along with it.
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
    // The rulers are put away by a thickness of 0, not by hide(). Only the size across each strip
    // changes here; its length is kept.
    form.rullerL->resize(settings.RulerSize, form.rullerL->height());
    form.rullerT->resize(form.rullerT->width(), settings.RulerSize);
    // Comes last, once both strips have their new thickness.
    PicCon_Resize(form);
}

// Only Y counts on the left ruler, so a drag that strays sideways off the strip still moves its
// guide.
void rullerL_MouseDown(Form1& form, int16_t Button, int16_t, float, float Y) {
    RulerMouseDown(form.Guides(), LeftAxis(form), Button, Y);
}
void rullerL_MouseMove(Form1& form, int16_t Button, int16_t, float, float Y) {
    RulerMouseMove(form.Guides(), LeftAxis(form), Button, Y);
}
void rullerL_MouseUp(Form1& form, int16_t Button, int16_t, float, float Y) {
    RulerMouseUp(form.Guides(), LeftAxis(form), Button, Y);
}
// The top ruler works the same way with X, and here Y is ignored.
void rullerT_MouseDown(Form1& form, int16_t Button, int16_t, float X, float) {
    RulerMouseDown(form.Guides(), TopAxis(form), Button, X);
}
void rullerT_MouseMove(Form1& form, int16_t Button, int16_t, float X, float) {
    RulerMouseMove(form.Guides(), TopAxis(form), Button, X);
}
void rullerT_MouseUp(Form1& form, int16_t Button, int16_t, float X, float) {
    RulerMouseUp(form.Guides(), TopAxis(form), Button, X);
}

void rullerL_Paint(const Form1& form, QPainter& painter) {
    Paint(form, painter, form.Guides().lineH, *form.Guides().rullerL);
}

void rullerT_Paint(const Form1& form, QPainter& painter) {
    Paint(form, painter, form.Guides().lineV, *form.Guides().rullerT);
}
