#include "platform/outputfile.h"

#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kMark = QStringLiteral(".orvelline.");
// One digit each, so that all the part names of an output are cut alike.
constexpr int kPartNumbers = 9;
constexpr PartEnding kEndings[] = {PartEnding::Part, PartEnding::Avi};

QString EndingText(PartEnding ending) {
    return ending == PartEnding::Avi ? QStringLiteral(".avi.avi") : QStringLiteral(".part");
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// The names a part of target (named in the folder the system reaches) with
// ending can bear, in the order a new part takes them.
QStringList NumberedPaths(const QFileInfo& target, PartEnding ending) {
    const QString tail = EndingText(ending);
    const QString head = NameWithEnding(target.fileName(), kMark + '1' + tail).chopped(1 + tail.size());
    QStringList paths;
    for (int number = 1; number <= kPartNumbers; ++number)
        paths << JoinPath(target.path(), head + QString::number(number) + tail);
    return paths;
}

// The note a writer puts on its part, naming the folder it is written in and
// the output it is a part of, which no file of the user's bears: a sweep of a
// user's folder takes only what a writer of the program made there, never a
// file by its name alone, nor a part copied there with its note from another
// folder (cp -a, rsync -X, a move across file systems), which is the user's.
// The folder is named by its device and inode, which hold wherever it is
// reached from and whatever it is renamed to; a note names it and the output
// "DEVICE:INODE/NAME". It goes on before the part takes the output's name.
constexpr char kOutputNote[] = "user.orvelline.output";

// The folder at path as its note names it; empty when it cannot be looked at.
QString FolderIdentity(const QString& folder) {
    struct stat status {};
    if (::stat(Native(folder).constData(), &status) != 0) return {};
    return QStringLiteral("%1:%2").arg(status.st_dev).arg(status.st_ino);
}

void NoteOutput(int descriptor, const QFileInfo& target) {
    const QString folder = FolderIdentity(target.path());
    if (folder.isEmpty()) return;
    const QByteArray note = (folder + QLatin1Char('/') + target.fileName()).toUtf8();
    ::fsetxattr(descriptor, kOutputNote, note.constData(), size_t(note.size()), 0);  // none where the system keeps none
}

void DropOutputNote(int descriptor) { ::fremovexattr(descriptor, kOutputNote); }

// The name of the output a part's note names, when it names folder (as
// FolderIdentity gives it); else empty: no note, a part copied from another
// folder, or one that an earlier version of the program noted with the
// output's name alone, which only a write of that output takes away.
QString OutputOfNote(const QString& noted, const QString& folder) {
    const qsizetype slash = noted.indexOf(QLatin1Char('/'));
    if (slash < 0 || QStringView(noted).left(slash) != folder) return {};
    const QString output = noted.mid(slash + 1);
    return output.contains(QLatin1Char('/')) ? QString() : output;
}

// The same of the file at path, as its writer noted it there. Never through a link.
QString NotedOutput(const QString& path, const QString& folder) {
    return OutputOfNote(ReadNote(path, kOutputNote), folder);
}

// The output a part's name is of, as NumberedPaths names a part (the output's
// name perhaps cut short, the mark, one number and an ending); empty where the
// name is no part's.
QString OutputOfPartName(const QString& name) {
    for (const PartEnding ending : kEndings) {
        const QString tail = EndingText(ending);
        if (!name.endsWith(tail)) continue;
        const QStringView numbered = QStringView(name).chopped(tail.size());
        if (numbered.isEmpty() || numbered.back() < QLatin1Char('1') || numbered.back() > QChar('0' + kPartNumbers))
            continue;
        const QStringView marked = numbered.chopped(1);
        if (marked.size() > kMark.size() && marked.endsWith(kMark)) return marked.chopped(kMark.size()).toString();
    }
    return {};
}

QStringList PartPathsOf(const QFileInfo& target) {
    QStringList paths;
    for (const PartEnding ending : kEndings) paths << NumberedPaths(target, ending);
    return paths;
}

// Whether the file at part bears a note that names another output or another
// folder than target's, whose identity folder is: a part copied here with its
// note (cp -a), which is the user's, not one a writer of target left. A file
// without a note, or with an earlier version's, is taken by its name.
bool NotedElsewhere(const QString& part, const QFileInfo& target, const QString& folder) {
    const QString noted = ReadNote(part, kOutputNote);
    return noted.contains(QLatin1Char('/')) && OutputOfNote(noted, folder) != target.fileName();
}

void DeleteStalePartsOf(const QFileInfo& target) {
    const QString folder = FolderIdentity(target.path());
    for (const QString& part : PartPathsOf(target))
        if (!NotedElsewhere(part, target, folder)) DeleteUnlessLocked(part);
}

// The first of paths that make gives a file, passing over those that a file
// has (make fails with EEXIST); the path, or nothing with errno set.
std::optional<QString> FreePartName(const QStringList& paths, const std::function<bool(const QByteArray&)>& make) {
    for (const QString& part : paths) {
        if (make(Native(part))) return part;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;  // every name is a living writer's: errno says EEXIST
}

// Gives the unnamed file open at descriptor the first free name of paths.
std::optional<QString> LinkIn(int descriptor, const QStringList& paths) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(descriptor);
    return FreePartName(paths, [&self](const QByteArray& part) {
        return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, part.constData(), AT_SYMLINK_FOLLOW) == 0;
    });
}

