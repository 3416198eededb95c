#pragma once
// The canvas's control arrays of buttons: the labels Label1 and the overlay
// controls Shape1, a button's label and overlay at the same index from 1, and the
// selection frame ResizeBorder1 that wraps the selected one. Stand-in until the
// canvas is built: a label is a bordered QLabel carrying the properties "Tag",
// "Appearance" (1 marks the multi-selection) and "ForeColor".

#include <cstdint>

class Form1;
class QLabel;
class QWidget;
class TransPaint;

// Loads the hidden Shape1(0), the overlay control the build draws with; it
// carries no button's overlay.
void LoadCanvasTemplates(Form1& form);
// Loads Label1 and Shape1 at one above the highest index in use, both hidden; returns that index.
int32_t LoadCanvasButton(Form1& form);
// Unloads the label and the overlay control at the highest index.
void UnloadLastCanvasButton(Form1& form);
// Unloads every label and overlay control above index 0.
void UnloadCanvasButtons(Form1& form);
// Unloads every button, hides the selection frame and selects nothing.
void ClearCanvasButtons(Form1& form);
// The highest index in use; 0 when no button is loaded.
int32_t HighestCanvasIndex(const Form1& form);
// Label1(Index) and Shape1(Index) (from 0); none when not loaded.
QLabel* CanvasLabel(const Form1& form, int32_t Index);
TransPaint* CanvasShape(const Form1& form, int32_t Index);

// Gives an overlay control the canvas menu's highlight colours (MenuColor1 to 3).
void SetMenuColors(TransPaint& overlay);

// Puts the selection frame around the control and shows it; with none it wraps nothing and hides.
void WrapSelectionFrame(Form1& form, QWidget* ToControl);
// The frame while it is shown.
QWidget* VisibleSelectionFrame(const Form1& form);
