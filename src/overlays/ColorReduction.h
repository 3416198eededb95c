#pragma once
// Turning a picture into an overlay picture: every pixel is matched to the
// nearest of 16 base colours; the base colour nearest the transparent colour
// becomes index 0, the next base colours met (columns left to right, each top to
// bottom) take indices 1, 2 and 3, and once a fifth base colour is met the
// table's upper entries repeat entries 0 to 3, so that every later pixel goes to
// one of those four; the pixels left above index 3 go to the nearest of the
// four at the end, so that every pixel holds an index from 0 to 3. Nearest: the
// smallest sum of squared differences of red, green and blue, the lowest index
// on a tie.

#include "overlays/cDIB.h"

#include <cstdint>
#include <memory>
#include <QImage>
#include <vector>

// The 16 standard VGA colours, the base colours of the reduction, as table
// entries (red*65536 + green*256 + blue). Pure blue, red, yellow and white are
// among them, so an overlay picture reduces to its own colours.
std::vector<uint32_t> ReductionBaseColors();

// The largest picture reduced, in pixels.
constexpr int64_t kMaxReducedPixels = int64_t(4096) * 4096;

// The 4-bit reduction of Pic with TransparentColor (blue*65536 + green*256 +
// red); its table holds the base colours in their final order. Nothing for a
// null picture or one of more than kMaxReducedPixels pixels.
std::unique_ptr<cDIB> CreateDIB16FromPic(const QImage& Pic, int32_t TransparentColor);
// Tells the user that a picture has too many pixels to become an overlay.
void ReportPictureTooLarge();
