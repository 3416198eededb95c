#include "generators/pageeditor/ReplacedFiles.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "services/Module1.h"

#include <filesystem>
#include <QFile>
#include <QTemporaryDir>
#include <system_error>

namespace {

// A rename, which keeps the bytes (and a link as a link) and replaces a file at to.
bool Move(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(FileSystemPath(from)).toStdString(),
                            QFile::encodeName(FileSystemPath(to)).toStdString(), error);
    return !error;
}

}  // namespace

QString ReplacedFiles::Kept::KeptPath() const { return JoinPath(folder->path(), GetFileNameOfPath(file)); }

ReplacedFiles::ReplacedFiles() = default;

ReplacedFiles::~ReplacedFiles() { PutBack(); }

QStringList ReplacedFiles::KeepAside(const QStringList& files) {
    QStringList stayed;
    for (const QString& file : files) {
        if (!FileExists(file)) continue;
        auto folder = std::make_unique<QTemporaryDir>(FileSystemPath(file) + QStringLiteral(".kept-XXXXXX"));
        Kept kept{file, std::move(folder)};
        if (kept.folder->isValid() && Move(file, kept.KeptPath())) kept_.push_back(std::move(kept));
        else
            stayed << file;
    }
    return stayed;
}

void ReplacedFiles::PutBack(const QStringList& files) {
    std::erase_if(kept_, [&files](const Kept& kept) {
        if (!files.isEmpty() && !files.contains(kept.file)) return false;
        // Left in its folder when it cannot go back, which then stays.
        if (!Move(kept.KeptPath(), kept.file)) kept.folder->setAutoRemove(false);
        return true;
    });
}

void ReplacedFiles::LetGo() { kept_.clear(); }
