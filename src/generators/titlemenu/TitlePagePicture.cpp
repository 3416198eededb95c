/*
 * Paints one title page into an image from a TitlePageScene, without touching the window.
 * DrawTitleMenuPage fills the image and calls one helper per layer; the order of these calls
 * decides what covers what. Texts go through DrawText, element pictures through TransparentCopy
 * with its key colour, and thumbnails through ChapterButtonPicture. Helpers open their own
 * QPainter on the shared image, so one painter has to end before the next begins.
 */
#include "generators/titlemenu/TitlePagePicture.h"

#include "generators/pageeditor/ChapterButtonPicture.h"
#include "generators/pageeditor/PageDrawing.h"
#include "generators/pageeditor/PagePictures.h"
#include "overlays/modGradient.h"
#include "platform/colors.h"
#include "platform/picturebox.h"

#include <optional>
#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr QRgb BlueKey = 0xff0000ff;

// Copies source stretched over target of page, leaving page as it was where
// the stretched source has exactly the key colour.
void TransparentCopy(QImage& page, const QRect& target, const QImage& source, QRgb key) {
    if (target.isEmpty() || source.isNull()) return;
    // RGB32 drops the source's own alpha, so only the key colour can become transparent. The
    // default scaling ignores the aspect ratio and takes nearest pixels without blending, which
    // keeps key pixels exact; smooth scaling would leave a bluish rim around them.
    QImage stretched = source.convertToFormat(QImage::Format_RGB32).scaled(target.size());
    // The second conversion gives the pixels an alpha channel to clear.
    stretched = stretched.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < stretched.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(stretched.scanLine(y));
        // Alpha is set before the comparison, so that only red, green and blue decide. A matching
        // pixel becomes 0, fully transparent, and drawing it leaves the page as it is.
        for (int x = 0; x < stretched.width(); ++x)
            if ((line[x] | 0xff000000) == key) line[x] = 0;
    }
    // The temporary painter ends with this statement, which frees the page for the next one.
    QPainter(&page).drawImage(target.topLeft(), stretched);
}

void DrawBackground(QImage& page, const TitlePageScene& scene, PagePictures& pictures) {
    const PageBackground& background = scene.background;
    // Stretched over the canvas, not the lowered page: its last columns and
    // rows fall outside. A picture that does not load gives the gradient, as on the canvas.
    if (const QImage picture = background.BackgroundPicture.isEmpty()
                                   ? QImage()
                                   : pictures.Stretched(background.BackgroundPicture, scene.canvas, false);
        !picture.isNull()) {
        QPainter(&page).drawImage(0, 0, picture);
        return;
    }
    // The gradient is painted at the size of the page, unlike the picture above, which is
    // stretched to the canvas.
    PictureBox surface;
    surface.SetSize(page.width(), page.height());
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = -1;
    int32_t height = -1;
    // A middle colour is passed only when the background does not use four colours; otherwise
    // PaintGradient gets the four corners alone.
    const std::optional<int32_t> middle =
        background.UseFourColors ? std::nullopt : std::optional<int32_t>(background.ColorMiddle);
    PaintGradient(surface, background.ColorTopLeft, background.ColorTopRight, background.ColorBottomLeft,
                  background.ColorBottomRight, middle, x, y, width, height, 0, 0);
    QPainter(&page).drawImage(0, 0, surface.Image());
}

void DrawText(QPainter& painter, const QFont& font, int32_t color, const QPointF& topLeft, const QString& text) {
    painter.setFont(font);
    painter.setPen(ControlColor(color));
    DrawShadowText(painter, topLeft, text);
}

// For a rectangle at x 10, 100 wide, and a text of 60, the result is 10 + 40 / 2 = 30. A text
// wider than the rectangle starts left of it and sticks out equally on both sides.
double CentredLeft(const QRect& rect, const QFont& font, const QString& text) {
    return rect.x() + (rect.width() - QFontMetrics(font).horizontalAdvance(text)) / 2.0;
}

// The caption wins: an item with both a text and a picture is drawn as a text.
bool HasPicture(const TitlePageItem& item) { return item.caption.isEmpty() && !item.picture.isEmpty(); }

void DrawItemPicture(QImage& page, const TitlePageItem& item, PagePictures& pictures) {
    // An item without text or picture, or with an empty rectangle, draws nothing.
    if (!HasPicture(item) || item.rect.isEmpty()) return;
    TransparentCopy(page, item.rect, pictures.Picture(item.picture), BlueKey);
}

