#pragma once
// Writes that fail as the system makes them fail: a file-size limit on the
// process, a small file system that is full, and a process that is killed, or
// refused, when it renames a file.

#include "platform/files.h"
#include "support/TestFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/nsfs.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <optional>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>
#include <thread>
#include <vector>

// Files written while it lives may not grow beyond limit bytes. A write past it
// fails (for root as well) in a process that takes the limit as a write error
// from its start, as the program does and every test binary does likewise
// (FailWritesPastFileSizeLimit); any other process the system ends with SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
};

// The program that process starts next starts as from a user's shell: with
// SIGXFSZ at its default (not as this test process has it), which ends a program
// that does not take the file-size limit as a write error itself, and the
// signals that end a program at theirs (a test run started as a script's
// background job has SIGINT ignored); with a limit, under "ulimit -f" of that
// many bytes.
inline void StartAsFromAShell(QProcess& process, std::optional<rlim_t> fileSizeLimit = std::nullopt) {
    process.setChildProcessModifier([fileSizeLimit] {
        for (const int signal : {SIGXFSZ, SIGTERM, SIGHUP, SIGINT}) std::signal(signal, SIG_DFL);
        if (!fileSizeLimit) return;
        rlimit limited{};
        getrlimit(RLIMIT_FSIZE, &limited);
        limited.rlim_cur = *fileSizeLimit;
        setrlimit(RLIMIT_FSIZE, &limited);
    });
}

namespace file_faults {

inline bool WriteProcFile(const char* path, const QByteArray& text) {
    const int fd = ::open(path, O_WRONLY);
    const bool written = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
    if (fd >= 0) ::close(fd);
    return written;
}

// Namespaces of the calling process's own (CLONE_NEWNS, CLONE_NEWPID: a pid
// namespace is its children's): as root directly, else inside a user namespace
// that maps the user to itself.
inline bool OwnNamespaces(int kinds) {
    if (::unshare(kinds) == 0) return true;
    const QByteArray uid = QByteArray::number(::getuid()), gid = QByteArray::number(::getgid());
    return ::unshare(CLONE_NEWUSER | kinds) == 0 && WriteProcFile("/proc/self/setgroups", "deny") &&
           WriteProcFile("/proc/self/uid_map", uid + ' ' + uid + " 1") &&
           WriteProcFile("/proc/self/gid_map", gid + ' ' + gid + " 1");
}

// A mount namespace of the calling process's own.
inline bool OwnMountNamespace() { return OwnNamespaces(CLONE_NEWNS); }

// Whether the calling thread, in a mount namespace of its own, could go back
// to mountNamespace (a descriptor of the one it is in): the kernel asks for the
// rights to mount and to change the root in the user namespace that owns it.
// The superuser of a user namespace of its own (`unshare -r`) has them there
// alone, not in the namespace it mounts in.
inline bool MayComeBackTo(int mountNamespace) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct rights[2]{};
    constexpr uint32_t kNeeded = (1u << CAP_SYS_ADMIN) | (1u << CAP_SYS_CHROOT);
    if (::syscall(SYS_capget, &header, rights) != 0 || (rights[0].effective & kNeeded) != kNeeded) return false;
    const int owner = ::ioctl(mountNamespace, NS_GET_USERNS);
    struct stat owners = {};
    struct stat ours = {};
    const bool ownedHere = owner >= 0 && ::fstat(owner, &owners) == 0 &&
                           ::stat("/proc/thread-self/ns/user", &ours) == 0 && owners.st_dev == ours.st_dev &&
                           owners.st_ino == ours.st_ino;
    if (owner >= 0) ::close(owner);
    return ownedHere;
}

}  // namespace file_faults

// The wait status of the child process once it has ended. A child still
// running after two minutes (one that waits on a lock another thread held at
// the fork) is killed, and the test fails.
inline int WaitForChild(pid_t child) {
    if (const int ended = int(::syscall(SYS_pidfd_open, child, 0)); ended >= 0) {
        pollfd end{ended, POLLIN, 0};
        int ready = 0;
        while ((ready = ::poll(&end, 1, 120000)) < 0 && errno == EINTR) {}
        ::close(ended);
        if (ready == 0) {
            ADD_FAILURE() << "the child process did not end in time";
            ::kill(child, SIGKILL);
        }
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return status;
}

// The wait status of a child process that runs body and exits with its result (WaitForChild).
inline int StatusOfChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    return child < 0 ? -1 : WaitForChild(child);
}

