#include "properties/ButtonProperties.h"

void AddPropertiesButton(Form1&, int32_t, bool) {}
