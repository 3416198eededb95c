#include "canvas/CanvasLayout.h"

void PicCon_Resize(Form1&) {}
