#pragma once
// The canvas's control arrays: the buttons Label1 (LabelExBorder) and their
// overlays Shape1 (TransPaint), a button and its overlay at the same index from
// 1, element 0 of each a hidden template; and the selection frame ResizeBorder1.
// Members of an array share its object name and carry their index in the
// property "Index"; a button's tag is its objectID.

#include <cstdint>
#include <QList>

class Form1;
class LabelExBorder;
class TransPaint;

// Loads the hidden templates Label1(0) (a bordered flat button) and Shape1(0)
// (the overlay control the build draws with) and the selection frame, and routes
// the events of the page, the frame and every button and overlay loaded later to
// the canvas handlers.
void LoadCanvasTemplates(Form1& form);
// Loads Label1 and Shape1 at one above the highest index in use, as hidden copies
// of the templates, the overlay in front of the page's controls; returns that index.
int32_t LoadCanvasButton(Form1& form);
// Unloads the button and the overlay at the highest index.
void UnloadLastCanvasButton(Form1& form);
// Unloads every button and overlay above index 0.
void UnloadCanvasButtons(Form1& form);
// The highest index in use; 0 when no button is loaded.
int32_t HighestCanvasIndex(const Form1& form);
// Label1(Index) and Shape1(Index) (from 0); none when not loaded.
LabelExBorder* CanvasLabel(const Form1& form, int32_t Index);
TransPaint* CanvasShape(const Form1& form, int32_t Index);
// The buttons from index 1, in index order.
QList<LabelExBorder*> CanvasButtons(const Form1& form);

// Gives an overlay control the canvas menu's highlight colours (MenuColor1 to 3).
void SetMenuColors(TransPaint& overlay);
