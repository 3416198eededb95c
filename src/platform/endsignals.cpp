#include "platform/endsignals.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <QSocketNotifier>

namespace {

constexpr std::array<int, 3> kEndSignals = {SIGTERM, SIGHUP, SIGINT};
constexpr std::int64_t kGraceNanoseconds = std::chrono::nanoseconds(EndSignals::kGrace).count();

// The pipe's write end, for the handler; -1 while no object is installed.
volatile sig_atomic_t signalPipe = -1;
volatile sig_atomic_t endAtOnce = 0;
// When the first signal came, on the monotonic clock; 0 before it came.
std::atomic<std::int64_t> firstSignalAt{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "the handler counts on it");
// Once the object is gone, the end its first signal began under way: until
// when the signals that came with it are taken as part of it.
std::atomic<std::int64_t> lateUntil{0};
std::array<struct sigaction, kEndSignals.size()> earlierActions{};

// The one clock a handler may read, in nanoseconds.
std::int64_t MonotonicNow() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The signal again under its default action, which ends the process as the
// handler returns.
void EndByDefaultAction(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Writes the signal's number into the pipe, for the loop.
void PassToTheLoop(int signal) {
    const unsigned char number = static_cast<unsigned char>(signal);
    const int pipe = signalPipe;
    if (pipe >= 0 && ::write(pipe, &number, 1) < 0) {
        // The one number the pipe ever holds: nothing to be done in a handler.
    }
}

// Async-signal-safe: the clock, at most one write, errno as it was. Two
// signals may come at once on two threads: one of them is the first.
void OnEndSignal(int signal) {
    const int savedErrno = errno;
    const std::int64_t now = MonotonicNow();
    if (signalPipe < 0) {
        if (now >= lateUntil) EndByDefaultAction(signal);
        errno = savedErrno;
        return;
    }
    std::int64_t first = 0;
    const bool isFirst = firstSignalAt.compare_exchange_strong(first, now);
    if (isFirst && !endAtOnce) PassToTheLoop(signal);
    else if (isFirst || now - first >= kGraceNanoseconds)
        EndByDefaultAction(signal);
    errno = savedErrno;
}

}  // namespace

EndSignals::EndSignals(std::function<void(int)> received, QObject* parent)
    : QObject(parent), received_(std::move(received)) {
    Q_ASSERT(signalPipe < 0);
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("No pipe for the signals to end: %s", std::strerror(errno));
        return;
    }
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::ReadSignals);
    signalPipe = pipe_[1];
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kEndSignals.size(); ++i) {
        struct sigaction current {};
        sigaction(kEndSignals[i], nullptr, &current);
        if (current.sa_handler == OnEndSignal) continue;  // kept by the one before, whose earlier ones stand
        earlierActions[i] = current;
        if (current.sa_handler != SIG_IGN) sigaction(kEndSignals[i], &action, nullptr);
    }
}

// Where a signal began the end, the handlers stay through its grace: the end
// goes on past the window (the application's own end), and a signal that came
// with the first, late, must not cut it short.
EndSignals::~EndSignals() {
    endAtOnce = 0;
    if (pipe_[0] < 0) return;
    const std::int64_t first = firstSignalAt;
    if (first != 0) lateUntil = first + kGraceNanoseconds;
    else
        for (size_t i = 0; i < kEndSignals.size(); ++i) sigaction(kEndSignals[i], &earlierActions[i], nullptr);
    signalPipe = -1;
    firstSignalAt = 0;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void EndSignals::EndAtOnceFromNow() { endAtOnce = 1; }

bool EndSignals::EndHasBegun() { return endAtOnce || firstSignalAt != 0; }

bool EndSignals::IsEndSignal(int signal) {
    return std::find(kEndSignals.begin(), kEndSignals.end(), signal) != kEndSignals.end();
}

void EndSignals::ReadSignals() {
    unsigned char number = 0;
    if (::read(pipe_[0], &number, 1) == 1) received_(number);
}
