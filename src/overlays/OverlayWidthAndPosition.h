#pragma once
// The line width of a generated overlay (the width menu, items 1 to 7) and the
// reset of an overlay's place around its button. Both work on the targets of the
// overlay commands after an undo snapshot, and keep the overlay's kind.

#include <cstdint>

class Form1;

// Width item w: records width w for every target whose overlay is generated
// (a record without Shape counts as "*Shape1" and keeps having none; a record
// that does not parse becomes "*Shape1" with the overlay's Position and width w),
// redraws it unless it is a text, and ticks item w alone. A bitmap overlay keeps
// its record, picture and the ticks.
void mnuOverlayWidthValue_Click(Form1& form, int16_t Index);
// The check mark of the width menu on item `width` alone (none for a width outside 1 to 7).
void TickWidth(const Form1& form, int32_t width);

// With a selected button: the selected button, or every button of the
// multi-selection, gets the default Position of DefOverlayPos ("6 6 -12 -12" for
// 0, else "0 0 0 0") in its overlay's Tag and its record (a record that does not
// parse becomes CurrentShapeName with that Position), and its overlay is placed
// and sized by it. Without a selected button nothing happens.
void ResetOverlayPos(Form1& form);
