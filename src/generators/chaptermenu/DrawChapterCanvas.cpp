// The chapter page's renderer: the lower layer of the page, under the labels
// that show the texts: the background, the chapter buttons of the page (each
// thumbnail inside the border picture, its caption below), the shadows of the
// navigation captions and free texts, and the pictures of the picture items.

#include "canvas/ResizeBorder.h"
#include "generators/chaptermenu/ChapterButtonPicture.h"
#include "generators/chaptermenu/frmVisualMenuForChapters.h"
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
    if (const int32_t depth = page.HeadingShadow.Depth; depth != 0) {
        painter.setPen(ControlColor(page.HeadingShadow.Color));
        painter.setFont(ShadowFont(Label1->font()));
        const QFontMetrics metrics(Label1->font());
        for (const PageLabel* caption : {Label11, Label5, Label6, Label7}) {
            if (caption->isHidden() || caption->Caption().isEmpty()) continue;
            const double centred = (caption->width() - metrics.horizontalAdvance(caption->Caption())) / 2.0;
            DrawShadowText(painter, QPointF(caption->x() + depth + centred, caption->y() + depth), caption->Caption());
        }
    }
    // Only the items the page shows: a hidden Previous or Next has no picture either.
    for (const PageLabel* item : {Label11, Label1, Label5, Label6, Label7})
        if (!item->isHidden()) Editor->DrawElementPicture(painter, *item);

    painter.setFont(ShadowFont(Editor->lNew[0]->font()));
    painter.setPen(ControlColor(page.FreeItemShadow.Color));
    const int32_t depth = page.FreeItemShadow.Depth;
    for (const PageLabel* item : Editor->lNew.mid(1)) {
        if (item->Caption().isEmpty()) Editor->DrawElementPicture(painter, *item);
        else if (depth != 0)
            DrawShadowText(painter, QPointF(item->x() + depth, item->y() + depth), item->Caption());
    }
    painter.end();
    box.hdc().StorePixels(QRect(QPoint(0, 0), size), page_, box.Image());
}

QImage frmVisualMenuForChapters::BorderPicture(const QSize& size) {
    if (picTemp.isNull()) return {};
    const quint64 key = (quint64(uint32_t(size.width())) << 32) | uint32_t(size.height());
    auto border = borders_.constFind(key);
    if (border == borders_.constEnd())
        border = borders_.insert(
            key,
            picTemp.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB32));
    return *border;
}
