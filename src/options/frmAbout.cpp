#include "options/frmAbout.h"

void ShowAbout(Form1&) {}
