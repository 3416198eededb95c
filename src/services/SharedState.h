#pragma once
// Program-wide values that every window reads: the last dialog's answer, the
// unsaved-changes flag, the open project, the file dialogs' start folder, the
// interface language in use and the options the main window reads.

#include <QString>

struct SharedState {
    bool DialogOK = false;
    bool FileChanged = false;
    QString ProjectPath;
    QString LastFolderUsed;
    QString CurrentLang;
    bool deleteTemp = true;
};

SharedState& Shared();
// Back to the values of a fresh start.
void ResetShared();
