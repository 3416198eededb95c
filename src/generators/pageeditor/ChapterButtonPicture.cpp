/*
 * Composes a chapter button pixel by pixel: the frame, stretched to the button's size, shows where
 * the border is green, red turns see-through, and other border colours stay. Without a border the
 * frame fills the button; without a frame its part is black.
 */
#include "generators/pageeditor/ChapterButtonPicture.h"

namespace {

constexpr QRgb kGreen = 0x00FF00;  // the border picture shows the thumbnail there
constexpr QRgb kRed = 0xFF0000;    // the button shows the page there

}  // namespace

QImage ChapterButtonPicture(const QImage& frame, const QImage& border, const QSize& size) {
    const QImage thumbnail =
        frame.isNull()
            ? QImage()
            : frame.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB32);
    QImage button(size, QImage::Format_ARGB32);
    button.fill(Qt::black);
    for (int y = 0; y < size.height(); ++y) {
        // Read unscaled as 32-bit pixels, so the border must already have the button's size.
        const auto* shape = border.isNull() ? nullptr : reinterpret_cast<const QRgb*>(border.constScanLine(y));
        const auto* picture = thumbnail.isNull() ? nullptr : reinterpret_cast<const QRgb*>(thumbnail.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(button.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Dropping alpha lets 0xFF00FF00 match kGreen.
            const QRgb pixel = shape ? shape[x] & 0xFFFFFF : kGreen;
            const QRgb shown = pixel == kGreen ? (picture ? picture[x] : 0) : pixel;
            out[x] = pixel == kRed ? 0 : (0xFF000000 | shown);
        }
    }
    return button;
}
