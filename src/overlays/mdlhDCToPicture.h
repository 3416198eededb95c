#pragma once
// Pictures made from drawing targets: a copy of a rectangle of a target, and a
// picture that takes over a registered bitmap. There are no palettes (every
// target is true colour), so a picture never carries one.

#include <cstdint>
#include <QImage>

class DeviceContext;

// A new picture of WidthSrc x HeightSrc holding the rectangle at (LeftSrc,
// TopSrc) of the target; what lies outside the target stays black. A null
// picture for an empty size.
QImage hDCToPicture(const DeviceContext& hDCSrc, int32_t LeftSrc, int32_t TopSrc, int32_t WidthSrc, int32_t HeightSrc);

// The picture of a registered bitmap, which it takes over: the handle is
// released. hPal is always 0 here. A null picture for an unknown handle.
QImage BitmapToPicture(int hBmp, int hPal = 0);