// A file system of a test's own: its type and how it is mounted.
struct TestFileSystem {
    const char* type;
    QByteArray options;
};

// An empty tmpfs of size, as tmpfs takes it.
inline TestFileSystem SmallFileSystem(const char* size = "64k") { return {"tmpfs", QByteArray("size=") + size}; }

// A file system that keeps no extended attributes of users, as vfat and exFAT
// sticks, NFSv3 and tmpfs before Linux 6.6 keep none: ramfs.
inline TestFileSystem WithoutUserAttributes() { return {"ramfs", {}}; }

// Runs body in a child process in which folder (an existing folder) is an empty
// file system of its own, seen by that child alone. Body's result; false when
// the child ended otherwise; nothing when this system lets no process make such
// a file system.
inline std::optional<bool> InFileSystem(const QString& folder, const TestFileSystem& system,
                                        const std::function<bool()>& body) {
    enum Code { kTrue = 0, kFalse = 1, kNoFileSystem = 2 };
    const QByteArray where = QFile::encodeName(folder);
    const int status = StatusOfChild([&] {
        const bool made = file_faults::OwnMountNamespace() &&
                          ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                          ::mount("orvelline-test", where.constData(), system.type, 0, system.options.constData()) == 0;
        return !made ? kNoFileSystem : body() ? kTrue : kFalse;
    });
    if (status == -1 || !WIFEXITED(status)) return false;
    if (WEXITSTATUS(status) == kNoFileSystem) return std::nullopt;
    return WEXITSTATUS(status) == kTrue;
}

// InFileSystem of 64 KB.
inline std::optional<bool> InSmallFileSystem(const QString& folder, const std::function<bool()>& body) {
    return InFileSystem(folder, SmallFileSystem(), body);
}

namespace file_faults {

// Installs filter for the calling thread and the threads and processes it
// starts from then on, as it cannot be undone, with seccomp's flags. What
// installing it returns: a listener with SECCOMP_FILTER_FLAG_NEW_LISTENER, -1
// when the system refuses it.
inline int InstallFilter(sock_filter* filter, unsigned short size, unsigned int flags = 0) {
    const sock_fprog program{size, filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return -1;
    return int(::syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, flags, &program));
}

// Meets every rename with action (InstallFilter).
inline int FilterRenames(uint32_t action, unsigned int flags) {
    std::array<sock_filter, 8> filter{};
    unsigned short size = 0;
    filter[size++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    for (const long call : {
#ifdef __NR_rename
             long(__NR_rename),
#endif
             long(__NR_renameat), long(__NR_renameat2)}) {
        filter[size++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(call), 0, 1);
        filter[size++] = BPF_STMT(BPF_RET | BPF_K, action);
    }
    filter[size++] = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    return InstallFilter(filter.data(), size, flags);
}

}  // namespace file_faults

// From here on, the calling process meets action (SECCOMP_RET_KILL_PROCESS, or
// SECCOMP_RET_ERRNO with an error number) whenever it renames a file; for a
// child process, as it cannot be undone. False when the system refuses it.
// Nothing is allocated: it may run in a child that shares the parent's memory.
inline bool StopAtRename(uint32_t action) { return file_faults::FilterRenames(action, 0) == 0; }

// From here on, each rename that the calling thread makes waits for an answer
// that never comes, as in a folder on a file server that no longer answers;
// a signal's handler still runs meanwhile. As it cannot be undone, for a
// process that is then ended. False when the system refuses it.
inline bool HangAtRename() {
    // The listener is kept open and never read: a rename waits on it.
    return file_faults::FilterRenames(SECCOMP_RET_USER_NOTIF, SECCOMP_FILTER_FLAG_NEW_LISTENER) >= 0;
}

// The system call of a rename by the C library's rename().
#ifdef SYS_rename
inline constexpr long kRenameCall = SYS_rename;
#else
inline constexpr long kRenameCall = SYS_renameat2;
#endif

namespace file_faults {

// Meets each of calls (at most eight) with action whenever its first argument
// is a descriptor above the standard three: a file the process opened.
inline bool FilterCallsOnFiles(std::initializer_list<long> calls, uint32_t action) {
    std::array<sock_filter, 14> filter{};
    unsigned short size = 0;
    filter[size++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    size_t left = calls.size();
    for (const long call : calls)  // to the descriptor's test below
        filter[size++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(call), uint8_t(left--), 0);
    filter[size++] = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    filter[size++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0]));
    filter[size++] = BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 3, 0, 1);
    filter[size++] = BPF_STMT(BPF_RET | BPF_K, action);
    filter[size++] = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    return InstallFilter(filter.data(), size) == 0;
}

}  // namespace file_faults

