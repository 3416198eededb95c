/*
 * Tells whether a file lies directly in a folder, also by where a link leads, and makes folders
 * with their missing parents; both pass the path through FileSystemPath before Qt or the system
 * sees it.
 */
#include "platform/folders.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <filesystem>
#include <QFile>
#include <QFileInfo>
#include <system_error>

bool LiesInFolder(const QString& path, const QString& folder) {
    const QFileInfo file(FileSystemPath(path));
    if (IsSameFile(file.path(), folder)) return true;
    const QString target = file.canonicalFilePath();
    return !target.isEmpty() && IsSameFile(QFileInfo(target).path(), folder);
}

bool MakeFolderSayingWhy(const QString& path, QString& why) {
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(FileSystemPath(path)).toStdString(), error);
    if (!error) return true;
    why = QString::fromLocal8Bit(error.message());
    return false;
}
