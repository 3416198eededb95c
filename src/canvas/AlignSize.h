#pragma once
// Aligning the buttons of the multi-selection with its anchor button
// (AnchorIndex) and giving them the anchor's width or height. Each member is
// written back as the selection frame's end of a change writes a button, and
// one undo step takes the whole command back; afterwards the last member is the
// selected button inside the frame, and the multi-selection stays.

#include <cstdint>

class Form1;

// 1 left, 2 top, 3 right, 4 bottom edges on the anchor's; another mode moves
// nothing but still writes every member back.
void DoAlign(Form1& form, int32_t mode);
// 1 width, 2 height, 3 both of the anchor; the left and top edges stay. Another
// mode sizes nothing but still writes every member back.
void DoSameSize(Form1& form, int32_t mode);
