#pragma once
// The rulers of the main window's design canvas: the left ruler rullerL makes
// and moves the horizontal guides (lineH), the top ruler rullerT the vertical
// ones (lineV); the rulers can be hidden. Ruler position c stands for the page
// position c - RulerSize - 2. A left press within 4 pixels of a guide catches
// it (the lowest index first), else one inside the page makes a new guide; the
// drag moves it anywhere; the release drops it before the page (removing it)
// or fixes it, limited to the page's extent less RulerSize + 2. A right press
// removes the ruler's guides and ends its drag.

#include <cstdint>

class Form1;
class QPainter;

// View > "Rulers in menu": switches the rulers between 27 pixels and none and
// lays the design area out again.
void mnuViewRullers_Click(Form1& form);

// X and Y in pixels of the ruler; Button 1 left, 2 right (for a move the buttons held).
void rullerL_MouseDown(Form1& form, int16_t Button, int16_t Shift, float X, float Y);
void rullerL_MouseMove(Form1& form, int16_t Button, int16_t Shift, float X, float Y);
void rullerL_MouseUp(Form1& form, int16_t Button, int16_t Shift, float X, float Y);
void rullerT_MouseDown(Form1& form, int16_t Button, int16_t Shift, float X, float Y);
void rullerT_MouseMove(Form1& form, int16_t Button, int16_t Shift, float X, float Y);
void rullerT_MouseUp(Form1& form, int16_t Button, int16_t Shift, float X, float Y);
// Draws the ruler's scale and the marks of its guides on the cleared ruler.
void rullerL_Paint(const Form1& form, QPainter& painter);
void rullerT_Paint(const Form1& form, QPainter& painter);
