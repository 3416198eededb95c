#include "platform/files.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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

bool DeleteFile(const QString& path) { return FileExists(path) && QFile::remove(FileSystemPath(path)); }

bool MakeFolder(const QString& path) { return QDir().mkpath(FileSystemPath(path)); }

namespace {
QStringList Entries(const QString& folder, QDir::Filters filters) {
    QDir dir(FileSystemPath(folder));
    if (!dir.exists()) return {};
    return dir.entryList(filters | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
}
}  // namespace

QStringList ListSubFolders(const QString& folder) { return Entries(folder, QDir::Dirs); }

QStringList FindFiles(const QString& folder, const QString& pattern) {
    QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                             QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (const QString& name : Entries(folder, QDir::Files))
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
