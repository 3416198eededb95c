/*
 * Copies part of a drawing target into a new bitmap registered under a handle, then turns that
 * handle back into a picture.
 */
#include "overlays/mdlhDCToPicture.h"

#include "platform/gdi.h"

QImage hDCToPicture(const DeviceContext& hDCSrc, int32_t LeftSrc, int32_t TopSrc, int32_t WidthSrc, int32_t HeightSrc) {
    if (WidthSrc <= 0 || HeightSrc <= 0) return {};
    QImage bitmap(WidthSrc, HeightSrc, QImage::Format_RGB32);
    if (bitmap.isNull()) return {};
    bitmap.fill(Qt::black);
    MemoryContext memory;
    const int previous = memory.SelectBitmap(RegisterBitmapHandle(bitmap));
    BitBlt(memory, 0, 0, WidthSrc, HeightSrc, hDCSrc, LeftSrc, TopSrc, SRCCOPY);
    return BitmapToPicture(memory.SelectBitmap(previous), 0);
}

QImage BitmapToPicture(int hBmp, int /*hPal*/) {
    const QImage* bitmap = BitmapOfHandle(hBmp);
    if (!bitmap) return {};
    // The picture is taken before the release, as the pointer leads into the registered bitmap.
    QImage picture = *bitmap;
    ReleaseBitmapHandle(hBmp);
    return picture;
}
