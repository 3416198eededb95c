#include "platform/outputfile.h"

#include "platform/filelock.h"
#include "platform/paths.h"

#include <sys/stat.h>
#include <filesystem>
#include <QFileInfo>
#include <QRegularExpression>
#include <system_error>

namespace {

// QTemporaryFile puts six letters in place of the template's "XXXXXX".
const QString kPartTemplate = QStringLiteral(".XXXXXX.part");
const QString kPartPattern = QStringLiteral("\\.[A-Za-z]{6}\\.part");

void DeleteStalePartsMatching(const QString& folder, const QString& namePattern) {
    DeleteUnlockedFilesNamed(folder, namePattern + kPartPattern);
}

}  // namespace

OutputFile::OutputFile(QString path) : path_(std::move(path)), temporary_(path_ + kPartTemplate) {}

bool OutputFile::Open(QStringList& reasons) {
    if (temporary_.open()) {
        // On a file system without locks a sweep cannot lock the part either, and leaves it.
        LockOpenFile(temporary_.handle());
        // A temporary file is private; the output gets the permissions of any new file.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(temporary_.handle(), 0666 & ~mask);
        return true;
    }
    reasons << QStringLiteral("cannot write output: %1: %2").arg(path_, temporary_.errorString());
    return false;
}

bool OutputFile::Commit(QStringList& reasons) {
    // One rename over the earlier file: at every moment the name holds the earlier
    // file or the new one, whenever the run is stopped.
    std::error_code error;
    std::filesystem::rename(temporary_.fileName().toStdString(), path_.toStdString(), error);
    if (error) {
        reasons << QStringLiteral("cannot write output: %1: %2").arg(path_, QString::fromStdString(error.message()));
        return false;
    }
    temporary_.setAutoRemove(false);
    return true;
}

void DeleteStaleParts(const QString& path) {
    const QFileInfo output(FileSystemPath(path));
    DeleteStalePartsMatching(output.path(), QRegularExpression::escape(output.fileName()));
}

void DeleteStalePartsIn(const QString& folder) { DeleteStalePartsMatching(folder, QStringLiteral(".+")); }
