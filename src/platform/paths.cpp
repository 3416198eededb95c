#include "platform/paths.h"

bool IsPathSeparator(QChar c) { return c == '/' || c == '\\'; }

qsizetype LastSeparatorIndex(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (IsPathSeparator(path[i])) return i;
    return -1;
}

bool EndsWithSeparator(const QString& path) { return !path.isEmpty() && IsPathSeparator(path.back()); }

bool IsAbsolutePath(const QString& path) {
    return (!path.isEmpty() && IsPathSeparator(path[0])) || (path.size() >= 2 && path[1] == ':');
}

QString JoinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return name;
    return EndsWithSeparator(folder) ? folder + name : folder + '/' + name;
}

QString FileSystemPath(const QString& path) {
    QString out = path;
    out.replace('\\', '/');
    return out;
}

QString ResolvePath(const QString& baseFolder, const QString& path) {
    return IsAbsolutePath(path) ? path : JoinPath(baseFolder, path);
}

QString ReplaceExtension(const QString& path, const QString& extension) {
    const qsizetype nameStart = LastSeparatorIndex(path) + 1;
    const qsizetype dot = path.lastIndexOf('.');
    return (dot >= nameStart ? path.left(dot) : path) + extension;
}

QString LogPathFor(const QString& outputPath) { return ReplaceExtension(outputPath, QStringLiteral(".log")); }

bool IsJpegPath(const QString& path) { return path.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive); }
