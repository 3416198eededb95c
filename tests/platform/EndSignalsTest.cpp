#include "platform/endsignals.h"
#include "support/BuiltProgram.h"
#include "support/SecondCopy.h"
#include "support/TestWindows.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <csignal>
#include <iostream>
#include <iterator>
#include <QCoreApplication>
#include <string>
#include <vector>

namespace {

bool HandledByDefault(int signal) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler == SIG_DFL;
}

// While it lives, the signals that end the program are at their defaults, as a
// user's shell starts a program (a script's background job starts with SIGINT
// ignored); then as they were.
class EndSignalsAtDefault {
public:
    EndSignalsAtDefault() {
        for (size_t i = 0; i < std::size(kEndSignals); ++i) {
            struct sigaction byDefault {};
            byDefault.sa_handler = SIG_DFL;
            sigaction(kEndSignals[i], &byDefault, &earlier_[i]);
        }
    }
    ~EndSignalsAtDefault() {
        for (size_t i = 0; i < std::size(kEndSignals); ++i) sigaction(kEndSignals[i], &earlier_[i], nullptr);
    }
    EndSignalsAtDefault(const EndSignalsAtDefault&) = delete;
    EndSignalsAtDefault& operator=(const EndSignalsAtDefault&) = delete;

private:
    struct sigaction earlier_[std::size(kEndSignals)]{};
};

}  // namespace

// The first signal arrives from the event loop, never inside the handler, and
// those that follow it within the grace change nothing, though the loop has
// taken the first: the process goes on, also once the window that took it is
// gone, its end under way. Where none came, they end the process as before.
TEST(EndSignals, TheFirstArrivesFromTheEventLoopAndThoseWithItChangeNothing) {
    const EndSignalsAtDefault asFromAShell;
    std::vector<int> received;
    {
        const EndSignals ends([&received](int signal) { received.push_back(signal); });
        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_TRUE(received.empty()) << "called inside the handler";
        QCoreApplication::processEvents();
        EXPECT_EQ(received, std::vector<int>{SIGTERM});
        for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
            ASSERT_EQ(std::raise(signal), 0);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(received, std::vector<int>{SIGTERM});
    }
    ASSERT_EQ(std::raise(SIGHUP), 0);
    EXPECT_EQ(received, std::vector<int>{SIGTERM});
    {
        const EndSignals ends([&received](int signal) { received.push_back(signal); });
    }
    for (const int signal : kEndSignals) EXPECT_TRUE(HandledByDefault(signal)) << signal;
}

// Started with hang-up ignored (nohup), the program keeps ignoring it.
TEST(EndSignals, AHangUpIgnoredAtStartStaysIgnored) {
    std::signal(SIGHUP, SIG_IGN);
    std::vector<int> received;
    {
        const EndSignals ends([&received](int signal) { received.push_back(signal); });
        ASSERT_EQ(std::raise(SIGHUP), 0);
        QCoreApplication::processEvents();
    }
    struct sigaction action {};
    sigaction(SIGHUP, nullptr, &action);
    std::signal(SIGHUP, SIG_DFL);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(action.sa_handler, SIG_IGN);
}

// A program part way through its start, SIGTERM's handler in place and the
// others not yet, does not count as ready for the signals that end it: a test
// that sent SIGINT then would end it by the signal's default.
TEST(EndSignals, AProgramIsReadyForThemOnceEveryHandlerIsIn) {
    if (IsSecondCopy()) {
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        for (const int signal : {SIGHUP, SIGINT}) std::signal(signal, SIG_DFL);
        sigaction(SIGTERM, &action, nullptr);
        std::cout << "one in" << std::endl;
        std::string line;
        std::getline(std::cin, line);  // until the first copy has looked
        for (const int signal : {SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
        std::cout << "all in" << std::endl;
        std::getline(std::cin, line);
        return;
    }
    const std::unique_ptr<QProcess> starting = StartSecondCopy();
    ASSERT_TRUE(OutputCame(*starting, "one in\n"));
    EXPECT_FALSE(HandlesEveryEndSignal(starting->processId())) << "SIGTERM's handler alone";
    starting->write("\n");
    ASSERT_TRUE(OutputCame(*starting, "all in\n"));
    EXPECT_TRUE(HandlesEveryEndSignal(starting->processId()));
    starting->write("\n");
    ExpectPassed(*starting);
}

// A window stuck in a call that does not return never takes the first signal
// from the pipe. Another that comes with it changes nothing; one that comes
// once the grace has passed ends the process at once, by its default action.
// The copies wait in the open of a named pipe that no writer opens, all at
// once, so that the grace is waited out once.
TEST(EndSignals, ASignalAfterTheGraceEndsAProcessStuckInAnOpenThatDoesNotReturn) {
    if (IsSecondCopy()) {
        const EndSignals ends([](int) { ADD_FAILURE() << "taken by a loop that cannot run"; });
        const QByteArray pipe = QFile::encodeName(TestProgramFolder() + "/nobody writes");
        ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
        std::cout << "opening" << std::endl;
        ::open(pipe.constData(), O_RDONLY);
        ADD_FAILURE() << "the open returned";
        return;
    }
    const struct {
        int first;
        int with;  // right after the first
        int later;
    } cases[] = {{SIGTERM, SIGHUP, SIGTERM}, {SIGHUP, SIGHUP, SIGHUP}, {SIGINT, SIGTERM, SIGINT}};
    std::vector<std::unique_ptr<QProcess>> copies;
    std::vector<pid_t> pids;  // taken at once: a process that has ended has none
    for (const auto& c : cases) {
        const std::unique_ptr<QProcess>& copy = copies.emplace_back(StartSecondCopy());
        ASSERT_TRUE(OutputCame(*copy, "opening\n"));
        const pid_t pid = pids.emplace_back(pid_t(copy->processId()));
        ASSERT_GT(pid, 0);
        WaitUntilInSystemCall(pid, SYS_openat);
        ASSERT_EQ(::kill(pid, c.first), 0);
        WaitUntilHandled(pid, c.first);
        ASSERT_EQ(::kill(pid, c.with), 0);
        WaitUntilHandled(pid, c.with);
    }
    const QDeadlineTimer grace = EndOfTheGrace();
    for (size_t i = 0; i < copies.size(); ++i) {
        const auto& c = cases[i];
        QProcess& copy = *copies[i];
        SCOPED_TRACE(testing::Message() << c.first << " and " << c.with << ", then " << c.later);
        if (copy.waitForFinished(int(grace.remainingTime()))) {
            ADD_FAILURE() << "ended within the grace, by " << copy.exitCode();
            continue;
        }
        ASSERT_EQ(::kill(pids[i], c.later), 0);
        ASSERT_TRUE(copy.waitForFinished(kProcessWaitMs)) << "still running";
        EXPECT_EQ(copy.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(copy.exitCode(), c.later);
    }
}
