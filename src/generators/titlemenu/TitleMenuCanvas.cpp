// The title page's renderer: the lower layer of the page, under the labels
// that show the texts: the background, the picture buttons of the page (each
// movie's frame inside the frame picture, its caption below), the shadows of
// the navigation captions and free texts, and the pictures of the picture items.

#include "canvas/ResizeBorder.h"
#include "generators/pageeditor/ChapterButtonPicture.h"
#include "generators/pageeditor/PageDrawing.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/TitleShadows.h"
#include "generators/titlemenu/frmPreviewMenu.h"
#include "platform/colors.h"
#include "platform/gdi.h"
#include "platform/picturebox.h"

#include <QPainter>
#include <QPushButton>

void frmPreviewMenu::Form_Resize() {
    if (isMinimized()) return;
    PictureBox& box = *Editor->PicCon;
    const QSize size = FitPageCanvas(*Editor, box, *Command4);
    FollowTitle(*Label1, *Label2, *Label3);
    ResizeBorder1->raise();
    if (size.isEmpty()) return;

    if (page_.size() != size) page_ = QImage(size, QImage::Format_RGB32);
    DrawPageBackground(*Editor, box, page_, gradient_);
    QPainter painter(&page_);

    // Each button is composed at its own size, whatever size the holders have.
    painter.setFont(ShadowFont(Label4[0]->font()));
    painter.setPen(ControlColor(Label4[0]->ForeColor()));
    const QFontMetrics captions(Label4[0]->font());
    for (int i = 1; i < Picture1.size() && i < Label4.size(); ++i) {
        const PageLabel& button = *Label4[i];
        if (button.isHidden() || button.size().isEmpty()) continue;
        const QString caption = button.Tag();
        DrawCaptionUnder(painter, captions, button.geometry(), caption);
        painter.drawImage(
            button.pos(),
            ChapterButtonPicture(Picture1[i]->Image(), StretchedFrame(frames_, picTemp, button.size()), button.size()));
    }

    DrawCentredShadows(painter, Editor->Page, Label1->font(), {Label5, Label6, Label7});
    // Only the items the page shows, as in the menus made from it: Previous
    // and Next exist only where a neighbour page does.
    for (const PageLabel* item : {Label1, Label5, Label6, Label7})
        if (!item->isHidden()) Editor->DrawElementPicture(painter, *item);

    DrawFreeItems(*Editor, painter);
    painter.end();
    box.hdc().StorePixels(QRect(QPoint(0, 0), size), page_, box.Image());
}
