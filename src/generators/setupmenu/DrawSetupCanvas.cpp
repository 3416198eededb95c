// The setup page's renderer: the lower layer of the page, under the labels that
// show the texts. The creation of the menu copies what it drew.

#include "generators/pageeditor/PageDrawing.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/setupmenu/frmSetup.h"
#include "platform/colors.h"
#include "platform/picturebox.h"

#include <QPainter>
#include <QPushButton>

void frmSetup::DrawSetupCanvas(PictureBox& box) {
    if (isMinimized()) return;
    const QSize size = FitPageCanvas(*Editor, box, *Command4);
    PaintPage(*Editor, box, surface_, size, [this](QPainter& painter) {
        for (const QList<PageLabel*>* buttons : {&lA, &lS})
            for (const PageLabel* button : *buttons)
                if (!button->isHidden()) Editor->DrawElementPicture(painter, *button);

        const PageState& page = Editor->Page;
        if (const int32_t depth = page.HeadingShadow.Depth; depth != 0) {
            painter.setPen(ControlColor(page.HeadingShadow.Color));
            painter.setFont(ShadowFont(Label1->font()));
            const QFontMetrics metrics(Label1->font());
            for (const PageLabel* caption : {Label1, Label2, Label7}) {
                if (caption->isHidden() || caption->Caption().isEmpty()) continue;
                const double centred =
                    caption == Label7 ? (caption->width() - metrics.horizontalAdvance(caption->Caption())) / 2.0 : 0;
                DrawShadowText(painter, QPointF(caption->x() + depth + centred, caption->y() + depth),
                               caption->Caption());
            }
        }
        for (const PageLabel* caption : {Label1, Label2, Label7}) Editor->DrawElementPicture(painter, *caption);
    });
}
