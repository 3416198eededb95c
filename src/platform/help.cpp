#include "platform/help.h"

void HtmlHelp(QWidget*, const QString&, int, int) {}
