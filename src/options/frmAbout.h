#pragma once
// The About box. Stand-in until that window is built: shows nothing.

class Form1;

// Shows frmAbout modally.
void ShowAbout(Form1& form);
