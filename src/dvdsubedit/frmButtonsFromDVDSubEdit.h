#pragma once
// The import of buttons from DVDSubEdit's window. Stand-in until that window is
// built: it closes as soon as it is shown.

class Form1;

// Shows frmButtonsFromDVDSubEdit modeless beside the hidden main window; closing
// it shows the main window again and lays out its canvas.
void ShowButtonsFromDVDSubEdit(Form1& form);
