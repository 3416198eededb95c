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
#include <map>
#include <mutex>
#include <optional>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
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
// end.
bool AnothersOwnGroup(gid_t group, uid_t account) {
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
// own group: its members may write what the group may. Each group is looked up
// once a run, by one caller at a time: the account list is read whole for it,
// and holds thousands of accounts on some systems. A child process looks again,
// as it may see lists of its own (in a mount namespace of its own).
bool GroupHoldsAnother(gid_t group, uid_t account) {
    static std::mutex looking;
    static pid_t lookedUpBy = 0;
    static std::map<std::pair<gid_t, uid_t>, bool> known;
    const std::lock_guard lock(looking);
    if (lookedUpBy != ::getpid()) {
        known.clear();
        lookedUpBy = ::getpid();
    }
    const auto [entry, added] = known.try_emplace({group, account}, false);
    if (added) entry->second = AnotherMemberListed(group, account) || AnothersOwnGroup(group, account);
    return entry->second;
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
using AtFault = OwnFileJudgement::AtFault;

// A folder on the way, open, and what lets another account change the way to
// it, where something does: every folder at fault above it and itself, from
// the nearest own folder on.
struct Folder {
    Descriptor descriptor;
    QString path;
    std::vector<AtFault> blamed;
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

AtFault AtFaultOf(Fault fault, const QString& at, const struct stat& status) {
    return {fault, at, status.st_uid, status.st_mode};
}

// What lets another account change the way to the entry of holder with that
// status. Where the holder is sticky (as /tmp is), others may write it but
// remove or rename none of its entries but their own: an entry of the
// account's or the superuser's stays where it is, and the holder's own fault
// is not its.
std::vector<AtFault> BlameOfEntry(const Folder& holder, const struct stat& entry, const Account& account) {
    std::vector<AtFault> blamed = holder.blamed;
    const bool keptInPlace = entry.st_uid == account.user || entry.st_uid == 0;
    if (keptInPlace && !blamed.empty() && blamed.back().at == holder.path &&
        blamed.back().fault == Fault::OthersChangeFolder && (blamed.back().mode & S_ISVTX))
        blamed.pop_back();
    return blamed;
}

// The folder entered from holder (none for "/"), open as descriptor with that status.
Folder Entered(const Folder* holder, Descriptor descriptor, const struct stat& status, QString path,
               const std::vector<FileId>& own, const Account& account) {
    std::vector<AtFault> blamed;
    if (holder && !IsOneOf(status, own)) blamed = BlameOfEntry(*holder, status, account);
    if (const Fault fault = FolderFault(status, descriptor.Get(), account); fault != Fault::None)
        blamed.push_back(AtFaultOf(fault, path, status));
    return {std::move(descriptor), std::move(path), std::move(blamed)};
}

// What the link open as link names; nothing, with errno set, where it cannot be read.
std::optional<QString> LinkTarget(int link) {
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t size = ::readlinkat(link, "", target.data(), size_t(target.size()));
    if (size >= target.size()) errno = ENAMETOOLONG;
    if (size < 0 || size >= target.size()) return std::nullopt;
    return QFile::decodeName(target.left(size));
}

// Links followed before a walk gives up, as the system does.
constexpr int kMostLinks = 40;

// Where nothing can be read or made: below a device, which is no folder.
constexpr char kNoPlace[] = "/dev/null";

// The folder that variable names, where that is an absolute path; empty where it is not.
QString AbsoluteFolderIn(const char* variable) {
    const QString folder = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(folder) ? folder : QString();
}

// The account's folder that variable names, else inHome in its home; empty where neither is.
QString AccountsFolder(const char* variable, const char* inHome) {
    if (const QString named = AbsoluteFolderIn(variable); !named.isEmpty()) return named;
    const QString home = AccountHome();
    return home.isEmpty() ? QString() : JoinPath(home, QLatin1String(inHome));
}

void SetFolder(const char* variable, const QString& folder) {
    ::setenv(variable, QFile::encodeName(folder).constData(), 1);
}

// What the process was given at its start.
struct GivenFolders {
    QString configuration;  // as it was named
    QString cache;          // the one used, or the one named where none is
    QByteArrayList users;
    std::vector<ProcessFolderRefusal> refusals;
};

std::optional<GivenFolders>& Given() {
    static std::optional<GivenFolders> given;
    return given;
}

// Qt reads its logging rules once, as its logging registry is made at the
// first use of a logging category: the registry is made here, while the
// configuration folder Qt finds is a place where nothing can be read, and the
// folder is the process's again at once. Called once the process has been
// given its folders, as Qt reads the rules of each configuration folder.
void KeepTheLoggingRulesFromQt() {
    const std::optional<QByteArray> configuration = qEnvironmentVariableIsSet("XDG_CONFIG_HOME")
                                                        ? std::optional<QByteArray>(qgetenv("XDG_CONFIG_HOME"))
                                                        : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", kNoPlace, 1);
    QLoggingCategory::defaultCategory();
    if (configuration) ::setenv("XDG_CONFIG_HOME", configuration->constData(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

// Qt keeps the settings of its file dialogs with its user-scope settings,
// which nothing else of the process uses: they are kept nowhere.
void KeepQtsSettingsNowhere() {
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QString::fromLatin1(kNoPlace));
}

// What Qt keeps in the configuration folder on its own, and how it is kept
// from one that is not the account's own: the settings of its file dialogs
// (its user-scope settings of the organisation "QtProject") and the logging
// rules it reads at its start.
struct QtsOwnFile {
    const char* name;
    void (*keepFromQt)();
};
const QtsOwnFile kQtsOwnFiles[] = {
    {"QtProject.conf", KeepQtsSettingsNowhere},
    {"QtProject/qtlogging.ini", KeepTheLoggingRulesFromQt},
};

// The folders the process judges the account's own: its home, and the
// program folder where that is the account's, which keeps its settings and
// its work there.
QStringList ProcessOwnFolders(const QString& home, const QString& programFolder) {
    struct stat status {};
    if (::stat(QFile::encodeName(programFolder).constData(), &status) == 0 && status.st_uid == ::geteuid())
        return {home, programFolder};
    return {home};
}

// Gives the process the configuration folder where it is the account's own;
// where it is not, or there is none, a place where nothing can be read or
// made. How each of Qt's own files there that is not the account's own is
// kept from Qt, once the process has all its folders.
std::vector<void (*)()> GiveTheConfigurationFolder(const QString& folder, const QStringList& own,
                                                   std::vector<ProcessFolderRefusal>& refusals) {
    if (folder.isEmpty()) {
        ::setenv("XDG_CONFIG_HOME", kNoPlace, 1);
        return {};
    }
    // What is no folder holds nothing to read or make: the settings' start
    // says why their file cannot be made there.
    if (const OwnFileJudgement judged = JudgeOwnFolder(folder, own);
        judged.fault != Fault::None && judged.fault != Fault::NotAFolder) {
        refusals.push_back({folder, ProcessFolderRefusal::Refused::Folder, judged, QString()});
        ::setenv("XDG_CONFIG_HOME", kNoPlace, 1);
        return {};
    }
    std::vector<void (*)()> keep;
    for (const QtsOwnFile& file : kQtsOwnFiles) {
        const QString path = JoinPath(folder, QLatin1String(file.name));
        if (const OwnFileJudgement judged = JudgeOwnFile(path, own); judged.fault != Fault::None) {
            refusals.push_back({path, ProcessFolderRefusal::Refused::QtsFile, judged, QString()});
            keep.push_back(file.keepFromQt);
        }
    }
    return keep;
}

// Gives the process under variable the folder it names where that is the
// account's own, else the account's own inHome in its home where that is, else
// a place where nothing can be read or made; each it does not use is refused.
// The folder used, or the one named where none is.
QString GiveAnOwnFolder(const char* variable, const char* inHome, const QString& home, const QStringList& own,
                        std::vector<ProcessFolderRefusal>& refusals) {
    QStringList candidates;
    if (const QString named = AbsoluteFolderIn(variable); !named.isEmpty()) candidates << named;
    if (!home.isEmpty()) candidates << JoinPath(home, QLatin1String(inHome));
    candidates.removeDuplicates();
    std::vector<ProcessFolderRefusal> notUsed;
    QString used;
    for (const QString& folder : std::as_const(candidates)) {
        const OwnFileJudgement judged = JudgeOwnFolder(folder, own);
        if (judged.fault == Fault::None) {
            used = folder;
            break;
        }
        notUsed.push_back({folder, ProcessFolderRefusal::Refused::Folder, judged, QString()});
    }
    for (ProcessFolderRefusal& refused : notUsed) {
        refused.usedInstead = used;
        refusals.push_back(std::move(refused));
    }
    if (used.isEmpty()) ::setenv(variable, kNoPlace, 1);
    else if (used != candidates.first())
        SetFolder(variable, used);
    return used.isEmpty() ? candidates.value(0) : used;
}

// Keeps of the folders that variable lists those that are the account's own,
// in their order, and the system's own (systems: those its readers take where
// it is unset, and so whatever it lists); each other is refused. Where none is
// kept, the variable is taken out.
void KeepTheOwnFoldersOf(const char* variable, const QStringList& systems, const QStringList& own,
                         std::vector<ProcessFolderRefusal>& refusals) {
    const QStringList listed = qEnvironmentVariable(variable).split(u':', Qt::SkipEmptyParts);
    QStringList kept;
    for (const QString& folder : listed) {
        if (!QDir::isAbsolutePath(folder)) continue;  // a folder elsewhere from each folder started in
        if (systems.contains(QDir::cleanPath(folder))) {
            kept << folder;
            continue;
        }
        const OwnFileJudgement judged = JudgeOwnFolder(folder, own);
        if (judged.fault == Fault::None) kept << folder;
        else
            refusals.push_back({folder, ProcessFolderRefusal::Refused::Folder, judged, QString()});
    }
    if (kept == listed) return;
    if (kept.isEmpty()) ::unsetenv(variable);
    else
        SetFolder(variable, kept.join(u':'));
}

// The runtime folder, where the libraries of the process keep their sockets
// and the flags they share with other programs of the session (dconf among
// them, which writes in a file there), by the rule they ask of it: the
// account's own, open to it alone (mode 0700), on a way no other account can
// change. Kept where it is so; else taken out and refused, as where the
// session gives none, and each library keeps its files where it does then
// (GLib in the cache folder, Qt in a folder of its own that it judges).
// The folder refused; empty where it is kept, or none is named.
QString GiveTheRuntimeFolder(const QStringList& own, std::vector<ProcessFolderRefusal>& refusals) {
    const QString folder = AbsoluteFolderIn("XDG_RUNTIME_DIR");
    if (folder.isEmpty()) return QString();
    OwnFileJudgement judged = JudgeOwnFolder(folder, own);
    struct stat status {};
    if (judged.fault == Fault::None &&
        (judged.missing || ::stat(QFile::encodeName(judged.reached).constData(), &status) != 0 ||
         status.st_uid != ::geteuid() || (status.st_mode & 0777) != 0700)) {
        judged.fault = Fault::NotPrivate;
        judged.at = folder;
        judged.faults = {AtFaultOf(Fault::NotPrivate, folder, status)};
        judged.reached.clear();
    }
    if (judged.fault == Fault::None) return QString();
    refusals.push_back({folder, ProcessFolderRefusal::Refused::Folder, judged, QString()});
    ::unsetenv("XDG_RUNTIME_DIR");
    return folder;
}

// The Wayland display the session names, which Qt's platform plugin connects
// to: a socket named by its whole path, or by its name in the runtime folder.
// Where that folder is refused, the plugin is given the socket's whole path,
// so that the folder stays out of the process (its libraries would keep their
// files there). Where the way to the socket is not the account's own (another
// account could have placed it there), the display is refused and named as a
// place where nothing can be reached, as no default of the library's (a
// "wayland-0" in the runtime folder) is the display the session names: Qt
// then reaches the X display the session names, where it names one.
void GiveTheWaylandDisplay(const QString& refusedRuntimeFolder, const QStringList& own,
                           std::vector<ProcessFolderRefusal>& refusals) {
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    const bool wholePath = QDir::isAbsolutePath(display);
    if (display.isEmpty() || (!wholePath && refusedRuntimeFolder.isEmpty())) return;
    const QString socket = wholePath ? display : JoinPath(refusedRuntimeFolder, display);
    const OwnFileJudgement judged = JudgeOwnFile(socket, own);
    if (judged.fault == Fault::None) {
        SetFolder("WAYLAND_DISPLAY", judged.reached);
        return;
    }
    refusals.push_back({socket, ProcessFolderRefusal::Refused::Display, judged, QString()});
    ::setenv("WAYLAND_DISPLAY", kNoPlace, 1);
}

// The environment as it stands: every entry, in its order.
QByteArrayList EnvironmentEntries() {
    QByteArrayList entries;
    for (char** entry = environ; entry && *entry; ++entry) entries << QByteArray(*entry);
    return entries;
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
    if (const std::optional<GivenFolders>& given = Given()) return given->configuration;
    return AccountsFolder("XDG_CONFIG_HOME", ".config");
}

QString CacheFolder() {
    if (const std::optional<GivenFolders>& given = Given()) return given->cache;
    return AccountsFolder("XDG_CACHE_HOME", ".cache");
}

QString RunningProgramFolder() { return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).path(); }

void GiveTheProcessTheAccountsFolders(const QString& programFolder) {
    GivenFolders given;
    given.users = EnvironmentEntries();
    // A relative folder names another from each folder the program is started in.
    for (const char* variable :
         {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
        if (qEnvironmentVariableIsSet(variable) && AbsoluteFolderIn(variable).isEmpty()) ::unsetenv(variable);
    // Qt takes its home from $HOME alone, "/" where it is unset.
    const QString home = AccountHome();
    if (home.isEmpty()) ::unsetenv("HOME");
    else
        SetFolder("HOME", home);
    const QStringList own = ProcessOwnFolders(home, programFolder);
    given.configuration = ConfigurationFolder();
    const std::vector<void (*)()> keepFromQt = GiveTheConfigurationFolder(given.configuration, own, given.refusals);
    given.cache = GiveAnOwnFolder("XDG_CACHE_HOME", ".cache", home, own, given.refusals);
    GiveAnOwnFolder("XDG_DATA_HOME", ".local/share", home, own, given.refusals);
    GiveAnOwnFolder("XDG_STATE_HOME", ".local/state", home, own, given.refusals);
    GiveTheWaylandDisplay(GiveTheRuntimeFolder(own, given.refusals), own, given.refusals);
    KeepTheOwnFoldersOf("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")}, own, given.refusals);
    KeepTheOwnFoldersOf("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")}, own,
                        given.refusals);
    for (void (*keep)() : keepFromQt) keep();
    Given() = std::move(given);
}

QByteArrayList UsersEnvironment() { return Given() ? Given()->users : EnvironmentEntries(); }

const std::vector<ProcessFolderRefusal>& ProcessFolderRefusals() {
    static const std::vector<ProcessFolderRefusal> none;
    return Given() ? Given()->refusals : none;
}

namespace {

// Judges the file at path, or, where folder, the folder there, as a file's
// folder is judged on the way to it: one that is no folder is at fault.
OwnFileJudgement Judge(const QString& path, const QStringList& ownFolders, const Account& account, bool folder) {
    OwnFileJudgement judged;
    judged.reached = path;
    const auto blamed = [&judged](std::vector<AtFault> faults) {
        judged.fault = faults.back().fault;
        judged.at = faults.back().at;
        judged.faults = std::move(faults);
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
        // but the folders down to an own folder, which it cannot change; what
        // lies beyond, seen or not, is that account's to place, which is told
        // before any step that fails there.
        const bool blamedWay = !holder.blamed.empty();
        Descriptor opened(
            ::openat(holder.descriptor.Get(), QFile::encodeName(name).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!opened.IsOpen()) {
            const int error = errno;
            if (blamedWay) return blamed(holder.blamed);
            // Whether an own folder would have come further down is not known.
            if (error != ENOENT && error != ENOTDIR) return unwalked(at, error);
            judged.missing = true;
            if (error == ENOENT) judged.reached = QDir::cleanPath(JoinPath(at, pending.join(u'/')));
            return judged;
        }
        struct stat status {};
        if (::fstat(opened.Get(), &status) != 0) return blamedWay ? blamed(holder.blamed) : unwalked(at, errno);
        const std::vector<AtFault> wayBlamed = BlameOfEntry(holder, status, account);
        if (S_ISLNK(status.st_mode)) {
            if (!wayBlamed.empty()) return blamed(wayBlamed);
            const std::optional<QString> target = LinkTarget(opened.Get());
            if (!target) return unwalked(at, errno);
            if (++links > kMostLinks) return unwalked(at, ELOOP);
            if (target->startsWith(u'/')) way.resize(1);
            pending = target->split(u'/', Qt::SkipEmptyParts) + pending;
            continue;
        }
        if (!pending.isEmpty()) {
            if (!S_ISDIR(status.st_mode)) {
                if (!wayBlamed.empty()) return blamed(wayBlamed);
                if (folder) return blamed({AtFaultOf(Fault::NotAFolder, at, status)});
                judged.missing = true;  // the system says what stands in the way when it is made
                return judged;
            }
            Folder entered = Entered(&holder, std::move(opened), status, at, own, account);
            way.push_back(std::move(entered));
            continue;
        }
        if (!wayBlamed.empty()) return blamed(wayBlamed);
        if (const Fault fault = FileFault(status, opened.Get(), account); fault != Fault::None)
            return blamed({AtFaultOf(fault, at, status)});
        judged.reached = at;
        return judged;
    }
    // The name ended in a folder ("." or ".." last): that folder is judged.
    if (!way.back().blamed.empty()) return blamed(way.back().blamed);
    judged.reached = way.back().path;
    return judged;
}

}  // namespace

OwnFileJudgement JudgeOwnFile(const QString& path, const QStringList& ownFolders, const Account& account) {
    return Judge(path, ownFolders, account, false);
}

OwnFileJudgement JudgeOwnFolder(const QString& path, const QStringList& ownFolders, const Account& account) {
    return Judge(path + QStringLiteral("/."), ownFolders, account, true);
}