// A new part made under its name at once, where the file system makes no
// unnamed file, and locked right after. Another copy's sweep may meet it in
// between and delete it: a part that no longer bears its name once it is
// locked is made anew.
std::optional<QString> CreateNamed(int& descriptor, const QStringList& paths) {
    for (int attempt = 0; attempt < kPartNumbers; ++attempt) {
        const std::optional<QString> made = FreePartName(paths, [&descriptor](const QByteArray& part) {
            descriptor = ::open(part.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            return descriptor >= 0;
        });
        if (!made) return std::nullopt;
        LockOpenFile(descriptor);
        if (NamesOpenFile(*made, descriptor)) return made;
        ::close(descriptor);
        descriptor = -1;
    }
    errno = EAGAIN;
    return std::nullopt;
}

// Why no part can be made when every name of one is taken. Where the file
// system keeps no locks, the parts that stopped writers left cannot be told
// from those being written and stay: the words name them and what to do.
QString EveryPartNameTaken(const QStringList& paths) {
    if (std::none_of(paths.begin(), paths.end(), KeepsNoLocks)) return SystemErrorText(EEXIST);
    return QStringLiteral(
               "The files %1 to %2 beside it, left by earlier writes of it, are in the way. Its file system "
               "keeps no locks, so the program cannot tell whether another copy of it is still writing "
               "them or a write that was stopped left them. Once no copy of the program is writing this "
               "file, delete those files and try again.")
        .arg(QFileInfo(paths.first()).fileName(), QFileInfo(paths.last()).fileName());
}

QString CannotWrite(const QString& path, const QString& why) {
    return QStringLiteral("cannot write output: %1: %2").arg(path, why);
}

}  // namespace

OutputFile::OutputFile(QString path, PartEnding ending)
    : path_(std::move(path)), target_(InReachedFolder(path_)), ending_(ending) {}

OutputFile::~OutputFile() {
    // By its name only while the name is still this part's: a program given the
    // part may have taken it away, and another writer's part taken the name since.
    if (!committed_ && descriptor_ >= 0 && NamesOpenFile(part_, descriptor_)) ::unlink(Native(part_).constData());
    if (descriptor_ >= 0) ::close(descriptor_);
}

