#include "platform/replacedfiles.h"

#include "platform/dialogs.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/outputfile.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

// The program's mark, as on the parts of its outputs (outputfile.h): no user's
// folder has it.
const QString kKept = QStringLiteral(".orvelline.kept-");
const QString kRandomPart = QStringLiteral("XXXXXX");
// The file in a kept folder that says a Create made it: a folder of the user's
// whose name is a kept folder's holds none.
constexpr char kKeptRecord[] = ".orvelline.kept";

void RecordKeeping(const QString& folder) {
    ::close(::open(QFile::encodeName(JoinPath(folder, QString::fromLatin1(kKeptRecord))).constData(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}

// Whether a Create made the folder open as folder.
bool MadeToKeep(int folder) {
    struct stat status {};
    return ::fstatat(folder, kKeptRecord, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode);
}

// The kept folders of this run while they keep a file, and those the user has
// been told of, by their canonical paths.
QSet<QString>& KnownFolders() {
    static QSet<QString> folders;
    return folders;
}

QString Canonical(const QString& folder) { return QFileInfo(folder).canonicalFilePath(); }

// The start of the names of the folders that keep a file of this name: the name,
// cut between characters so that the random part still fits, and ".orvelline.kept-".
QString KeptFolderPrefix(const QString& name) {
    return NameWithEnding(name, kKept + kRandomPart).chopped(kRandomPart.size());
}

// The file at path as it is kept aside: beside it where the system reaches it.
// QTemporaryDir would clean ".." after a link away as text and make the folder elsewhere.
QFileInfo Beside(const QString& file) { return QFileInfo(InReachedFolder(file)); }

// The files of file's name in kept folders beside it that this run neither
// keeps nor has told of, among the marked names of its folder.
QStringList LeftKeptFiles(const QString& file, const MarkedNames& beside) {
    const QFileInfo info = Beside(file);
    const QString prefix = KeptFolderPrefix(info.fileName());
    QStringList left;
    for (const QString& name : beside.Folders()) {
        const QString folder = JoinPath(info.path(), name);
        const QString kept = JoinPath(folder, info.fileName());
        if (name.startsWith(prefix) && FileExists(kept) && !KnownFolders().contains(Canonical(folder))) left << kept;
    }
    return left;
}

void TellLeftKeptFiles(const QStringList& files) {
    QStringList left;
    for (const QString& file : files) left << LeftKeptFiles(file, *MarkedNames::Of(Beside(file).path()));
    if (left.isEmpty()) return;
    for (const QString& kept : left) KnownFolders().insert(Canonical(QFileInfo(kept).path()));
    MsgBox(QStringLiteral("A Create that did not finish kept these files aside, and they are still there as they "
                          "were:\r\n") +
               left.join(QStringLiteral("\r\n")) +
               QStringLiteral("\r\n\r\nThey stay there until you move them back or delete them."),
           vbOKOnly | vbInformation);
}

}  // namespace

QString ReplacedFiles::Kept::KeptPath() const {
    return JoinPath(folder->path(), file.mid(LastSeparatorIndex(file) + 1));
}

ReplacedFiles::ReplacedFiles() = default;

ReplacedFiles::~ReplacedFiles() { PutBack(); }

QStringList ReplacedFiles::KeepAside(const QStringList& files) {
    for (const QString& file : files)
        if (std::shared_ptr<const MarkedNames> listing = MarkedNames::Of(Beside(file).path());
            std::find(folderNames_.begin(), folderNames_.end(), listing) == folderNames_.end())
            folderNames_.push_back(std::move(listing));
    TellLeftKeptFiles(files);
    QStringList stayed;
    for (const QString& file : files) {
        if (!FileExists(file)) continue;
        const QFileInfo beside = Beside(file);
        Kept kept{
            file,
            std::make_unique<QTemporaryDir>(JoinPath(beside.path(), KeptFolderPrefix(beside.fileName()) + kRandomPart)),
            nullptr};
        if (kept.folder->isValid()) {
            kept.held = TryLockFolder(kept.folder->path()).lock;
            RecordKeeping(kept.folder->path());
        }
        if (kept.folder->isValid() && RenameFile(file, kept.KeptPath())) {
            KnownFolders().insert(Canonical(kept.folder->path()));
            kept_.push_back(std::move(kept));
        } else {
            stayed << file;
        }
    }
    return stayed;
}

void ReplacedFiles::PutBack(const QStringList& files) {
    if (files.isEmpty()) folderNames_.clear();
    std::erase_if(kept_, [&files](const Kept& kept) {
        if (!files.isEmpty() && !files.contains(kept.file)) return false;
        // Left in its folder when it cannot go back, which then stays and is told of
        // as one a killed run left.
        KnownFolders().remove(Canonical(kept.folder->path()));
        if (!RenameFile(kept.KeptPath(), kept.file)) kept.folder->setAutoRemove(false);
        return true;
    });
}

void ReplacedFiles::LetGo() {
    for (const Kept& kept : kept_) KnownFolders().remove(Canonical(kept.folder->path()));
    kept_.clear();
    folderNames_.clear();
}

void ResetKeptFolders() { KnownFolders().clear(); }

void RemoveLeftKeptFolders(const QString& folder) {
    const QRegularExpression keptFolder(
        QRegularExpression::anchoredPattern(".*" + QRegularExpression::escape(kKept) + "[A-Za-z0-9]{6}"));
    RemoveUnlockedFolders(
        folder, [&keptFolder](const QString& name) { return keptFolder.match(name).hasMatch(); }, MadeToKeep);
}
