#pragma once
// The overlay menus built from the overlay folders. Stand-in until the overlays
// are built: does nothing.

class Form1;

void LoadOverlaysToMenu(Form1& form);
