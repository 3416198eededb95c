#include "platform/filelock.h"

#include "platform/files.h"
#include "platform/outputfile.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <string_view>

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
    OutputFile file(path);
    FileLockAttempt attempt;
    if (!file.Open(attempt.error)) return attempt;
    // The part is locked before it bears a name; a descriptor of its own keeps
    // that lock once the part has taken the file's place and its writer is gone.
    attempt = LockDescriptor(::fcntl(file.Handle(), F_DUPFD_CLOEXEC, 0));
    if (!attempt.lock) return attempt;
    const FileWriteResult written = WriteAndPutInPlace(
        file, [&bytes](const ByteSink& sink) { sink(std::string_view(bytes.constData(), size_t(bytes.size()))); });
    if (!written) {
        attempt.lock.reset();
        attempt.error = written.failure;
    }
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
