// The guard of one outside program of a run (src/platform/process.h):
//
//     OrvellineGuard LIFE REPORT PROGRAM [ARGUMENT...]
//
// starts PROGRAM as the leader of a process group of its own and, being a child
// subreaper, takes in whatever of the group loses its parent, one that left the
// group (setsid) among them. The whole run ends, every process of the group
// and all that came to the guard, and the guard waits for their ends, when:
//
// - PROGRAM ends: what it left running goes with it, and the guard ends as it
//   did, with its exit code or by its signal;
// - the guard is asked to end by SIGTERM, SIGHUP or SIGINT (the program's end
//   of a run, the session's end, Ctrl+C), unless it was started ignoring one;
//   it then ends by that signal;
// - the program that started it ends in any way, a kill included: LIFE is the
//   read end of a pipe whose write end that program alone holds.
//
// REPORT is the write end of a pipe: where PROGRAM cannot be started, the
// system's error number is written there and the guard ends with 127.
//
// The guard holds what it was started with (the lock of a run folder among
// it) until nothing of the run lives.

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kCannotStart = 127;

// The signals the guard takes from its queue: a child's end, and those that
// end it unless it was started ignoring one (nohup), which stays ignored.
sigset_t TakenSignals() {
    sigset_t taken;
    sigemptyset(&taken);
    sigaddset(&taken, SIGCHLD);
    for (const int signal : kEndSignals) {
        struct sigaction action {};
        sigaction(signal, nullptr, &action);
        if (action.sa_handler != SIG_IGN) sigaddset(&taken, signal);
    }
    return taken;
}

// read and write, again where a signal broke in.
ssize_t ReadAll(int descriptor, void* bytes, size_t size) {
    ssize_t got;
    do got = ::read(descriptor, bytes, size);
    while (got < 0 && errno == EINTR);
    return got;
}

// Starts the program as the leader of a group of its own, with the signals as
// the guard was started with them; -1, errno telling why, when it cannot be.
pid_t StartLeader(char** program, const sigset_t& startMask) {
    int failed[2];
    if (::pipe2(failed, O_CLOEXEC) != 0) return -1;
    const pid_t leader = ::fork();
    if (leader == 0) {
        ::setpgid(0, 0);
        std::signal(SIGPIPE, SIG_DFL);
        ::sigprocmask(SIG_SETMASK, &startMask, nullptr);
        ::execv(program[0], program);
        const int error = errno;
        [[maybe_unused]] const ssize_t told = ::write(failed[1], &error, sizeof error);
        ::_exit(kCannotStart);
    }
    const int forkError = errno;
    ::close(failed[1]);
    int error = forkError;
    // Nothing comes once the program has started: the exec closed the pipe.
    const bool started = leader > 0 && ReadAll(failed[0], &error, sizeof error) == 0;
    ::close(failed[0]);
    if (started) return leader;
    if (leader > 0) ::waitpid(leader, nullptr, 0);
    errno = error;
    return -1;
}

bool IsNumber(const char* text) {
    if (!*text) return false;
    for (; *text; ++text)
        if (*text < '0' || *text > '9') return false;
    return true;
}

// The parent of process id, from its line in the process table; 0 when it cannot be read.
pid_t ParentOf(const char* id) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%s/stat", id);
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) return 0;
    char line[1024];
    const ssize_t size = ReadAll(file, line, sizeof line - 1);
    ::close(file);
    if (size <= 0) return 0;
    line[size] = '\0';
    // The fields after the name, which may hold any character, follow its last ")": the state, then the parent.
    const char* afterName = std::strrchr(line, ')');
    int parent = 0;
    return afterName && std::sscanf(afterName + 1, " %*c %d", &parent) == 1 ? pid_t(parent) : 0;
}

// The guard's children: those it started and those that came to it.
std::vector<pid_t> Children() {
    std::vector<pid_t> children;
    DIR* processes = ::opendir("/proc");
    if (!processes) return children;
    const pid_t guard = ::getpid();
    while (const dirent* entry = ::readdir(processes))
        if (IsNumber(entry->d_name) && ParentOf(entry->d_name) == guard)
            children.push_back(pid_t(std::atoi(entry->d_name)));
    ::closedir(processes);
    return children;
}

// Ends the leader's group and every process that comes to the guard, until
// none is left; the leader's wait status. A child is killed before it is
// gathered, so that its id is still its own; the group is killed while its
// leader is not gathered, so that its id names no other group.
int EndRun(pid_t leader) {
    ::kill(-leader, SIGKILL);
    int leaderStatus = 0;
    for (;;) {
        for (const pid_t child : Children()) ::kill(child, SIGKILL);
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, 0);
        if (ended == leader) leaderStatus = status;
        if (ended < 0 && errno != EINTR) return leaderStatus;  // no child left
    }
}

// Whether the leader has ended; the others that ended meanwhile are gathered,
// the leader is left to EndRun.
bool LeaderEnded(pid_t leader) {
    for (;;) {
        siginfo_t ended{};
        if (::waitid(P_ALL, 0, &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid == 0) return false;
        if (ended.si_pid == leader) return true;
        ::waitpid(ended.si_pid, nullptr, 0);
    }
}

[[noreturn]] void EndBySignal(int signal) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

// The guard ends as the leader did.
[[noreturn]] void EndAs(int leaderStatus) {
    if (WIFSIGNALED(leaderStatus)) EndBySignal(WTERMSIG(leaderStatus));
    ::_exit(WIFEXITED(leaderStatus) ? WEXITSTATUS(leaderStatus) : kCannotStart);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: OrvellineGuard LIFE REPORT PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const int life = std::atoi(argv[1]);
    const int report = std::atoi(argv[2]);
    ::fcntl(life, F_SETFD, FD_CLOEXEC);
    ::fcntl(report, F_SETFD, FD_CLOEXEC);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    std::signal(SIGPIPE, SIG_IGN);  // a report nobody reads any more
    std::signal(SIGCHLD, SIG_DFL);
    const sigset_t taken = TakenSignals();
    sigset_t startMask;
    ::sigprocmask(SIG_BLOCK, &taken, &startMask);
    const int signals = ::signalfd(-1, &taken, SFD_CLOEXEC);

    const pid_t leader = StartLeader(argv + 3, startMask);
    if (leader < 0) {
        const int error = errno;
        [[maybe_unused]] const ssize_t told = ::write(report, &error, sizeof error);
        return kCannotStart;
    }
    ::close(report);
    for (;;) {
        pollfd watched[] = {{signals, POLLIN, 0}, {life, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) continue;
        if (watched[1].revents) {  // the program has ended: nobody waits for the guard's end
            EndRun(leader);
            return 0;
        }
        signalfd_siginfo received{};
        if (ReadAll(signals, &received, sizeof received) != sizeof received) continue;
        if (received.ssi_signo != SIGCHLD) {
            EndRun(leader);
            EndBySignal(int(received.ssi_signo));
        }
        if (LeaderEnded(leader)) EndAs(EndRun(leader));
    }
}