// The same whenever it writes to a file it opened (a descriptor above the
// standard three): a process killed part way through writing a file.
inline bool StopAtFileWrite(uint32_t action) {
    return file_faults::FilterCallsOnFiles({long(__NR_write), long(__NR_pwrite64), long(__NR_writev)}, action);
}

// From here on every read of a file the calling process opened (a descriptor
// above the standard three) fails with error, as on a disk whose blocks can no
// longer be read; for a child process, as it cannot be undone. False when the
// system refuses it.
inline bool FailFileReads(int error) {
    return file_faults::FilterCallsOnFiles({long(__NR_read), long(__NR_pread64), long(__NR_readv), long(__NR_preadv)},
                                           SECCOMP_RET_ERRNO | uint32_t(error));
}

// The same whenever it writes at a place it names (pwrite) into a file it
// opened, while its plain writes (write) and its copies between files
// (copy_file_range) go on: what a full disk that copies on write (btrfs, XFS
// with shared extents) does to a write over bytes a file already holds, as it
// takes a new block there, where a full disk of another kind lets it go on.
inline bool StopAtWriteInPlace(uint32_t action) {
    return file_faults::FilterCallsOnFiles({long(__NR_pwrite64)}, action);
}

namespace file_faults {

// Refuses every open with O_TMPFILE with "Operation not supported", as a file
// system that makes no unnamed file does, and meets every flock with
// lockAction, for the calling process from here on; seccomp's flags say how
// the filter is installed. What installing it returns: a listener with
// SECCOMP_FILTER_FLAG_NEW_LISTENER, -1 when the system refuses it.
inline int InstallUnnamedFilesRefusal(uint32_t lockAction, unsigned int flags) {
    const uint32_t unnamed = uint32_t(O_TMPFILE & ~O_DIRECTORY);
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(__NR_flock), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, lockAction),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(__NR_openat), 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, unnamed, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    return InstallFilter(filter, static_cast<unsigned short>(std::size(filter)), flags);
}

// A message of one byte that carries one descriptor across a socket.
struct DescriptorMessage {
    char byte = 0;
    iovec data{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};

    DescriptorMessage() {
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
    }
    DescriptorMessage(const DescriptorMessage&) = delete;
    DescriptorMessage& operator=(const DescriptorMessage&) = delete;
};

// Hands descriptor over the socket to the process at its other end.
inline bool SendDescriptor(int socket, int descriptor) {
    DescriptorMessage sent;
    cmsghdr* header = CMSG_FIRSTHDR(&sent.message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &descriptor, sizeof(int));
    return descriptor >= 0 && ::sendmsg(socket, &sent.message, 0) == 1;
}

// The descriptor SendDescriptor hands over the socket; -1 when none comes within a minute.
inline int ReceiveDescriptor(int socket) {
    pollfd waiting{socket, POLLIN, 0};
    DescriptorMessage received;
    if (::poll(&waiting, 1, 60000) != 1 || ::recvmsg(socket, &received.message, MSG_CMSG_CLOEXEC) != 1) return -1;
    const cmsghdr* header = CMSG_FIRSTHDR(&received.message);
    if (!header || header->cmsg_type != SCM_RIGHTS) return -1;
    int descriptor = -1;
    std::memcpy(&descriptor, CMSG_DATA(header), sizeof(int));
    return descriptor;
}

}  // namespace file_faults

