#include "platform/runfolder.h"

#include "platform/paths.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <mutex>
#include <optional>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>
#include <vector>

namespace {

const QString kMark = QStringLiteral(".orvelline.run-");
constexpr int kRandomLetters = 6;
// The file in a run folder that names its run's process.
constexpr char kProcessRecord[] = ".orvelline.process";
constexpr char kEarlierRunNote[] = "user.orvelline.run";
// Names tried before making a run folder fails: each is passed over only when
// another folder took it, or another copy's sweep met it before it was locked.
constexpr int kAttempts = 100;

// A run folder's exact name: the mark and the six letters and digits of the
// random part end it, and no line break is in it.
bool BearsTheMark(const QString& name) {
    static const QRegularExpression marked(QRegularExpression::anchoredPattern(
        ".*" + QRegularExpression::escape(kMark) + QStringLiteral("[A-Za-z0-9]{%1}").arg(kRandomLetters)));
    return marked.match(name).hasMatch();
}

QString RandomLetters() {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString random;
    for (int i = 0; i < kRandomLetters; ++i)
        random += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return random;
}

// Records the calling process in the folder open as folder, on a line of its
// own: a record cut short by a kill ends in no line break, and tells nothing.
void RecordProcess(int folder) {
    const int record = ::openat(folder, kProcessRecord, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (record < 0) return;
    const QByteArray line = ProcessIdentity().toLatin1() + '\n';
    [[maybe_unused]] const ssize_t written = ::write(record, line.constData(), size_t(line.size()));
    ::close(record);
}

// The process record in the folder open as folder, as far as it was written;
// nothing where the folder holds none.
std::optional<QByteArray> ProcessRecordIn(int folder) {
    const int record = ::openat(folder, kProcessRecord, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (record < 0) return std::nullopt;
    char text[512];
    struct stat status {};
    const ssize_t size =
        ::fstat(record, &status) == 0 && S_ISREG(status.st_mode) ? ::pread(record, text, sizeof text, 0) : -1;
    ::close(record);
    if (size < 0) return std::nullopt;
    return QByteArray(text, size);
}

// Whether a run made the folder open as folder: it holds its record, or the
// note by which earlier versions of the program marked their run folders. A
// folder of the user's whose name is a run folder's holds neither.
bool MadeByARun(int folder) { return ProcessRecordIn(folder) || ::fgetxattr(folder, kEarlierRunNote, nullptr, 0) > 0; }

// Whether the process that the run folder open as folder records has ended.
bool RecordedProcessEnded(int folder) {
    const std::optional<QByteArray> record = ProcessRecordIn(folder);
    return record && record->endsWith('\n') && ProcessEnded(QString::fromLatin1(record->chopped(1)));
}

// The locks of this process's living run folders, by their descriptors.
struct LivingRuns {
    std::mutex mutex;
    std::vector<int> locks;
};

LivingRuns& Living() {
    static LivingRuns living;
    return living;
}

// The mode of a folder as chmod takes it, in octal.
QString ModeText(mode_t mode) { return QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0')); }

// The file in a folder the program made for its work that marks it so, and
// that its holders lock.
constexpr char kOwnFolderMark[] = ".lock";
// What a folder is named while it is being made and marked, after the name it
// is made for: nobody meets it unmarked under that name.
const QString kMaking = QStringLiteral(".orvelline.new-");

// The file systems in user space known to make the inode numbers of their
// files anew at each mount, by the subtype their mount bears ("fuse.fusefat",
// "fuseblk.exfat"). Others keep them, or may (ntfs-3g's, sshfs with use_ino).
const QStringList kRenumberingFuseSubtypes = {QStringLiteral("fusefat"), QStringLiteral("exfat")};

// The subtype of the mount in user space that holds the folder open as folder,
// as the system's table of mounts names it; empty where it names none.
QString FuseSubtype(int folder) {
    const QByteArray type = QStorageInfo(QStringLiteral("/proc/self/fd/%1").arg(folder)).fileSystemType();
    return QString::fromLatin1(type.mid(type.indexOf('.') + 1));
}

// Whether the file system of the folder open as folder keeps the inode numbers
// of its files across mounts: FAT and exFAT make them anew at each mount, and
// so do some file systems in user space.
bool KeepsInodeNumbers(int folder) {
    struct statfs system {};
    if (::fstatfs(folder, &system) != 0) return true;
    switch (system.f_type) {
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC: return false;
    case FUSE_SUPER_MAGIC: return !kRenumberingFuseSubtypes.contains(FuseSubtype(folder));
    default: return true;
    }
}

// What the mark of a folder the program made for name says: the name, and the
// folder open as folder (FolderLine).
QByteArray MarkText(const QString& name, int folder) { return QFile::encodeName(name) + '\n' + FolderLine(folder); }

// Whether text is the mark of the folder open as folder, made for name.
bool IsMarkOf(const QByteArray& text, const QString& name, int folder) {
    const QByteArray named = QFile::encodeName(name) + '\n';
    return text.startsWith(named) && NamesFolder(text.mid(named.size()), folder);
}

// The file that would mark the folder open as folder, open, with its first
// bytes, up to most: a file of this user's in a folder of this user's.
struct MarkFile {
    Descriptor file;
    QByteArray start;
};

std::optional<MarkFile> ReadMarkFile(int folder, qsizetype most) {
    struct stat status {};
    if (::fstat(folder, &status) != 0 || status.st_uid != ::geteuid()) return std::nullopt;
    // Without waiting on a pipe that took its name.
    Descriptor mark(::openat(folder, kOwnFolderMark, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat markStatus {};
    if (!mark.IsOpen() || ::fstat(mark.Get(), &markStatus) != 0 || !S_ISREG(markStatus.st_mode) ||
        markStatus.st_uid != ::geteuid())
        return std::nullopt;
    QByteArray start(most, '\0');
    const ssize_t size = ::pread(mark.Get(), start.data(), size_t(start.size()), 0);
    start.resize(std::max<ssize_t>(size, 0));
    return MarkFile{std::move(mark), start};
}

// The mark of the folder open as folder, open, where it is the one the program
// made for it under name: a file of this user's in it that names that name and
// this very folder. A folder renamed, or copied (a copy is another folder), or
// one the program did not make bears none; not open then.
Descriptor MarkOf(int folder, const QString& name) {
    // The name, and a line of an inode's number at most.
    std::optional<MarkFile> mark = ReadMarkFile(folder, QFile::encodeName(name).size() + 1 + 32);
    if (!mark || !IsMarkOf(mark->start, name, folder)) return Descriptor();
    return std::move(mark->file);
}

// Gives the folder open as folder that mode whatever the umask took from it.
// A file system that keeps no modes of its own (FAT) refuses any change: the
// mode it shows serves where it gives the user all and nobody else writing.
bool SetMode(int folder, mode_t mode) {
    if (::fchmod(folder, mode) == 0) return true;
    const int error = errno;
    struct stat status {};
    if (::fstat(folder, &status) == 0 && (status.st_mode & S_IRWXU) == S_IRWXU &&
        !(status.st_mode & (S_IWGRP | S_IWOTH)))
        return true;
    errno = error;
    return false;
}

// Gives the new folder open as made, to be named name, that mode and its mark;
// false, with errno set, where it cannot.
bool Mark(int made, const QString& name, mode_t mode) {
    if (!SetMode(made, mode)) return false;
    const Descriptor mark(::openat(made, kOwnFolderMark, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    const QByteArray text = MarkText(name, made);
    const ssize_t written = mark.IsOpen() ? ::write(mark.Get(), text.constData(), size_t(text.size())) : -1;
    if (written >= 0 && written != text.size()) errno = ENOSPC;
    return written == text.size();
}

// A folder being made, open, and locked while it is: a sweep passes it over.
struct Making {
    Descriptor folder;
    std::unique_ptr<FileLock> lock;
};

// Makes a folder of the name madeAs in the folder open as parent, marked as
// made for name; not open, with errno set (EEXIST where something bears the
// name, or a sweep took it at once), where it cannot be, and what was made of
// it is gone.
Making MadeMarked(int parent, const QString& madeAs, const QString& name, mode_t mode) {
    const QByteArray path = QFile::encodeName(madeAs);
    if (::mkdirat(parent, path.constData(), 0700) != 0) return Making();
    Making made{OpenFolderIn(parent, madeAs), nullptr};
    if (!made.folder.IsOpen() && errno == ENOENT) {
        errno = EEXIST;  // a sweep of another copy took it at once
        return Making();
    }
    // Where no lock can be had, nothing sweeps it either.
    FileLockAttempt locked =
        made.folder.IsOpen() ? LockDescriptor(::fcntl(made.folder.Get(), F_DUPFD_CLOEXEC, 0)) : FileLockAttempt();
    if (locked.heldElsewhere) {
        errno = EEXIST;  // a sweep of another copy takes it away
        return Making();
    }
    made.lock = std::move(locked.lock);
    if (made.folder.IsOpen() && Mark(made.folder.Get(), name, mode)) return made;
    const int error = errno;
    if (made.folder.IsOpen()) RemoveFolderIn(parent, madeAs, made.folder.Get());
    else
        ::unlinkat(parent, path.constData(), AT_REMOVEDIR);
    errno = error;
    return Making();
}

// Makes a folder of that name in the folder open as parent, of that mode,
// bearing its mark from before it bears the name: marked under a name of its
// own, then given the name only where nothing bears it, in one step. Where the
// file system cannot rename so (a network file system, FAT in user space), it
// is made and marked under the name. False, with errno set (EEXIST where
// something bears the name), where it cannot be; what the attempt made is gone.
bool MakeMarkedFolder(int parent, const QString& name, mode_t mode) {
    QString making;
    Making made;
    for (int attempt = 0; attempt < kAttempts && !made.folder.IsOpen(); ++attempt) {
        making = name + kMaking + RandomLetters();
        if (!(made = MadeMarked(parent, making, name, mode)).folder.IsOpen() && errno != EEXIST) return false;
    }
    if (!made.folder.IsOpen()) return false;
    if (::renameat2(parent, QFile::encodeName(making).constData(), parent, QFile::encodeName(name).constData(),
                    RENAME_NOREPLACE) == 0)
        return true;
    const int error = errno;
    RemoveFolderIn(parent, making, made.folder.Get());
    if (error == EINVAL) return MadeMarked(parent, name, name, mode).folder.IsOpen();
    errno = error;
    return false;
}

// The names a folder bears while it is made for made.
QRegularExpression MakingNames(const QString& made) {
    return QRegularExpression(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(made + kMaking) + QStringLiteral("[A-Za-z0-9]{%1}").arg(kRandomLetters)));
}

// Whether the folder open as folder is as a maker killed part way while making
// it for name leaves it: this user's, empty, or holding its mark alone, whole or
// as far as the kill let it be written. A folder of such a name that holds
// anything else, or a file of the mark's name that is not such a mark, is the
// user's.
bool HalfMade(int folder, const QString& name) {
    const QStringList names = NamesIn(folder);
    if (names.isEmpty()) {
        struct stat status {};
        return ::fstat(folder, &status) == 0 && status.st_uid == ::geteuid();
    }
    if (names != QStringList{QString::fromLatin1(kOwnFolderMark)}) return false;
    const QByteArray whole = MarkText(name, folder);
    const std::optional<MarkFile> mark = ReadMarkFile(folder, whole.size() + 32);
    return mark && (whole.startsWith(mark->start) || IsMarkOf(mark->start, name, folder));
}

// Locks own's folder by its mark, open as mark.
void LockBy(OwnFolder& own, int mark) {
    FileLockAttempt attempt = LockDescriptor(::fcntl(mark, F_DUPFD_CLOEXEC, 0));
    own.lock = std::move(attempt.lock);
    own.heldElsewhere = attempt.heldElsewhere;
    own.cannotLock = attempt.error;
}

}  // namespace

QString WhyOthersReach(int folder, const QString& path) {
    struct stat status {};
    if (::fstat(folder, &status) != 0)
        return QStringLiteral("The folder %1 cannot be looked at: %2").arg(path, SystemErrorText(errno));
    if (!S_ISDIR(status.st_mode)) return QStringLiteral("%1 is not a folder.").arg(path);
    if (status.st_uid != ::geteuid())
        return QStringLiteral(
                   "The folder %1 belongs to another account (user id %2): the program works only in a folder of "
                   "your own. Have it removed and try again.")
            .arg(path)
            .arg(status.st_uid);
    if (status.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral(
                   "Other accounts may write in the folder %1 (its mode is %2): the program works only in a folder "
                   "no other account can write in. Make it writable by you alone (chmod go-w \"%1\") and try "
                   "again.")
            .arg(path, ModeText(status.st_mode));
    return {};
}

OwnFolder HoldMarkedFolder(const QString& path, mode_t mode) {
    OwnFolder own;
    own.path = path;
    const QFileInfo place(path);
    const QString name = place.fileName();
    const QRegularExpression making = MakingNames(name);
    RemoveUnlockedFolders(
        place.path(), [&making](const QString& found) { return making.match(found).hasMatch(); },
        [&name](int folder) { return HalfMade(folder, name); });
    Descriptor folder = OpenFolder(path);
    if (!folder.IsOpen() && errno == ENOENT) {
        // Where a link in its place leads nowhere, the system's reason says so.
        const Descriptor parent = OpenFolder(place.path());
        own.made = parent.IsOpen() && MakeMarkedFolder(parent.Get(), name, mode);
        if (own.made || (parent.IsOpen() && errno == EEXIST)) folder = OpenFolder(path);
    }
    if (!folder.IsOpen()) {
        own.cannotMake = SystemErrorText(errno);
        return own;
    }
    const Descriptor mark = MarkOf(folder.Get(), name);
    own.notMarked = !mark.IsOpen();
    if (own.notMarked || !(own.refusal = WhyOthersReach(folder.Get(), path)).isEmpty()) return own;
    LockBy(own, mark.Get());
    return own;
}

bool IsMarkedFolder(const QString& path) {
    const Descriptor folder = OpenFolder(path);
    return folder.IsOpen() && MarkOf(folder.Get(), QFileInfo(path).fileName()).IsOpen() &&
           WhyOthersReach(folder.Get(), path).isEmpty();
}

QString OwnFolderMarkName() { return QString::fromLatin1(kOwnFolderMark); }

std::optional<UnusedMarkedFolder> HoldUnusedMarkedFolder(const QString& parent, const QString& name) {
    UnusedMarkedFolder unused{JoinPath(parent, name), OpenFolder(parent), Descriptor(), nullptr};
    if (unused.parent.IsOpen()) unused.folder = OpenFolderIn(unused.parent.Get(), name);
    const Descriptor mark = unused.folder.IsOpen() ? MarkOf(unused.folder.Get(), name) : Descriptor();
    if (!mark.IsOpen() || !WhyOthersReach(unused.folder.Get(), unused.path).isEmpty()) return std::nullopt;
    unused.lock = LockDescriptor(::fcntl(mark.Get(), F_DUPFD_CLOEXEC, 0)).lock;
    if (!unused.lock) return std::nullopt;
    return unused;
}

bool RemoveUnusedMarkedFolder(const UnusedMarkedFolder& unused, QString& why) {
    if (::unlinkat(unused.folder.Get(), kOwnFolderMark, 0) != 0 && errno != ENOENT) {
        why = SystemErrorText(errno);
        return false;
    }
    const QString name = QFileInfo(unused.path).fileName();
    if (!NamesIn(unused.folder.Get()).isEmpty() || !NamesOpenFileIn(unused.parent.Get(), name, unused.folder.Get()))
        return false;
    if (::unlinkat(unused.parent.Get(), QFile::encodeName(name).constData(), AT_REMOVEDIR) == 0) return true;
    // Where something came into it meanwhile, that tells why it stays.
    if (errno != ENOTEMPTY && errno != EEXIST) why = SystemErrorText(errno);
    return false;
}

QByteArray FolderLine(int folder) {
    struct stat status {};
    return ::fstat(folder, &status) == 0 ? QByteArray::number(quint64(status.st_ino)) + '\n' : QByteArray();
}

bool NamesFolder(const QByteArray& line, int folder) {
    const QByteArray own = FolderLine(folder);
    if (own.isEmpty()) return false;
    return line == own || (!KeepsInodeNumbers(folder) && line.endsWith('\n') && line.count('\n') == 1);
}

void RemoveEndedRunFolders(const QString& parent) {
    RemoveUnlockedFolders(parent, BearsTheMark, MadeByARun, RecordedProcessEnded);
}

RunFolder::RunFolder(QString parent, const QString& program)
    : parent_(std::move(parent)),
      prefix_(NameWithEnding(program, kMark + QString(kRandomLetters, 'X')).chopped(kRandomLetters)) {}

RunFolder::~RunFolder() {
    if (lock_) {
        const std::lock_guard guard(Living().mutex);
        std::erase(Living().locks, lock_->Descriptor());
    }
    // Before its lock goes, so that no sweep meets it half removed. What stays
    // (another took its name: it may bear another run folder's) is recorded
    // again, for the next sweep to know it as a run's.
    if (folder_.IsOpen() && !RemoveFolderIn(parentFolder_.Get(), name_, folder_.Get())) RecordProcess(folder_.Get());
}

bool RunFolder::Make(QString& why) {
    parentFolder_ = OpenFolder(parent_);
    if (!parentFolder_.IsOpen()) {
        why = SystemErrorText(errno);
        return false;
    }
    // Where another account may write, what the run writes could be led elsewhere.
    if (why = WhyOthersReach(parentFolder_.Get(), parent_); !why.isEmpty()) return false;
    RemoveEndedRunFolders(parent_);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString name = prefix_ + RandomLetters();
        const QByteArray path = QFile::encodeName(name);
        if (::mkdirat(parentFolder_.Get(), path.constData(), 0700) != 0) {
            if (errno == EEXIST) continue;
            why = SystemErrorText(errno);
            return false;
        }
        // Locked before it is put to use; a sweep that locked it first, or
        // the user, takes it away, and another name is tried.
        Descriptor folder = OpenFolderIn(parentFolder_.Get(), name);
        if (!folder.IsOpen() && errno == ENOENT) continue;
        FileLockAttempt locked =
            folder.IsOpen() ? LockDescriptor(::fcntl(folder.Get(), F_DUPFD_CLOEXEC, 0)) : FileLockAttempt();
        if (locked.heldElsewhere) continue;
        // Any other failure ends the attempt with its own reason. Where no
        // lock can be had at all, the process the folder records tells.
        if (!folder.IsOpen() || (!locked.lock && !locked.keepsNoLocks)) {
            why = folder.IsOpen() ? locked.error : SystemErrorText(errno);
            // Still empty: nothing of the run is in it yet.
            ::unlinkat(parentFolder_.Get(), path.constData(), AT_REMOVEDIR);
            return false;
        }
        RecordProcess(folder.Get());
        if (!NamesOpenFileIn(parentFolder_.Get(), name, folder.Get())) continue;
        name_ = name;
        path_ = JoinPath(parent_, name);
        folder_ = std::move(folder);
        lock_ = std::move(locked.lock);
        if (lock_) {
            const std::lock_guard guard(Living().mutex);
            Living().locks.push_back(lock_->Descriptor());
        }
        return true;
    }
    why = SystemErrorText(EEXIST);
    return false;
}

QString RunFolder::File(const QString& name) const { return JoinPath(path_, name); }

int RunFolder::MakeFile(const QString& name) const {
    return ::openat(folder_.Get(), QFile::encodeName(name).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

int LockOfRunFolder(const QString& folder) {
    const std::lock_guard guard(Living().mutex);
    const auto named = std::find_if(Living().locks.begin(), Living().locks.end(),
                                    [&folder](int lock) { return NamesOpenFile(folder, lock); });
    return named == Living().locks.end() ? -1 : *named;
}
