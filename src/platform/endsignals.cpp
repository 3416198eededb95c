#include "platform/endsignals.h"

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <QSocketNotifier>

namespace {

constexpr std::array<int, 3> kEndSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe's write end, for the handler; -1 while no object is installed.
volatile sig_atomic_t signalPipe = -1;
volatile sig_atomic_t endAtOnce = 0;
// The signals written into the pipe and not yet read from it by the event loop.
std::atomic<int> untaken{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler counts on it");
std::array<struct sigaction, kEndSignals.size()> earlierActions{};

// Async-signal-safe: one write, errno as it was. Once the end is under way, or
// while an earlier signal waits in the pipe for a loop that does not come (the
// window stuck in a call that does not return), the signal again under its
// default action instead, which ends the process as this handler returns.
void OnEndSignal(int signal) {
    if (endAtOnce || untaken.fetch_add(1) > 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    const int pipe = signalPipe;
    if (pipe >= 0 && ::write(pipe, &number, 1) < 0) {
        // A full pipe already holds signals enough to end for.
    }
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
        sigaction(kEndSignals[i], nullptr, &earlierActions[i]);
        if (earlierActions[i].sa_handler != SIG_IGN) sigaction(kEndSignals[i], &action, nullptr);
    }
}

EndSignals::~EndSignals() {
    endAtOnce = 0;
    if (pipe_[0] < 0) return;
    for (size_t i = 0; i < kEndSignals.size(); ++i) sigaction(kEndSignals[i], &earlierActions[i], nullptr);
    signalPipe = -1;
    untaken = 0;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void EndSignals::EndAtOnceFromNow() { endAtOnce = 1; }

// What is left in the pipe brings the notifier back.
void EndSignals::ReadSignals() {
    unsigned char numbers[16];
    const ssize_t count = ::read(pipe_[0], numbers, sizeof numbers);
    if (count > 0) untaken -= int(count);
    for (ssize_t i = 0; i < count; ++i) received_(numbers[i]);
}
