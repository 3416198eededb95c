#pragma once
// An advisory lock on a file, which the kernel holds for the holder's open of it:
// it goes when the holder is destroyed and, without fail, when its process ends
// in any way (a crash, a kill), so no lock outlives its process. Programs the
// process starts do not inherit it, but for a run folder's, which is handed on
// to the programs of its run (runfolder.h). Each attempt opens the file anew, so
// a second lock of one file is refused also within one process.
//
// The locks stand on files.h alone; the part road (outputfile.h) and the
// whole-file writers (wholefile.h) stand on them.

#include <functional>
#include <memory>
#include <QByteArray>
#include <QString>

struct FileLockAttempt;

class FileLock {
public:
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // The open file the lock is held for.
    int Descriptor() const { return descriptor_; }

private:
    friend FileLockAttempt LockDescriptor(int descriptor);
    friend FileLockAttempt TryLockNamedFile(const QString& path);
    friend std::unique_ptr<FileLock> LockFolder(const QString& folder);
    explicit FileLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};

struct FileLockAttempt {
    std::unique_ptr<FileLock> lock;  // when it was had
    bool heldElsewhere = false;      // another holder has it
    // The file's file system keeps no locks (ENOLCK, as on a network file system
    // without its lock service): no lock was had, and none tells who holds it.
    bool keepsNoLocks = false;
    QString error;  // why the file could not be opened or locked otherwise, or that no locks are kept
};

// Locks the file open as descriptor without waiting: the lock keeps the
// descriptor, or it is closed. A descriptor of -1 (a file that could not be
// opened) gives errno's reason in error.
FileLockAttempt LockDescriptor(int descriptor);

// Locks the file at path, made (empty) when missing, without waiting.
FileLockAttempt TryLockFile(const QString& path);

// Locks the file that path names, without waiting and without making one: a
// file another took the place of meanwhile (ReplaceLockedFile) is not the one
// locked, the one now there is. error tells a missing file.
FileLockAttempt TryLockNamedFile(const QString& path);

// A lock on a folder as a whole, waiting while another holds it: for steps that
// two copies of the program must not take in the same folder at once. Nothing
// when the folder cannot be opened.
std::unique_ptr<FileLock> LockFolder(const QString& folder);
// The same without waiting (heldElsewhere while another holds it), never through a link.
FileLockAttempt TryLockFolder(const QString& path);

// The same lock on a file the caller has open, for as long as it keeps it open,
// waiting while another holds it: a file being written says so, its writer
// still runs. On a file system without locks nothing is locked.
void LockOpenFile(int descriptor);
// True when the file at path cannot be locked because its file system keeps no
// locks: there no lock tells a file a stopped writer left from one still being
// written.
bool KeepsNoLocks(const QString& path);
// Where no lock can be had, a writer's process tells whether it still runs:
// the writer keeps with its file the text that names its process
// (ProcessIdentity), and a reader asks whether that process has ended
// (ProcessEnded).
//
// The calling process's identity, on one line: its host, the boot of its
// system, the process table it is named in (the /proc it sees, and its time
// namespace, by which the start is counted), its id there and its start. A
// process in a pid namespace of its own is named as its /proc shows it, so
// that its id is never read in another namespace's table.
QString ProcessIdentity();
// What this process can tell of the process an identity names.
enum class ProcessFate {
    // It runs: this process sees the same process table, and a process of
    // that id and start runs there.
    Runs,
    // It has ended: it ran on this host, in an earlier boot of the system, or
    // in this one where this process sees the same process table and no
    // process of that id and start runs there (none has the id, another took
    // it since, or it waits for its parent to take its end).
    Ended,
    // Nothing tells: a text that names no process, another host's process, or
    // one named in another process table (another pid or time namespace),
    // which no process here can look at. It may run.
    Unseen,
};
ProcessFate FateOfProcess(const QString& identity);
// Whether the process the identity names has ended (FateOfProcess): false
// wherever that cannot be told.
bool ProcessEnded(const QString& identity);

// Where no lock can be had on a file, whether the writer that its text names
// (given its start, the first few kilobytes) has ended; files are kept where it
// is not given.
using WriterEnded = std::function<bool(const QByteArray& start)>;

// Deletes the regular file at path unless someone holds the lock on it: what a
// writer that ended without finishing left. Where no lock can be had on it (a
// file system without locks), it goes only when ended says its writer has
// ended. True when it was deleted.
bool DeleteUnlessLocked(const QString& path, const WriterEnded& ended = nullptr);

// Removes the folders in parent whose names match, and, where made is given,
// that made (given the folder open) says the program made, each with all it
// holds, unless someone holds its lock; where no lock can be had on one, only
// when ended (given the folder open) says that what it holds tells its run has
// ended. One that no longer bears its name once locked (its maker, which held
// it, renamed it into place) stays, and so does a link of any name. Each is opened, locked, looked at and
// removed through descriptors (RemoveFolderIn, files.h), so that what takes its
// name meanwhile, a link to a folder of the user's among others, is never what
// is removed.
void RemoveUnlockedFolders(const QString& parent, const std::function<bool(const QString& name)>& matches,
                           const std::function<bool(int folder)>& made = nullptr,
                           const std::function<bool(int folder)>& ended = nullptr);
