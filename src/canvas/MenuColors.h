#pragma once
// The menu's highlight colours on the canvas toolbar. Stand-in until the menu
// colours are built: CreateColorButtons does nothing.

#include <cstdint>

class Form1;

// Shows the three colours (blue*65536 + green*256 + red) as the swatches of the
// toolbar buttons "color1" to "color3".
void CreateColorButtons(Form1& form, int32_t color1, int32_t color2, int32_t color3);
