#include "platform/orphans.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QSocketNotifier>
#include <QThread>
#include <vector>

namespace {

// The guards whose runs may come here.
struct Guards {
    std::mutex lock;
    std::vector<const TakingIn*> held;
};

Guards& TheGuards() {
    static Guards guards;
    return guards;
}

// A child of the program's own that came here, watched until it ends.
struct Watched {
    Descriptor process;
    QSocketNotifier* ended;  // the application's
};

// Touched in the application's thread alone.
std::map<pid_t, Watched>& WatchedChildren() {
    static std::map<pid_t, Watched> watched;
    return watched;
}

// This process's children from outside its process group: what came to it,
// from a run, whose programs lead groups of their own, or from a program the
// user started in a session of its own; not what it started itself, which
// stays in its group.
QList<pid_t> ChildrenFromOutsideTheGroup() {
    QList<pid_t> children;
    const pid_t group = ::getpgrp();
    for (const QString& thread : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile list(QStringLiteral("/proc/self/task/%1/children").arg(thread));
        if (!list.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& id : list.readAll().split(' '))
            if (const pid_t child = pid_t(id.toInt()); child > 0 && ::getpgid(child) != group) children << child;
    }
    return children;
}

QList<pid_t> CameFromARun() {
    QList<pid_t> came = ChildrenFromOutsideTheGroup();
    came.removeIf([](pid_t child) { return WatchedChildren().count(child) > 0; });
    return came;
}

bool AnyGuardEnded() {
    Guards& guards = TheGuards();
    const std::lock_guard locked(guards.lock);
    return std::any_of(guards.held.begin(), guards.held.end(), [](const TakingIn* held) { return held->GuardEnded(); });
}

// Gathers a watched child that has ended; what it left came here as it ended.
void Gather(pid_t child) {
    const auto watched = WatchedChildren().find(child);
    if (watched == WatchedChildren().end()) return;
    siginfo_t state{};
    ::waitid(P_PIDFD, id_t(watched->second.process.Get()), &state, WEXITED | WNOHANG);
    watched->second.ended->setEnabled(false);
    watched->second.ended->deleteLater();
    WatchedChildren().erase(watched);
    WatchWhatCameHere();
}

// Where the process is a child of this process not yet gathered, its end
// (si_pid 0 while it runs), left to be gathered.
std::optional<siginfo_t> ChildsEnd(pid_t process) {
    siginfo_t state{};
    if (::waitid(P_PID, id_t(process), &state, WEXITED | WNOHANG | WNOWAIT) != 0) return std::nullopt;
    return state;
}

// Whether the child has ended, or is being killed (as what a guard killed
// before it could wait for it): a kill stays among its pending signals from
// when it is sent until the process is gathered, through its exit.
bool IsEnding(pid_t child) {
    if (const std::optional<siginfo_t> end = ChildsEnd(child); end && end->si_pid == child) return true;
    QFile status(QStringLiteral("/proc/%1/status").arg(child));
    const QList<QByteArray> lines =
        status.open(QIODevice::ReadOnly) ? status.readAll().split('\n') : QList<QByteArray>();
    return std::any_of(lines.begin(), lines.end(), [](const QByteArray& pending) {
        return (pending.startsWith("SigPnd:") || pending.startsWith("ShdPnd:")) &&
               (pending.mid(7).trimmed().toULongLong(nullptr, 16) & (quint64(1) << (SIGKILL - 1)));
    });
}

// A descriptor of the process, readable once it has ended.
Descriptor ProcessDescriptor(pid_t process) { return Descriptor(int(::syscall(SYS_pidfd_open, process, 0))); }

void Watch(pid_t child) {
    Descriptor process = ProcessDescriptor(child);
    if (!process.IsOpen()) return;
    auto* ended = new QSocketNotifier(process.Get(), QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(ended, &QSocketNotifier::activated, [child] { Gather(child); });
    WatchedChildren().emplace(child, Watched{std::move(process), ended});
}

}  // namespace

std::shared_ptr<TakingIn> TakingIn::Begin(QString& why) {
    Guards& guards = TheGuards();
    const std::lock_guard locked(guards.lock);
    if (guards.held.empty() && ::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        why = QStringLiteral("the program cannot take in what a killed guard would leave of the run (prctl): ") +
              SystemErrorText(errno);
        return nullptr;
    }
    std::shared_ptr<TakingIn> taking(new TakingIn);
    guards.held.push_back(taking.get());
    return taking;
}

TakingIn::~TakingIn() {
    Guards& guards = TheGuards();
    const std::lock_guard locked(guards.lock);
    guards.held.erase(std::find(guards.held.begin(), guards.held.end(), this));
    if (guards.held.empty()) ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

void TakingIn::WatchGuard(pid_t guard) {
    if (guard <= 0) return;
    Descriptor watched = ProcessDescriptor(guard);
    const std::lock_guard locked(TheGuards().lock);
    guard_ = std::move(watched);
}

bool TakingIn::GuardEnded() const {
    pollfd ended{guard_.Get(), POLLIN, 0};
    return guard_.IsOpen() && ::poll(&ended, 1, 0) == 1;
}

void TakingIn::EndTheRun(pid_t leader) const {
    // What came here before anything of the run was ended: what the killed
    // guard left of its run and what is not the run's (a child of a user's
    // program, left here unseen), which lies in a session of its own.
    const QList<pid_t> before = CameFromARun();
    QList<pid_t> ended;
    for (const pid_t child : before)
        if (leader > 0 && ::getpgid(child) == leader) ended << child;
    // While the leader or another of the group is an ungathered child here, the id names no other group.
    if ((leader > 0 && ChildsEnd(leader)) || !ended.isEmpty()) ::kill(-leader, SIGKILL);
    const pid_t session = ::getsid(0);
    for (const pid_t child : before) {
        if (ended.contains(child)) continue;
        // A helper of the run that took a group of its own in the program's session.
        const bool theRuns = ::getsid(child) == session;
        if (theRuns) ::kill(child, SIGKILL);
        // One that is ending, whatever it was, is only gathered.
        if (theRuns || IsEnding(child)) ended << child;
        else
            Watch(child);
    }
    // What comes here as what was ended ends came from it.
    while (!ended.isEmpty()) {
        for (const pid_t child : std::as_const(ended)) ::waitpid(child, nullptr, 0);
        ended = CameFromARun();
        ended.removeIf([&before](pid_t child) { return before.contains(child); });
        for (const pid_t child : std::as_const(ended)) ::kill(child, SIGKILL);
    }
}

void WatchWhatCameHere() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    if (QThread::currentThread() != application->thread()) {
        QMetaObject::invokeMethod(application, &WatchWhatCameHere, Qt::QueuedConnection);
        return;
    }
    const QList<pid_t> came = ChildrenFromOutsideTheGroup();
    // Looked at after the children: a run comes here only once its guard has
    // ended, and then its end takes it first.
    if (AnyGuardEnded()) return;
    for (const pid_t child : came)
        if (!WatchedChildren().count(child)) Watch(child);
}