// Main, Previous or Next: its picture, or its caption centred in the title's font.
void DrawNavigation(QImage& page, const TitlePageScene& scene, const TitlePageItem& item, PagePictures& pictures) {
    // The picture branch returns before a painter is opened here, because TransparentCopy opens
    // its own on the same image.
    if (item.caption.isEmpty()) return DrawItemPicture(page, item, pictures);
    QPainter painter(&page);
    DrawText(painter, scene.titleFont, item.color,
             {CentredLeft(item.rect, scene.titleFont, item.caption), 1.0 * item.rect.y()}, item.caption);
}

void DrawCaptions(QImage& page, const TitlePageScene& scene) {
    QPainter painter(&page);
    // QRect::bottom is the last row inside the rectangle, so 1 is added to reach the edge before
    // the gap of 5. A button at y 50, 90 high, has bottom 139 and its caption at 145.
    for (const TitlePageButton& button : scene.buttons)
        DrawText(painter, scene.captionFont, scene.captionColor,
                 {CentredLeft(button.rect, scene.captionFont, button.caption), button.rect.bottom() + 1.0 + 5},
                 button.caption);
}

void DrawNavigationShadows(QImage& page, const TitlePageScene& scene) {
    const int32_t depth = scene.navigationShadow.Depth;
    if (depth == 0) return;
    QPainter painter(&page);
    // The text is measured in the title font although it is drawn in the shadow font. That gives
    // the same left edge as DrawNavigation, so the shadow lies exactly Depth to the right of and
    // below its caption.
    for (const TitlePageItem* item : {&scene.previous, &scene.next, &scene.main})
        if (item->visible && !item->caption.isEmpty())
            DrawText(painter, ShadowFont(scene.titleFont), scene.navigationShadow.Color,
                     {CentredLeft(item->rect, scene.titleFont, item->caption) + depth, 1.0 * item->rect.y() + depth},
                     item->caption);
}

void DrawTitle(QImage& page, const TitlePageScene& scene, PagePictures& pictures) {
    if (scene.title.caption.isEmpty()) return DrawItemPicture(page, scene.title, pictures);
    // All three copies centred by the title's own width.
    const int width = QFontMetrics(scene.titleFont).horizontalAdvance(scene.title.caption);
    QPainter painter(&page);
    // The title comes last so that it covers its two shadow copies. Each copy keeps its own
    // rectangle and colour, which is where the offset comes from.
    for (const TitlePageItem* copy : {&scene.titleShadowUp, &scene.titleShadowDown, &scene.title})
        DrawText(painter, scene.titleFont, copy->color,
                 {copy->rect.x() + (copy->rect.width() - width) / 2.0, 1.0 * copy->rect.y()}, copy->caption);
}

void DrawFreeItems(QImage& page, const TitlePageScene& scene, PagePictures& pictures) {
    const TextShadow& shadow = scene.freeShadow;
    for (const TitlePageItem& item : scene.freeItems) {
        if (item.caption.isEmpty()) {
            DrawItemPicture(page, item, pictures);
            continue;
        }
        // The painter lives inside the loop because a picture item in between is drawn by a
        // painter of its own, and an image takes only one active painter at a time.
        QPainter painter(&page);
        if (shadow.Depth != 0)
            DrawText(painter, ShadowFont(scene.freeFont), shadow.Color,
                     QPointF(item.rect.topLeft() + QPoint(shadow.Depth, shadow.Depth)), item.caption);
        DrawText(painter, scene.freeFont, item.color, item.rect.topLeft(), item.caption);
    }
}

void DrawThumbnails(QImage& page, const TitlePageScene& scene) {
    QPainter painter(&page);
    for (const TitlePageButton& button : scene.buttons) {
        if (button.rect.isEmpty()) continue;
        // The frame is scaled anew for each button, since the rectangles may differ in size.
        // Without a frame picture a null image is passed on.
        const QImage frame = scene.frame.isNull() ? QImage() : scene.frame.scaled(button.rect.size());
        painter.drawImage(button.rect.topLeft(), ChapterButtonPicture(button.thumbnail, frame, button.rect.size()));
    }
}

}  // namespace

QImage DrawTitleMenuPage(const TitlePageScene& scene, int page, int count, PagePictures& pictures) {
    QImage picture(MenuPictureSize(scene.canvas), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before the layers are drawn.
    picture.fill(Qt::black);
    DrawBackground(picture, scene, pictures);
    DrawCaptions(picture, scene);
    DrawNavigationShadows(picture, scene);
    DrawTitle(picture, scene, pictures);
    // Main goes by its label's visibility, Previous and Next by the page number: page 1 of 3 gets
    // only Next, page 2 both, and a single page neither.
    if (scene.main.visible) DrawNavigation(picture, scene, scene.main, pictures);
    if (page > 1) DrawNavigation(picture, scene, scene.previous, pictures);
    if (page < count) DrawNavigation(picture, scene, scene.next, pictures);
    DrawFreeItems(picture, scene, pictures);
    DrawThumbnails(picture, scene);
    return picture;
}
