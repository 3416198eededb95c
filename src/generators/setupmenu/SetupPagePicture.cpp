/*
 * Paints a finished setup page into one image: the canvas picture is stretched to the encoder size
 * first, then the texts are printed over it. The order matters, because the stretched picture
 * covers the whole target. The painter's pen and font carry over from one step to the next, so a
 * new group of texts has to set its own before drawing. Font and colour come from a group's first
 * element, which for the button and item lists is the unprinted template.
 */
#include "generators/setupmenu/SetupPagePicture.h"

#include "generators/pageeditor/PageDrawing.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/setupmenu/frmSetup.h"
#include "platform/colors.h"
#include "platform/picturebox.h"

#include <QPainter>

namespace {

// The visible text buttons of an array, its template left out.
void PrintTrackButtons(QPainter& painter, const QList<PageLabel*>& buttons) {
    // Element 0 must exist even when there are no tracks; its font serves the whole column.
    painter.setFont(buttons[0]->font());
    for (const PageLabel* button : buttons.mid(1))
        if (!button->isHidden() && !button->Caption().isEmpty())
            DrawShadowText(painter, button->pos(), button->Caption());
}

}  // namespace

QSize SetupPictureSize(const QSize& canvas) { return MenuPictureSize(canvas); }

QImage SetupPagePicture(const frmSetup& window) {
    const PictureBox& canvas = *window.Editor->PicCon;
    const QSize size = SetupPictureSize(canvas.size());
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(QRect(QPoint(0, 0), size), canvas.Image(), QRect(QPoint(0, 0), canvas.size()));

    // The subtitle buttons share the audio buttons' colour, the three fixed items the heading's.
    painter.setPen(ControlColor(window.lA[0]->ForeColor()));
    PrintTrackButtons(painter, window.lA);
    PrintTrackButtons(painter, window.lS);
    painter.setPen(ControlColor(window.Label1->ForeColor()));
    for (const PageLabel* caption : {window.Label1, window.Label2, window.Label7}) {
        if (caption->Caption().isEmpty()) continue;
        painter.setFont(caption->font());
        // Label7 is centred by hand because DrawShadowText gets just a starting point. A caption
        // 61 pixels wide in a label of 128 starts (128 - 61) / 2.0 = 33.5 pixels in; the headings
        // start at their label's left edge.
        const double centred =
            caption == window.Label7
                ? (caption->width() - QFontMetrics(caption->font()).horizontalAdvance(caption->Caption())) / 2.0
                : 0.0;
        DrawShadowText(painter, QPointF(caption->x() + centred, caption->y()), caption->Caption());
    }
    const QList<PageLabel*>& items = window.Editor->lNew;
    painter.setFont(items[0]->font());
    painter.setPen(ControlColor(items[0]->ForeColor()));
    for (const PageLabel* item : items.mid(1))
        if (!item->Caption().isEmpty()) DrawShadowText(painter, item->pos(), item->Caption());
    return picture;
}
