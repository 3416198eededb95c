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
#include "platform/vbcompat.h"

#include <QPainter>
#include <QPushButton>

namespace {

int Whole(double value) { return static_cast<int>(RoundHalfEven(value)); }

}  // namespace

void frmVisualMenuForChapters::DrawChapterCanvas(PictureBox& box) {
    if (isMinimized()) return;
    const QSize size = Editor->FitCanvas();
    Command4->move(size.width() - Command4->width() - 4, Command4->y());
    box.setToolTip(QString::number(size.width()) + QStringLiteral(" x ") + QString::number(size.height()));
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
        const double x = button.x() + (button.width() - captions.horizontalAdvance(caption)) / 2.0;
        DrawShadowText(painter, QPointF(Whole(x), button.y() + button.height() + 5), caption);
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
