/*
 * Creates a uniquely named temporary file next to the target and later renames it over the target.
 * Create must succeed before Commit, and the data is written by name in between.
 */
#include "OutputFile.h"

#include <sys/stat.h>
#include <filesystem>
#include <QFile>
#include <system_error>

OutputFile::OutputFile(QString path) : path_(std::move(path)), temporary_(path_ + QStringLiteral(".XXXXXX.part")) {}

bool OutputFile::Create(QString& reason) {
    if (!temporary_.open()) {
        reason = QStringLiteral("cannot write %1: %2").arg(path_, temporary_.errorString());
        return false;
    }
    // A temporary file is private; the video gets the permissions of any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(temporary_.handle(), 0666 & ~mask);
    // Closes the handle only; the file stays, to be opened again by its name.
    temporary_.close();
    return true;
}

bool OutputFile::Commit(QString& reason) {
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temporary_.fileName()).toStdString(),
                            QFile::encodeName(path_).toStdString(), error);
    if (error) {
        reason = QStringLiteral("cannot write %1: %2").arg(path_, QString::fromStdString(error.message()));
        return false;
    }
    // The temporary name is gone after the rename, so there is nothing left to remove.
    temporary_.setAutoRemove(false);
    return true;
}
