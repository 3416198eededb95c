#pragma once
// The overlay menus built from the overlay folders. Stand-in until the overlays
// are built: does nothing.

#include <QString>

class Form1;

// The folder of the overlay pictures, "overlays" in the program folder; its
// sub-folders make the overlay sub-menus.
QString OverlaysFolder();

void LoadOverlaysToMenu(Form1& form);
