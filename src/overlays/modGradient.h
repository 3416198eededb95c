#pragma once
// Colour gradients over a rectangle of a picture box or of a window: four corner
// colours, and an optional fifth at the centre, shaded across triangles by the
// platform's GradientFill. Colours are blue*65536 + green*256 + red.
//
// Modes: 0 the whole rectangle (two triangles split along the top-left to
// bottom-right diagonal, or along the other one when Diagonal is not 0);
// 1 the upper-left half, 2 the upper-right half, 3 the lower-left half, 4 the
// lower-right half; any other the upper-left half. A centre colour makes it
// mode 0 with four triangles meeting at the centre. Outside the triangles the
// target keeps what it had.
//
// A negative Width or Height stands for the target's whole width or height and
// is handed back. x + Width and y + Height past 32 bits raise VbError 6.

#include <cstdint>
#include <optional>

class DeviceContext;
class PictureBox;
class QWidget;

void PaintGradient(PictureBox& PicBox, const int32_t& Color1, const int32_t& Color2, const int32_t& Color3,
                   const int32_t& Color4, std::optional<int32_t> ColorMiddle, int32_t& x, int32_t& y, int32_t& Width,
                   int32_t& Height, int32_t Mode, const int32_t& Diagonal);

// The same on a window's client area, drawn on the surface the window keeps for it.
void PaintGradientForm(QWidget& frm, DeviceContext& hDC, const int32_t& Color1, const int32_t& Color2,
                       const int32_t& Color3, const int32_t& Color4, std::optional<int32_t> ColorMiddle, int32_t& x,
                       int32_t& y, int32_t& Width, int32_t& Height, int32_t Mode, const int32_t& Diagonal);
