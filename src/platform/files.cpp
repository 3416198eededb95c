/*
 * Wraps POSIX calls, std::filesystem and Qt to ask about paths, to make, rename and remove files
 * and folders, to list them, and to split text into lines. Two names count as one file when device
 * and inode number agree. A folder tree is removed through descriptors: the caller opens the
 * parent, opens the child in it and passes both on, and the child is emptied before its name is
 * checked again and dropped. System failures come back as false, an empty value or an error
 * number.
 */
#include "platform/files.h"

#include "platform/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <string>
#include <system_error>
#include <utility>

bool FileExists(const QString& path) {
    QFileInfo info(path);
    return info.exists() && info.isFile();
}

bool FolderExists(const QString& path) { return QFileInfo(path).isDir(); }

// A failure of lstat for any reason reads as not taken, also when a folder on the way may not be
// searched.
bool NameTaken(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

QString ReadNote(const QString& path, const char* note) {
    // A longer value makes lgetxattr fail with ERANGE, so it reads as empty, never as a text cut
    // short.
    char text[NAME_MAX + 64];
    const ssize_t size = ::lgetxattr(QFile::encodeName(path).constData(), note, text, sizeof text);
    return size > 0 ? QString::fromUtf8(text, size) : QString();
}

int WriteRefusal(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) return errno == ELOOP ? ELOOP : 0;
    // A file nobody may write is one its user marked read-only; whether a
    // folder takes new files the system alone tells (root may make them in any).
    if (!S_ISDIR(status.st_mode) && !(status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) return EACCES;
    // AT_EACCESS asks for the effective user, the one open() goes by; without it the real user
    // would be checked.
    return ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

bool IsSameFile(const QString& first, const QString& second) {
    if (first.isEmpty() || second.isEmpty()) return false;
    // This also settles files not made yet, for which the stat calls below fail.
    if (ReachedPath(first) == ReachedPath(second)) return true;
    // Hard links: two names of one file.
    struct stat one {};
    struct stat other {};
    return stat(QFile::encodeName(first).constData(), &one) == 0 &&
           stat(QFile::encodeName(second).constData(), &other) == 0 && one.st_dev == other.st_dev &&
           one.st_ino == other.st_ino;
}

// Inode numbers are unique only within one file system, hence the device too. While the descriptor
// is open its inode cannot be given to a new file, so equal numbers do mean the same file.
bool NamesOpenFile(const QString& path, int descriptor) {
    struct stat open {};
    struct stat named {};
    return ::fstat(descriptor, &open) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool DeleteFile(const QString& path) { return FileExists(path) && QFile::remove(path); }

bool RenameFile(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
    return !error;
}

QString SystemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

void FailWritesPastFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

bool MakeFolder(const QString& path) {
    QString why;
    return MakeFolderSayingWhy(path, why);
}

bool MakeFolderSayingWhy(const QString& path, QString& why) {
    std::error_code error;
    // An existing folder is no error but makes the call return false, so the error code is tested,
    // not the result.
    std::filesystem::create_directories(QFile::encodeName(path).toStdString(), error);
    if (!error) return true;
    why = QString::fromLocal8Bit(error.message());
    return false;
}

bool MakePrivateFolderSayingWhy(const QString& path, QString& why) {
    QStringList missing;
    // Walks up to the first name that exists. With only /home/u there, /home/u/a/b gives
    // /home/u/a, then /home/u/a/b: prepending puts parents first, as mkdir needs. The second
    // condition ends the walk where a path is its own parent.
    for (QString folder = QDir::cleanPath(path); !NameTaken(folder) && folder != QFileInfo(folder).path();
         folder = QFileInfo(folder).path())
        missing.prepend(folder);
    for (const QString& folder : std::as_const(missing)) {
        const QByteArray name = QFile::encodeName(folder);
        // The umask can take bits from mkdir's mode, so chmod sets it exactly. Folders that
        // existed before keep their mode; one that another process makes in between fails here
        // with EEXIST.
        if (::mkdir(name.constData(), 0700) != 0 || ::chmod(name.constData(), 0700) != 0) {
            why = SystemErrorText(errno);
            return false;
        }
    }
    // Catches a path that was already taken by something other than a folder, which the walk above
    // does not tell apart.
    return MakeFolderSayingWhy(path, why);
}

bool LiesInFolder(const QString& path, const QString& folder) {
    const QFileInfo file(path);
    if (IsSameFile(file.path(), folder)) return true;
    const QString target = file.canonicalFilePath();
    return !target.isEmpty() && IsSameFile(QFileInfo(target).path(), folder);
}

Descriptor::~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

// The source is left with -1, so its destructor closes nothing.
Descriptor::Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

// After the swap the other holder closes the descriptor this one had, and assigning to itself does
// no harm.
Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    return *this;
}

Descriptor OpenFolder(const QString& path) {
    return Descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

Descriptor OpenFolderIn(int parent, const QString& name) {
    return Descriptor(
        ::openat(parent, QFile::encodeName(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

bool NamesOpenFileIn(int parent, const QString& name, int descriptor) {
    struct stat open {};
    struct stat named {};
    return ::fstat(descriptor, &open) == 0 &&
           ::fstatat(parent, QFile::encodeName(name).constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

QStringList NamesIn(int folder) {
    // An open of its own, so that the listing moves no other's place in it.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // On success the stream owns the descriptor and closedir closes it; only after a failure is it
    // closed by hand.
    DIR* entries = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!entries) {
        if (listed >= 0) ::close(listed);
        return {};
    }
    // The names are all gathered before returning, so a caller may delete entries without
    // disturbing a readdir under way.
    QStringList names;
    while (const dirent* entry = ::readdir(entries))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names << QFile::decodeName(entry->d_name);
    ::closedir(entries);
    return names;
}

namespace {

// Deletes all that the folder open as folder holds. An entry that became
// another kind meanwhile is not deleted as the kind it was: a folder is never
// unlinked as a file, and a link never opened as a folder.
void EmptyFolder(int folder) {
    // Failures are passed over: whatever stays makes the removal of the folder around it fail as
    // not empty, up to RemoveFolderIn, which reports it. Each level of nesting keeps a descriptor
    // open while it is emptied.
    for (const QString& name : NamesIn(folder)) {
        const QByteArray entry = QFile::encodeName(name);
        struct stat status {};
        if (::fstatat(folder, entry.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISDIR(status.st_mode)) {
            ::unlinkat(folder, entry.constData(), 0);
            continue;
        }
        if (const Descriptor inner = OpenFolderIn(folder, name); inner.IsOpen()) EmptyFolder(inner.Get());
        ::unlinkat(folder, entry.constData(), AT_REMOVEDIR);
    }
}

}  // namespace

// What the folder held may be gone even when this returns false, since the name is checked only
// after emptying.
bool RemoveFolderIn(int parent, const QString& name, int folder) {
    EmptyFolder(folder);
    return NamesOpenFileIn(parent, name, folder) &&
           ::unlinkat(parent, QFile::encodeName(name).constData(), AT_REMOVEDIR) == 0;
}

namespace {
QStringList Entries(const QString& folder, QDir::Filters filters) {
    QDir dir(folder);
    if (!dir.exists()) return {};
    // Without Hidden and System, QDir would leave out dot-files as well as pipes, sockets and
    // device files.
    return dir.entryList(filters | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
}
}  // namespace

QStringList ListSubFolders(const QString& folder) { return Entries(folder, QDir::Dirs); }

namespace {
// A pattern with at most one '*' and no other wildcard: the text before the star
// and the text after it (the whole pattern when there is no star).
struct PlainPattern {
    // Both are views into the pattern, whose text must outlive them.
    QStringView head;
    QStringView tail;
    bool star = false;
};

// "_tmpFile_*.xml" gives the head "_tmpFile_" and the tail ".xml". Nothing is returned for a
// second star or another special character, and FindFiles then uses a regular expression.
std::optional<PlainPattern> AsPlainPattern(QStringView pattern) {
    for (const QChar c : {QChar('?'), QChar('['), QChar(']'), QChar('\\')})
        if (pattern.contains(c)) return std::nullopt;
    const qsizetype star = pattern.indexOf('*');
    if (star < 0) return PlainPattern{pattern, {}, false};
    if (pattern.indexOf('*', star + 1) >= 0) return std::nullopt;
    return PlainPattern{pattern.first(star), pattern.sliced(star + 1), true};
}

bool Matches(const PlainPattern& pattern, QStringView name) {
    if (!pattern.star) return name.compare(pattern.head, Qt::CaseInsensitive) == 0;
    // The length test keeps head and tail from sharing characters: "aba" starts with "ab" and ends
    // with "ba", but at 3 characters, not 4, it does not match "ab*ba".
    return name.size() >= pattern.head.size() + pattern.tail.size() &&
           name.startsWith(pattern.head, Qt::CaseInsensitive) && name.endsWith(pattern.tail, Qt::CaseInsensitive);
}
}  // namespace

// The program's own patterns ("*.bmp", "_tmpFile_*.xml") are compared as texts:
// compiling a regular expression for each costs more than the whole listing.
QStringList FindFiles(const QString& folder, const QString& pattern) {
    QStringList found;
    const QStringList names = Entries(folder, QDir::Files);
    if (const std::optional<PlainPattern> plain = AsPlainPattern(pattern)) {
        for (const QString& name : names)
            if (Matches(*plain, name)) found << name;
        return found;
    }
    // The expression made from the wildcard is anchored, so it must match the whole name, as the
    // plain comparison does.
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : names)
        if (match.match(name).hasMatch()) found << name;
    return found;
}

QStringList TextLines(const QByteArray& bytes) { return TextLines(QString::fromUtf8(bytes)); }

QStringList TextLines(QString text) {
    // The pair goes first: replacing a lone "\r" before it would turn "a\r\nb" into "a\n\nb", with
    // an empty line too many.
    text.replace("\r\n", "\n").replace('\r', '\n');
    QStringList lines = text.split('\n');
    // "a\nb\n" splits into "a", "b" and an empty text, which is dropped; an empty text still
    // splits into one empty line, hence the clear below.
    if (text.endsWith('\n')) lines.removeLast();
    if (text.isEmpty()) lines.clear();
    return lines;
}
