#include "canvas/RulerGuides.h"

#include "canvas/Ruler.h"

void RulerGuides::SetColor(int32_t color) {
    lineH.SetColor(color);
    lineV.SetColor(color);
    Redraw();
    for (Ruler* ruler : {rullerL, rullerT})
        if (ruler) ruler->update();
}

void RulerGuides::Redraw() const {
    if (View) View->update();
}

void rullerHide_MouseDown(RulerGuides& guides, int16_t Button) {
    if (Button != 2) return;
    guides.lineH.Clear();
    guides.lineV.Clear();
    guides.Redraw();
    for (Ruler* ruler : {guides.rullerT, guides.rullerL})
        if (ruler) ruler->update();
}
