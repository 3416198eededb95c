#include "overlays/ColorReduction.h"

#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"

#include <array>
#include <QPoint>
#include <utility>

namespace {

constexpr int kPositions = 16;
constexpr int kFold = 5;  // the first meeting that folds the table onto entries 0 to 3

void SetIndex(cDIB& dib, int x, int y, int index) {
    uint8_t& byte = dib.lpBits()[(dib.Height() - 1 - y) * dib.BytesPerScanLine() + x / 2];
    byte = x % 2 ? uint8_t((byte & 0xF0) | index) : uint8_t((byte & 0x0F) | index << 4);
}

// The base palette with its nearest-colour search, rebuilt after every change.
class BasePalette {
public:
    BasePalette() : colors_(ReductionBaseColors()) {}
    int Nearest(QRgb color) { return map_->IndexOf(color); }
    void Exchange(int a, int b) {
        std::swap(colors_[size_t(a)], colors_[size_t(b)]);
        Rebuild();
    }
    // Entry j takes the colour of entry j mod 4, for j from 4 up.
    void Fold() {
        for (size_t j = 4; j < colors_.size(); ++j) colors_[j] = colors_[j % 4];
        Rebuild();
    }
    const std::vector<uint32_t>& Colors() const { return colors_; }

private:
    void Rebuild() { map_ = std::make_unique<PaletteMap>(colors_); }

    std::vector<uint32_t> colors_;
    std::unique_ptr<PaletteMap> map_ = std::make_unique<PaletteMap>(colors_);
};

}  // namespace

std::vector<uint32_t> ReductionBaseColors() {
    return {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
            0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
}

std::unique_ptr<cDIB> CreateDIB16FromPic(const QImage& Pic, int32_t TransparentColor) {
    if (Pic.isNull() || int64_t(Pic.width()) * Pic.height() > kMaxReducedPixels) return nullptr;
    const QImage picture = Pic.convertToFormat(QImage::Format_RGB32);
    auto result = std::make_unique<cDIB>();
    if (picture.isNull() || result->Create(picture.width(), picture.height(), 4) == 0) return nullptr;

    BasePalette palette;
    palette.Exchange(0, palette.Nearest(ControlColor(TransparentColor).rgb()));
    std::array<bool, kPositions> seen{};
    int meetings = 0;
    int handedOut = 0;
    std::vector<QPoint> above;
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            int i = palette.Nearest(picture.pixel(x, y));
            if (!seen[size_t(i)]) {
                ++meetings;
                if (meetings < kFold && i != 0) {
                    palette.Exchange(i, ++handedOut);
                    i = handedOut;
                } else if (meetings == kFold) {
                    palette.Fold();
                }
                seen[size_t(i)] = true;
            }
            SetIndex(*result, x, y, i);
            if (i > 3) above.emplace_back(x, y);
        }
    }
    // An overlay knows indices 0 to 3 only: the pixel that brought the fold, and
    // those of a fourth colour handed out before it, go to the nearest of the four.
    const std::vector<uint32_t> four(palette.Colors().begin(), palette.Colors().begin() + 4);
    PaletteMap nearestOfFour(four);
    for (const QPoint& p : above) SetIndex(*result, p.x(), p.y(), nearestOfFour.IndexOf(picture.pixel(p)));
    result->SetColorTable(palette.Colors());
    return result;
}

void ReportPictureTooLarge() {
    MsgBox(QStringLiteral("The picture is too large for an overlay: it may have at most %1 pixels.")
               .arg(kMaxReducedPixels),
           vbOKOnly | vbExclamation);
}
