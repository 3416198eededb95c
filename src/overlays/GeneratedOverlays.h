#pragma once
// The generated overlays of the Overlays menu: a rectangle, an ellipse, the
// shape "Shape1" and a text, given to the selected canvas button or to every
// button of a multi-selection.

#include <QString>

class Form1;
class QAction;

// Gives the overlay kind Kind ("Shape1", "Oval", "Rect" or "Text") to the
// targets of the overlay commands, after an undo snapshot (unless undo is
// suppressed): moves the check mark to MenuItem, records the kind in each
// target's record (a record that does not parse starts anew with width 3 and the
// overlay's Position) and redraws its overlay with the record's line width. A
// text also fills the text palette from the record (Text replacing its text when
// not empty), shows it when Text is empty, and lets the palette write the whole
// text record; a shape hides the palette. A multi-selection is worked through
// button by button, each selected in turn; the button selected before is
// selected again afterwards, or none.
void SetSpecialOverlay(Form1& form, const QString& Kind, QAction* MenuItem, const QString& Text);
