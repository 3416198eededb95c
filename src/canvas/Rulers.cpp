#include "canvas/Rulers.h"

void mnuViewRullers_Click(Form1&) {}
