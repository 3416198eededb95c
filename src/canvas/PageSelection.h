#pragma once
// The mouse and the keys on the page itself, where no button or overlay lies.
// A left press drops the whole selection; with Shift alone, or while the
// toolbar's add-button mode is on, it also starts the rubber band shB, which
// follows the pointer. A release with Shift selects the buttons the band
// touches (one alone is selected as by a click); a release in add-button mode
// makes the band a new button. A release acts only on a band that its own press
// started. A right release drops the selection and opens the button pop-up menu.
// The menu layout and a press on an overlay run the press with a left button at
// (0, 0) to drop the selection.
//
// Button 1 left, 2 right (for a move the buttons held); Shift 1 shift, 2 ctrl,
// 4 alt, compared whole; X and Y in page pixels.

#include <cstdint>

class Form1;

void Picture1_MouseDown(Form1& form, int16_t Button, int16_t Shift, float X, float Y);
void Picture1_MouseMove(Form1& form, int16_t Button, int16_t Shift, float X, float Y);
void Picture1_MouseUp(Form1& form, int16_t Button, int16_t Shift, float X, float Y);
// Delete removes the selection, F4 and F5 copy and paste the button size; the shift state is not looked at.
void Picture1_KeyDown(Form1& form, int16_t KeyCode, int16_t Shift);

// The rubber band shape on the page, which shows Canvas().shB; hidden until a band starts.
void LoadRubberBand(Form1& form);
