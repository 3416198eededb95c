/*
 * Reads command lines in a single pass with two flags, and looks up program files by exact path
 * first, then by a scan of the folder.
 */
#include "platform/commandline.h"

#include "platform/paths.h"
#include "platform/vbcompat.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>

// Tabs and line breaks are control characters and fail; an empty text passes.
bool QuotableText(const QString& text) {
    return std::none_of(text.begin(), text.end(),
                        [](QChar c) { return c == '"' || c.category() == QChar::Other_Control; });
}

QStringList SplitCommandLine(const QString& line) {
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (const QChar c : line) {
        if (c == '"') {
            // An unclosed quote groups everything up to the end of the line.
            quoted = !quoted;
            // Set by the quote itself, so that "" counts as an argument though it adds no
            // character.
            inArgument = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inArgument) arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument) arguments << current;
    return arguments;
}

std::optional<QString> FindProgramFile(const QString& program, const QString& currentFolder) {
    const QString path = ResolvePath(currentFolder, program);
    const QFileInfo info(path);
    if (info.isFile()) return path;
    const QDir folder = info.dir();
    // Sorted by name, so that among names differing only in case the same one is chosen each time.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (TextEquals(name, info.fileName())) return folder.filePath(name);
    return std::nullopt;
}
