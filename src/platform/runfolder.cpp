#include "platform/runfolder.h"

#include "platform/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <mutex>
#include <optional>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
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

// What keeps the folder at holder, whose status is given, from letting the
// folder at path it holds keep its name: another account that may rename what
// it holds.
QString WhyOthersRenameIn(const struct stat& status, const QString& holder, const QString& path) {
    if (status.st_uid != ::geteuid() && status.st_uid != 0)
        return QStringLiteral(
                   "The folder %1 belongs to another account (user id %2), which can rename what it holds, %3 "
                   "among it, and so lead the program's files elsewhere. Have it given to the superuser (root) "
                   "and try again.")
            .arg(holder)
            .arg(status.st_uid)
            .arg(path);
    if (!(status.st_mode & (S_IWGRP | S_IWOTH)) || (status.st_mode & S_ISVTX)) return {};
    // A folder of the user's own is the user's to close; in one shared by the
    // accounts, its sticky bit keeps each to its own names.
    const QString whatToDo = status.st_uid == ::geteuid()
                                 ? QStringLiteral("Make it writable by you alone (chmod go-w \"%1\")").arg(holder)
                                 : QStringLiteral("Give it the sticky bit (chmod +t \"%1\")").arg(holder);
    return QStringLiteral(
               "Other accounts can rename what the folder %1 holds, %2 among it, and so lead the program's files "
               "elsewhere: its group or everyone may write in it, and it has no sticky bit (its mode is %3). %4 and "
               "try again.")
        .arg(holder, path, ModeText(status.st_mode), whatToDo);
}

// Whether a shared folder of that status is itself the folder of the user's
// work: the user's, and nobody else may write in it.
bool IsTheUsersAlone(const struct stat& status) {
    return status.st_uid == ::geteuid() && !(status.st_mode & (S_IWGRP | S_IWOTH));
}

// The name of this user's own folder in a shared folder: the user's id.
QString OwnName() { return QString::number(::geteuid()); }

