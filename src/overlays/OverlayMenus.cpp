#include "overlays/OverlayMenus.h"

void LoadOverlaysToMenu(Form1&) {}
