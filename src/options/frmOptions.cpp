#include "options/frmOptions.h"

void ShowOptions(Form1&) {}
