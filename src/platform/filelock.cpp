#include "platform/filelock.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <QFile>

FileLock::~FileLock() { ::close(descriptor_); }

FileLockAttempt TryLockFile(const QString& path) {
    FileLockAttempt attempt;
    // Close-on-exec: a program started while the lock is held (a player showing
    // the result) would otherwise share it and hold it for as long as it runs.
    const int descriptor =
        ::open(QFile::encodeName(FileSystemPath(path)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        attempt.error = SystemErrorText(errno);
        return attempt;
    }
    int result = 0;
    do result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(descriptor);
        if (error == EWOULDBLOCK) attempt.heldElsewhere = true;
        else
            attempt.error = SystemErrorText(error);
        return attempt;
    }
    attempt.lock.reset(new FileLock(descriptor));
    return attempt;
}
