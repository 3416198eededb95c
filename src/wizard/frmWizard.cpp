#include "wizard/frmWizard.h"

void ShowWizard(Form1&) {}
