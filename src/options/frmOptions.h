#pragma once
// The options dialog. Stand-in until that window is built: shows nothing.

class Form1;

// Shows frmOptions modally; it writes the options it changes before it closes.
void ShowOptions(Form1& form);
