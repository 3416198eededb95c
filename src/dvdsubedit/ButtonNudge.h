#pragma once
// One-pixel moves and resizes of the buttons of the canvas's multi-selection,
// each written into the project as the selection frame's end of a change writes
// it. One undo step takes a whole click back.

#include <cstdint>

class Form1;

enum class NudgedSide { Left, Top, Width, Height };

// Adds step to that side of every marked canvas button, in index order. Left and
// top may go below 0; a button that would become narrower or shorter than one
// pixel is left as it is. Without a marked button nothing changes.
void NudgeMarkedButtons(Form1& form, NudgedSide side, int32_t step);
