#include "generators/setupmenu/frmSetup.h"

void ShowSetup(Form1&) {}
