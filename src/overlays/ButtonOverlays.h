#pragma once
// Giving canvas buttons an overlay bitmap of the Overlay menu. Stand-in until the
// overlay pictures are built.

#include <cstdint>

class Form1;

// Applies the bitmap of item ItemIndex of mnuOverlay to canvas button ButtonIndex
// alone, as a click on the item does for one selected button (after an undo
// snapshot unless undo is suppressed): the overlay control
// shows "overlays/<caption>.bmp", the item is ticked, CurrentShapeName and the
// button's Shape become the caption.
void SetOverlayOfOneButton(Form1& form, int32_t ItemIndex, int32_t ButtonIndex);
