#include "canvas/CanvasToolbar.h"

void ToolbarPic_ButtonClick(Form1&, QAction*) {}
