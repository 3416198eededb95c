#include "dvdsubedit/Module2.h"

#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/picturebox.h"
#include "platform/vbcompat.h"
#include "services/LangDoc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// A frame's sides must be more than this many pixels apart.
constexpr int MinFrameSpan = 5;

// Pixel reads of the captured picture; a read outside it never matches.
class FramePixels {
public:
    FramePixels(const QImage& picture, int32_t colour)
        : image_(picture.convertToFormat(QImage::Format_RGB32)), wanted_(ControlColor(colour).rgb() & RGB_MASK) {}

    bool Matches(int64_t x, int64_t y) const {
        if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return false;
        return (reinterpret_cast<const QRgb*>(image_.constScanLine(int(y)))[x] & RGB_MASK) == wanted_;
    }

private:
    QImage image_;
    QRgb wanted_;
};

// The far corner of a frame whose top-left corner is (x0, y0): the left edge is
// walked down to the row where the bottom edge turns right, the top edge right to
// the column where the right edge turns down.
std::optional<QPoint> FarCorner(const FramePixels& pixels, int x0, int y0, int width, int height) {
    std::optional<int> y2;
    for (int y = y0 + 1; y < height && !y2; ++y) {
        if (!pixels.Matches(x0, y)) return std::nullopt;
        if (pixels.Matches(x0 + 1, y)) y2 = y;
    }
    std::optional<int> x2;
    for (int x = x0 + 1; x < width && !x2; ++x) {
        if (!pixels.Matches(x, y0)) return std::nullopt;
        if (pixels.Matches(x, y0 + 1)) x2 = x;
    }
    if (!x2 || !y2 || !pixels.Matches(*x2, *y2)) return std::nullopt;
    if (*x2 - x0 <= MinFrameSpan || *y2 - y0 <= MinFrameSpan) return std::nullopt;
    return QPoint(*x2, *y2);
}

// The height to scan: the picture's own, or width/ratio with halves to even.
// Nothing is scanned when that height is no 32-bit number.
int64_t ScannedHeight(int width, int height, bool force, float ratio) {
    if (!force) return height;
    const double forced = RoundHalfEven(double(width) / double(ratio));
    if (!std::isfinite(forced) || forced > std::numeric_limits<int32_t>::max() ||
        forced < std::numeric_limits<int32_t>::min())
        return 0;
    return int64_t(forced);
}

// Stores the frames in scan order into entries 1 to 20; a frame past the 20th is
// reported once and ends the scan.
int32_t ScanFrames(const FramePixels& pixels, int width, int height,
                   std::array<ButtonRect, MaxButtonsInSet + 1>& entries) {
    int32_t count = 0;
    for (int x = 1; x < width; ++x) {
        for (int y = 1; y < height; ++y) {
            if (!pixels.Matches(x, y)) continue;
            const std::optional<QPoint> corner = FarCorner(pixels, x, y, width, height);
            if (!corner) continue;
            if (count == MaxButtonsInSet) {
                MsgBox(GetMsg("Module2", 1, "More than 20 buttons found. These buttons will be ignored"), vbOKOnly);
                return count;
            }
            entries[++count] = ButtonRect{x, y, corner->x(), corner->y()};
            y = corner->y();  // the column goes on below the frame
        }
    }
    return count;
}

}  // namespace

void CaptureWindow(const CaptureTarget& target, PictureBox& box) {
    QImage copy = CopyWindowImage(target);
    if (copy.isNull()) {
        box.Cls();
        return;
    }
    copy.convertTo(QImage::Format_RGB32);
    box.SetSize(copy.width(), copy.height());
    ImageContext source(copy);
    BitBlt(box.hdc(), 0, 0, copy.width(), copy.height(), source, 0, 0, SRCCOPY);
}

int32_t FindColourButtons(const QImage& picture, int32_t colour, ButtonRectTable& rects, int32_t set, bool force,
                          float ratio) {
    const FramePixels pixels(picture, colour);
    const int width = picture.width();
    const int64_t height = ScannedHeight(width, picture.height(), force, ratio);
    auto& entries = rects[set];
    entries[0].Left = width;
    entries[0].Top = int32_t(height);
    // Rows past the picture never match, so the scan stops at its last row.
    const int32_t count = ScanFrames(pixels, width, int(std::min<int64_t>(height, picture.height())), entries);
    entries[0].Right = count;
    return count;
}
