#include "project/SimpleView.h"

void LoadToSimple(Form1&) {}
