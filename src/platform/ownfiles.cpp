#include "platform/ownfiles.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <QDir>
#include <QFile>
#include <vector>

namespace {

// A lookup in one of the system's lists (getpwuid_r and its kin), with a
// buffer grown until the record fits: its error, 0 where it found one or none.
template <typename Lookup>
int LookUp(std::vector<char>& buffer, const Lookup& lookup) {
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    buffer.resize(size > 0 ? size_t(size) : 16384);
    int error = 0;
    while ((error = lookup(buffer.data(), buffer.size())) == ERANGE && buffer.size() < (size_t(1) << 24))
        buffer.resize(buffer.size() * 2);
    return error;
}

// The account's record in the system's account list; nothing where it has none.
std::optional<passwd> AccountRecord(uid_t user, std::vector<char>& buffer) {
    passwd record{};
    passwd* found = nullptr;
    const int error =
        LookUp(buffer, [&](char* space, size_t size) { return ::getpwuid_r(user, &record, space, size, &found); });
    if (error != 0 || !found) return std::nullopt;
    return record;
}

// Whether a member the system's group list names for group is an account other
// than account, or one it cannot tell apart from another; true also where that
// list cannot be read.
bool AnotherMemberListed(gid_t group, uid_t account) {
    std::vector<char> buffer;
    struct group record {};
    struct group* found = nullptr;
    if (LookUp(buffer, [&](char* space, size_t size) { return ::getgrgid_r(group, &record, space, size, &found); }))
        return true;
    if (!found) return false;
    std::vector<char> memberBuffer;
    for (char** member = record.gr_mem; member && *member; ++member) {
        passwd memberRecord{};
        passwd* memberFound = nullptr;
        const int error = LookUp(memberBuffer, [&](char* space, size_t size) {
            return ::getpwnam_r(*member, &memberRecord, space, size, &memberFound);
        });
        if (error != 0 || !memberFound || memberFound->pw_uid != account) return true;
    }
    return false;
}

// Whether group is the own group of an account other than account by its record
// in the system's account list; true also where that list cannot be read to its
// end. The list is read from its start by one caller at a time.
bool AnothersOwnGroup(gid_t group, uid_t account) {
    static std::mutex reading;
    const std::lock_guard lock(reading);
    ::setpwent();
    std::vector<char> buffer;
    bool another = false;
    for (;;) {
        passwd record{};
        passwd* found = nullptr;
        // A record too long for the buffer is given again to a longer one.
        const int error =
            LookUp(buffer, [&](char* space, size_t size) { return ::getpwent_r(&record, space, size, &found); });
        if (error == ENOENT && !found) break;
        if (error != 0 || !found || (record.pw_gid == group && record.pw_uid != account)) {
            another = true;
            break;
        }
    }
    ::endpwent();
    return another;
}

// Whether group holds an account other than account, as a member or as its
// own group: its members may write what the group may.
bool GroupHoldsAnother(gid_t group, uid_t account) {
    return AnotherMemberListed(group, account) || AnothersOwnGroup(group, account);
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
    if (!(status.st_mode & S_IWGRP)) return false;
    return status.st_gid != account.group || HasAccessControlList(descriptor) ||
           GroupHoldsAnother(status.st_gid, account.user);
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

// What keeps a file or folder from being the account's own, where something does.
struct Blame {
    Fault fault = Fault::None;
    QString at;
    uid_t owner = uid_t(-1);
    mode_t mode = 0;
};

// A folder on the way, open, and what lets another account change the way to
// it, where something does: the nearest folder at fault above it, up to an own
// folder.
struct Folder {
    Descriptor descriptor;
    QString path;
    Blame blame;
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

Blame BlameOf(Fault fault, const QString& at, const struct stat& status) {
    if (fault == Fault::None) return {};
    return {fault, at, status.st_uid, status.st_mode};
}

// The folder entered from holder (none for "/"), open as descriptor with that status.
Folder Entered(const Folder* holder, Descriptor descriptor, const struct stat& status, QString path,
               const std::vector<FileId>& own, const Account& account) {
    Blame blame = BlameOf(FolderFault(status, descriptor.Get(), account), path, status);
    if (blame.fault == Fault::None && holder && !IsOneOf(status, own)) blame = holder->blame;
    return {std::move(descriptor), std::move(path), std::move(blame)};
}

// What the link open as link names; nothing, with errno set, where it cannot be read.
std::optional<QString> LinkTarget(int link) {
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t size = ::readlinkat(link, "", target.data(), size_t(target.size()));
    if (size >= target.size()) errno = ENAMETOOLONG;
    if (size < 0 || size >= target.size()) return std::nullopt;
    return QFile::decodeName(target.left(size));
}

// $XDG_CONFIG_HOME where that is an absolute path; empty where it is not.
QString AbsoluteConfigurationHome() {
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    return QDir::isAbsolutePath(configured) ? configured : QString();
}

// Links followed before a walk gives up, as the system does.
constexpr int kMostLinks = 40;

// The account's configuration folder as it was when the process was given its
// folders; nothing before.
std::optional<QString>& GivenConfigurationFolder() {
    static std::optional<QString> given;
    return given;
}

// What Qt keeps in the configuration folder on its own: the settings of its
// file dialogs (its user-scope settings of the organisation "QtProject") and
// the logging rules it reads at its start.
constexpr const char* kQtsOwnFiles[] = {"QtProject.conf", "QtProject/qtlogging.ini"};

// Where nothing can be read or made: below a device, which is no folder.
constexpr char kNoPlace[] = "/dev/null";

// Whether Qt may keep its own settings in folder, the account's configuration
// folder given its home: where the folder, the settings file of Qt's dialogs
// there and its logging rules are the account's own.
bool QtMayKeepItsSettingsIn(const QString& folder, const QString& home) {
    if (folder.isEmpty()) return false;
    return std::all_of(std::begin(kQtsOwnFiles), std::end(kQtsOwnFiles), [&](const char* name) {
        return JudgeOwnFile(JoinPath(folder, QString::fromLatin1(name)), {home}).fault == Fault::None;
    });
}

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
    if (const std::optional<QString>& given = GivenConfigurationFolder()) return *given;
    if (const QString configured = AbsoluteConfigurationHome(); !configured.isEmpty()) return configured;
    const QString home = AccountHome();
    return home.isEmpty() ? QString() : JoinPath(home, QStringLiteral(".config"));
}

QString CacheFolder() {
    if (const QString cache = qEnvironmentVariable("XDG_CACHE_HOME"); QDir::isAbsolutePath(cache)) return cache;
    const QString home = AccountHome();
    return home.isEmpty() ? QString() : JoinPath(home, QStringLiteral(".cache"));
}

void GiveTheProcessTheAccountsFolders() {
    if (qEnvironmentVariableIsSet("XDG_CONFIG_HOME") && AbsoluteConfigurationHome().isEmpty())
        ::unsetenv("XDG_CONFIG_HOME");
    // Qt takes its home from $HOME alone, "/" where it is unset.
    const QString home = AccountHome();
    if (home.isEmpty()) ::unsetenv("HOME");
    else
        ::setenv("HOME", QFile::encodeName(home).constData(), 1);
    const QString configuration = ConfigurationFolder();
    GivenConfigurationFolder() = configuration;
    if (!QtMayKeepItsSettingsIn(configuration, home)) ::setenv("XDG_CONFIG_HOME", kNoPlace, 1);
}

OwnFileJudgement JudgeOwnFile(const QString& path, const QStringList& ownFolders, const Account& account) {
    OwnFileJudgement judged;
    judged.reached = path;
    const auto blamed = [&judged](const Blame& blame) {
        judged.fault = blame.fault;
        judged.at = blame.at;
        judged.owner = blame.owner;
        judged.mode = blame.mode;
        judged.reached.clear();
        return judged;
    };
    // A step that fails leaves the rest of the way unseen: nothing is judged the account's own.
    const auto unwalked = [&judged](const QString& at, int error) {
        judged.fault = Fault::Unwalked;
        judged.at = at;
        judged.failure = SystemErrorText(error);
        judged.reached.clear();
        return judged;
    };
    std::vector<FileId> own;
    for (const QString& folder : ownFolders) {
        struct stat status {};
        if (!folder.isEmpty() && ::stat(QFile::encodeName(folder).constData(), &status) == 0)
            own.push_back({status.st_dev, status.st_ino});
    }
    std::vector<Folder> way;
    {
        const QString root = QStringLiteral("/");
        Descriptor opened(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat status {};
        if (!opened.IsOpen() || ::fstat(opened.Get(), &status) != 0) return unwalked(root, errno);
        way.push_back(Entered(nullptr, std::move(opened), status, root, own, account));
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
        // Where another account may change the way, nothing further is looked at
        // but the folders down to an own folder, which it cannot change.
        const bool blamedWay = holder.blame.fault != Fault::None;
        Descriptor opened(
            ::openat(holder.descriptor.Get(), QFile::encodeName(name).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!opened.IsOpen()) {
            const int error = errno;
            // Whether an own folder would have come further down is not known.
            if (error != ENOENT && error != ENOTDIR) return unwalked(at, error);
            if (blamedWay) return blamed(holder.blame);
            judged.missing = true;
            if (error == ENOENT) judged.reached = QDir::cleanPath(JoinPath(at, pending.join(u'/')));
            return judged;
        }
        struct stat status {};
        if (::fstat(opened.Get(), &status) != 0) return unwalked(at, errno);
        if (S_ISLNK(status.st_mode)) {
            if (blamedWay) return blamed(holder.blame);
            const std::optional<QString> target = LinkTarget(opened.Get());
            if (!target) return unwalked(at, errno);
            if (++links > kMostLinks) return unwalked(at, ELOOP);
            if (target->startsWith(u'/')) way.resize(1);
            pending = target->split(u'/', Qt::SkipEmptyParts) + pending;
            continue;
        }
        if (!pending.isEmpty()) {
            if (!S_ISDIR(status.st_mode)) {
                if (blamedWay) return blamed(holder.blame);
                judged.missing = true;  // the system says what stands in the way when it is made
                return judged;
            }
            Folder entered = Entered(&holder, std::move(opened), status, at, own, account);
            way.push_back(std::move(entered));
            continue;
        }
        if (blamedWay) return blamed(holder.blame);
        const Blame blame = BlameOf(FileFault(status, opened.Get(), account), at, status);
        if (blame.fault != Fault::None) return blamed(blame);
        judged.reached = at;
        return judged;
    }
    return judged;
}
