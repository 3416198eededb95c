#include "overlays/TextOverlays.h"

void CreateTextOverlay(Form1&, int32_t, bool, const QString&) {}
