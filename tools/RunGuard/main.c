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
//   read end of a pipe whose write end that program alone holds;
// - a call it watches the run by fails: it could no longer tell any of the
//   above, and ends with 127.
//
// REPORT is the write end of a pipe on which the guard tells the program how
// the run goes (src/platform/guardnotes.h): that PROGRAM started, and its id;
// that it could not be started, or that the guard cannot watch the program or
// the run, in which case nothing starts and the guard ends with 127; that a
// call it watches the run by failed, and which; and, last, that the run has
// ended whole. A guard that ends without that last note was ended before its
// run, or could not wait for all of it to end, and the program ends what the
// run left itself.
//
// The guard holds what it was started with (the lock of a run folder among
// it) until nothing of the run lives. It is a plain C program, so that it
// costs a run little more than starting a program costs.

#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/guardnotes.h"

enum { kCannotStart = 127 };
static const int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

static int report = -1;
static int children = -1;  // the kernel's list of the guard's children

// write, again where a signal broke in; what a reader that is gone misses is lost.
static void Tell(int kind, int step, int value) {
    const struct GuardNote note = {kind, step, value};
    while (write(report, &note, sizeof note) < 0 && errno == EINTR) {}
}

_Noreturn static void CannotRun(int step, int error) {
    Tell(kGuardCannotRun, step, error);
    _exit(kCannotStart);
}

// A call the guard ends the run by failed: it says which and why and ends,
// without its last note, so that the program ends what is left of the run
// (killed already, as far as the guard got).
_Noreturn static void CannotEndRun(int step, int error) {
    Tell(kGuardFailed, step, error);
    _exit(kCannotStart);
}

// The signals the guard takes from its queue: a child's end, and those that
// end it unless it was started ignoring one (nohup), which stays ignored.
static sigset_t TakenSignals(void) {
    sigset_t taken;
    sigemptyset(&taken);
    sigaddset(&taken, SIGCHLD);
    for (size_t i = 0; i < sizeof kEndSignals / sizeof kEndSignals[0]; ++i) {
        struct sigaction action;
        sigaction(kEndSignals[i], NULL, &action);
        if (action.sa_handler != SIG_IGN) sigaddset(&taken, kEndSignals[i]);
    }
    return taken;
}

// Starts the program as the leader of a group of its own, with the signals as
// the guard was started with them; -1, errno and step telling why, when it
// cannot be. The child borrows the guard's memory until it has started the
// program (the guard waits meanwhile), which spares copying it; it touches no
// more of it than the step and error it leaves there, and runs no handler, as
// the guard has none.
static pid_t StartLeader(char** program, const sigset_t* startMask, int* step) {
    volatile int failedStep = kGuardStepStart, error = 0;
    const pid_t leader = vfork();
    if (leader == 0) {
        signal(SIGPIPE, SIG_DFL);  // ignored by the guard alone
        if (setpgid(0, 0) != 0) failedStep = kGuardStepGroup;
        else if (sigprocmask(SIG_SETMASK, startMask, NULL) != 0)
            failedStep = kGuardStepMask;
        else
            execve(program[0], program, environ);
        error = errno;
        _exit(kCannotStart);
    }
    *step = failedStep;
    if (leader < 0) return -1;
    if (error == 0) return leader;
    waitpid(leader, NULL, 0);
    errno = error;
    return -1;
}

