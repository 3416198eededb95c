#pragma once
// A captured button set turned into buttons of the menu on the canvas, placed
// where they lay in the captured picture, scaled to the canvas picture, each
// with the inside of its frame as its overlay when asked. One undo step takes
// the whole paste back.

#include <cstdint>
#include <QString>

class Form1;

// The folder of the pasted overlays below the program folder.
QString DVDSubEditOverlayFolder();
// Overlay file of button n pasted into menu menuID: "<menuID>_<n>.bmp" in that folder.
QString DVDSubEditOverlayFile(int32_t menuID, int32_t n);

// Adds the buttons of set s (1 to ButtonSetCount) to the canvas menu and leaves
// exactly them as the canvas's multi-selection, the selection frame hidden.
// Returns the number of buttons added: 0 when no menu is on the canvas.
int32_t PasteButtonSet(Form1& form, int32_t s, bool withOverlays);
