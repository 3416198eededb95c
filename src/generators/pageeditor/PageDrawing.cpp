#include "generators/pageeditor/PageDrawing.h"

#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "overlays/modGradient.h"
#include "platform/gdi.h"
#include "platform/picturebox.h"

#include <optional>
#include <QPainter>

namespace {

bool SameGradient(const PageBackground& a, const PageBackground& b) {
    return a.ColorTopLeft == b.ColorTopLeft && a.ColorTopRight == b.ColorTopRight &&
           a.ColorBottomLeft == b.ColorBottomLeft && a.ColorBottomRight == b.ColorBottomRight &&
           a.UseFourColors == b.UseFourColors && (a.UseFourColors || a.ColorMiddle == b.ColorMiddle);
}

}  // namespace

void DrawPageBackground(PageEditor& editor, PictureBox& box, QImage& page, PageGradient& gradient) {
    const PageBackground& background = editor.Page.Background;
    const QImage picture = editor.Pictures.Stretched(background.BackgroundPicture, page.size(), false);
    if (!picture.isNull()) {
        QPainter(&page).drawImage(0, 0, picture);
        return;
    }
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

QSize MenuPictureSize(const QSize& canvas) { return {canvas.width() / 4 * 4, canvas.height() / 4 * 4}; }

QFont ShadowFont(const QFont& font) {
    QFont shadow = font;
    shadow.setStyleStrategy(QFont::NoAntialias);
    return shadow;
}

void DrawShadowText(QPainter& painter, const QPointF& topLeft, const QString& text) {
    painter.drawText(QRectF(topLeft, QSizeF(10000, 10000)), Qt::AlignLeft | Qt::AlignTop, text);
}
