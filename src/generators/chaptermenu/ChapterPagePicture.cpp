/*
 * Paints a menu page into an image from the positions, fonts and colours of the window's labels,
 * and lays the chapter buttons on separately. The window must already be laid out for the page,
 * since hidden labels decide what is left out. ChapterButtonPlaces reads the window once, and
 * LayChapterButtons then works from that list alone, so it can be repeated for every frame of a
 * motion.
 */
#include "generators/chaptermenu/ChapterPagePicture.h"

#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/ChapterButtonPicture.h"
#include "generators/pageeditor/PageDrawing.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "platform/colors.h"
#include "platform/picturebox.h"
#include "platform/vbcompat.h"

#include <QPainter>

namespace {

// The caption centred over the item's rectangle from its top, moved by offset.
void DrawCentred(QPainter& painter, const PageLabel& item, int offset = 0) {
    // Measured in the painter's current font, so callers set the font first. A caption 50 wide on
    // an item at x 100 and 80 wide starts at 115, or at 118 with an offset of 3.
    const int width = RoundToWhole(QFontMetricsF(painter.font()).horizontalAdvance(item.Caption()));
    DrawShadowText(painter, QPointF(item.x() + (item.width() - width) / 2.0 + offset, item.y() + offset),
                   item.Caption());
}

// A navigation item in font: its picture, or its caption in its own colour.
void DrawItem(QPainter& painter, PageEditor& editor, const PageLabel& item, const QFont& font) {
    // An empty caption marks a picture item, here as in the title and the free items.
    if (item.Caption().isEmpty()) return editor.DrawElementPicture(painter, item);
    painter.setFont(font);
    painter.setPen(ControlColor(item.ForeColor()));
    DrawCentred(painter, item);
}

// The title over its shadow copies, each centred on its own rectangle by the title's width.
void DrawTitle(QPainter& painter, PageEditor& editor, const frmVisualMenuForChapters& window) {
    const PageLabel& title = *window.Label1;
    if (title.Caption().isEmpty()) return editor.DrawElementPicture(painter, title);
    painter.setFont(title.font());
    const double width = RoundToWhole(QFontMetricsF(title.font()).horizontalAdvance(title.Caption()));
    // The title itself comes last so that it covers its copies; one width serves all three, which
    // keeps them aligned when their rectangles are.
    for (const PageLabel* copy : {window.Label2, window.Label3, window.Label1}) {
        painter.setPen(ControlColor(copy->ForeColor()));
        DrawShadowText(painter, QPointF(copy->x() + (copy->width() - width) / 2.0, copy->y()), copy->Caption());
    }
}

void DrawChapterCaptions(QPainter& painter, const frmVisualMenuForChapters& window) {
    painter.setFont(window.lbl[0]->font());
    painter.setPen(ControlColor(window.lbl[0]->ForeColor()));
    const QFontMetricsF metrics(window.lbl[0]->font());
    // Index 0 is the model that lends its font and colour; chapters count from 1 in both lbl and
    // Chapters, and the second bound keeps the index within the labels that exist.
    for (int i = 1; i <= window.NumOfChapters && i < window.lbl.size(); ++i) {
        const PageLabel& button = *window.lbl[i];
        const QString& caption = window.Chapters[i].Caption;
        // isHidden asks about the label's own state, so a button counts as shown even while its
        // window is not on screen.
        if (button.isHidden() || caption.isEmpty()) continue;
        const int width = RoundToWhole(metrics.horizontalAdvance(caption));
        DrawShadowText(painter, QPointF(button.x() + (button.width() - width) / 2.0, button.y() + button.height() + 5),
                       caption);
    }
}

void DrawNavigationShadows(QPainter& painter, const frmVisualMenuForChapters& window, const TextShadow& shadow) {
    // A depth of 0 means no shadow; any other depth moves the copy by that much both right and
    // down.
    if (shadow.Depth == 0) return;
    painter.setPen(ControlColor(shadow.Color));
    painter.setFont(window.Label1->font());
    for (const PageLabel* item : {window.Label11, window.Label5, window.Label6, window.Label7})
        if (!item->isHidden() && !item->Caption().isEmpty()) DrawCentred(painter, *item, shadow.Depth);
}

void DrawFreeItems(QPainter& painter, PageEditor& editor) {
    const PageLabel& model = *editor.lNew[0];
    const TextShadow& shadow = editor.Page.FreeItemShadow;
    painter.setFont(model.font());
    // The first entry is the model for font and colour, not an item of the page, so it is skipped.
    for (const PageLabel* item : editor.lNew.mid(1)) {
        if (item->Caption().isEmpty()) {
            editor.DrawElementPicture(painter, *item);
            continue;
        }
        if (shadow.Depth != 0) {
            painter.setPen(ControlColor(shadow.Color));
            DrawShadowText(painter, item->pos() + QPointF(shadow.Depth, shadow.Depth), item->Caption());
        }
        // Set again for each item, because the shadow before it has changed the pen.
        painter.setPen(ControlColor(model.ForeColor()));
        DrawShadowText(painter, item->pos(), item->Caption());
    }
}

}  // namespace

