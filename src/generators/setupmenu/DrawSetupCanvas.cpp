// The setup page's renderer: the lower layer of the page, under the labels that
// show the texts. The creation of the menu copies what it drew.

#include "generators/pageeditor/PageDrawing.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/setupmenu/frmSetup.h"
#include "platform/picturebox.h"

#include <QPainter>
#include <QPushButton>

void frmSetup::DrawSetupCanvas(PictureBox& box) {
    if (isMinimized()) return;
    const QSize size = FitPageCanvas(*Editor, box, *Command4);
    PaintPage(*Editor, box, surface_, size, [this](QPainter& painter) {
        DrawShownPictures(*Editor, painter, lA + lS);
        // The headings stand at their labels' left, "Main menu" centred in its label.
        DrawHeadingShadows(painter, Editor->Page, Label1->font(), {Label1, Label2}, ShadowPlace::Left);
        DrawHeadingShadows(painter, Editor->Page, Label1->font(), {Label7}, ShadowPlace::Centred);
        // Shown or not: the menu made from the page has its Main button either way.
        for (const PageLabel* item : {Label1, Label2, Label7}) Editor->DrawElementPicture(painter, *item);
    });
}
