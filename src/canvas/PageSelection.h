#pragma once
// A press on the page itself, where no button or overlay lies: it drops the
// whole selection. The menu layout and a press on an overlay run it with a left
// press at (0, 0) to drop it.

#include <cstdint>

class Form1;

// A left press (Button 1) drops the multi-selection, the selected button and its
// overlay, the framed overlay and link mode; disables the button property
// window, the button commands and the text palette. Other buttons do nothing.
// X and Y in page pixels.
void Picture1_MouseDown(Form1& form, int16_t Button, int16_t Shift, float X, float Y);
