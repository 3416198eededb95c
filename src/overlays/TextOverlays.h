#pragma once
// Text overlays. Stand-in until the overlay commands are built: CreateTextOverlay does nothing.

#include <cstdint>
#include <QString>

class Form1;

// Fills the text palette from the record of canvas button Index and, unless
// PaletteOnly, draws the button's overlay with those settings.
void CreateTextOverlay(Form1& form, int32_t Index, bool PaletteOnly, const QString& Text);
