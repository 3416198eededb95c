#include "canvas/MenuColors.h"

void CreateColorButtons(Form1&, int32_t, int32_t, int32_t) {}
