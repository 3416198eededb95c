#include "services/ProgramSettings.h"

void LoadValues(Form1&) {}
void SaveValues(Form1&) {}
