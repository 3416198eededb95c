/*
 * Paints text, lines, shapes and pictures on an image that gets its rows only as painting reaches
 * them. The painting methods first call Reach with the lowest row they need, then return if there
 * is still no image, which happens when the width or height is zero. ResizeImage makes all size
 * changes and fills new area with the colour remembered by PaintClear. Text measuring goes through
 * CurrentQFont, which also decides when the kept widths are out of date.
 */
#include "helpviewer/CanvasImage.h"

#include "platform/colors.h"
#include "platform/vbcompat.h"

#include <algorithm>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

// 96 dots per inch / 0.0254 metres per inch = 3779.5, rounded up.
constexpr int kDotsPerMeter96Dpi = 3780;
constexpr int kMaxKeptWidths = 20000;

// Solid, inside-solid and unknown styles all end in the default case.
Qt::PenStyle QtPenStyle(int drawStyle) {
    switch (drawStyle) {
    case vbDash: return Qt::DashLine;
    case vbDot: return Qt::DotLine;
    case vbDashDot: return Qt::DashDotLine;
    case vbDashDotDot: return Qt::DashDotDotLine;
    case vbInvisible: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

}  // namespace

void CanvasImage::SetWidth(int width) {
    width_ = std::max(0, width);
    if (!image_.isNull()) ResizeImage(width_, image_.height());
}

// Only cuts. A larger height merely raises the limit for Reach: an image of 300 rows keeps 300
// when the height becomes 1000.
void CanvasImage::SetHeight(int height) {
    height_ = std::max(0, height);
    if (!image_.isNull() && image_.height() > height_) ResizeImage(width_, height_);
}

// Keeps the old content at the top left and cuts what no longer fits. A size without area drops
// the image.
void CanvasImage::ResizeImage(int width, int rows) {
    if (width <= 0 || rows <= 0) {
        image_ = QImage();
        return;
    }
    QImage resized(width, rows, QImage::Format_RGB32);
    resized.setDotsPerMeterX(kDotsPerMeter96Dpi);
    resized.setDotsPerMeterY(kDotsPerMeter96Dpi);
    // Uses the colour of the last clear, not the present BackColor, so that rows added late match
    // those filled earlier.
    resized.fill(ControlColor(clearColor_));
    if (!image_.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, image_);
    }
    image_ = resized;
}

// Makes row number bottom exist, within height_. Growing at least doubles the rows, so that
// painting downwards does not copy the image at each step: with 100 rows and a height of 1000,
// bottom 120 needs 121 rows and gets 200, while bottom 350 gets 351.
void CanvasImage::Reach(int bottom) {
    const int rows = std::min(bottom + 1, height_);
    const int have = image_.isNull() ? 0 : image_.height();
    if (rows <= have) return;
    ResizeImage(width_, std::min(height_, std::max(rows, 2 * have)));
}

// Converts the font again only when it has changed, and then drops the widths measured with the
// old one. A size of 10 points becomes 13.33, so 13 pixels; the minimum of 1 is there because Qt
// rejects a pixel size of 0.
const QFont& CanvasImage::CurrentQFont() {
    if (!fontCached_ || cachedFont_ != Font()) {
        cachedFont_ = Font();
        qfont_ = QFont(cachedFont_.name);
        // Point sizes as a 96 dpi screen shows them.
        qfont_.setPixelSize(std::max(1, static_cast<int>(RoundHalfEven(cachedFont_.size * 96.0 / 72.0))));
        qfont_.setBold(cachedFont_.bold);
        qfont_.setItalic(cachedFont_.italic);
        qfont_.setUnderline(cachedFont_.underline);
        fontCached_ = true;
        widths_.clear();
    }
    return qfont_;
}

int CanvasImage::TextHeight() { return QFontMetrics(CurrentQFont()).height(); }

int CanvasImage::TextAscent() { return QFontMetrics(CurrentQFont()).ascent(); }

// Wrapping measures the same lines again and again; their widths are kept per font.
int CanvasImage::ShownWidth(const QString& shown) {
    // Must come before the lookup, since a font change empties widths_ here; otherwise a width of
    // the previous font could be returned.
    const QFont& font = CurrentQFont();
    if (const auto known = widths_.constFind(shown); known != widths_.cend()) return *known;
    if (widths_.size() > kMaxKeptWidths) widths_.clear();
    const int width = QFontMetrics(font).horizontalAdvance(shown);
    widths_.insert(shown, width);
    return width;
}

