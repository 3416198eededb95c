/*
 * Does no file work: LangDoc is left untouched and each attribute lookup yields nullopt.
 */
#include "services/LangDocFile.h"

void LoadLangDoc(const QString&) {}

std::optional<QString> LangDocPrivateAttribute(const QString&) { return std::nullopt; }
