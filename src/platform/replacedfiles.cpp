#include "platform/replacedfiles.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <QTemporaryDir>

QString ReplacedFiles::Kept::KeptPath() const {
    return JoinPath(folder->path(), file.mid(LastSeparatorIndex(file) + 1));
}

ReplacedFiles::ReplacedFiles() = default;

ReplacedFiles::~ReplacedFiles() { PutBack(); }

QStringList ReplacedFiles::KeepAside(const QStringList& files) {
    QStringList stayed;
    for (const QString& file : files) {
        if (!FileExists(file)) continue;
        auto folder = std::make_unique<QTemporaryDir>(FileSystemPath(file) + QStringLiteral(".kept-XXXXXX"));
        Kept kept{file, std::move(folder)};
        if (kept.folder->isValid() && RenameFile(file, kept.KeptPath())) kept_.push_back(std::move(kept));
        else
            stayed << file;
    }
    return stayed;
}

void ReplacedFiles::PutBack(const QStringList& files) {
    std::erase_if(kept_, [&files](const Kept& kept) {
        if (!files.isEmpty() && !files.contains(kept.file)) return false;
        // Left in its folder when it cannot go back, which then stays.
        if (!RenameFile(kept.KeptPath(), kept.file)) kept.folder->setAutoRemove(false);
        return true;
    });
}

void ReplacedFiles::LetGo() { kept_.clear(); }
