#pragma once
// Copying and pasting buttons and button sizes on the canvas. Stand-in until the
// align, size, copy and paste commands are built: each does nothing.

class Form1;

// Copy button(s) (mnuCopyButtons, mnuCopyButtons2, Ctrl+C on the canvas).
void mnuCopyButtons_Click(Form1& form);
// Paste button(s) (mnuPasteButtons, mnuPasteButtons2, Ctrl+V on the canvas).
void mnuPasteButtons_Click(Form1& form);
// Copy button size (mnuCopySize, mnuCopySize2, F4).
void mnuCopySize_Click(Form1& form);
// Paste button size (mnuPasteSize, mnuPasteSize2, F5).
void mnuPasteSize_Click(Form1& form);
