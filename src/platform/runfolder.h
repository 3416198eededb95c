#pragma once
// A folder of the program's own for one run of an outside program. The program
// starts there (RunAndWait's folder), the input the program makes for it is
// written there, and whatever the run leaves there goes with the folder. An
// outside program may write files of fixed names where it runs and beside its
// input: in a folder of the run's own they neither meet a file of the user's of
// such a name nor outlive the run, and nothing is ever deleted by its name from
// a folder the user puts files in.
//
// It is made fresh and private (mkdtemp: a name no folder bore, open to this
// user alone) and marked as the part road marks its parts (outputfile.h): its
// name bears the program's mark ("PROGRAM.orvelline.run-XXXXXX") and, once its
// maker holds it locked (filelock.h), as it does until the folder is gone, a
// note (an extended attribute) that names it. A folder that a killed run left
// is taken away with all it holds when the next run folder is made beside it:
// one that bears the mark and the note, and whose lock nobody holds. A living
// run's folder stays, and so does a folder of the user's named like one, a
// link, and, where the file system keeps no notes, every folder.
//
// A run lives while anything of it lives: an outside program started in the
// folder holds the run's lock with its maker (LockOfRunFolder, handed on by
// process.h), and so does whatever that program starts, for as long as it
// runs; a program that outlives a killed maker keeps its folder from the next
// run's sweep.

#include "platform/filelock.h"

#include <memory>
#include <QString>

class RunFolder {
public:
    // A run folder of program (a file name, with which the folder's begins) in parent.
    RunFolder(QString parent, const QString& program);
    // The folder goes with all it holds.
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // Makes the folder, once those killed runs left in parent are gone; false,
    // with the system's reason in why, when it cannot be made.
    bool Make(QString& why);
    const QString& Path() const { return path_; }
    // A file of that name in it.
    QString File(const QString& name) const;

private:
    QString parent_;
    QString pattern_;  // the name mkdtemp makes it by
    QString path_;
    std::unique_ptr<FileLock> lock_;
};

// The descriptor of the lock of this process's living run folder that folder
// names (by the file it is, however it is named), for a program started there
// to hold; -1 when folder names none.
int LockOfRunFolder(const QString& folder);
