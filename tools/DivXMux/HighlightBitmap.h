#pragma once
// The highlight bitmaps the build draws: 4 bits per pixel, uncompressed, whose
// pixels use palette indices 0 to 3 only. The muxer needs the indices alone;
// the bitmap's own colour table is not used. The file is read by the
// program's BMP reader; the rules above are the muxer's own.

#include <cstdint>
#include <optional>
#include <QByteArray>
#include <QString>
#include <vector>

struct HighlightBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;  // row by row from the top, one byte per pixel
};

// Reads a bitmap from its file bytes; nothing, with the reason in error, when it
// is not an uncompressed 4-bit BMP or uses an index above 3.
std::optional<HighlightBitmap> ReadHighlightBitmap(const QByteArray& bytes, QString& error);
