#include "platform/endsignals.h"

#include <gtest/gtest.h>
#include <csignal>
#include <QCoreApplication>
#include <vector>

namespace {

bool HandledByDefault(int signal) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler == SIG_DFL;
}

}  // namespace

// The signals arrive from the event loop, never inside the handler, and the
// process goes on; afterwards they end the process as before.
TEST(EndSignals, ArriveFromTheEventLoop) {
    std::vector<int> received;
    {
        const EndSignals ends([&received](int signal) { received.push_back(signal); });
        for (const int signal : {SIGTERM, SIGHUP, SIGINT}) ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(received.empty()) << "called inside the handler";
        QCoreApplication::processEvents();
        EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGHUP, SIGINT}));
    }
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) EXPECT_TRUE(HandledByDefault(signal)) << signal;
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
