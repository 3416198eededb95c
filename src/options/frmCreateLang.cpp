#include "options/frmCreateLang.h"

void ShowCreateLang(Form1&) {}
