// The capture by a drag of the window's icon onto another window.

#include "dvdsubedit/frmButtonsFromDVDSubEdit.h"

void frmButtonsFromDVDSubEdit::Picture1_MouseMove(int, int, float, float) {}

void frmButtonsFromDVDSubEdit::Picture1_MouseUp(int, int, float, float) {}

void frmButtonsFromDVDSubEdit::chkForce_Click() {}
