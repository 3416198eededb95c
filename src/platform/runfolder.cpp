#include "platform/runfolder.h"

#include "platform/paths.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// Whether a shared folder of that status may itself be the folder of the
// user's work: the user's, and nobody else may write in it.
bool IsTheUsersAlone(const struct stat& status) {
    return status.st_uid == ::geteuid() && !(status.st_mode & (S_IWGRP | S_IWOTH));
}

// The name of this user's own folder in a shared folder: the user's id.
QString OwnName() { return QString::number(::geteuid()); }

// The file in a folder the program made for its work that marks it so, and
// that its holders lock.
constexpr char kOwnFolderMark[] = ".lock";
// What a folder is named while it is being marked, after the name it is made
// for: nobody meets it unmarked under that name.
const QString kMaking = QStringLiteral(".orvelline.new-");

// What the mark of a folder made for its work under name, of that inode, says.
// The device is left out: some file systems take another number at each mount.
QByteArray MarkText(const QString& name, ino_t inode) {
    return QFile::encodeName(name) + '\n' + QByteArray::number(quint64(inode)) + '\n';
}

// The mark of the folder open as folder, open, where it is the one the program
// made for it under name: a file of this user's in it that names that name and
// this very folder. A folder renamed, or copied (a copy is another folder), or
// one the program did not make bears none; not open then.
Descriptor MarkOf(int folder, const QString& name) {
    struct stat status {};
    if (::fstat(folder, &status) != 0 || status.st_uid != ::geteuid()) return Descriptor();
    // Without waiting on a pipe that took its name.
    Descriptor mark(::openat(folder, kOwnFolderMark, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat markStatus {};
    if (!mark.IsOpen() || ::fstat(mark.Get(), &markStatus) != 0 || !S_ISREG(markStatus.st_mode) ||
        markStatus.st_uid != ::geteuid())
        return Descriptor();
    const QByteArray made = MarkText(name, status.st_ino);
    QByteArray text(made.size() + 1, '\0');
    if (::pread(mark.Get(), text.data(), size_t(text.size()), 0) != made.size() || !text.startsWith(made))
        return Descriptor();
    return mark;
}

// Gives the new folder open as made, to be named name, that mode whatever the
// umask took from it, and its mark; false, with errno set, where it cannot.
bool Mark(int made, const QString& name, mode_t mode) {
    struct stat status {};
    if (::fchmod(made, mode) != 0 || ::fstat(made, &status) != 0) return false;
    const Descriptor mark(::openat(made, kOwnFolderMark, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    const QByteArray text = MarkText(name, status.st_ino);
    const ssize_t written = mark.IsOpen() ? ::write(mark.Get(), text.constData(), size_t(text.size())) : -1;
    if (written >= 0 && written != text.size()) errno = ENOSPC;
    return written == text.size();
}

// Makes a folder of the name madeAs in the folder open as parent, marked as
// made for name; not open, with errno set, where it cannot be, and what was
// made of it is gone.
Descriptor MadeMarked(int parent, const QString& madeAs, const QString& name, mode_t mode) {
    const QByteArray path = QFile::encodeName(madeAs);
    if (::mkdirat(parent, path.constData(), 0700) != 0) return Descriptor();
    Descriptor made = OpenFolderIn(parent, madeAs);
    if (made.IsOpen() && Mark(made.Get(), name, mode)) return made;
    const int error = errno;
    if (made.IsOpen()) RemoveFolderIn(parent, madeAs, made.Get());
    else
        ::unlinkat(parent, path.constData(), AT_REMOVEDIR);
    errno = error;
    return Descriptor();
}

// Makes a folder of that name in the folder open as parent, of that mode,
// bearing its mark from before it bears the name: marked under a name of its
// own, then given the name only where nothing bears it, in one step. Where the
// file system cannot rename so (a network file system), it is made and marked
// under the name. False, with errno set (EEXIST where something bears the
// name), where it cannot be; what the attempt made is gone.
bool MakeMarkedFolder(int parent, const QString& name, mode_t mode) {
    QString making;
    Descriptor made;
    for (int attempt = 0; attempt < kAttempts && !made.IsOpen(); ++attempt) {
        making = name + kMaking + RandomLetters();
        if (!(made = MadeMarked(parent, making, name, mode)).IsOpen() && errno != EEXIST) return false;
    }
    if (!made.IsOpen()) return false;
    if (::renameat2(parent, QFile::encodeName(making).constData(), parent, QFile::encodeName(name).constData(),
                    RENAME_NOREPLACE) == 0)
        return true;
    const int error = errno;
    RemoveFolderIn(parent, making, made.Get());
    if (error == EINVAL) return MadeMarked(parent, name, name, mode).IsOpen();
    errno = error;
    return false;
}

// A folder of this user's own in a shared folder, open, with its mark open.
struct OwnFolderOpen {
    QString name;
    Descriptor folder;
    Descriptor mark;
    bool made = false;  // by the call that opened it
};

// The folder of that name in the folder open as shared, never through a link,
// where it is one the program made for it.
std::optional<OwnFolderOpen> MarkedFolderIn(int shared, const QString& name) {
    Descriptor folder = OpenFolderIn(shared, name);
    Descriptor mark = folder.IsOpen() ? MarkOf(folder.Get(), name) : Descriptor();
    if (!mark.IsOpen()) return std::nullopt;
    return OwnFolderOpen{name, std::move(folder), std::move(mark)};
}

// The names this user's own folder may bear in the folder open as shared: the
// user's id, then the names beside it there, by name.
QStringList OwnFolderNamesIn(int shared) {
    static const QRegularExpression beside(
        QRegularExpression::anchoredPattern(OwnName() + QStringLiteral("\\.[A-Za-z0-9]{%1}").arg(kRandomLetters)));
    QStringList names = NamesIn(shared).filter(beside);
    names.sort();
    return QStringList{OwnName()} + names;
}

// This user's own folder in the folder open as shared, where one is there: the
// first of the names it may bear whose folder the program made for it.
std::optional<OwnFolderOpen> OwnFolderOpenIn(int shared) {
    for (const QString& name : OwnFolderNamesIn(shared))
        if (std::optional<OwnFolderOpen> own = MarkedFolderIn(shared, name)) return own;
    return std::nullopt;
}

// Makes this user's own folder in the folder open as shared, which holds none:
// of the user's name, else, where something else bears that name, beside it;
// where another copy made the user's name's meanwhile, that one. Nothing, with
// tried the name that could not be made and errno set, where none could be.
std::optional<OwnFolderOpen> MakeOwnFolderIn(int shared, QString& tried) {
    const auto made = [&]() -> std::optional<OwnFolderOpen> {
        if (!MakeMarkedFolder(shared, tried, 0700)) return std::nullopt;
        std::optional<OwnFolderOpen> own = MarkedFolderIn(shared, tried);
        if (own) own->made = true;
        return own;
    };
    tried = OwnName();
    if (std::optional<OwnFolderOpen> own = made(); own || errno != EEXIST) return own;
    if (std::optional<OwnFolderOpen> own = OwnFolderOpenIn(shared)) return own;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        tried = OwnName() + QLatin1Char('.') + RandomLetters();
        if (std::optional<OwnFolderOpen> own = made(); own || errno != EEXIST) return own;
    }
    return std::nullopt;
}

// The shared folder at path, made where missing, marked, as the user's and
// closed to others' writing, open, with its status in status; not open, with
// errno set, where it cannot be: where the name leads, a link that leads
// nowhere or round in a loop says so.
Descriptor MadeAndOpened(const QString& path, struct stat& status) {
    Descriptor folder = OpenFolder(path);
    if (!folder.IsOpen() && errno == ENOENT) {
        const Descriptor above = OpenFolder(QFileInfo(path).path());
        if (!above.IsOpen() || (!MakeMarkedFolder(above.Get(), QFileInfo(path).fileName(), 0755) && errno != EEXIST))
            return Descriptor();
        folder = OpenFolder(path);
    }
    if (folder.IsOpen() && ::fstat(folder.Get(), &status) != 0) return Descriptor();
    return folder;
}

// This user's own folders in a shared folder beside the one a copy chose:
// copies that made their first at the same moment, while another account's
// thing came and went under the user's name, may have made one each.
struct OtherOwnFolders {
    std::optional<QString> held;  // the name of the first a copy of the program holds
    bool earlier = false;         // one comes first, which copies choose
};

// Each is looked at under a shared lock of a moment: a copy that takes it at
// that instant finds it held, and chooses again.
OtherOwnFolders OtherOwnFoldersIn(int shared, const QString& chosen) {
    OtherOwnFolders others;
    bool before = true;
    for (const QString& name : OwnFolderNamesIn(shared)) {
        if (name == chosen) {
            before = false;
            continue;
        }
        const std::optional<OwnFolderOpen> other = MarkedFolderIn(shared, name);
        if (!other) continue;
        others.earlier = others.earlier || before;
        if (!others.held && ::flock(other->mark.Get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            others.held = name;
    }
    return others;
}

// Removes the folders of those names in the folder open as shared but kept,
// which this copy made and then did not use, where no copy holds them.
void RemoveUnused(int shared, const QStringList& made, const QString& kept) {
    for (const QString& name : made) {
        const std::optional<OwnFolderOpen> unused = name == kept ? std::nullopt : MarkedFolderIn(shared, name);
        // Held while it goes.
        const FileLockAttempt unheld =
            unused ? LockDescriptor(::fcntl(unused->mark.Get(), F_DUPFD_CLOEXEC, 0)) : FileLockAttempt();
        if (unheld.lock) RemoveFolderIn(shared, name, unused->folder.Get());
    }
}

// Locks own's folder by its mark, open as mark.
void LockBy(OwnFolder& own, int mark) {
    FileLockAttempt attempt = LockDescriptor(::fcntl(mark, F_DUPFD_CLOEXEC, 0));
    own.lock = std::move(attempt.lock);
    own.heldElsewhere = attempt.heldElsewhere;
    own.cannotLock = attempt.error;
}

// Chooses this user's own folder in the folder open as shared (at path, of
// that status), makes it where there is none, opens and locks it: true once
// own tells how that went; false where the choice is made again: another
// copy holds another folder of the user's own, the folder this copy made
// (those named in made) gave way to one all choose, or was held at the instant
// another copy looked at it, or another copy gave up the one this copy found.
bool HeldOnce(OwnFolder& own, int shared, const struct stat& status, const QString& path, QStringList& made) {
    std::optional<OwnFolderOpen> open = OwnFolderOpenIn(shared);
    own.path = JoinPath(path, open ? open->name : OwnName());
    // Nothing is made, nor used, where another account could rename it.
    if (own.refusal = WhyOthersRenameIn(status, path, own.path); !own.refusal.isEmpty()) return true;
    QString tried;
    if (!open && !(open = MakeOwnFolderIn(shared, tried))) {
        own.path = JoinPath(path, tried);
        own.cannotMake = SystemErrorText(errno);
        return true;
    }
    if (open->made) made << open->name;
    const bool madeHere = made.contains(open->name);
    own.path = JoinPath(path, open->name);
    if (own.refusal = WhyOthersReach(open->folder.Get(), own.path); !own.refusal.isEmpty()) return true;
    LockBy(own, open->mark.Get());
    if (!own.lock) return !madeHere || !own.heldElsewhere;
    // A copy that made it may have given it up before this one held it.
    const bool named = NamesOpenFileIn(shared, open->name, open->folder.Get());
    const OtherOwnFolders others = named ? OtherOwnFoldersIn(shared, open->name) : OtherOwnFolders();
    if (named && !others.held && !(madeHere && others.earlier)) return true;
    own.lock.reset();
    // The folder this copy made gives way, nothing of it in use yet; and the
    // choice falls anew, on the one another copy holds or all choose, which
    // is what this copy tells where none is left.
    if (named && madeHere) RemoveFolderIn(shared, open->name, open->folder.Get());
    if (others.held) {
        own.path = JoinPath(path, *others.held);
        own.heldElsewhere = true;
    }
    return false;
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
    // Where it is missing, the hold makes it, marked; where it cannot be opened, the hold says why.
    if (!folder.IsOpen() || ::fstat(folder.Get(), &status) != 0) return shared;
    if (IsTheUsersAlone(status) && MarkOf(folder.Get(), QFileInfo(shared).fileName()).IsOpen()) return shared;
    const std::optional<OwnFolderOpen> own = OwnFolderOpenIn(folder.Get());
    return JoinPath(shared, own ? own->name : OwnName());
}

OwnFolder HoldOwnFolderIn(const QString& shared) {
    OwnFolder own;
    own.path = shared;
    struct stat status {};
    const Descriptor holder = MadeAndOpened(shared, status);
    if (!holder.IsOpen()) {
        own.cannotMake = SystemErrorText(errno);
        return own;
    }
    if (const Descriptor mark =
            IsTheUsersAlone(status) ? MarkOf(holder.Get(), QFileInfo(shared).fileName()) : Descriptor();
        mark.IsOpen()) {
        LockBy(own, mark.Get());
        return own;
    }
    QStringList made;
    bool told = false;
    for (int round = 0; round < kAttempts && !told; ++round) told = HeldOnce(own, holder.Get(), status, shared, made);
    own.heldElsewhere = own.heldElsewhere || !told;
    RemoveUnused(holder.Get(), made, own.lock ? QFileInfo(own.path).fileName() : QString());
    return own;
}

QString OwnFolderMarkName() { return QString::fromLatin1(kOwnFolderMark); }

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
