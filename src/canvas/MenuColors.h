#pragma once
// The menu's three highlight colours (MenuColor1 to 3), the palette entries 1
// to 3 of every overlay of its buttons: shown as swatches on the canvas
// toolbar's buttons "color1" to "color3" and chosen there.

#include <cstdint>

class Form1;

// Draws the three colours (blue*65536 + green*256 + red) as 16 x 16 swatches
// with a black edge into ImageList1 under "color1" to "color3", shows them on
// those buttons and gives the buttons the colours' tooltips.
void CreateColorButtons(Form1& form, int32_t color1, int32_t color2, int32_t color3);
// Lets the user choose colour which (1, 2, anything else 3) in the colour dialog:
// it is stored in the menu's record, shown on its swatch and given to every
// overlay on the canvas. Cancel changes nothing.
void SelectColor(Form1& form, int32_t which);
