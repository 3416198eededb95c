#include "platform/runfolder.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <vector>

namespace {

const QString kMark = QStringLiteral(".orvelline.run-");
constexpr char kRunNote[] = "user.orvelline.run";

// The mark and the six letters and digits mkdtemp puts in place of "XXXXXX".
bool BearsTheMark(const QString& name) {
    static const QRegularExpression marked(QRegularExpression::escape(kMark) + QStringLiteral("[A-Za-z0-9]{6}$"));
    return marked.match(name).hasMatch();
}

// Removes the folder at path, with all it holds, unless its run still holds it.
void DeleteUnlessLive(const QString& path) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const FileLockAttempt attempt = LockDescriptor(descriptor);
    // Looked up again once locked: another copy may have taken it away meanwhile
    // and a new folder the name. The links it holds go, never what they lead to.
    if (attempt.lock && NamesOpenFile(path, descriptor)) QDir(path).removeRecursively();
}

// The folders that killed runs left in parent: by their mark and their note, which names them.
void DeleteStaleRunFolders(const QString& parent) {
    for (const QString& name : ListSubFolders(parent)) {
        const QString path = JoinPath(parent, name);
        if (BearsTheMark(name) && NoteOn(path, kRunNote) == name) DeleteUnlessLive(path);
    }
}

// The locks of this process's living run folders, by their descriptors.
struct LivingRuns {
    std::mutex mutex;
    std::vector<int> locks;
};

LivingRuns& Living() {
    static LivingRuns living;
    return living;
}

}  // namespace

RunFolder::RunFolder(QString parent, const QString& program)
    : parent_(std::move(parent)), pattern_(NameWithEnding(program, kMark + QStringLiteral("XXXXXX"))) {}

RunFolder::~RunFolder() {
    if (lock_) {
        const std::lock_guard guard(Living().mutex);
        std::erase(Living().locks, lock_->Descriptor());
    }
    // Before its lock goes, so that no sweep meets it half removed; what cannot
    // be removed stays marked, for the next sweep.
    if (!path_.isEmpty()) QDir(path_).removeRecursively();
}

bool RunFolder::Make(QString& why) {
    DeleteStaleRunFolders(parent_);
    QByteArray made = QFile::encodeName(JoinPath(parent_, pattern_));
    if (!::mkdtemp(made.data())) {
        why = SystemErrorText(errno);
        return false;
    }
    path_ = QFile::decodeName(made);
    // Marked only once it is locked, so that no sweep takes it while its run
    // lives; one that cannot be locked (where the file system keeps no locks)
    // is never taken, as one that cannot be marked.
    lock_ = TryLockFolder(path_).lock;
    if (!lock_) return true;
    const QByteArray name = QFileInfo(path_).fileName().toUtf8();
    ::lsetxattr(made.constData(), kRunNote, name.constData(), size_t(name.size()), 0);
    const std::lock_guard guard(Living().mutex);
    Living().locks.push_back(lock_->Descriptor());
    return true;
}

QString RunFolder::File(const QString& name) const { return JoinPath(path_, name); }

int LockOfRunFolder(const QString& folder) {
    const std::lock_guard guard(Living().mutex);
    const auto named = std::find_if(Living().locks.begin(), Living().locks.end(),
                                    [&folder](int lock) { return NamesOpenFile(folder, lock); });
    return named == Living().locks.end() ? -1 : *named;
}
