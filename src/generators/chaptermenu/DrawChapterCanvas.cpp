// The chapter page's renderer: the lower layer of the page, under the labels
// that show the texts: the background, the chapter buttons of the page (each
// thumbnail inside the border picture, its caption below), the shadows of the
// navigation captions and free texts, and the pictures of the picture items.

#include "canvas/ResizeBorder.h"
#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/ChapterButtonPicture.h"
#include "generators/pageeditor/PageDrawing.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/TitleShadows.h"
#include "platform/colors.h"
#include "platform/gdi.h"
#include "platform/picturebox.h"

#include <QPainter>
#include <QPushButton>

void frmVisualMenuForChapters::DrawChapterCanvas(PictureBox& box) {
    if (isMinimized()) return;
    const QSize size = FitPageCanvas(*Editor, box, *Command4);
    FollowTitle(*Label1, *Label2, *Label3);
    ResizeBorder1->raise();
    if (size.isEmpty()) return;

    if (page_.size() != size) page_ = QImage(size, QImage::Format_RGB32);
    DrawPageBackground(*Editor, box, page_, gradient_);
    QPainter painter(&page_);

    painter.setFont(ShadowFont(lbl[0]->font()));
    painter.setPen(ControlColor(lbl[0]->ForeColor()));
    const QFontMetrics captions(lbl[0]->font());
    for (int i = 1; i <= NumOfChapters && i < lbl.size(); ++i) {
        const PageLabel& button = *lbl[i];
        if (button.isHidden() || button.size().isEmpty()) continue;
        const QString& caption = Chapters[i].Caption;
        DrawCaptionUnder(painter, captions, button.geometry(), caption);
        painter.drawImage(button.pos(),
                          ChapterButtonPicture(Chapters[i].Frame, BorderPicture(button.size()), button.size()));
    }

    const PageState& page = Editor->Page;
    DrawCentredShadows(painter, page, Label1->font(), {Label11, Label5, Label6, Label7});
    // Only the items the page shows: a hidden Previous or Next has no picture either.
    for (const PageLabel* item : {Label11, Label1, Label5, Label6, Label7})
        if (!item->isHidden()) Editor->DrawElementPicture(painter, *item);

    DrawFreeItems(*Editor, painter);
    painter.end();
    box.hdc().StorePixels(QRect(QPoint(0, 0), size), page_, box.Image());
}

QImage frmVisualMenuForChapters::BorderPicture(const QSize& size) { return StretchedFrame(borders_, picTemp, size); }
