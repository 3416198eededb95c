#include "platform/files.h"

#include "platform/paths.h"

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
#include <QSaveFile>
#include <string>
#include <system_error>

bool FileExists(const QString& path) {
    QFileInfo info(FileSystemPath(path));
    return info.exists() && info.isFile();
}

bool FolderExists(const QString& path) { return QFileInfo(FileSystemPath(path)).isDir(); }

bool IsReadOnlyFile(const QString& path) {
    constexpr QFile::Permissions kAnyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const QFileInfo info(FileSystemPath(path));
    return info.exists() && (!info.isWritable() || !(info.permissions() & kAnyWrite));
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

FileWriteResult ReplaceFile(const QString& path, const std::function<void(const ByteSink&)>& write) {
    const auto Failed = [](const QString& reason) { return FileWriteResult{false, reason}; };
    if (FolderExists(path)) return Failed(SystemErrorText(EISDIR));
    if (IsReadOnlyFile(path)) return Failed(SystemErrorText(EACCES));
    QSaveFile file(FileSystemPath(path));
    if (!file.open(QIODevice::WriteOnly)) return Failed(file.errorString());
    // Written to the new file past Qt's buffer, in pieces of our own: QSaveFile
    // (Qt 6.4) takes a write cut short for a whole one and commits after its own
    // buffered flush failed, and a small file meets a full disk only at that flush.
    constexpr size_t kPiece = size_t(1) << 16;
    int error = 0;
    const auto WriteOut = [&](std::string_view bytes) {
        while (error == 0 && !bytes.empty()) {
            const ssize_t written = ::write(file.handle(), bytes.data(), bytes.size());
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
    // What the system still holds back meets the disk here.
    if (error == 0 && ::fsync(file.handle()) != 0) error = errno;
    if (error != 0) return Failed(SystemErrorText(error));  // the new file is removed with file, uncommitted
    if (!file.commit()) return Failed(file.errorString());
    return {true, QString()};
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
