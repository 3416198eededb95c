#include "platform/endsignals.h"
#include "support/BuiltProgram.h"
#include "support/SecondCopy.h"
#include "support/TestWindows.h"

#include <fcntl.h>
#include <gmock/gmock.h>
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

// Waits until the process's main thread is in the system call, as far as its
// record of it can be read.
void WaitUntilInSystemCall(qint64 pid, long call) {
    const QByteArray in = QByteArray::number(qlonglong(call)) + ' ';
    QFile record(QStringLiteral("/proc/%1/syscall").arg(pid));
    const QDeadlineTimer deadline(kProcessWaitMs);
    while (record.open(QIODevice::ReadOnly) && !record.readAll().startsWith(in) && !deadline.hasExpired()) {
        record.close();
        QThread::yieldCurrentThread();
    }
}

// Waits until the process has taken the signal sent to it into a handler.
void WaitUntilHandled(qint64 pid, int signal) {
    const QDeadlineTimer deadline(kProcessWaitMs);
    while ((SignalSet(pid, "ShdPnd:") >> (signal - 1)) & 1) {
        ASSERT_FALSE(deadline.hasExpired()) << "signal " << signal << " still pending";
        QThread::yieldCurrentThread();
    }
}

}  // namespace

// The signals arrive from the event loop, never inside the handler, and the
// process goes on; afterwards they end the process as before.
TEST(EndSignals, ArriveFromTheEventLoop) {
    const EndSignalsAtDefault asFromAShell;
    std::vector<int> received;
    {
        const EndSignals ends([&received](int signal) { received.push_back(signal); });
        for (size_t i = 0; i < std::size(kEndSignals); ++i) {
            ASSERT_EQ(std::raise(kEndSignals[i]), 0);
            EXPECT_EQ(received.size(), i) << "called inside the handler";
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(received, std::vector<int>(std::begin(kEndSignals), std::end(kEndSignals)));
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
// from the pipe: the second ends the process at once, by its default action.
// The copy waits in the open of a named pipe that no writer opens.
TEST(EndSignals, ASecondSignalEndsAProcessStuckInAnOpenThatDoesNotReturn) {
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
        int second;
    } cases[] = {{SIGTERM, SIGTERM}, {SIGHUP, SIGHUP}, {SIGINT, SIGTERM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        const std::unique_ptr<QProcess> copy = StartSecondCopy();
        ASSERT_TRUE(OutputCame(*copy, "opening\n"));
        const qint64 pid = copy->processId();
        WaitUntilInSystemCall(pid, SYS_openat);
        ASSERT_EQ(::kill(pid_t(pid), c.first), 0);
        WaitUntilHandled(pid, c.first);
        ASSERT_EQ(::kill(pid_t(pid), c.second), 0);
        ASSERT_TRUE(copy->waitForFinished(kProcessWaitMs)) << "still running";
        EXPECT_EQ(copy->exitStatus(), QProcess::CrashExit);
        // Two signals a moment apart may be handled in either order.
        EXPECT_THAT(copy->exitCode(), testing::AnyOf(c.first, c.second));
    }
}
