#include "overlays/OverlayMenus.h"

#include "platform/app.h"
#include "platform/paths.h"

QString OverlaysFolder() { return JoinPath(AppPath(), QStringLiteral("overlays")); }

void LoadOverlaysToMenu(Form1&) {}