// Whether what bears the user's name in the folder open as shared (a folder,
// or a link or a file) is the user's: no other account can make it.
bool NamedIsTheUsers(int shared) {
    struct stat status {};
    return ::fstatat(shared, QFile::encodeName(OwnName()).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           status.st_uid == ::geteuid();
}

// A folder of this user's own that the program made in the folder open as
// shared where another account took the user's name: the user's id, a dot and
// random letters, made open to the user alone, and known again by that: no
// other account can make a folder that is this user's.
bool IsOwnFolderBesideTheName(int shared, const QString& name) {
    static const QRegularExpression named(
        QRegularExpression::anchoredPattern(OwnName() + QStringLiteral("\\.[A-Za-z0-9]{%1}").arg(kRandomLetters)));
    struct stat status {};
    return named.match(name).hasMatch() &&
           ::fstatat(shared, QFile::encodeName(name).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 07777) == 0700;
}

// The name of this user's own folder in the folder open as shared, where one
// is there: the user's name where what bears it is the user's, else the first
// by name of the user's folders beside it. Only what is the user's counts, and
// nothing another account makes, renames or removes can be: so copies of the
// program find the same folder however another account renames its own in
// and out of the user's name.
std::optional<QString> OwnNameIn(int shared) {
    if (NamedIsTheUsers(shared)) return OwnName();
    QStringList names = NamesIn(shared);
    names.sort();
    for (const QString& name : std::as_const(names))
        if (IsOwnFolderBesideTheName(shared, name)) return name;
    return std::nullopt;
}

// Makes a folder of that name in the folder open as shared, exactly of the
// mode its kind is known by, whatever the umask took from it; false, with
// errno set, where it cannot be.
bool MakeFolderOpenToTheUserAlone(int shared, const QString& name) {
    if (::mkdirat(shared, QFile::encodeName(name).constData(), 0700) != 0) return false;
    const Descriptor made = OpenFolderIn(shared, name);
    return made.IsOpen() && ::fchmod(made.Get(), 0700) == 0;
}

// Makes this user's own folder in the folder open as shared, which holds none:
// of the user's name, else, where another account holds that name, beside it.
// The name of the user's own folder then (OwnNameIn), so that copies that made
// one each at once end in the same; nothing, with tried the name that could
// not be made and errno set, where none could be.
std::optional<QString> MakeOwnFolderIn(int shared, QString& tried) {
    tried = OwnName();
    if (MakeFolderOpenToTheUserAlone(shared, tried)) return OwnNameIn(shared).value_or(tried);
    if (errno != EEXIST) return std::nullopt;
    // Another account's, or one another copy made meanwhile.
    if (std::optional<QString> made = OwnNameIn(shared)) return made;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        tried = OwnName() + QLatin1Char('.') + RandomLetters();
        if (MakeFolderOpenToTheUserAlone(shared, tried)) return OwnNameIn(shared).value_or(tried);
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

// The folder at path, made where missing as the user's and closed to others'
// writing whatever the umask would let them, open, with its status in status;
// not open, with errno set, where it cannot be: where the name leads, a link
// that leads nowhere or round in a loop says so.
Descriptor MadeAndOpened(const QString& path, struct stat& status) {
    if (::mkdir(QFile::encodeName(path).constData(), 0755) != 0 && errno != EEXIST) return Descriptor();
    Descriptor folder = OpenFolder(path);
    if (folder.IsOpen() && ::fstat(folder.Get(), &status) != 0) return Descriptor();
    return folder;
}

// Why the folder of that name in the folder open as holder, at path, which
// could not be opened for error, is no folder of the user's own.
QString WhyNotOpenedIn(int holder, const QString& name, const QString& path, int error) {
    struct stat status {};
    if (::fstatat(holder, QFile::encodeName(name).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode))
        return QStringLiteral(
                   "%1 is a link, where the program works only in a folder of your own. Remove the link and try "
                   "again.")
            .arg(path);
    return QStringLiteral("The folder %1 cannot be opened: %2").arg(path, SystemErrorText(error));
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

QString OwnFolderIn(const QString& shared) {
    const Descriptor folder = OpenFolder(shared);
    struct stat status {};
    if (!folder.IsOpen() || ::fstat(folder.Get(), &status) != 0 || IsTheUsersAlone(status)) return shared;
    return JoinPath(shared, OwnNameIn(folder.Get()).value_or(OwnName()));
}

OwnFolder OpenOwnFolderIn(const QString& shared) {
    OwnFolder own{shared, Descriptor(), {}, {}};
    struct stat status {};
    Descriptor holder = MadeAndOpened(shared, status);
    if (!holder.IsOpen()) {
        own.cannotMake = SystemErrorText(errno);
        return own;
    }
    if (IsTheUsersAlone(status)) {
        own.folder = std::move(holder);
        return own;
    }
    std::optional<QString> name = OwnNameIn(holder.Get());
    own.path = JoinPath(shared, name.value_or(OwnName()));
    // Nothing is made, nor used, where another account could rename it.
    if (own.refusal = WhyOthersRenameIn(status, shared, own.path); !own.refusal.isEmpty()) return own;
    QString tried;
    if (!name && !(name = MakeOwnFolderIn(holder.Get(), tried))) {
        own.path = JoinPath(shared, tried);
        own.cannotMake = SystemErrorText(errno);
        return own;
    }
    own.path = JoinPath(shared, *name);
    // Never through a link in the own folder's place: what it leads to is no folder of the user's own.
    Descriptor folder = OpenFolderIn(holder.Get(), *name);
    if (!folder.IsOpen()) own.refusal = WhyNotOpenedIn(holder.Get(), *name, own.path, errno);
    else if ((own.refusal = WhyOthersReach(folder.Get(), own.path)).isEmpty())
        own.folder = std::move(folder);
    return own;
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
