#include "platform/outputfile.h"

#include <sys/stat.h>
#include <filesystem>
#include <system_error>

OutputFile::OutputFile(QString path) : path_(std::move(path)), temporary_(path_ + QStringLiteral(".XXXXXX.part")) {}

bool OutputFile::Open(QStringList& reasons) {
    if (temporary_.open()) {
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
