#include "platform/files.h"

#include "platform/outputfile.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <string>
#include <system_error>

bool FileExists(const QString& path) {
    QFileInfo info(FileSystemPath(path));
    return info.exists() && info.isFile();
}

bool FolderExists(const QString& path) { return QFileInfo(FileSystemPath(path)).isDir(); }

int WriteRefusal(const QString& path) {
    const QByteArray name = QFile::encodeName(FileSystemPath(path));
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) return 0;
    if (!(status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) return EACCES;
    return ::access(name.constData(), W_OK) == 0 ? 0 : errno;
}

bool IsSameFile(const QString& first, const QString& second) {
    if (first.isEmpty() || second.isEmpty()) return false;
    if (ReachedPath(first) == ReachedPath(second)) return true;
    // Hard links: two names of one file.
    struct stat one {};
    struct stat other {};
    return stat(QFile::encodeName(FileSystemPath(first)).constData(), &one) == 0 &&
           stat(QFile::encodeName(FileSystemPath(second)).constData(), &other) == 0 && one.st_dev == other.st_dev &&
           one.st_ino == other.st_ino;
}

bool DeleteFile(const QString& path) { return FileExists(path) && QFile::remove(FileSystemPath(path)); }

bool RenameFile(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(FileSystemPath(from)).toStdString(),
                            QFile::encodeName(FileSystemPath(to)).toStdString(), error);
    return !error;
}

QString SystemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

void FailWritesPastFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

namespace {

FileWriteResult WriteFailed(const QString& reason) { return {false, reason}; }

// What the system still holds back of the part meets the disk, then the part
// takes its name; error is the first failure of its writing, 0 for none.
FileWriteResult Completed(OutputFile& file, int error) {
    if (error == 0 && ::fsync(file.Handle()) != 0) error = errno;
    if (error != 0) return WriteFailed(SystemErrorText(error));  // the part goes with file
    QString why;
    if (!file.Commit(why)) return WriteFailed(why);
    return {true, QString()};
}

FileWriteResult CopyOpenFile(int source, const QString& to) {
    struct stat status {};
    if (::fstat(source, &status) != 0) return WriteFailed(SystemErrorText(errno));
    OutputFile file(to);
    QString why;
    if (!file.Open(why)) return WriteFailed(why);
    ::fchmod(file.Handle(), status.st_mode & 07777);
    int error = 0;
    for (ssize_t copied = -1; error == 0 && copied != 0;) {
        copied = ::sendfile(file.Handle(), source, nullptr, size_t(1) << 20);
        if (copied < 0 && errno != EINTR) error = errno;
    }
    return Completed(file, error);
}

}  // namespace

FileWriteResult ReplaceFile(const QString& path, const std::function<void(const ByteSink&)>& write) {
    // Through a link to the file, the file it leads to is replaced, in its own folder.
    const QString target = ReachedPath(path);
    if (FolderExists(target)) return WriteFailed(SystemErrorText(EISDIR));
    if (const int refusal = WriteRefusal(target)) return WriteFailed(SystemErrorText(refusal));
    DeleteStaleParts(target);  // what a writer stopped part way left of it
    OutputFile file(target);
    QString why;
    if (!file.Open(why)) return WriteFailed(why);
    // The new file keeps the permissions of the one it replaces.
    struct stat earlier {};
    if (::stat(QFile::encodeName(target).constData(), &earlier) == 0) ::fchmod(file.Handle(), earlier.st_mode & 07777);
    return WriteAndPutInPlace(file, write);
}

FileWriteResult WriteAndPutInPlace(OutputFile& file, const std::function<void(const ByteSink&)>& write) {
    // Written straight to the part in pieces of our own, so that a write cut
    // short or refused is seen where it happens, not at a buffered flush.
    constexpr size_t kPiece = size_t(1) << 16;
    int error = 0;
    const auto WriteOut = [&](std::string_view bytes) {
        while (error == 0 && !bytes.empty()) {
            const ssize_t written = ::write(file.Handle(), bytes.data(), bytes.size());
            if (written >= 0) bytes.remove_prefix(size_t(written));
            else if (errno != EINTR)
                error = errno;
        }
    };
    std::string gathered;
    write([&](std::string_view bytes) {
        if (gathered.empty() && bytes.size() >= kPiece) return WriteOut(bytes);
        gathered += bytes;
        if (gathered.size() < kPiece) return;
        WriteOut(gathered);
        gathered.clear();
    });
    WriteOut(gathered);
    return Completed(file, error);
}

FileWriteResult CopyFile(const QString& from, const QString& to) {
    const int source = ::open(QFile::encodeName(FileSystemPath(from)).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return WriteFailed(SystemErrorText(errno));
    const FileWriteResult copied = CopyOpenFile(source, to);
    ::close(source);
    return copied;
}

bool MakeFolder(const QString& path) {
    QString why;
    return MakeFolderSayingWhy(path, why);
}

bool MakeFolderSayingWhy(const QString& path, QString& why) {
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(FileSystemPath(path)).toStdString(), error);
    if (!error) return true;
    why = QString::fromLocal8Bit(error.message());
    return false;
}

bool LiesInFolder(const QString& path, const QString& folder) {
    const QFileInfo file(FileSystemPath(path));
    if (IsSameFile(file.path(), folder)) return true;
    const QString target = file.canonicalFilePath();
    return !target.isEmpty() && IsSameFile(QFileInfo(target).path(), folder);
}

namespace {
QStringList Entries(const QString& folder, QDir::Filters filters) {
    QDir dir(FileSystemPath(folder));
    if (!dir.exists()) return {};
    return dir.entryList(filters | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
}
}  // namespace

QStringList ListSubFolders(const QString& folder) { return Entries(folder, QDir::Dirs); }

namespace {
// A pattern with at most one '*' and no other wildcard: the text before the star
// and the text after it (the whole pattern when there is no star).
struct PlainPattern {
    QStringView head;
    QStringView tail;
    bool star = false;
};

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
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : names)
        if (match.match(name).hasMatch()) found << name;
    return found;
}

std::optional<QStringList> ReadTextLines(const QString& path) {
    QFile file(FileSystemPath(path));
    if (!FileExists(path) || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    return TextLines(file.readAll());
}

QStringList TextLines(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    text.replace("\r\n", "\n").replace('\r', '\n');
    QStringList lines = text.split('\n');
    if (text.endsWith('\n')) lines.removeLast();
    if (text.isEmpty()) lines.clear();
    return lines;
}
