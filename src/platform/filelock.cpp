#include "platform/filelock.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// flock, again when a signal broke into it; the error number on failure, else 0.
int Lock(int descriptor, int operation) {
    int result = 0;
    do result = ::flock(descriptor, operation);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

}  // namespace

FileLock::~FileLock() { ::close(descriptor_); }

// Locks the file open as descriptor without waiting: the lock keeps the
// descriptor, or it is closed. -1 for a file that could not be opened, errno
// telling why.
FileLockAttempt LockDescriptor(int descriptor) {
    FileLockAttempt attempt;
    if (descriptor < 0) {
        attempt.error = SystemErrorText(errno);
        return attempt;
    }
    if (const int error = Lock(descriptor, LOCK_EX | LOCK_NB)) {
        ::close(descriptor);
        if (error == EWOULDBLOCK) attempt.heldElsewhere = true;
        else
            attempt.error = SystemErrorText(error);
        return attempt;
    }
    attempt.lock.reset(new FileLock(descriptor));
    return attempt;
}

FileLockAttempt TryLockFile(const QString& path) {
    // Close-on-exec: a program started while the lock is held (a player showing
    // the result) would otherwise share it and hold it for as long as it runs.
    return LockDescriptor(
        ::open(QFile::encodeName(FileSystemPath(path)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
}

FileLockAttempt TryLockNamedFile(const QString& path) {
    const QByteArray name = QFile::encodeName(FileSystemPath(path));
    for (;;) {
        // Without waiting on a pipe that took the name.
        FileLockAttempt attempt = LockDescriptor(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (!attempt.lock) return attempt;
        struct stat locked {};
        struct stat named {};
        if (::fstat(attempt.lock->descriptor_, &locked) == 0 && ::stat(name.constData(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino)
            return attempt;
        // Replaced or deleted while it was being locked: the name is looked up again.
    }
}

FileLockAttempt ReplaceLockedFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(FileSystemPath(path));
    if (!file.open(QIODevice::WriteOnly)) return {nullptr, false, file.errorString()};
    // A descriptor of its own keeps the new file's lock once the save has closed the file.
    FileLockAttempt attempt = LockDescriptor(::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0));
    if (!attempt.lock) return attempt;
    const int held = attempt.lock->descriptor_;
    int error = 0;
    for (const char *rest = bytes.constData(), *end = rest + bytes.size(); error == 0 && rest < end;) {
        const ssize_t written = ::write(held, rest, size_t(end - rest));
        if (written >= 0) rest += written;
        else if (errno != EINTR)
            error = errno;
    }
    if (error == 0 && ::fsync(held) != 0) error = errno;
    if (error != 0) attempt.error = SystemErrorText(error);
    else if (!file.commit())
        attempt.error = file.errorString();
    if (!attempt.error.isEmpty()) attempt.lock.reset();
    return attempt;
}

std::unique_ptr<FileLock> LockFolder(const QString& folder) {
    const int descriptor =
        ::open(QFile::encodeName(FileSystemPath(folder)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    Lock(descriptor, LOCK_EX);
    return std::unique_ptr<FileLock>(new FileLock(descriptor));
}

FileLockAttempt TryLockFolder(const QString& path) {
    return LockDescriptor(
        ::open(QFile::encodeName(FileSystemPath(path)).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

void LockOpenFile(int descriptor) { Lock(descriptor, LOCK_EX); }

void DeleteUnlessLocked(const QString& path) {
    const QByteArray name = QFile::encodeName(FileSystemPath(path));
    // Not through a link, and without waiting on a pipe that took the name.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0) return;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && Lock(descriptor, LOCK_EX | LOCK_NB) == 0)
        ::unlink(name.constData());
    ::close(descriptor);
}

void DeleteUnlockedFilesNamed(const QString& folder, const QString& namePattern) {
    const QRegularExpression names(QRegularExpression::anchoredPattern(namePattern));
    for (const QString& name : QDir(FileSystemPath(folder)).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        if (names.match(name).hasMatch()) DeleteUnlessLocked(JoinPath(folder, name));
}
