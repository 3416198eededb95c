#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool IsPathSeparator(QChar c) { return c == '/'; }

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

QString PathFromLocation(const QString& location) {
    QString path = location;
    path.replace(kLocationSeparator, '/');
    return path;
}

bool LocationCannotHold(const QString& path) { return path.contains(kLocationSeparator); }

QString PathOnOneLine(const QString& path) {
    // Signs the usual fonts draw: the control pictures (U+2400 on) are missing from most.
    constexpr char16_t kLineBreakSign = 0x21B5;  // "↵"
    constexpr char16_t kOtherControlSign = 0xFFFD;
    QString shown = path;
    for (QChar& c : shown) {
        if (c == u'\n' || c == u'\r') c = QChar(kLineBreakSign);
        else if (c.unicode() < 0x20 && c != u'\t')
            c = QChar(kOtherControlSign);
    }
    return shown;
}

QString ResolvePath(const QString& baseFolder, const QString& path) {
    return IsAbsolutePath(path) ? path : JoinPath(baseFolder, path);
}

namespace {

// As many links as the system follows in one path before it gives up (ELOOP).
constexpr int kMostLinksFollowed = 40;

// A folder as the file system resolves it; cleaned as text when it is not there.
QString ReachedFolder(const QString& folder) {
    const QString real = QFileInfo(folder).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(folder) : real;
}

}  // namespace

// ".." after a link leads into the link's target, not back to the folder before
// it, so a path is never cleaned as text while its folder is there.
QString InReachedFolder(const QString& path) {
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.path()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(path) : JoinPath(folder, info.fileName());
}

QString ReachedPath(const QString& path) {
    const QString file = QFileInfo(path).canonicalFilePath();
    if (!file.isEmpty()) return file;
    // A link leading nowhere reaches the file it names, as a write through it
    // makes that file; links in a loop reach nothing but themselves.
    QString reached = path;
    for (int links = 0; links < kMostLinksFollowed && QFileInfo(reached).isSymLink(); ++links)
        reached = QFileInfo(reached).symLinkTarget();
    return InReachedFolder(QFileInfo(reached).isSymLink() ? path : reached);
}

QString LocationFrom(const QString& folder, const QString& file) {
    const QString target = InReachedFolder(file);
    const QString relative = QDir(ReachedFolder(folder)).relativeFilePath(target);
    return QDir::isAbsolutePath(relative) ? target : relative;
}

bool NameFits(const QString& name) {
    constexpr qsizetype kNameBytes = 255;  // the longest name of a file or folder
    return QFile::encodeName(name).size() <= kNameBytes;
}

QString NameWithEnding(const QString& name, const QString& ending) {
    QString head = name;
    while (!head.isEmpty() && !NameFits(head + ending)) {
        head.chop(1);
        if (!head.isEmpty() && head.back().isHighSurrogate()) head.chop(1);
    }
    return head + ending;
}

QString ReplaceExtension(const QString& path, const QString& extension) {
    const qsizetype nameStart = LastSeparatorIndex(path) + 1;
    const qsizetype dot = path.lastIndexOf('.');
    return (dot >= nameStart ? path.left(dot) : path) + extension;
}

QString LogPathFor(const QString& outputPath) { return ReplaceExtension(outputPath, QStringLiteral(".log")); }

bool IsJpegPath(const QString& path) { return path.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive); }
