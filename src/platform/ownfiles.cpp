#include "platform/ownfiles.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <QDir>
#include <QFile>
#include <vector>

namespace {

// The account's record in the system's account list; nothing where it has none.
std::optional<passwd> AccountRecord(uid_t user, std::vector<char>& buffer) {
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    buffer.resize(size > 0 ? size_t(size) : 16384);
    passwd record{};
    passwd* found = nullptr;
    if (::getpwuid_r(user, &record, buffer.data(), buffer.size(), &found) != 0 || !found) return std::nullopt;
    return record;
}

// Whether what is open as descriptor has an access control list beyond its
// mode, whose group bits are then the most its named users and groups get. A
// descriptor opened without being read (O_PATH) is looked at through its name
// in /proc.
bool HasAccessControlList(int descriptor) {
    const QByteArray name = "/proc/self/fd/" + QByteArray::number(descriptor);
    return ::getxattr(name.constData(), "system.posix_acl_access", nullptr, 0) >= 0;
}

// Whether accounts other than account may write what is open as descriptor.
bool OthersMayWrite(const struct stat& status, int descriptor, const Account& account) {
    if (status.st_mode & S_IWOTH) return true;
    return (status.st_mode & S_IWGRP) && (status.st_gid != account.group || HasAccessControlList(descriptor));
}

struct FileId {
    dev_t device;
    ino_t inode;
};

bool IsOneOf(const struct stat& status, const std::vector<FileId>& ids) {
    return std::any_of(ids.begin(), ids.end(),
                       [&status](const FileId& id) { return id.device == status.st_dev && id.inode == status.st_ino; });
}

using Fault = OwnFileJudgement::Fault;

// A folder on the way, open, and what lets another account change the way to
// it, where something does: the nearest folder at fault above it, up to an own
// folder.
struct Folder {
    Descriptor descriptor;
    QString path;
    Fault fault = Fault::None;
    QString at;
};

// What keeps the folder of that status from being the account's own: another
// account's (the superuser's is the account's to trust), or one others may change.
Fault FolderFault(const struct stat& status, int descriptor, const Account& account) {
    if (status.st_uid != account.user && status.st_uid != 0) return Fault::AnothersFolder;
    if (OthersMayWrite(status, descriptor, account)) return Fault::OthersChangeFolder;
    return Fault::None;
}

// What keeps the file of that status from being the account's own. What is
// no regular file is neither read nor written, as its readers say.
Fault FileFault(const struct stat& status, int descriptor, const Account& account) {
    if (!S_ISREG(status.st_mode)) return Fault::None;
    if (status.st_uid != account.user) return Fault::AnothersFile;
    if (OthersMayWrite(status, descriptor, account)) return Fault::OthersWriteFile;
    return Fault::None;
}

// The folder entered from holder (none for "/"), open as descriptor with that status.
Folder Entered(const Folder* holder, Descriptor descriptor, const struct stat& status, QString path,
               const std::vector<FileId>& own, const Account& account) {
    const Fault fault = FolderFault(status, descriptor.Get(), account);
    if (fault != Fault::None) return {std::move(descriptor), path, fault, path};
    if (!holder || IsOneOf(status, own)) return {std::move(descriptor), std::move(path), Fault::None, QString()};
    return {std::move(descriptor), std::move(path), holder->fault, holder->at};
}

QString LinkTarget(int link) {
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t size = ::readlinkat(link, "", target.data(), size_t(target.size()));
    return size > 0 ? QFile::decodeName(target.left(size)) : QString();
}

// $XDG_CONFIG_HOME where that is an absolute path; empty where it is not.
QString AbsoluteConfigurationHome() {
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    return QDir::isAbsolutePath(configured) ? configured : QString();
}

// Links followed before a walk gives up, as the system does.
constexpr int kMostLinks = 40;

}  // namespace

Account ThisAccount() { return {::geteuid(), ::getegid()}; }

Account AccountOf(uid_t user) {
    std::vector<char> buffer;
    const std::optional<passwd> record = AccountRecord(user, buffer);
    return {user, record ? record->pw_gid : gid_t(-1)};
}

