#pragma once
// Emptying the menu canvas for another project. Stand-in until the canvas is
// built: does nothing.

class Form1;

// Drops the working lists and texts of the menu laid out, unloads the button
// labels and overlays above index 0, sets CurrentMenuID and SelectedButtonIndex
// to 0 and hides the selection frame.
void ResetCanvas(Form1& form);