QImage ChapterPagePicture(frmVisualMenuForChapters& window, int page, int pages, PageGradient& gradient) {
    PageEditor& editor = *window.Editor;
    const QSize canvas = editor.PicCon->size();
    QImage picture(MenuPictureSize(canvas), QImage::Format_RGB32);
    // A new QImage holds uninitialised memory; the fill gives a defined colour to whatever the
    // background leaves uncovered.
    picture.fill(Qt::white);
    DrawPageBackground(editor, *editor.PicCon, picture, gradient, canvas);
    // Opened only after the background is drawn into the image itself, as an image takes one
    // active painter at a time.
    QPainter painter(&picture);
    DrawChapterCaptions(painter, window);
    DrawNavigationShadows(painter, window, editor.Page.HeadingShadow);
    if (!window.Label11->isHidden() && page == 1) DrawItem(painter, editor, *window.Label11, window.Label11->font());
    DrawTitle(painter, editor, window);
    const QFont& titleFont = window.Label1->font();
    if (!window.Label7->isHidden()) DrawItem(painter, editor, *window.Label7, titleFont);
    DrawFreeItems(painter, editor);
    // Of three pages the first gets only Next, the second both and the third only Previous; a
    // single page gets neither.
    if (page > 1) DrawItem(painter, editor, *window.Label5, titleFont);
    if (page < pages) DrawItem(painter, editor, *window.Label6, titleFont);
    // Ended before the image is returned, so that no painter is still active on it.
    painter.end();
    return picture;
}

QList<ChapterButtonPlace> ChapterButtonPlaces(frmVisualMenuForChapters& window) {
    QList<ChapterButtonPlace> buttons;
    for (int i = 1; i <= window.NumOfChapters && i < window.lbl.size(); ++i) {
        const PageLabel& button = *window.lbl[i];
        // A button without an area is dropped here, so no border is requested for an empty size.
        if (button.isHidden() || button.size().isEmpty()) continue;
        buttons << ChapterButtonPlace{i, button.geometry(), window.BorderPicture(button.size())};
    }
    return buttons;
}

void LayChapterButtons(QImage& picture, const QList<ChapterButtonPlace>& buttons,
                       const std::function<QImage(int chapter)>& thumbnail) {
    QPainter painter(&picture);
    // thumbnail is called on the thread that does the laying, so it must keep away from the window
    // too.
    for (const ChapterButtonPlace& button : buttons) {
        QImage composed = ChapterButtonPicture(thumbnail(button.chapter), button.border, button.place.size());
        // Each of its pixels is opaque or wholly clear, so read as premultiplied
        // it is the same picture, and is laid on without being converted first.
        composed.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
        painter.drawImage(button.place.topLeft(), composed);
    }
}
