#pragma once
// An advisory lock on a file, which the kernel holds for the holder's open of it:
// it goes when the holder is destroyed and, without fail, when its process ends
// in any way (a crash, a kill), so no lock outlives its process. Programs the
// process starts do not inherit it. Each attempt opens the file anew, so a
// second lock of one file is refused also within one process.

#include <memory>
#include <QString>

struct FileLockAttempt;

class FileLock {
public:
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    friend FileLockAttempt TryLockFile(const QString& path);
    friend FileLockAttempt TryLockFolder(const QString& path);
    explicit FileLock(int descriptor) : descriptor_(descriptor) {}
    // The lock on a file opened for it (a negative descriptor: the open failed, errno says why).
    static FileLockAttempt Take(int descriptor);
    int descriptor_;
};

struct FileLockAttempt {
    std::unique_ptr<FileLock> lock;  // when it was had
    bool heldElsewhere = false;      // another holder has it
    QString error;                   // why the file could not be opened or locked otherwise
};

// Locks the file at path, made (empty) when missing, without waiting.
FileLockAttempt TryLockFile(const QString& path);
// The same lock on the folder at path, which must exist (never through a link).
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
