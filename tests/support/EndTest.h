#pragma once
// Ends a test from a helper it calls. A failed assertion in a helper (ASSERT_*,
// FAIL) returns from the helper alone, and the test would go on with what the
// helper did not make, to fail for another reason or crash. The exception gtest
// takes for a failure told already (AssertionException, which its own guide
// throws for assertions in subroutines) ends the test instead, where one may
// cross what is under way: on the test's own thread, outside any event loop,
// with no exception in flight, and not in a child a test forked (which would go
// on with the tests after it). Elsewhere the failure stays fatal, for
// HasFatalFailure() and ASSERT_NO_FATAL_FAILURE.

#include <gtest/gtest.h>
#include <unistd.h>
#include <exception>
#include <QCoreApplication>
#include <QThread>
#include <string>

// The process that runs the tests, as it started.
inline const pid_t kTestRunnerProcess = ::getpid();

// Whether an exception may end the running test here.
inline bool TestMayEndHere() {
    const QCoreApplication* application = QCoreApplication::instance();
    return ::getpid() == kTestRunnerProcess && ::testing::UnitTest::GetInstance()->current_test_info() && application &&
           QThread::currentThread() == application->thread() && QThread::currentThread()->loopLevel() == 0 &&
           std::uncaught_exceptions() == 0;
}

// Ends the running test where it has failed fatally and may end here.
inline void EndFailedTest() {
    if (!::testing::Test::HasFatalFailure() || !TestMayEndHere()) return;
    throw ::testing::AssertionException(
        ::testing::TestPartResult(::testing::TestPartResult::kFatalFailure, nullptr, -1, "ended by the failure above"));
}

// Fails the running test with why, fatally, and ends it where it may end here.
inline void EndTestWith(const std::string& why) {
    [&why] { FAIL() << why; }();
    EndFailedTest();
}

// Ends the test with why, as EndTestWith, where done is false.
inline void EndTestUnless(bool done, const std::string& why) {
    if (!done) EndTestWith(why);
}

// Runs a helper's steps, and ends the test where an assertion among them failed
// fatally (or one before them did).
template <typename Steps>
void EndTestOnFatalFailure(const Steps& steps) {
    steps();
    EndFailedTest();
}