// Kills each child of the guard, as the kernel lists them: those it started
// and those that came to it. -1, errno telling why, where the list cannot be read.
static int KillListedChildren(void) {
    if (lseek(children, 0, SEEK_SET) != 0) return -1;
    char bytes[512];
    pid_t child = 0;
    ssize_t got;
    while ((got = read(children, bytes, sizeof bytes)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        for (ssize_t i = 0; i < got; ++i) {
            if (bytes[i] >= '0' && bytes[i] <= '9') {
                child = child * 10 + (bytes[i] - '0');
                continue;
            }
            if (child > 0) kill(child, SIGKILL);
            child = 0;
        }
    }
    if (child > 0) kill(child, SIGKILL);
    return 0;
}

// Kills each process whose entry in /proc names the guard as its parent; -1,
// errno telling why, where the entries cannot be listed. A process that ends
// meanwhile takes its entry with it.
static int KillChildrenByTheirEntries(void) {
    DIR* all = opendir("/proc");
    if (!all) return -1;
    const pid_t self = getpid();
    for (struct dirent* entry; (entry = readdir(all)) != NULL;) {
        const pid_t process = (pid_t)atoi(entry->d_name);
        if (process <= 0) continue;
        char path[64], line[256];
        snprintf(path, sizeof path, "/proc/%d/stat", (int)process);
        const int stat = open(path, O_RDONLY | O_CLOEXEC);
        if (stat < 0) continue;
        const ssize_t got = read(stat, line, sizeof line - 1);
        close(stat);
        if (got <= 0) continue;
        line[got] = '\0';
        // "pid (name) state parent ...": the name may hold anything but ends at the last ')'.
        const char* afterName = strrchr(line, ')');
        int parent = 0;
        if (afterName && sscanf(afterName + 1, " %*c %d", &parent) == 1 && parent == self) kill(process, SIGKILL);
    }
    closedir(all);
    return 0;
}

// Kills each child of the guard. Where the kernel's list of them cannot be
// read, the guard says so once and finds them by their entries in /proc, so
// that what came to it still ends with the run; where neither can be read, it
// ends without its last note, and the program ends what is left.
static void KillChildren(void) {
    static int listed = 1;  // the kernel's list could be read so far
    if (listed && KillListedChildren() == 0) return;
    if (listed) {
        const int error = errno;
        Tell(kGuardFailed, kGuardStepChildren, error);
        listed = 0;
    }
    if (KillChildrenByTheirEntries() != 0) _exit(kCannotStart);
}

// Ends the leader's group and every process that comes to the guard, until
// none is left; the leader's wait status. A child is killed before it is
// gathered, so that its id is still its own; the group is killed while its
// leader is not gathered, so that its id names no other group. The loop alone
// would end the run too, a generation at a time; the group's kill ends all of
// it at once, so that no process of the group outlives its parent to act on
// that parent's end (a helper that writes what it holds when its parent goes).
// No child left before the leader is gathered is a wait that failed: the
// leader is a child until then.
static int EndRun(pid_t leader) {
    kill(-leader, SIGKILL);
    int leaderStatus = 0, leaderGathered = 0;
    for (;;) {
        KillChildren();
        int status = 0;
        const pid_t ended = waitpid(-1, &status, 0);
        if (ended == leader) {
            leaderStatus = status;
            leaderGathered = 1;
        }
        if (ended < 0 && errno == ECHILD && leaderGathered) return leaderStatus;  // no child left
        if (ended < 0 && errno != EINTR) CannotEndRun(kGuardStepGather, errno);
    }
}

// Ends the run and says so, last; the leader's wait status.
static int EndRunAndSay(pid_t leader) {
    const int leaderStatus = EndRun(leader);
    Tell(kGuardRunEnded, 0, 0);
    return leaderStatus;
}

// A call the guard watches the run by failed: it ends the run, says which
// call and why, and ends.
_Noreturn static void CannotWatch(pid_t leader, int step, int error) {
    Tell(kGuardFailed, step, error);
    EndRunAndSay(leader);
    _exit(kCannotStart);
}

// Whether the leader has ended; the others that ended meanwhile are gathered,
// the leader is left to EndRun.
static int LeaderEnded(pid_t leader) {
    for (;;) {
        siginfo_t ended = {0};
        if (waitid(P_ALL, 0, &ended, WEXITED | WNOHANG | WNOWAIT) != 0) {
            if (errno != EINTR) CannotWatch(leader, kGuardStepWatch, errno);
            continue;
        }
        if (ended.si_pid == 0) return 0;
        if (ended.si_pid == leader) return 1;
        if (waitpid(ended.si_pid, NULL, 0) < 0 && errno != EINTR) CannotWatch(leader, kGuardStepGather, errno);
    }
}

_Noreturn static void EndBySignal(int signal) {
    const struct rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    struct sigaction byDefault = {.sa_handler = SIG_DFL};
    sigaction(signal, &byDefault, NULL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, NULL);
    raise(signal);
    _exit(128 + signal);
}

// Ends the run, says so, and ends as the leader did.
_Noreturn static void EndAs(pid_t leader) {
    const int leaderStatus = EndRunAndSay(leader);
    if (WIFSIGNALED(leaderStatus)) EndBySignal(WTERMSIG(leaderStatus));
    _exit(WIFEXITED(leaderStatus) ? WEXITSTATUS(leaderStatus) : kCannotStart);
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fputs("usage: OrvellineGuard LIFE REPORT PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const int life = atoi(argv[1]);
    report = atoi(argv[2]);
    fcntl(report, F_SETFD, FD_CLOEXEC);
    signal(SIGPIPE, SIG_IGN);  // a report nobody reads any more
    if (life < 0 || fcntl(life, F_SETFD, FD_CLOEXEC) != 0) CannotRun(kGuardStepLife, life < 0 ? EBADF : errno);
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) CannotRun(kGuardStepReaper, errno);
    children = open("/proc/thread-self/children", O_RDONLY | O_CLOEXEC);
    if (children < 0) CannotRun(kGuardStepChildren, errno);
    signal(SIGCHLD, SIG_DFL);
    const sigset_t taken = TakenSignals();
    sigset_t startMask;
    if (sigprocmask(SIG_BLOCK, &taken, &startMask) != 0) CannotRun(kGuardStepMask, errno);
    const int signals = signalfd(-1, &taken, SFD_CLOEXEC);
    if (signals < 0) CannotRun(kGuardStepSignals, errno);

    int step = kGuardStepStart;
    const pid_t leader = StartLeader(argv + 3, &startMask, &step);
    if (leader < 0) CannotRun(step, errno);
    Tell(kGuardStarted, 0, leader);
    for (;;) {
        struct pollfd watched[] = {{signals, POLLIN, 0}, {life, POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno != EINTR) CannotWatch(leader, kGuardStepWait, errno);
            continue;
        }
        if (watched[1].revents) {  // the program has ended: nobody waits for the guard's end
            EndRun(leader);
            return 0;
        }
        struct signalfd_siginfo received;
        const ssize_t got = read(signals, &received, sizeof received);
        if (got < 0 && errno == EINTR) continue;
        if (got != sizeof received) CannotWatch(leader, kGuardStepRead, got < 0 ? errno : EIO);
        if (received.ssi_signo != SIGCHLD) {
            EndRunAndSay(leader);
            EndBySignal((int)received.ssi_signo);
        }
        if (LeaderEnded(leader)) EndAs(leader);
    }
}
