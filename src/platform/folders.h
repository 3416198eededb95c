#pragma once
// Folders as the file system resolves them, beside files.h: whether a file lies
// in a folder, and making a folder with the system's reason when it cannot be.

#include <QString>

// Whether the file lies directly in folder, whatever path names either (a link
// to the folder or on the way, ".."): the folder of its name is that folder or,
// for a file that is a link, the folder of the file it leads to is.
bool LiesInFolder(const QString& path, const QString& folder);

// Makes a folder and any missing parents; true when it exists afterwards, else
// false with the system's reason ("Permission denied") in why.
bool MakeFolderSayingWhy(const QString& path, QString& why);
