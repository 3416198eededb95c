#pragma once
// Menu pictures with one-pixel button frames, as the frame scan reads them.

#include "dvdsubedit/ButtonSetStore.h"

#include <QImage>

// The pure green a button's frame is drawn in.
constexpr QRgb kFrameGreen = 0xFF00FF00;

// A one-pixel frame through the corner pixels (Left, Top) and (Right, Bottom).
inline void DrawFrame(QImage& image, const ButtonRect& f, QRgb colour = kFrameGreen) {
    for (int x = f.Left; x <= f.Right; ++x) image.setPixel(x, f.Top, colour), image.setPixel(x, f.Bottom, colour);
    for (int y = f.Top; y <= f.Bottom; ++y) image.setPixel(f.Left, y, colour), image.setPixel(f.Right, y, colour);
}
