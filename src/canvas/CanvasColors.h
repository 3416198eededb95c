#pragma once
// Colours that the options give the canvas at once.

#include <cstdint>

class Form1;

// Every canvas button of Label1, the template included, takes the colour
// (blue*65536 + green*256 + red) as its ForeColor, which its border follows.
void SetCanvasButtonsForeColor(Form1& form, int32_t color);
// Every guide line of lineH and then of lineV takes the colour, the templates
// included; it is kept as the setting GuideLineColor too, which the templates follow.
void SetGuideLinesColor(Form1& form, int32_t color);
