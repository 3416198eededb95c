#include "generators/chaptermenu/frmVisualMenuForChapters.h"

void ShowVisualMenuForChapters(Form1&) {}
