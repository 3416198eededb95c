#pragma once
// The editor of user-interface language files. Stand-in until that window is built: shows nothing.

class Form1;

// Shows frmCreateLang modally.
void ShowCreateLang(Form1& form);
