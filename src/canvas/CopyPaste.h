#pragma once
// Copying and pasting buttons and button sizes on the canvas. The copy is kept
// for the program run (CanvasState::Copies), not on the system clipboard: it
// survives changing the menu and the project, and every paste uses it again.

class Form1;

// Copy button(s) (mnuCopyButtons, mnuCopyButtons2, Ctrl+C on the canvas): the
// multi-selection, else the selected button; nothing, keeping the earlier copy,
// when neither exists. A button's overlay settings and its rectangle are copied.
void mnuCopyButtons_Click(Form1& form);
// Paste button(s) (mnuPasteButtons, mnuPasteButtons2, Ctrl+V on the canvas):
// new buttons at the copied rectangles of the canvas menu, with the copied
// overlay settings, as one undo step; then the menu is laid out again and the
// pasted buttons are selected. Nothing without a menu on the canvas.
void mnuPasteButtons_Click(Form1& form);
// Copy button size (mnuCopySize, mnuCopySize2, F4): the selected button's size.
void mnuCopySize_Click(Form1& form);
// Paste button size (mnuPasteSize, mnuPasteSize2, F5): the copied size given
// to the selected button through its width and height lines of the button
// property window, in one undo step.
void mnuPasteSize_Click(Form1& form);
