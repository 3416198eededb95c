#include "canvas/CopyPaste.h"

void mnuCopyButtons_Click(Form1&) {}
void mnuPasteButtons_Click(Form1&) {}
void mnuCopySize_Click(Form1&) {}
void mnuPasteSize_Click(Form1&) {}
