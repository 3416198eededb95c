/*
 * Turns a rectangle and its corner colours into a few triangles and has GradientFill shade them.
 * Both public functions hand over to Paint, one with a picture box's surface and size, the other
 * with the caller's surface and the window's size, followed by a request to repaint that window.
 */
#include "overlays/modGradient.h"

#include "platform/gdi.h"
#include "platform/picturebox.h"
#include "platform/vbcompat.h"

#include <array>
#include <QSize>
#include <QWidget>

namespace {

// Color1 is top left, Color2 top right, Color3 bottom left and Color4 bottom right.
struct Corners {
    int32_t Color1, Color2, Color3, Color4;
};

// An 8-bit part of a colour as a 16-bit channel.
uint16_t Channel(int32_t color, int shift) { return uint16_t(((uint32_t(color) >> shift) & 0xFF) << 8); }

// Red sits in the lowest byte and goes first; a part of 0xFF becomes the channel value 0xFF00.
TriVertex Vertex(int32_t x, int32_t y, int32_t color) {
    return {x, y, Channel(color, 0), Channel(color, 8), Channel(color, 16), 0};
}

// Indices into Paint's vertices, which run clockwise: 0 top left, 1 top right, 2 bottom right, 3
// bottom left. Hence Color4 comes before Color3 there.
GradientTriangle ModeTriangle(int32_t mode) {
    switch (mode) {
    case 0: return {0, 1, 3};
    case 2: return {0, 2, 1};
    case 3: return {0, 2, 3};
    case 4: return {1, 3, 2};
    default: return {1, 3, 0};
    }
}

void Paint(DeviceContext& dc, const QSize& whole, const Corners& colors, std::optional<int32_t> middle, int32_t& x,
           int32_t& y, int32_t& width, int32_t& height, int32_t mode, int32_t diagonal) {
    if (middle) mode = 0;
    if (width < 0) width = whole.width();
    if (height < 0) height = whole.height();
    // Added as doubles, so that a sum past 32 bits reaches CLng instead of overflowing in int32_t.
    const int32_t right = CLng(double(x) + width);
    const int32_t bottom = CLng(double(y) + height);
    std::array<TriVertex, 5> vertices = {Vertex(x, y, colors.Color1), Vertex(right, y, colors.Color2),
                                         Vertex(right, bottom, colors.Color4), Vertex(x, bottom, colors.Color3)};
    std::array<GradientTriangle, 2> pair = {ModeTriangle(mode), GradientTriangle{1, 2, 3}};
    if (mode != 0) {
        GradientFill(dc, std::span(vertices).first(4), std::span(pair).first(1), GRADIENT_FILL_TRIANGLE);
        return;
    }
    // The pair set above meets along the line from corner 1 to corner 3; this one meets along 0 to
    // 2.
    if (diagonal == 0) pair = {GradientTriangle{0, 1, 2}, GradientTriangle{0, 2, 3}};
    if (!middle) {
        GradientFill(dc, std::span(vertices).first(4), pair, GRADIENT_FILL_TRIANGLE);
        return;
    }
    vertices[4] = Vertex(CLng(x + width / 2.0), CLng(y + height / 2.0), *middle);
    for (const GradientTriangle& triangle :
         {GradientTriangle{0, 1, 4}, GradientTriangle{1, 2, 4}, GradientTriangle{2, 3, 4}, GradientTriangle{3, 0, 4}})
        GradientFill(dc, vertices, std::span(&triangle, 1), GRADIENT_FILL_TRIANGLE);
}

}  // namespace

void PaintGradient(PictureBox& PicBox, const int32_t& Color1, const int32_t& Color2, const int32_t& Color3,
                   const int32_t& Color4, std::optional<int32_t> ColorMiddle, int32_t& x, int32_t& y, int32_t& Width,
                   int32_t& Height, int32_t Mode, const int32_t& Diagonal) {
    Paint(PicBox.hdc(), QSize(PicBox.Width(), PicBox.Height()), {Color1, Color2, Color3, Color4}, ColorMiddle, x, y,
          Width, Height, Mode, Diagonal);
}

void PaintGradientForm(QWidget& frm, DeviceContext& hDC, const int32_t& Color1, const int32_t& Color2,
                       const int32_t& Color3, const int32_t& Color4, std::optional<int32_t> ColorMiddle, int32_t& x,
                       int32_t& y, int32_t& Width, int32_t& Height, int32_t Mode, const int32_t& Diagonal) {
    Paint(hDC, frm.size(), {Color1, Color2, Color3, Color4}, ColorMiddle, x, y, Width, Height, Mode, Diagonal);
    frm.update();
}
