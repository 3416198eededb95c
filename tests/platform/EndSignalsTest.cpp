#include "platform/endsignals.h"
#include "support/BuiltProgram.h"
#include "support/SecondCopy.h"

#include <gtest/gtest.h>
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

// The signals arrive from the event loop, never inside the handler, and the
// process goes on; afterwards they end the process as before.
TEST(EndSignals, ArriveFromTheEventLoop) {
    const EndSignalsAtDefault asFromAShell;
    std::vector<int> received;
    {
        const EndSignals ends([&received](int signal) { received.push_back(signal); });
        for (const int signal : kEndSignals) ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(received.empty()) << "called inside the handler";
        QCoreApplication::processEvents();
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
