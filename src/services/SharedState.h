#pragma once
// Program-wide values that every window reads: the last dialog's answer, the
// unsaved-changes flag and the open project.

#include <QString>

struct SharedState {
    bool DialogOK = false;
    bool FileChanged = false;
    QString ProjectPath;
};

SharedState& Shared();
// Back to the values of a fresh start.
void ResetShared();
