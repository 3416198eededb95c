#pragma once
// Program-wide values of the main window and its canvas.

#include <cstdint>

struct MainWindowState {
    // The highlight colours of the menu on the canvas (blue*65536 + green*256 + red).
    int32_t MenuColor1 = 255;
    int32_t MenuColor2 = 65535;
    int32_t MenuColor3 = 16777215;
};

MainWindowState& MainState();
// Back to the values of a fresh start.
void ResetMainState();
