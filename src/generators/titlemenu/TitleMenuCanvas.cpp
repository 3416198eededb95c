// The title page's renderer: the lower layer of the page, under the labels
// that show the texts: the background, the picture buttons of the page (each
// movie's frame inside the frame picture, its caption below), the shadows of
// the navigation captions and free texts, and the pictures of the picture items.

#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/PictureButtons.h"
#include "generators/pageeditor/TitleShadows.h"
#include "generators/titlemenu/frmPreviewMenu.h"
#include "platform/picturebox.h"

#include <QPainter>
#include <QPushButton>

void frmPreviewMenu::Form_Resize() {
    if (isMinimized()) return;
    PictureBox& box = *Editor->PicCon;
    const QSize size = FitPageCanvas(*Editor, box, *Command4);
    FollowTitle(*Label1, *Label2, *Label3);
    ResizeBorder1->raise();
    PaintPage(*Editor, box, surface_, size, [this](QPainter& painter) {
        // Each button is composed at its own size, whatever size the holders have.
        PictureButtonPainter buttons(painter, *Label4[0],
                                     [this](const QSize& size) { return StretchedButtonPicture(size); });
        for (int i = 1; i < Picture1.size() && i < Label4.size(); ++i)
            buttons.Draw(*Label4[i], Label4[i]->Tag(), Picture1[i]->Image());

        DrawHeadingShadows(painter, Editor->Page, Label1->font(), {Label5, Label6, Label7}, ShadowPlace::Centred);
        // Only the items the page shows, as in the menus made from it: Previous
        // and Next exist only where a neighbour page does.
        DrawShownPictures(*Editor, painter, {Label1, Label5, Label6, Label7});
    });
}
