#pragma once
// An advisory lock on a file, which the kernel holds for the holder's open of it:
// it goes when the holder is destroyed and, without fail, when its process ends
// in any way (a crash, a kill), so no lock outlives its process. Programs the
// process starts do not inherit it. Each attempt opens the file anew, so a
// second lock of one file is refused also within one process.

#include <memory>
#include <QByteArray>
#include <QString>

struct FileLockAttempt;

class FileLock {
public:
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    friend FileLockAttempt LockDescriptor(int descriptor);
    friend FileLockAttempt TryLockNamedFile(const QString& path);
    friend FileLockAttempt ReplaceLockedFile(const QString& path, const QByteArray& bytes);
    friend std::unique_ptr<FileLock> LockFolder(const QString& folder);
    explicit FileLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};

struct FileLockAttempt {
    std::unique_ptr<FileLock> lock;  // when it was had
    bool heldElsewhere = false;      // another holder has it
    QString error;                   // why the file could not be opened or locked otherwise
};

// Locks the file at path, made (empty) when missing, without waiting.
FileLockAttempt TryLockFile(const QString& path);

// Locks the file that path names, without waiting and without making one: a
// file another took the place of meanwhile (ReplaceLockedFile) is not the one
// locked, the one now there is. error tells a missing file.
FileLockAttempt TryLockNamedFile(const QString& path);

// Writes bytes as the whole file at path, locked before it takes the place of
// the file there in one step, and holds that lock: whoever opens path meets the
// earlier file or this one, whole and locked either way (a lock on the earlier
// file is the caller's to let go). error gives the system's reason when nothing
// was replaced.
FileLockAttempt ReplaceLockedFile(const QString& path, const QByteArray& bytes);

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
// Deletes the regular file at path unless someone holds the lock on it: what a
// writer that ended without finishing left. A file nobody can lock (on a file
// system without locks) stays.
void DeleteUnlessLocked(const QString& path);
// The same for each file of folder whose whole name matches namePattern, a
// regular expression of names that only the program's own writers give.
void DeleteUnlockedFilesNamed(const QString& folder, const QString& namePattern);
