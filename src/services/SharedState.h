#pragma once
// Program-wide values that every window reads: the last dialog's answer, the
// state of the open project and whether the run ends with no one there. The
// start folder of the file dialogs, LastFolderUsed, is kept with the settings,
// which store it.

#include <QString>

struct SharedState {
    bool DialogOK = false;         // the last modal dialog was confirmed
    bool FileChanged = false;      // the open project has unsaved changes
    QString ProjectPath;           // full path of the open project's file
    bool ProjectUntitled = false;  // the open project has no file of its own yet
    bool ProjectLoaded = false;    // a project was opened or created in this run
    double ProjectFPS = 0;         // frame rate of the project's movies
    bool EndsUnattended = false;   // the run is ending with no one there: nothing is told or opened
};

SharedState& Shared();
// Back to the values of a fresh start.
void ResetShared();
