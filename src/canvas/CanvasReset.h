#pragma once
// Emptying the menu canvas for another project. Stand-in until the canvas is
// built: only the button controls and the canvas's menu and button go.

class Form1;

// Drops the working lists and texts of the menu laid out (MenuButtonIDs, the
// enter and exit action IDs, the background video's nodes), unloads the button
// labels and overlays above index 0, sets CurrentMenuID, the selection and the
// button count to 0 and hides the selection frame.
void ResetCanvas(Form1& form);
