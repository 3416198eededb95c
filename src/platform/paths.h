#pragma once
// One path policy for the whole program. Paths we make use "/"; every splitter
// accepts "/" and "\" (projects may come from elsewhere). A path is absolute when
// it starts with a separator or has ":" as its second character (a drive path).

#include <QString>

bool IsPathSeparator(QChar c);
// Index of the last "/" or "\", or -1.
qsizetype LastSeparatorIndex(const QString& path);
bool EndsWithSeparator(const QString& path);

bool IsAbsolutePath(const QString& path);

// folder + "/" + name, without doubling a separator the folder already ends in.
QString JoinPath(const QString& folder, const QString& name);

// A path as the file system takes it: "\" becomes "/".
QString FileSystemPath(const QString& path);

// An absolute path as it stands; a relative one below baseFolder.
QString ResolvePath(const QString& baseFolder, const QString& path);