QString AccountHome() {
    std::vector<char> buffer;
    const std::optional<passwd> record = AccountRecord(::geteuid(), buffer);
    if (record && record->pw_dir && record->pw_dir[0] == '/') return QFile::decodeName(record->pw_dir);
    const QString home = qEnvironmentVariable("HOME");
    return QDir::isAbsolutePath(home) ? home : QString();
}

QString ConfigurationFolder() {
    if (const QString configured = AbsoluteConfigurationHome(); !configured.isEmpty()) return configured;
    const QString home = AccountHome();
    return home.isEmpty() ? QString() : JoinPath(home, QStringLiteral(".config"));
}

QString CacheFolder() {
    if (const QString cache = qEnvironmentVariable("XDG_CACHE_HOME"); QDir::isAbsolutePath(cache)) return cache;
    const QString home = AccountHome();
    return home.isEmpty() ? QString() : JoinPath(home, QStringLiteral(".cache"));
}

void DropRelativeConfigurationHome() {
    if (qEnvironmentVariableIsSet("XDG_CONFIG_HOME") && AbsoluteConfigurationHome().isEmpty())
        ::unsetenv("XDG_CONFIG_HOME");
}

OwnFileJudgement JudgeOwnFile(const QString& path, const QStringList& ownFolders, const Account& account) {
    OwnFileJudgement judged;
    judged.reached = path;
    std::vector<FileId> own;
    for (const QString& folder : ownFolders) {
        struct stat status {};
        if (!folder.isEmpty() && ::stat(QFile::encodeName(folder).constData(), &status) == 0)
            own.push_back({status.st_dev, status.st_ino});
    }
    std::vector<Folder> way;
    {
        Descriptor root(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat status {};
        if (!root.IsOpen() || ::fstat(root.Get(), &status) != 0) return judged;
        way.push_back(Entered(nullptr, std::move(root), status, QStringLiteral("/"), own, account));
    }
    QStringList pending = path.split(u'/', Qt::SkipEmptyParts);
    int links = 0;
    while (!pending.isEmpty()) {
        const QString name = pending.takeFirst();
        if (name == u'.') continue;
        if (name == QStringLiteral("..")) {
            if (way.size() > 1) way.pop_back();
            continue;
        }
        const Folder& holder = way.back();
        const QString at = JoinPath(holder.path, name);
        // Where another account may change the way, nothing further is looked at.
        const auto refuse = [&judged, &holder] {
            judged.fault = holder.fault;
            judged.at = holder.at;
            judged.reached.clear();
            return judged;
        };
        Descriptor opened(
            ::openat(holder.descriptor.Get(), QFile::encodeName(name).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat status {};
        if (!opened.IsOpen() || ::fstat(opened.Get(), &status) != 0) {
            const int error = errno;
            if (holder.fault != Fault::None) return refuse();
            judged.missing = error == ENOENT || error == ENOTDIR;
            if (error == ENOENT) judged.reached = QDir::cleanPath(JoinPath(at, pending.join(u'/')));
            return judged;
        }
        if (S_ISLNK(status.st_mode)) {
            if (holder.fault != Fault::None) return refuse();
            const QString target = LinkTarget(opened.Get());
            if (++links > kMostLinks || target.isEmpty()) return judged;
            if (target.startsWith(u'/')) way.resize(1);
            pending = target.split(u'/', Qt::SkipEmptyParts) + pending;
            continue;
        }
        if (!pending.isEmpty()) {
            if (!S_ISDIR(status.st_mode)) {
                if (holder.fault != Fault::None) return refuse();
                judged.missing = true;  // the system says what stands in the way when it is made
                return judged;
            }
            Folder entered = Entered(&holder, std::move(opened), status, at, own, account);
            way.push_back(std::move(entered));
            continue;
        }
        if (holder.fault != Fault::None) return refuse();
        judged.fault = FileFault(status, opened.Get(), account);
        if (judged.fault == Fault::None) judged.reached = at;
        else {
            judged.at = at;
            judged.reached.clear();
        }
        return judged;
    }
    return judged;
}
