#include "canvas/CanvasReset.h"

void ResetCanvas(Form1&) {}
