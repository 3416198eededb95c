#pragma once
// Colours that the options give the canvas at once. Stand-in until the canvas is
// built: the buttons are the stand-in labels Label1, and the guide lines lineH
// and lineV are not there yet, so their colour lives only in
// Settings().GuideLineColor, where the canvas takes it from.

#include <cstdint>

class Form1;

// Every canvas button label of Label1 takes the colour (blue*65536 + green*256 +
// red) as its ForeColor, the colour its frame is drawn in.
void SetCanvasButtonsForeColor(Form1& form, int32_t color);
// Every guide line of lineH and then of lineV takes the colour.
void SetGuideLinesColor(Form1& form, int32_t color);
