#pragma once
// The setup-menu window. Stand-in until that window is built: shows nothing.

class Form1;

// Shows frmSetup modally; it adds its menu to the project itself.
void ShowSetup(Form1& form);
