#pragma once
// Opening and saving projects. Stand-in until the project files are built:
// opens nothing and saves nothing.

#include <QString>

class Form1;

void OpenFile(Form1& form, const QString& aFile);
// True when the tree was written; false when the save dialog was cancelled.
// A failed write raises VbError.
bool SaveFile(Form1& form, bool ForceSaveAs, bool IsTemp, const QString& UseThisName);