bool OutputFile::Open(QString& why) {
    const QFileInfo target(target_);
    DeleteStalePartsOf(target);  // what writers stopped part way left of this output
    const QStringList paths = NumberedPaths(target, ending_);
    // Made unnamed and locked before it is named, so that no sweep ever meets it
    // unlocked; a new file gets the permissions the user's umask leaves.
    const int unnamed = ::open(Native(target.path()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (unnamed >= 0) {
        LockOpenFile(unnamed);
        NoteOutput(unnamed, target);
        if (const std::optional<QString> part = LinkIn(unnamed, paths)) {
            descriptor_ = unnamed;
            part_ = *part;
            return true;
        }
        ::close(unnamed);  // named the other way, which says why where that fails too
    } else if (errno != EOPNOTSUPP && errno != EISDIR) {
        why = SystemErrorText(errno);
        return false;
    }
    if (const std::optional<QString> part = CreateNamed(descriptor_, paths)) {
        NoteOutput(descriptor_, target);
        part_ = *part;
        return true;
    }
    why = errno == EEXIST ? EveryPartNameTaken(paths) : SystemErrorText(errno);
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
    DropOutputNote(descriptor_);  // what it names is whole now
    committed_ = true;
    return true;
}

bool OutputFile::Commit(QStringList& reasons) {
    QString why;
    if (Commit(why)) return true;
    reasons << CannotWrite(path_, why);
    return false;
}

MarkedNames::MarkedNames(const QString& folder) {
    DIR* entries = ::opendir(Native(folder).constData());
    if (!entries) return;
    const QByteArray mark = kMark.toLatin1();
    while (const dirent* entry = ::readdir(entries)) {
        if (!std::strstr(entry->d_name, mark.constData())) continue;
        struct stat status {};
        const bool isFolder = entry->d_type == DT_UNKNOWN  // where the file system does not say
                                  ? ::fstatat(::dirfd(entries), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                                        S_ISDIR(status.st_mode)
                                  : entry->d_type == DT_DIR;
        (isFolder ? folders_ : files_) << QFile::decodeName(entry->d_name);
    }
    ::closedir(entries);
}

std::shared_ptr<const MarkedNames> MarkedNames::Of(const QString& folder) {
    static std::map<QString, std::weak_ptr<const MarkedNames>> held;
    if (std::shared_ptr<const MarkedNames> living = held[folder].lock()) return living;
    std::erase_if(held, [](const auto& listing) { return listing.second.expired(); });
    std::shared_ptr<const MarkedNames> listed(new MarkedNames(folder));
    held[folder] = listed;
    return listed;
}

QStringList PartPaths(const QString& path) { return PartPathsOf(QFileInfo(InReachedFolder(path))); }

void DeleteStaleParts(const QString& path) { DeleteStalePartsOf(QFileInfo(InReachedFolder(path))); }

void DeleteStalePartsInOwnFolder(const QString& folder, const QString& outputs, const WriterEnded& ended) {
    const QRegularExpression outputName(QRegularExpression::wildcardToRegularExpression(outputs),
                                        QRegularExpression::CaseInsensitiveOption);
    const std::shared_ptr<const MarkedNames> marked = MarkedNames::Of(folder);
    for (const QString& name : marked->Files())
        if (const QString output = OutputOfPartName(name); !output.isEmpty() && outputName.match(output).hasMatch())
            DeleteUnlessLocked(JoinPath(folder, name), ended);
}

void DeleteNotedStalePartsIn(const QString& folder) {
    const std::shared_ptr<const MarkedNames> marked = MarkedNames::Of(folder);
    const QString here = FolderIdentity(folder);
    if (here.isEmpty()) return;
    for (const QString& name : marked->Files()) {
        const QString part = JoinPath(folder, name);
        const QString output = NotedOutput(part, here);
        if (output.isEmpty()) continue;
        for (const QString& named : PartPathsOf(QFileInfo(JoinPath(folder, output))))
            if (QFileInfo(named).fileName() == name) DeleteUnlessLocked(part);
    }
}

QStringList StaleParts(const QString& path) {
    QList<QFileInfo> parts;
    for (const QString& part : PartPaths(path)) {
        const QFileInfo info(part);
        if (info.isFile() && !TryLockNamedFile(part).heldElsewhere) parts << info;
    }
    std::sort(parts.begin(), parts.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    QStringList paths;
    for (const QFileInfo& part : parts) paths << part.filePath();
    return paths;
}
