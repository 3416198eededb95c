#pragma once
// A folder of the program's own for one run of an outside program. The program
// starts there (RunAndWait's folder), the input the program makes for it is
// written there, and whatever the run leaves there goes with the folder. An
// outside program may write files of fixed names where it runs and beside its
// input: in a folder of the run's own they neither meet a file of the user's of
// such a name nor outlive the run, and nothing is ever deleted by its name from
// a folder the user puts files in.
//
// It is made fresh and private (a name no folder bore, open to this user alone)
// and bears the program's mark in its name ("PROGRAM.orvelline.run-XXXXXX"),
// as the parts of outputs do (outputfile.h); its maker holds it locked
// (filelock.h) from before it is put to use until it is gone, and records its
// process in it (ProcessIdentity) for where no lock can be had. A folder that a
// killed run left is taken away with all it holds when the next run folder is
// made beside it: a folder of that exact name that holds its run's record (or
// the note by which earlier versions marked theirs) is a run's, and it goes
// when nobody holds its lock or, where no lock can be had, when the process it
// records has ended. A living run's folder stays, and so does a folder of a
// name like it, one of that very name that no run made (the work folder may
// lead to a folder of the user's), a link of any name, and, where no lock
// tells, a folder whose process cannot be looked at.
//
// The folder is reached through descriptors once made and when swept
// (RemoveFolderIn, files.h): what takes its name meanwhile, a link to a folder
// of the user's among others, is never what is removed.
//
// A run lives while anything of it lives: an outside program started in the
// folder holds the run's lock with its maker (LockOfRunFolder, handed on by
// process.h), and so does whatever that program starts, for as long as it
// runs; a program that outlives a killed maker keeps its folder from the next
// run's sweep.

#include "platform/filelock.h"
#include "platform/files.h"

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
    // with the reason in why, when it cannot be made, or when parent is not a
    // folder only this user can write in (WhyOthersReach).
    bool Make(QString& why);
    const QString& Path() const { return path_; }
    // A file of that name in it.
    QString File(const QString& name) const;
    // A new file of that name made in it through its descriptor, open for
    // writing; -1, with errno set, when it cannot be made.
    int MakeFile(const QString& name) const;

private:
    QString parent_;
    QString prefix_;  // its name but the random part
    QString name_;
    QString path_;
    Descriptor parentFolder_;  // as it was when the folder was made in it
    Descriptor folder_;
    std::unique_ptr<FileLock> lock_;
};

// Removes the run folders in parent that killed runs left, as the next run
// folder made there does (above).
void RemoveEndedRunFolders(const QString& parent);

// A folder only this user can write in, where no other account can put a file
// of its own or lead a name elsewhere: a folder, this user's, that neither its
// group nor others may write in. What keeps the folder open as folder (at
// path) from being one, and what to do about it; empty when it is one.
QString WhyOthersReach(int folder, const QString& path);

// The folder of this user's work in shared, the program folder's "tmp", which
// the accounts of one installation may share. A folder is the work folder only
// where the program made it for that very name and can tell so: it made it
// bearing its mark, a file that names the name it was made under and the folder
// itself (its inode), and looks at that mark each time. A folder of the user's
// own, one the user renamed (the work folder kept under another name), or a copy
// of one bears no mark of its own, and the program works elsewhere, touching
// nothing of it.
//
// The work folder is shared itself where the program made it, it is this
// user's and nobody else may write in it; else a folder of this user's own in
// it, named by the user's id. Where something the program did not make for the
// user bears that name (another account's folder, file or link, which the user
// cannot remove there, or a folder or link of the user's), the user's folder
// lies beside it: the id, a dot and random letters; the first of them by name.
//
// The choice stands on what is the user's and bears its mark, never on a name
// being free at that instant: the folder of the user's id where it is the one
// made for it, else the first folder beside it, also once another account's
// thing has left that name. No other account can make, rename or remove what is
// the user's in a folder it may not rename in, so copies of the program find
// the same folder however another account renames its own in and out of the
// user's name. Where none is made yet, the one the next hold makes: shared where
// it is missing, else the name of the user's id: a look-up, to say or compare,
// never to write in (HoldOwnFolderIn).
QString OwnFolderIn(const QString& shared);

// That folder, chosen once, made where missing (shared first), open to the user
// alone whatever the umask, unless another account could rename it in shared,
// and locked by its mark: where copies made one each at the same moment, each
// ends in the one every copy finds, and a copy that finds another's held refuses
// as where the one it chose is held.
struct OwnFolder {
    QString path;                    // the folder chosen, the one that could not be made, or the one another copy holds
    std::unique_ptr<FileLock> lock;  // held where it is one only this user can write in and rename
    bool heldElsewhere = false;      // another copy holds it, or another folder of the user's own in shared
    QString cannotLock;              // why the lock could not be had otherwise (a file system that keeps none)
    QString cannotMake;  // the system's reason where path could not be made (a link in shared's place that leads
                         // nowhere among them)
    // Else what keeps it from being one only this user can write in (WhyOthersReach) and rename, and what to do:
    // a folder of this user's own in shared must be where no other account can rename what shared holds (shared
    // is this user's or the superuser's, and others may not write in it or its sticky bit keeps them to their own
    // names). Looked at through the link shared may be but never through a link in the own folder's place. The
    // program folder above shared is left to whoever installed the program.
    QString refusal;
};
OwnFolder HoldOwnFolderIn(const QString& shared);
// The name of the file in the work folder that bears its mark and its lock.
QString OwnFolderMarkName();

// The descriptor of the lock of this process's living run folder that folder
// names (by the file it is, however it is named), for a program started there
// to hold; -1 when folder names none.
int LockOfRunFolder(const QString& folder);
