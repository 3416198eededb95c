#pragma once
// Reading and making 4-bit overlay pictures pixel by pixel in tests.

#include "overlays/cDIB.h"
#include "platform/bmpfile.h"
#include "support/EndTest.h"

#include <gtest/gtest.h>
#include <functional>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QString>

// The colour-table index of a pixel, counted from the top-left corner.
inline int IndexAt(cDIB& dib, int x, int y) {
    const uint8_t byte = dib.lpBits()[(dib.Height() - 1 - y) * dib.BytesPerScanLine() + x / 2];
    return x % 2 ? byte & 0xF : byte >> 4;
}

inline QSet<QPoint> PixelsOfIndex(cDIB& dib, int index) {
    QSet<QPoint> pixels;
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x)
            if (IndexAt(dib, x, y) == index) pixels.insert(QPoint(x, y));
    return pixels;
}

inline QSet<int> IndexSet(cDIB& dib) {
    QSet<int> indices;
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x) indices.insert(IndexAt(dib, x, y));
    return indices;
}

// The smallest rectangle holding every pixel of the index; empty when there is none.
inline QRect BoxOfIndex(cDIB& dib, int index) {
    QRect box;
    for (const QPoint& p : PixelsOfIndex(dib, index)) box |= QRect(p, QSize(1, 1));
    return box;
}

// Writes a 4-bit overlay bitmap with the base table whose pixel (x, y) holds index(x, y).
inline void WriteOverlayFile(const QString& path, int width, int height, const std::function<int(int, int)>& index) {
    std::optional<DibImage> dib = NewDib(width, height, 4);
    ASSERT_TRUE(dib);
    dib->colors = OverlayBaseTable();
    for (int y = 0; y < height; ++y) {
        uint8_t* row = dib->TopRow(y);
        for (int x = 0; x < width; ++x) row[x / 2] |= uint8_t(index(x, y) << (x % 2 ? 0 : 4));
    }
    const FileWriteResult written = WriteBmpFile(path, *dib);
    EndTestUnless(bool(written), path.toStdString() + " was not written: " + written.failure.toStdString());
}

// A picture of many colours, as a photo has: smooth shades across it with a
// little grain, so that the reduction meets far more than four base colours.
inline QImage PhotoLikePicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int grain = (x * 7 + y * 13) % 23;
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x * y + grain * 11) % 256));
        }
    return image;
}
