#pragma once
// A signal to a process that a test started, and to nothing else.

#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <QProcess>

// Sends signal to the process of program. Once program has ended its id is 0,
// and a kill of 0 would reach every process of the test's group: a failure then.
inline ::testing::AssertionResult SendSignal(const QProcess& program, int signal) {
    const qint64 id = program.processId();
    if (id <= 0) return ::testing::AssertionFailure() << "the process has ended";
    if (::kill(pid_t(id), signal) != 0) return ::testing::AssertionFailure() << std::strerror(errno);
    return ::testing::AssertionSuccess();
}
