#pragma once
// Reading and writing the settings of the main window and the options.
// Stand-in until the settings are built: does nothing.

class Form1;

void LoadValues(Form1& form);
void SaveValues(Form1& form);
