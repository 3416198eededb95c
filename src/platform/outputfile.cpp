#include "platform/outputfile.h"

#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <functional>
#include <optional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The room a part's name takes beyond the output's, and what it looks like.
const QString kPartSuffix = QStringLiteral(".XXXXXX.part");
const QString kPartPattern = QStringLiteral("\\.[A-Za-z]{6}\\.part");
constexpr int kNameAttempts = 100;

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// The start of the names of target's parts: its own name, cut short where a
// part's whole name would not fit.
QString PartHead(const QFileInfo& target) {
    return NameWithEnding(target.fileName(), kPartSuffix).chopped(kPartSuffix.size());
}

QString NewPartName(const QString& head) { return head + '.' + RandomLetters(6) + QStringLiteral(".part"); }

// The first new part's name in folder that make gives a file, trying another
// while make fails with EEXIST (a file has the name); the path, or nothing
// with errno set.
std::optional<QString> FreePartName(const QString& folder, const QString& head,
                                    const std::function<bool(const QByteArray& part)>& make) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString part = JoinPath(folder, NewPartName(head));
        if (make(Native(part))) return part;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

// Gives the unnamed file open at descriptor a new part's name in folder.
std::optional<QString> LinkIn(int descriptor, const QString& folder, const QString& head) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(descriptor);
    return FreePartName(folder, head, [&self](const QByteArray& part) {
        return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, part.constData(), AT_SYMLINK_FOLLOW) == 0;
    });
}

// A new part made under its name at once, where the file system makes no
// unnamed file; locked right after.
std::optional<QString> CreateNamed(int& descriptor, const QString& folder, const QString& head) {
    const std::optional<QString> made = FreePartName(folder, head, [&descriptor](const QByteArray& part) {
        descriptor = ::open(part.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return descriptor >= 0;
    });
    if (made) LockOpenFile(descriptor);
    return made;
}

QString CannotWrite(const QString& path, const QString& why) {
    return QStringLiteral("cannot write output: %1: %2").arg(path, why);
}

void DeleteStalePartsMatching(const QString& folder, const QString& namePattern) {
    DeleteUnlockedFilesNamed(folder, namePattern + kPartPattern);
}

}  // namespace

OutputFile::OutputFile(QString path) : path_(std::move(path)), target_(InReachedFolder(path_)) {}

OutputFile::~OutputFile() {
    if (!committed_ && !part_.isEmpty()) ::unlink(Native(part_).constData());
    if (descriptor_ >= 0) ::close(descriptor_);
}

bool OutputFile::Open(QString& why) {
    const QFileInfo target(target_);
    const QString folder = target.path();
    const QString head = PartHead(target);
    // Made unnamed and locked before it is named, so that no sweep ever meets it
    // unlocked; a new file gets the permissions the user's umask leaves.
    const int unnamed = ::open(Native(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (unnamed >= 0) {
        LockOpenFile(unnamed);
        if (const std::optional<QString> part = LinkIn(unnamed, folder, head)) {
            descriptor_ = unnamed;
            part_ = *part;
            return true;
        }
        ::close(unnamed);  // named the other way, which says why where that fails too
    } else if (errno != EOPNOTSUPP && errno != EISDIR) {
        why = SystemErrorText(errno);
        return false;
    }
    if (const std::optional<QString> part = CreateNamed(descriptor_, folder, head)) {
        part_ = *part;
        return true;
    }
    why = SystemErrorText(errno);
    return false;
}

bool OutputFile::Open(QStringList& reasons) {
    QString why;
    if (Open(why)) return true;
    reasons << CannotWrite(path_, why);
    return false;
}

bool OutputFile::Commit(QString& why) {
    // One rename over the earlier file: at every moment the name holds the earlier
    // file or the new one, whenever the run is stopped.
    if (::rename(Native(part_).constData(), Native(target_).constData()) != 0) {
        why = SystemErrorText(errno);
        return false;
    }
    committed_ = true;
    return true;
}

bool OutputFile::Commit(QStringList& reasons) {
    QString why;
    if (Commit(why)) return true;
    reasons << CannotWrite(path_, why);
    return false;
}

void DeleteStaleParts(const QString& path) {
    const QFileInfo target(InReachedFolder(path));
    DeleteStalePartsMatching(target.path(), QRegularExpression::escape(PartHead(target)));
}

void DeleteStalePartsIn(const QString& folder) { DeleteStalePartsMatching(folder, QStringLiteral(".+")); }

QStringList StaleParts(const QString& path) {
    const QFileInfo target(InReachedFolder(path));
    const QRegularExpression names(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(PartHead(target)) + kPartPattern));
    QStringList parts;
    for (const QString& name :
         QDir(FileSystemPath(target.path())).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Time)) {
        const QString part = JoinPath(target.path(), name);
        if (names.match(name).hasMatch() && !TryLockNamedFile(part).heldElsewhere) parts << part;
    }
    return parts;
}
