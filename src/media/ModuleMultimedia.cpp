#include "media/ModuleMultimedia.h"

bool CloseMultimedia(const QString&) { return true; }
