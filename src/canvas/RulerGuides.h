#pragma once
// The rulers and guide lines of one window with a page: the main window's
// design canvas, and the menu generators' designers, each with its own. Every
// window keeps its own rules for catching, making and dropping guides on its
// rulers; the arrays, the rulers' drawing and the corner box are shared.

#include "canvas/GuideLines.h"

#include <cstdint>

class Ruler;

struct RulerGuides {
    GuideLineArray lineH{Qt::Horizontal};
    GuideLineArray lineV{Qt::Vertical};
    // The guide a drag on the left (lineH) or top (lineV) ruler moves; 0 for none.
    int16_t DragLineH = 0;
    int16_t DragLineV = 0;
    Ruler* rullerL = nullptr;
    Ruler* rullerT = nullptr;
    Ruler* rullerHide = nullptr;
    GuideLinesView* View = nullptr;  // draws the guides over the page

    // Every element of both arrays, the templates included, takes the colour.
    void SetColor(int32_t color);
    // Draws the guides again after they changed.
    void Redraw() const;
};

// The corner box's press: the right button removes every guide, the
// horizontal ones and then the vertical ones (the templates stay), and repaints
// both rulers; the drags are left as they are. Other buttons do nothing.
void rullerHide_MouseDown(RulerGuides& guides, int16_t Button);

// One ruler of a window with what it works on: the left ruler with the
// horizontal guides and the page's height along it, or the top ruler with the
// vertical ones. Ruler position c stands for the page position c - origin, so
// that a guide lies under the pointer that made it.
struct RulerAxis {
    Ruler& ruler;
    GuideLineArray& lines;
    int16_t& drag;
    float extent;  // the page along the ruler
    float across;  // the page across it: a guide's length
    int32_t RulerSize;
    float origin;  // the ruler position of the page's first row or column
};

// Where page and ruler, children of one container, put the page's start along
// the ruler: its top (along the left ruler) or its left (along the top ruler).
float PageOrigin(const QWidget& page, const Ruler& ruler, Qt::Orientation along);

// A left press within 4 pixels of a guide catches it (the lowest index first),
// else one inside the page makes a new guide; a right press removes the ruler's
// guides and ends its drag, so that no later move addresses a removed guide.
void RulerMouseDown(const RulerGuides& guides, const RulerAxis& axis, int16_t Button, float c);
// The left button held moves the guide being dragged anywhere.
void RulerMouseMove(const RulerGuides& guides, const RulerAxis& axis, int16_t Button, float c);
// The left release drops the guide before the page (removing it) or fixes it,
// limited to the page position of ruler position extent.
void RulerMouseUp(const RulerGuides& guides, const RulerAxis& axis, int16_t Button, float c);