// From here on the calling process makes no unnamed file (O_TMPFILE), as on a
// file system that has none; for a child process, as it cannot be undone.
// False when the system refuses it.
inline bool RefuseUnnamedFiles() { return file_faults::InstallUnnamedFilesRefusal(SECCOMP_RET_ALLOW, 0) == 0; }

namespace file_faults {

// Runs body in a child process that first installs a filter with install (its
// listener of SECCOMP_RET_USER_NOTIF, or -1 where the system refuses it), and
// whose first call that the filter meets waits until atFirst has run in this
// process; each later one goes on at once. Whether body gave true; nothing
// when this system cannot stop a process so.
inline std::optional<bool> InChildStoppedAtFirst(const std::function<int()>& install, const std::function<bool()>& body,
                                                 const std::function<void()>& atFirst) {
    enum Code { kTrue = 0, kFalse = 1, kNoFilter = 2 };
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return std::nullopt;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(sockets[0]);
        const int listener = install();
        if (!SendDescriptor(sockets[1], listener)) ::_exit(kNoFilter);
        ::close(listener);
        ::_exit(body() ? kTrue : kFalse);
    }
    ::close(sockets[1]);
    const int listener = child > 0 ? ReceiveDescriptor(sockets[0]) : -1;
    ::close(sockets[0]);
    // Each call goes on once this process has answered it; the listener hangs
    // up when the child has ended.
    for (bool first = true; listener >= 0; first = false) {
        pollfd waiting{listener, POLLIN, 0};
        if (::poll(&waiting, 1, 60000) != 1 || !(waiting.revents & POLLIN)) break;
        seccomp_notif request{};
        if (::ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0) continue;
        if (first) atFirst();
        seccomp_notif_resp answer{request.id, 0, 0, SECCOMP_USER_NOTIF_FLAG_CONTINUE};
        ::ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &answer);
    }
    if (listener >= 0) ::close(listener);
    const int status = child < 0 ? -1 : WaitForChild(child);
    if (status == -1 || !WIFEXITED(status)) return false;
    if (WEXITSTATUS(status) == kNoFilter) return std::nullopt;
    return WEXITSTATUS(status) == kTrue;
}

}  // namespace file_faults

// Runs body in a child process that makes no unnamed file (RefuseUnnamedFiles)
// and whose first lock of a file waits until atFirstLock has run in this
// process: what another copy of the program does between the making of a file
// and its locking. Whether body gave true; nothing when this system cannot
// stop a process so.
inline std::optional<bool> InChildStoppedAtItsFirstLock(const std::function<bool()>& body,
                                                        const std::function<void()>& atFirstLock) {
    return file_faults::InChildStoppedAtFirst(
        [] {
            return file_faults::InstallUnnamedFilesRefusal(SECCOMP_RET_USER_NOTIF, SECCOMP_FILTER_FLAG_NEW_LISTENER);
        },
        body, atFirstLock);
}

// The same, where the child's first change of a mode (fchmod) waits until
// atFirstModeChange has run: what another copy of the program does between the
// making of a folder and its marking.
inline std::optional<bool> InChildStoppedAtItsFirstModeChange(const std::function<bool()>& body,
                                                              const std::function<void()>& atFirstModeChange) {
    return file_faults::InChildStoppedAtFirst(
        [] {
            sock_filter filter[] = {
                BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(__NR_fchmod), 0, 1),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            };
            return file_faults::InstallFilter(filter, static_cast<unsigned short>(std::size(filter)),
                                              SECCOMP_FILTER_FLAG_NEW_LISTENER);
        },
        body, atFirstModeChange);
}

