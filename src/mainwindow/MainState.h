#pragma once
// Program-wide values of the main window and its canvas.

#include <cstdint>
#include <QString>

struct MainWindowState {
    // The highlight colours of the menu on the canvas (blue*65536 + green*256 + red).
    int32_t MenuColor1 = 255;
    int32_t MenuColor2 = 65535;
    int32_t MenuColor3 = 16777215;
    // The objectID of the menu laid out on the canvas; kept after that menu is removed.
    int32_t CurrentMenuID = 0;
    // The index in Label1 of the selected canvas button; 0 when none is.
    int32_t SelectedButtonIndex = 0;
    // The overlay Shape of the selected button; "*Text" for a text button.
    QString CurrentShapeName;
};

MainWindowState& MainState();
// Back to the values of a fresh start.
void ResetMainState();
