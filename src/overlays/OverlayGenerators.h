#pragma once
// The generated highlight overlays of a button: a decorative frame, an ellipse,
// a rectangle and an outlined text, each drawn into a new 4-bit bitmap of the
// button's size with the overlay base table. Only indices 0 (see-through), 1,
// 2 and 3 are drawn, so the overlay control can recolour them with the menu's
// highlight colours. A size of 0 or less gives an empty bitmap.

#include "overlays/cDIB.h"

#include <cstdint>
#include <memory>
#include <QFont>
#include <QString>

// A box in the middle with arms to both edges, feet to the bottom edge and an
// angle at each side, in pen LineWidth, index 1.
std::unique_ptr<cDIB> CreateShape1(int32_t LineWidth, int32_t W, int32_t H);
// The ellipse inside the pen's width from the edges, index 1.
std::unique_ptr<cDIB> CreateOval(int32_t LineWidth, int32_t W, int32_t H);
// A rectangle outline in pen LineWidth, index 1, inside an outermost pixel ring in index 2.
std::unique_ptr<cDIB> CreateRect(int32_t LineWidth, int32_t W, int32_t H);
// The text centred and word-wrapped in the font: index 1 with an outline of
// OutlineWidth pixels in index 2, over a shadow in index 3 when Shadow starts
// with a depth above 0 ("4RB": 4 pixels towards the right-bottom corner; the
// last two characters name the corner, "LT", "RT" or "RB", anything else left-bottom).
std::unique_ptr<cDIB> CreateText(int32_t W, int32_t H, const QString& Text, int32_t OutlineWidth, const QString& Shadow,
                                 const QFont& Font);