namespace file_faults {

// Installs filter, which meets the opens it chooses with SECCOMP_RET_USER_NOTIF,
// for the calling thread and the threads it starts from then on: each open
// goes on once answered, and the first whose path (as the opening thread of
// this process gave it) matches waits until then has run, on a thread of its
// own. False when the system refuses it.
inline bool BeforeFirstOpen(sock_filter* filter, unsigned short size, std::function<bool(const char*)> matches,
                            std::function<void()> then) {
    // Started before the filter, which it would otherwise meet too; it answers
    // every open for as long as the process lives.
    std::promise<int> listening;
    std::thread([listener = listening.get_future(), matches = std::move(matches), then = std::move(then)]() mutable {
        const int notified = listener.get();
        for (bool first = true; notified >= 0;) {
            seccomp_notif request{};
            if (::ioctl(notified, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0) {
                if (errno == EINTR || errno == ENOENT) continue;
                return;
            }
            // The opening thread waits meanwhile, its path where it gave it: in
            // this process's memory where it is a thread of this process, not a
            // program it started.
            const std::string thread = "/proc/self/task/" + std::to_string(request.pid);
            if (first && ::access(thread.c_str(), F_OK) == 0 &&
                matches(reinterpret_cast<const char*>(request.data.args[1]))) {
                first = false;
                then();
            }
            seccomp_notif_resp answer{request.id, 0, 0, SECCOMP_USER_NOTIF_FLAG_CONTINUE};
            ::ioctl(notified, SECCOMP_IOCTL_NOTIF_SEND, &answer);
        }
    }).detach();
    const int listener = InstallFilter(filter, size, SECCOMP_FILTER_FLAG_NEW_LISTENER);
    listening.set_value(listener);
    return listener >= 0;
}

}  // namespace file_faults

// From here on, when the calling thread (or a thread it starts) opens path to
// read, then runs first, on a thread of its own, and the open goes on after it:
// what another program may do to a file between a reader's look at it and its
// open. Once only; as it cannot be undone, for a process of the test's own (a
// second copy). False when the system refuses it.
inline bool BeforeItIsOpenedToRead(const QString& path, std::function<void()> then) {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(__NR_openat), 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, uint32_t(O_ACCMODE | O_DIRECTORY), 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    return file_faults::BeforeFirstOpen(
        filter, static_cast<unsigned short>(std::size(filter)),
        [name = QFile::encodeName(path)](const char* opened) { return name == opened; }, std::move(then));
}

// The same when it makes a file of that name, in any folder: an open that may
// create it, by its path or in a folder it holds open. What another program
// may do to the folder between its making and the file's.
inline bool BeforeAFileNamedIsMade(const QString& name, std::function<void()> then) {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(__NR_openat), 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, uint32_t(O_CREAT), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    return file_faults::BeforeFirstOpen(
        filter, static_cast<unsigned short>(std::size(filter)),
        [made = QFile::encodeName(name)](const char* opened) {
            const char* slash = std::strrchr(opened, '/');
            return made == (slash ? slash + 1 : opened);
        },
        std::move(then));
}

// Writes a file into folder until its file system holds no byte more: a file
// system of a test's own, of a few megabytes at most. A larger one is left
// alone, and the test fails.
inline void FillFileSystem(const QString& folder) {
    struct statvfs system {};
    constexpr unsigned long long kMost = 16 << 20;
    if (::statvfs(QFile::encodeName(folder).constData(), &system) != 0 ||
        static_cast<unsigned long long>(system.f_blocks) * system.f_frsize > kMost) {
        ADD_FAILURE() << "not a small file system of a test's own, so not filled: " << folder.toStdString();
        return;
    }
    QFile filler(folder + "/filler");
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
    for (qint64 block = 4096; block > 0; block /= 2) {
        const QByteArray bytes(block, 'f');
        while (filler.write(bytes) == block) {}
    }
}

// Runs body on the calling thread with each of folders (existing folders) an
// empty file system of its own, seen by this thread and the programs it starts
// meanwhile, while the process's other threads see the folders as they were;
// then the folders are as they were for this thread too, which keeps a current
// folder of its own from then on. For a program whose threads or started
// programs a forked child would not have. Body's result; nothing when the
// system lets no such file system be made here: a process of several threads
// may take no user namespace of its own, so it needs the right to mount and
// to come back, as root has.
inline std::optional<bool> InFileSystemsOfThisThread(const QStringList& folders, const TestFileSystem& system,
                                                     const std::function<bool()>& body) {
    const int namespaceBefore = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
    const int folderBefore = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::optional<bool> result;
    if (namespaceBefore >= 0 && folderBefore >= 0 && file_faults::MayComeBackTo(namespaceBefore) &&
        ::unshare(CLONE_NEWNS) == 0) {
        bool mounted = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        for (const QString& folder : folders)
            mounted = mounted && ::mount("orvelline-test", QFile::encodeName(folder).constData(), system.type, 0,
                                         system.options.constData()) == 0;
        if (mounted) result = body();
        // Back to the namespace before, which takes the thread's current folder to its root. A thread
        // that cannot come back would run the tests after it on the test's file systems.
        if (::setns(namespaceBefore, CLONE_NEWNS) != 0 || ::fchdir(folderBefore) != 0) {
            std::cerr << "this thread cannot go back to its mount namespace: " << std::strerror(errno) << std::endl;
            std::abort();
        }
    }
    for (const int fd : {namespaceBefore, folderBefore})
        if (fd >= 0) ::close(fd);
    return result;
}

// InFileSystemsOfThisThread of folder alone, of size as tmpfs takes it (64 KB unless said).
inline std::optional<bool> InSmallFileSystemOfThisThread(const QString& folder, const std::function<bool()>& body,
                                                         const char* size = "64k") {
    return InFileSystemsOfThisThread({folder}, SmallFileSystem(size), body);
}

// The faults the system gives a write that replaces a file.
enum class WriteFault {
    ReadOnlyFile,        // "Permission denied"
    FileSizeLimit,       // "File too large"
    FullDisk,            // "No space left on device": the file's folder a full file system of its own
    ReadOnlyFileSystem,  // "Read-only file system": the file's folder a file system of its own, made read-only
};

// Makes the file system mounted at folder read-only, its files as they are.
inline bool RemountReadOnly(const QString& folder) {
    return ::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// For each fault, puts earlier at path (on the file system of its own, inside it), and
// expects refused, which makes the write, to say the write failed as it must with
// the system's reason. A file system of its own this system cannot make is
// passed over with a note; refused runs in a child process for it.
inline void ExpectWritesRefused(std::initializer_list<WriteFault> faults, const QString& path,
                                const QByteArray& earlier, rlim_t sizeLimit,
                                const std::function<bool(const QString& reason)>& refused) {
    const auto Write = [&] {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate, kUsersFileModes) &&
               file.write(earlier) == earlier.size();
    };
    for (const WriteFault fault : faults) {
        std::optional<bool> asItMust;
        const char* name = "";
        switch (fault) {
        case WriteFault::ReadOnlyFile:
            name = "read-only file";
            asItMust = Write() && QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther) &&
                       refused(SystemErrorText(EACCES));
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            break;
        case WriteFault::FileSizeLimit: {
            name = "file-size limit";
            const bool written = Write();
            const FileSizeLimit limit(sizeLimit);
            asItMust = written && refused(SystemErrorText(EFBIG));
            break;
        }
        case WriteFault::FullDisk:
        case WriteFault::ReadOnlyFileSystem: {
            const bool full = fault == WriteFault::FullDisk;
            name = full ? "full disk" : "read-only file system";
            const QString folder = QFileInfo(path).path();
            // Open to the user alone, as the folder it stands for: a file there is the user's own.
            asItMust = InFileSystem(folder, SmallFileSystem("64k,mode=0700"), [&] {
                if (!Write()) return false;
                if (full) FillFileSystem(folder);
                else if (!RemountReadOnly(folder))
                    return false;
                return refused(full ? SystemErrorText(ENOSPC) : SystemErrorText(EROFS));
            });
            if (!asItMust)
                std::cout << "[  SKIPPED ] " << name << ": no file system of a test's own can be made here\n";
            break;
        }
        }
        EXPECT_NE(asItMust, std::optional(false)) << name;
    }
}