void CanvasImage::PaintText(int x, int y, const QString& line, const QRect& clip) {
    const int height = TextHeight();
    Reach(y + height);
    if (image_.isNull()) return;
    QPainter painter(&image_);
    painter.setClipRect(clip);
    // The background is as wide as the text shown, without its prefix characters, because
    // TextShowMnemonic does not draw them either.
    if (OpaqueTextBackground())
        painter.fillRect(QRect(x, y, ShownWidth(StripPrefixes(line).shown), height), ControlColor(TextBackColor()));
    painter.setFont(CurrentQFont());
    painter.setPen(ControlColor(ForeColor()));
    painter.drawText(QRect(x, y, std::max(1, clip.right() - x + 1), height),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic, line);
}

void CanvasImage::PaintLine(QPoint from, QPoint to) {
    Reach(std::max(from.y(), to.y()) + DrawWidth());
    if (image_.isNull()) return;
    QPainter painter(&image_);
    const QColor color = ControlColor(ForeColor());
    const bool straight = from.x() == to.x() || from.y() == to.y();
    // Thin solid horizontal and vertical lines are filled as rectangles, which gives exact pixels:
    // (10, 20) to (60, 20) covers columns 10 to 60.
    if (straight && DrawWidth() <= 1 && (DrawStyle() == vbSolid || DrawStyle() == vbInsideSolid)) {
        painter.fillRect(QRect(from, to).normalized(), color);
        return;
    }
    QPen pen(color, DrawWidth(), QtPenStyle(DrawStyle()));
    // Qt's default square cap would lengthen the line, and its dashes, by half the pen width at
    // both ends.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(from, to);
}

void CanvasImage::PaintBox(const QRect& box) {
    Reach(box.bottom());
    if (image_.isNull()) return;
    QPainter painter(&image_);
    painter.fillRect(box, ControlColor(ForeColor()));
}

void CanvasImage::PaintCircle(QPoint centre, int radius) {
    // The pen is centred on the outline: a ring DrawWidth wide, a dot when it is wider than the circle.
    const double outer = radius + DrawWidth() / 2.0;
    const double inner = radius - DrawWidth() / 2.0;
    Reach(centre.y() + static_cast<int>(outer) + 1);
    if (image_.isNull()) return;
    QPainterPath ring;
    ring.addEllipse(QPointF(centre), outer, outer);
    // The path's default odd-even filling turns the inner ellipse into a hole. Radius 10 with
    // width 4 gives a ring from 8 to 12; radius 1 with width 4 has inner -1 and becomes a disc of
    // radius 3.
    if (inner > 0) ring.addEllipse(QPointF(centre), inner, inner);
    QPainter painter(&image_);
    painter.fillPath(ring, ControlColor(ForeColor()));
}

void CanvasImage::CopyBand(const QRect& source, QPoint target) {
    Reach(std::max(source.bottom(), target.y() + source.height() - 1));
    if (image_.isNull()) return;
    // Moves the target by as much as clipping cut off at the top left: a source starting at x = -5
    // loses five columns and lands five further right.
    const QRect inside = source & image_.rect();
    if (inside.isEmpty()) return;
    // A separate copy, because source and target may overlap.
    const QImage band = image_.copy(inside);
    QPainter painter(&image_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(target + (inside.topLeft() - source.topLeft()), band);
}

void CanvasImage::CopyBandFrom(MarkupSurface& source, const QRect& band, QPoint target) {
    // The cast is unchecked, so source must be a CanvasImage.
    const auto& from = static_cast<const CanvasImage&>(source);
    Reach(target.y() + band.height() - 1);
    if (image_.isNull()) return;
    // Rows the source has not drawn yet show its clear colour.
    QImage piece(band.size(), QImage::Format_RGB32);
    piece.fill(ControlColor(from.ClearColor()));
    // The temporary painter ends with this statement, so piece is finished before it is drawn
    // below.
    QPainter(&piece).drawImage(QPoint(0, 0), from.Image(), band);
    QPainter painter(&image_);
    painter.drawImage(target, piece);
}

// The picture is scaled to fill target, whatever its own proportions.
void CanvasImage::DrawPicture(const QImage& picture, const QRect& target) {
    Reach(target.bottom());
    if (image_.isNull()) return;
    QPainter painter(&image_);
    painter.drawImage(target, picture);
}

// Allocates nothing: the next Reach makes a new image in this colour.
void CanvasImage::PaintClear() {
    clearColor_ = BackColor();
    image_ = QImage();
}
