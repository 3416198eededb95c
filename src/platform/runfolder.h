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

#include <sys/types.h>
#include <memory>
#include <optional>
#include <QByteArray>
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

// A folder the program made for its work is known by its mark: a file in it
// that names the name the folder was made under and the folder itself (its
// inode), written before the folder bears that name, and looked at each time.
// A folder of the user's own, one the user renamed (the work folder kept under
// another name), or a copy of one bears no mark of its own, and the program
// touches nothing of it. Where the file system makes its inode numbers anew at
// each mount (FAT, exFAT, a file system in user space), the name alone tells:
// there a copy cannot be told from the folder, and the folder stays the
// program's across a replug.
//
// The folder at path (its name the last part), held: made where nothing bears
// its name, of mode whatever the umask, bearing its mark from before it bears
// the name (made under a name of its own, "NAME.orvelline.new-XXXXXX", held
// locked meanwhile, then renamed into place where nothing bears the name, in
// one step; made and marked in place where the file system cannot rename so);
// then locked by its mark, unless another account could write in it. What a
// maker killed part way left under such a name beside it goes first, where
// nobody holds it. Where copies make it at one moment, each ends in the one
// that bears the name, and all but one find it held.
struct OwnFolder {
    QString path;                    // the folder at path
    std::unique_ptr<FileLock> lock;  // held where it is the program's and only this user can write in it
    bool made = false;               // by this hold
    bool heldElsewhere = false;      // another copy holds it
    bool notMarked = false;          // what bears its name is not a folder the program made for it
    QString cannotLock;              // why the lock could not be had otherwise (a file system that keeps none)
    QString cannotMake;              // the system's reason where it could not be made or opened
    QString refusal;                 // what lets another account write in it, and what to do (WhyOthersReach)
};
OwnFolder HoldMarkedFolder(const QString& path, mode_t mode);
// Whether the folder at path is one the program made for its name, and only
// this user can write in it: a look, to say or compare, never to write in.
bool IsMarkedFolder(const QString& path);
// The name of the file in the work folder that bears its mark and its lock.
QString OwnFolderMarkName();

// A folder the program made and marked that is no longer used, held while what
// the program made there goes: the folder of name in parent (never through a
// link), bearing its mark, that only this user can write in and nobody holds.
struct UnusedMarkedFolder {
    QString path;
    Descriptor parent;
    Descriptor folder;
    std::unique_ptr<FileLock> lock;  // on its mark
};
// Nothing where there is no such folder, or someone holds it, or no lock can
// tell whether someone does.
std::optional<UnusedMarkedFolder> HoldUnusedMarkedFolder(const QString& parent, const QString& name);
// Takes its mark away, then the folder, where nothing else is left in it and
// it still bears its name. Whether it is gone; where the system kept it, why.
bool RemoveUnusedMarkedFolder(const UnusedMarkedFolder& unused, QString& why);

// The line by which a file the program keeps in a folder names the folder open
// as folder (its inode), and whether a line names it: where its file system
// makes inode numbers anew at each mount, any one line does.
QByteArray FolderLine(int folder);
bool NamesFolder(const QByteArray& line, int folder);

// The descriptor of the lock of this process's living run folder that folder
// names (by the file it is, however it is named), for a program started there
// to hold; -1 when folder names none.
int LockOfRunFolder(const QString& folder);
