#include "platform/filelock.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <QFile>
#include <QSysInfo>
#include <QUrl>

namespace {

// flock, again when a signal broke into it; the error number on failure, else 0.
int Lock(int descriptor, int operation) {
    int result = 0;
    do result = ::flock(descriptor, operation);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

QByteArray TextOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

QByteArray BootOfSystem() { return TextOf(QStringLiteral("/proc/sys/kernel/random/boot_id")); }

bool IsProcessId(const QByteArray& id) {
    return !id.isEmpty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// When the running process of that id started, in clock ticks since the boot
// as this process's time namespace counts them; empty when no process of the
// id runs: none has it, or one that ended (killed) waits for its parent to take
// its end. The fields after the name, which may hold any character, follow its
// last ")".
QByteArray StartOfProcess(const QByteArray& id) {
    if (!IsProcessId(id)) return {};
    const QByteArray status = TextOf(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(id)));
    const QList<QByteArray> fields = status.mid(status.lastIndexOf(')') + 1).simplified().split(' ');
    constexpr int kStateField = 0, kStartField = 19;  // state and starttime, the 3rd and 22nd of the whole line
    const bool ended = fields[kStateField] == "Z" || fields[kStateField] == "X";
    return fields.size() > kStartField && !ended ? fields[kStartField] : QByteArray();
}

// The process table this process sees: the /proc it reads ids in (each pid
// namespace's /proc is a file system of its own, so its device tells them
// apart) and the time namespace by which /proc counts starts.
QByteArray ProcessTable() {
    struct stat proc {};
    if (::stat("/proc", &proc) != 0) return {};
    char time[64];
    const ssize_t size = ::readlink("/proc/self/ns/time", time, sizeof time);
    const QByteArray timeNamespace =
        size > 0 ? QByteArray(time, size) : QByteArrayLiteral("-");  // none before Linux 5.6
    return QByteArray::number(quint64(proc.st_dev)) + '/' + timeNamespace;
}

// This process's id in that table: in a pid namespace without a /proc of its
// own, getpid() gives an id that the table gives another process.
QByteArray IdInProcessTable() {
    char id[32];
    const ssize_t size = ::readlink("/proc/self", id, sizeof id);
    return size > 0 ? QByteArray(id, size) : QByteArray();
}

// Whether nobody holds the file open as descriptor, which is then locked: its
// lock is had or, where none can be had (not because another holds it), ended
// says its holder has ended.
bool Unheld(int descriptor, const std::function<bool()>& ended) {
    const int error = Lock(descriptor, LOCK_EX | LOCK_NB);
    return error == 0 || (error != EWOULDBLOCK && ended());
}

// The first few kilobytes of the file open as descriptor.
QByteArray StartOf(int descriptor) {
    QByteArray start(4096, Qt::Uninitialized);
    const ssize_t read = ::pread(descriptor, start.data(), size_t(start.size()), 0);
    start.resize(std::max<qsizetype>(read, 0));
    return start;
}

QByteArray HostName() { return QUrl::toPercentEncoding(QSysInfo::machineHostName()); }

}  // namespace

FileLock::~FileLock() { ::close(descriptor_); }

FileLockAttempt LockDescriptor(int descriptor) {
    FileLockAttempt attempt;
    if (descriptor < 0) {
        attempt.error = SystemErrorText(errno);
        return attempt;
    }
    if (const int error = Lock(descriptor, LOCK_EX | LOCK_NB)) {
        ::close(descriptor);
        attempt.heldElsewhere = error == EWOULDBLOCK;
        attempt.keepsNoLocks = error == ENOLCK;
        if (!attempt.heldElsewhere) attempt.error = SystemErrorText(error);
        return attempt;
    }
    attempt.lock.reset(new FileLock(descriptor));
    return attempt;
}

FileLockAttempt TryLockFile(const QString& path) {
    // Close-on-exec: a program started while the lock is held (a player showing
    // the result) would otherwise share it and hold it for as long as it runs.
    // Made open to its maker alone: whoever may open a file may lock it.
    return LockDescriptor(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
}

FileLockAttempt TryLockNamedFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    for (;;) {
        // Without waiting on a pipe that took the name.
        FileLockAttempt attempt = LockDescriptor(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (!attempt.lock || NamesOpenFile(path, attempt.lock->descriptor_)) return attempt;
        // Replaced or deleted while it was being locked: the name is looked up again.
    }
}

std::unique_ptr<FileLock> LockFolder(const QString& folder) {
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    Lock(descriptor, LOCK_EX);
    return std::unique_ptr<FileLock>(new FileLock(descriptor));
}

FileLockAttempt TryLockFolder(const QString& path) {
    return LockDescriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

void LockOpenFile(int descriptor) { Lock(descriptor, LOCK_EX); }

bool KeepsNoLocks(const QString& path) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0) return false;
    const bool none = Lock(descriptor, LOCK_SH | LOCK_NB) == ENOLCK;
    ::close(descriptor);
    return none;
}

QString ProcessIdentity() {
    const QByteArray id = IdInProcessTable();
    return QString::fromLatin1(HostName() + ' ' + BootOfSystem() + ' ' + ProcessTable() + ' ' + id + ' ' +
                               StartOfProcess(id));
}

ProcessFate FateOfProcess(const QString& identity) {
    const QList<QByteArray> named = identity.toLatin1().split(' ');
    if (named.size() != 5) return ProcessFate::Unseen;
    const QByteArray &host = named[0], &boot = named[1], &table = named[2], &id = named[3], &start = named[4];
    const QByteArray thisBoot = BootOfSystem();
    // Another host's processes cannot be looked at, nor any where this system tells no boot.
    if (host != HostName() || thisBoot.isEmpty() || !IsProcessId(id) || start.isEmpty()) return ProcessFate::Unseen;
    if (boot != thisBoot) return ProcessFate::Ended;
    if (table.isEmpty() || table != ProcessTable()) return ProcessFate::Unseen;
    return StartOfProcess(id) == start ? ProcessFate::Runs : ProcessFate::Ended;
}

bool ProcessEnded(const QString& identity) { return FateOfProcess(identity) == ProcessFate::Ended; }

// The name is looked up again once the file is locked: another copy may have
// deleted it meanwhile and made a new file of the name, which is not this one.
bool DeleteUnlessLocked(const QString& path, const WriterEnded& ended) {
    const QByteArray name = QFile::encodeName(path);
    // Not through a link, and without waiting on a pipe that took the name.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0) return false;
    struct stat status {};
    const auto writerEnded = [&] { return ended && ended(StartOf(descriptor)); };
    const bool deleted = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                         Unheld(descriptor, writerEnded) && NamesOpenFile(path, descriptor) &&
                         ::unlink(name.constData()) == 0;
    ::close(descriptor);
    return deleted;
}

void RemoveUnlockedFolders(const QString& parent, const std::function<bool(const QString& name)>& matches,
                           const std::function<bool(int folder)>& made, const std::function<bool(int folder)>& ended) {
    const Descriptor holder = OpenFolder(parent);
    if (!holder.IsOpen()) return;
    for (const QString& name : NamesIn(holder.Get())) {
        if (!matches(name)) continue;
        // Locked until it is gone.
        const Descriptor folder = OpenFolderIn(holder.Get(), name);
        const auto runEnded = [&] { return ended && ended(folder.Get()); };
        // Once locked, still of that name: a maker that renamed it into place meanwhile held it until then.
        if (folder.IsOpen() && (!made || made(folder.Get())) && Unheld(folder.Get(), runEnded) &&
            NamesOpenFileIn(holder.Get(), name, folder.Get()))
            RemoveFolderIn(holder.Get(), name, folder.Get());
    }
}
