/*
 * Turns the bytes of a BMP file into one palette index per pixel. The header is judged first by
 * the muxer's own rules, so the shared reader is asked for pixels only once depth, compression and
 * size are accepted. The packed rows are then widened from the top down, and a single index above
 * 3 rejects the whole bitmap.
 */
#include "HighlightBitmap.h"

#include "platform/bmpfile.h"

#include <cstdlib>

namespace {

constexpr uint32_t kUncompressed = 0;

// The muxer's own rules for the header: each refusal names the rule it broke.
bool HeaderIsHighlight(const std::optional<DibHeaderFields>& header, QString& error) {
    if (!header || header->bitCount != 4) {
        error = QStringLiteral("not a 4-bit BMP");
        return false;
    }
    if (header->compression != kUncompressed) {
        error = QStringLiteral("not an uncompressed 4-bit BMP");
        return false;
    }
    // A BMP may give a negative height to mark rows stored top-down, so the limits and the message
    // use its magnitude.
    const int64_t height = std::llabs(header->height);
    if (header->width <= 0 || header->width > kMaxDibSide || height == 0 || height > kMaxDibSide) {
        error = QStringLiteral("BMP of %1 x %2 pixels").arg(header->width).arg(height);
        return false;
    }
    return true;
}

}  // namespace

std::optional<HighlightBitmap> ReadHighlightBitmap(const QByteArray& bytes, QString& error) {
    if (!HeaderIsHighlight(ReadBmpHeaderFields(bytes), error)) return std::nullopt;
    const std::optional<DibImage> dib = ReadBmp(bytes);
    if (!dib) {
        error = QStringLiteral("BMP shorter than its pixels");
        return std::nullopt;
    }
    HighlightBitmap bitmap{dib->width, dib->height, std::vector<uint8_t>(size_t(dib->width) * size_t(dib->height))};
    for (int y = 0; y < bitmap.height; ++y) {
        const uint8_t* row = dib->TopRow(y);
        for (int x = 0; x < bitmap.width; ++x) {
            // Two pixels share a byte, the left one in the high half: x = 4 takes the upper four
            // bits of row[2], x = 5 the lower four.
            const uint8_t index = (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
            if (index > 3) {
                error = QStringLiteral("pixel (%1, %2) uses palette index %3, above 3").arg(x).arg(y).arg(index);
                return std::nullopt;
            }
            bitmap.indices[size_t(y) * size_t(bitmap.width) + size_t(x)] = index;
        }
    }
    error.clear();
    return bitmap;
}
