#pragma once
// Other accounts of an installation several accounts share: user ids of their
// own, which only the superuser can take, each with a home folder of its own.

#include "support/TestFiles.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// Why this process cannot act as account here (take its user id, give it
// files); nothing where it can. The system's superuser can; the superuser of
// a user namespace of its own (`unshare -r`) holds no other user id to take.
inline std::optional<std::string> CannotActAs(uid_t account) {
    if (::geteuid() != 0) return "only the superuser can act as another account";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(::setgroups(0, nullptr) == 0 && ::setgid(account) == 0 && ::setuid(account) == 0 ? 0 : errno);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return "no process could be started to take another account's user id";
    if (WEXITSTATUS(status) == 0) return std::nullopt;
    return "only the system's superuser can act as another account: this process cannot take user id " +
           std::to_string(account) + " (" + std::strerror(WEXITSTATUS(status)) + ")";
}

// Whether every folder above folder lets other users pass through: a program
// folder there can be shared with copies of the program other accounts start.
// A private temporary folder (mode 0700, as `mktemp -d` makes it) lets none.
inline bool OthersPassAbove(const QString& folder) {
    for (QFileInfo above(QFileInfo(folder).absolutePath()); !above.isRoot(); above = QFileInfo(above.absolutePath()))
        if (!(above.permissions() & QFileDevice::ExeOther)) return false;
    return true;
}

// Gives path to account, with mode.
inline ::testing::AssertionResult GiveTo(const QString& path, uid_t account, mode_t mode) {
    const QByteArray name = QFile::encodeName(path);
    if (::lchown(name.constData(), account, account) != 0 || ::chmod(name.constData(), mode) != 0)
        return ::testing::AssertionFailure() << "could not give " << path.toStdString() << " to " << account;
    return ::testing::AssertionSuccess();
}

// Whether user id account has a place in this process's user namespace (all
// have outside one; inside `unshare -r` only the account's own is mapped).
inline bool MappedHere(uid_t account) {
    for (const QByteArray& line : ReadTestFile("/proc/self/uid_map").split('\n')) {
        const QList<QByteArray> range = line.simplified().split(' ');
        if (range.size() == 3 && account >= range[0].toULongLong() &&
            account - range[0].toULongLong() < range[2].toULongLong())
            return true;
    }
    return false;
}

// Lets account read and write the file, or enter and write in the folder, by
// an access control list beside its mode; where it cannot, says why.
inline ::testing::AssertionResult AllowByAccessList(const QString& path, uid_t account) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return ::testing::AssertionFailure() << "no file " << path.toStdString();
    const uint16_t owner = (status.st_mode >> 6) & 7, group = (status.st_mode >> 3) & 7, others = status.st_mode & 7;
    const uint16_t granted = S_ISDIR(status.st_mode) ? 7 : 6;
    struct [[gnu::packed]] Entry {
        uint16_t tag, permissions;
        uint32_t id;
    };
    constexpr uint32_t kNone = 0xFFFFFFFF;
    const struct [[gnu::packed]] {
        uint32_t version = 2;
        Entry entries[5];
    } list{2,
           {{0x01, owner, kNone},
            {0x02, granted, account},
            {0x04, group, kNone},
            {0x10, granted, kNone},
            {0x20, others, kNone}}};
    if (::setxattr(QFile::encodeName(path).constData(), "system.posix_acl_access", &list, sizeof list, 0) == 0)
        return ::testing::AssertionSuccess();
    const int error = errno;
    if (error == EOPNOTSUPP) return ::testing::AssertionFailure() << "the file system keeps no access control lists";
    if (!MappedHere(account))
        return ::testing::AssertionFailure()
               << "no access control list can name user id " << account << ", which this user namespace does not map";
    return ::testing::AssertionFailure() << "no access control list could be set on " << path.toStdString() << ": "
                                         << std::strerror(error);
}

// Makes home, the account's alone.
inline ::testing::AssertionResult MakeHome(const QString& home, uid_t account) {
    if (!QDir().mkpath(home)) return ::testing::AssertionFailure() << "no folder " << home.toStdString();
    return GiveTo(home, account, 0700);
}

// The launcher (of StartSecondCopy, LaunchBuiltProgram) that starts a program
// as account, without the superuser's groups, with home as its home and its
// temporary folders and cache folder there; environment changes what else it
// is given, each item "NAME=value" (also over those) or an option of env
// ("--unset=NAME", also of those).
inline QStringList AsAccount(uid_t account, const QString& home, const QStringList& environment = {}) {
    const QString id = QString::number(account);
    QStringList options, assignments;
    for (const QString& item : environment) (item.startsWith('-') ? options : assignments) << item;
    QStringList given{"HOME=" + home, "TMPDIR=" + home, "XDG_RUNTIME_DIR=" + home};
    given.removeIf([&options](const QString& item) { return options.contains("--unset=" + item.section('=', 0, 0)); });
    return QStringList{"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", "env", "--unset=XDG_CACHE_HOME"} +
           options + given + assignments;
}

// A child process that runs body, given the pipe on which it says it has
// begun, and ends when body returns. Only system calls in body: the test's
// other threads may hold locks of its memory. Its process id once it has
// begun; -1 when it could not.
template <typename Body>
pid_t StartChild(const Body& body) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return -1;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child != 0) {
        ::close(ready[1]);
        char said = 0;
        const bool begun = child > 0 && ::read(ready[0], &said, 1) == 1;
        ::close(ready[0]);
        return begun ? child : -1;
    }
    ::close(ready[0]);
    body(ready[1]);
    ::_exit(1);
}

// Another account: in a process of its own, with that user id and groups,
// renames what it put at in (a folder or a link of its own) to out and back, on
// and on, until it is killed; at the lowest priority, so that it takes a core
// whenever one is free but none from the tests run beside it. Its process id
// once it has begun; -1 when it could not.
inline pid_t StartRenamer(uid_t account, const std::vector<gid_t>& groups, const QString& in, const QString& out) {
    const QByteArray from = QFile::encodeName(in), to = QFile::encodeName(out);
    return StartChild([&](int ready) {
        // Ended with the test however it ends: set once the user id, which clears it, has changed.
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(account) != 0 || ::setuid(account) != 0 ||
            ::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::setpriority(PRIO_PROCESS, 0, 19) != 0 ||
            ::write(ready, "r", 1) != 1)
            return;
        for (;;) {
            ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
            ::renameat2(AT_FDCWD, to.constData(), AT_FDCWD, from.constData(), RENAME_NOREPLACE);
        }
    });
}
