/*
 * Draws a generator page into an off-screen image and hands the finished pixels to the canvas box.
 * PaintPage sets the order: background, then the window's own layer, then the free items on top.
 * The page image and the gradient live in the caller's PageSurface, so a redraw at the same size
 * and colours reuses them. The remaining functions are helpers for shadows, captions and scaled
 * frames that such a layer can draw with.
 */
#include "generators/pageeditor/PageDrawing.h"

#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "overlays/modGradient.h"
#include "platform/colors.h"
#include "platform/gdi.h"
#include "platform/picturebox.h"
#include "platform/vbcompat.h"

#include <optional>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

namespace {

// ColorMiddle counts only when four colours are not in use, as the gradient is painted without a
// middle colour otherwise; changing it then must not force a repaint.
bool SameGradient(const PageBackground& a, const PageBackground& b) {
    return a.ColorTopLeft == b.ColorTopLeft && a.ColorTopRight == b.ColorTopRight &&
           a.ColorBottomLeft == b.ColorBottomLeft && a.ColorBottomRight == b.ColorBottomRight &&
           a.UseFourColors == b.UseFourColors && (a.UseFourColors || a.ColorMiddle == b.ColorMiddle);
}

}  // namespace

QSize FitPageCanvas(PageEditor& editor, PictureBox& box, QWidget& helpButton) {
    const QSize size = editor.FitCanvas();
    // Keeps the button 4 pixels from the right edge: on a canvas 720 wide, a button 20 wide moves
    // to x = 696.
    helpButton.move(size.width() - helpButton.width() - 4, helpButton.y());
    box.setToolTip(QString::number(size.width()) + QStringLiteral(" x ") + QString::number(size.height()));
    return size;
}

void DrawPageBackground(PageEditor& editor, PictureBox& box, QImage& page, PageGradient& gradient,
                        const QSize& pictureSize) {
    const PageBackground& background = editor.Page.Background;
    const QImage picture = editor.Pictures.Stretched(background.BackgroundPicture, pictureSize, false);
    // A background picture wins over the gradient; a null result, with no picture to draw, falls
    // through to the colours.
    if (!picture.isNull()) {
        QPainter(&page).drawImage(0, 0, picture);
        return;
    }
    // The gradient is painted afresh only when the page size or a colour that matters has changed;
    // otherwise the kept image is copied.
    if (gradient.image.size() != page.size() || !SameGradient(gradient.colors, background)) {
        gradient.image = QImage(page.size(), QImage::Format_RGB32);
        gradient.colors = background;
        ImageContext surface(gradient.image);
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = page.width();
        int32_t height = page.height();
        const std::optional<int32_t> middle =
            background.UseFourColors ? std::nullopt : std::optional<int32_t>(background.ColorMiddle);
        PaintGradientForm(box, surface, background.ColorTopLeft, background.ColorTopRight, background.ColorBottomLeft,
                          background.ColorBottomRight, middle, x, y, width, height, 0, 0);
    }
    QPainter(&page).drawImage(0, 0, gradient.image);
}

void PaintPage(PageEditor& editor, PictureBox& box, PageSurface& surface, const QSize& size,
               const std::function<void(QPainter&)>& drawLayer) {
    if (size.isEmpty()) return;
    QImage& page = surface.page;
    if (page.size() != size) page = QImage(size, QImage::Format_RGB32);
    // Opens and closes its own painter on the page, so it must finish before the painter below
    // starts: Qt allows one active painter for an image.
    DrawPageBackground(editor, box, page, surface.gradient, size);
    QPainter painter(&page);
    drawLayer(painter);
    DrawFreeItems(editor, painter);
    // Ends the painting before the page's pixels are handed on.
    painter.end();
    box.hdc().StorePixels(QRect(QPoint(0, 0), size), page, box.Image());
}

void DrawHeadingShadows(QPainter& painter, const PageState& page, const QFont& font,
                        std::initializer_list<const PageLabel*> captions, ShadowPlace place) {
    const int32_t depth = page.HeadingShadow.Depth;
    if (depth == 0) return;
    painter.setPen(ControlColor(page.HeadingShadow.Color));
    painter.setFont(ShadowFont(font));
    const QFontMetrics metrics(font);
    for (const PageLabel* caption : captions) {
        if (caption->isHidden() || caption->Caption().isEmpty()) continue;
        // In a label 200 wide at x = 50, a caption 120 wide with depth 3 starts at 50 + 3 + 40 =
        // 93.
        const double centred = place == ShadowPlace::Centred
                                   ? (caption->width() - metrics.horizontalAdvance(caption->Caption())) / 2.0
                                   : 0.0;
        DrawShadowText(painter, QPointF(caption->x() + depth + centred, caption->y() + depth), caption->Caption());
    }
}

void DrawShownPictures(PageEditor& editor, QPainter& painter, const QList<PageLabel*>& items) {
    for (const PageLabel* item : items)
        if (!item->isHidden()) editor.DrawElementPicture(painter, *item);
}

void DrawFreeItems(PageEditor& editor, QPainter& painter) {
    const TextShadow& shadow = editor.Page.FreeItemShadow;
    painter.setFont(ShadowFont(editor.lNew[0]->font()));
    painter.setPen(ControlColor(shadow.Color));
    // Entry 0 is left out as an item and only lends its font to all shadows, so the list must
    // never be empty. An item without a caption is drawn as a picture; one with a caption gets
    // just its shadow here.
    for (const PageLabel* item : editor.lNew.mid(1)) {
        if (item->Caption().isEmpty()) editor.DrawElementPicture(painter, *item);
        else if (shadow.Depth != 0)
            DrawShadowText(painter, QPointF(item->x() + shadow.Depth, item->y() + shadow.Depth), item->Caption());
    }
}

// A side below 4 becomes 0, which makes the size empty.
QSize MenuPictureSize(const QSize& canvas) { return {canvas.width() / 4 * 4, canvas.height() / 4 * 4}; }

QFont ShadowFont(const QFont& font) {
    QFont shadow = font;
    // Without antialiasing, the shadow's pixels take the plain pen colour, with no blended edges.
    shadow.setStyleStrategy(QFont::NoAntialias);
    return shadow;
}

void DrawShadowText(QPainter& painter, const QPointF& topLeft, const QString& text) {
    // The rectangle form takes the text's top left corner, where the point form would take its
    // baseline; the size is simply large enough not to cut the text off.
    painter.drawText(QRectF(topLeft, QSizeF(10000, 10000)), Qt::AlignLeft | Qt::AlignTop, text);
}

void DrawCaptionUnder(QPainter& painter, const QFontMetrics& metrics, const QRect& button, const QString& caption) {
    // A button at x = 10 and 101 wide with a caption 60 wide gives 30.5, rounded half to even to
    // 30. A caption wider than its button sticks out equally on both sides.
    const double x = button.x() + (button.width() - metrics.horizontalAdvance(caption)) / 2.0;
    DrawShadowText(painter, QPointF(static_cast<int>(RoundHalfEven(x)), button.y() + button.height() + 5), caption);
}

QImage StretchedFrame(QHash<quint64, QImage>& kept, const QImage& picture, const QSize& size) {
    if (picture.isNull() || size.isEmpty()) return QImage();
    // Width in the upper 32 bits and height in the lower make one key for each size. The picture
    // is not part of the key, so each hash must serve a single picture and be emptied when that
    // picture changes.
    const quint64 key = (quint64(uint32_t(size.width())) << 32) | uint32_t(size.height());
    auto found = kept.constFind(key);
    if (found == kept.constEnd())
        found = kept.insert(
            key,
            picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB32));
    return *found;
}
