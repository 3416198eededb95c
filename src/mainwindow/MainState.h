#pragma once
// Program-wide values of the main window and its canvas.

#include <cstdint>

struct MainWindowState {
    int32_t RulerSize = 27;  // thickness of the canvas rulers; 0 while they are hidden
    int32_t MenuColor1 = 255;
    int32_t MenuColor2 = 65535;
    int32_t MenuColor3 = 16777215;
};

MainWindowState& MainState();
// Back to the values of a fresh start.
void ResetMainState();
