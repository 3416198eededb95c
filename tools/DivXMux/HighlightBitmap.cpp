#include "HighlightBitmap.h"

#include <QtEndian>

namespace {

constexpr qsizetype kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kUncompressed = 0;
constexpr int kMaxSide = 32768;

uint16_t U16(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }
uint32_t U32(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }

}  // namespace

std::optional<HighlightBitmap> ReadHighlightBitmap(const QByteArray& bytes, QString& error) {
    error = QStringLiteral("not a 4-bit BMP");
    if (bytes.size() < kFileHeaderSize + qsizetype(kInfoHeaderSize) || !bytes.startsWith("BM")) return std::nullopt;
    const uint32_t pixelsAt = U32(bytes, 10);
    const uint32_t headerSize = U32(bytes, kFileHeaderSize);
    const auto width = int32_t(U32(bytes, kFileHeaderSize + 4));
    const auto signedHeight = int32_t(U32(bytes, kFileHeaderSize + 8));
    if (headerSize < kInfoHeaderSize || U16(bytes, kFileHeaderSize + 12) != 1 || U16(bytes, kFileHeaderSize + 14) != 4)
        return std::nullopt;
    if (U32(bytes, kFileHeaderSize + 16) != kUncompressed) {
        error = QStringLiteral("not an uncompressed 4-bit BMP");
        return std::nullopt;
    }
    const bool topDown = signedHeight < 0;
    const int64_t height = topDown ? -int64_t(signedHeight) : signedHeight;
    if (width <= 0 || width > kMaxSide || height <= 0 || height > kMaxSide) {
        error = QStringLiteral("BMP of %1 x %2 pixels").arg(width).arg(height);
        return std::nullopt;
    }
    const qsizetype rowBytes = ((qsizetype(width) * 4 + 31) / 32) * 4;
    if (pixelsAt > uint64_t(bytes.size()) || rowBytes * height > bytes.size() - qsizetype(pixelsAt)) {
        error = QStringLiteral("BMP shorter than its pixels");
        return std::nullopt;
    }
    HighlightBitmap bitmap{width, int(height), std::vector<uint8_t>(size_t(width) * size_t(height))};
    for (int y = 0; y < bitmap.height; ++y) {
        const qsizetype fileRow = topDown ? y : bitmap.height - 1 - y;
        const auto* row = reinterpret_cast<const uint8_t*>(bytes.constData() + pixelsAt + fileRow * rowBytes);
        for (int x = 0; x < width; ++x) {
            const uint8_t index = (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
            if (index > 3) {
                error = QStringLiteral("pixel (%1, %2) uses palette index %3, above 3").arg(x).arg(y).arg(index);
                return std::nullopt;
            }
            bitmap.indices[size_t(y) * size_t(width) + size_t(x)] = index;
        }
    }
    error.clear();
    return bitmap;
}
