/*
 * Opening does nothing; saving writes nothing and returns false.
 */
#include "project/ProjectFile.h"

void OpenFile(Form1&, const QString&) {}

bool SaveFile(Form1&, bool, bool, const QString&) { return false; }
