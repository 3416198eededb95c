#include "services/LangDoc.h"

QString GetMsg(const QString&, int, const QString& english) { return english; }

void LoadTextForDesign(QWidget&) {}
