#pragma once
// Moving and resizing buttons and overlays on the canvas: the main window's
// answers to its selection frame ResizeBorder1, and the placing of each
// button's overlay beside its button.
//
// An overlay's place relative to its button is a position text of four whole
// numbers "dx dy dw dh" (the button's left, top, width and height less the
// overlay's); "6 6 -12 -12", an overlay 6 pixels larger than its button on every
// side, stands for a missing one. The overlay control's tag holds the working
// copy; the button's ExtraInfo attribute "Position" the stored one.

#include <cstdint>
#include <QString>

class Form1;

// A press on a grip starts a change: the undo snapshot is taken before it
// writes anything (the other members of a multi-selection are written at every step).
void ResizeBorder1_BeforeAction(Form1& form);
// A drag or arrow-key step of the framed button: snapping to the guide lines
// (moves only), the other members of the multi-selection following (each
// written into the tree at once), the property window refreshed, the overlay
// kept beside the button. Nothing while the frame wraps an overlay.
void ResizeBorder1_OnAction(Form1& form, bool IsMove, int32_t dX, int32_t dY);
// The end of a change of the selected button (IsMove after changing only its
// left or top): an undo snapshot unless the change took one or undo is
// suppressed, its rectangle into its MenuRectangle, the property window and the
// overlay refreshed, the project marked changed. With no button selected, the
// framed overlay's place is stored as its button's Position.
void ResizeBorder1_AfterAction(Form1& form, bool IsMove);
// Keys on the frame: Delete removes the selection, F4 and F5 copy and paste the button size.
void ResizeBorder1_KeyDown(Form1& form, int16_t KeyCode, int16_t Shift);

// Places overlay Index beside its button from the overlay's tag (empty: "6 6 -12
// -12", which a text without four numbers also counts as); with IsMove only its left and top.
void PlaceShapeFromTag(Form1& form, int32_t Index, bool IsMove);
// Gives overlay Index that rectangle and stores the position it makes in the
// overlay's tag and its button's ExtraInfo. No undo snapshot.
void PlaceShapeToPos(Form1& form, int32_t Index, int32_t x, int32_t Y, int32_t Width, int32_t Height);
