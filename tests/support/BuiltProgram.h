#pragma once
// The built program itself (build/bin/Orvelline), run from the test's program
// folder as a user starts it: for what its own start-up does.

#include "platform/endsignals.h"
#include "support/EndTest.h"
#include "support/FileEvents.h"
#include "support/FileFaults.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

// How long a test waits for a process of its own to come to a step or to end
// before it fails: far beyond any sound run, short of hanging the test run.
inline constexpr int kProcessWaitMs = 120000;

// Reads the process's output until it holds text; a failure, with what came,
// when the process ends or the wait's bound passes first.
inline ::testing::AssertionResult OutputCame(QProcess& process, const QByteArray& text) {
    QByteArray output;
    const QDeadlineTimer deadline(kProcessWaitMs);
    while (!output.contains(text)) {
        if (!process.waitForReadyRead(int(deadline.remainingTime())))
            return ::testing::AssertionFailure()
                   << "no \"" << text.trimmed().toStdString() << "\" in the output: " << output.toStdString();
        output += process.readAll();
    }
    return ::testing::AssertionSuccess();
}

// The signals that end the program, whose handlers its start installs one after another.
inline constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The set of signals that a line of the process's status lists, "SigCgt:" (a
// handler of its own) or "SigIgn:" (ignored); empty once it has ended.
inline quint64 SignalSet(qint64 pid, const QByteArray& line) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& field : status.readAll().split('\n'))
        if (field.startsWith(line)) return field.mid(line.size()).trimmed().toULongLong(nullptr, 16);
    return 0;
}

// Whether the process has a handler of its own in place for every signal that
// ends the program, or ignores one as it was started ignoring it (the program
// leaves such a signal ignored): one handler in place says nothing of the next.
inline bool HandlesEveryEndSignal(qint64 pid) {
    const quint64 handled = SignalSet(pid, "SigCgt:") | SignalSet(pid, "SigIgn:");
    return std::all_of(std::begin(kEndSignals), std::end(kEndSignals),
                       [handled](int signal) { return (handled >> (signal - 1)) & 1; });
}

// Waits until the process's main thread is in the system call, as far as its
// record of it can be read.
inline void WaitUntilInSystemCall(qint64 pid, long call) {
    const QByteArray in = QByteArray::number(qlonglong(call)) + ' ';
    QFile record(QStringLiteral("/proc/%1/syscall").arg(pid));
    const QDeadlineTimer deadline(kProcessWaitMs);
    while (record.open(QIODevice::ReadOnly) && !record.readAll().startsWith(in) && !deadline.hasExpired()) {
        record.close();
        QThread::yieldCurrentThread();
    }
}

// Waits until the process has taken the signal sent to it into a handler.
inline void WaitUntilHandled(qint64 pid, int signal) {
    const QDeadlineTimer deadline(kProcessWaitMs);
    while ((SignalSet(pid, "ShdPnd:") >> (signal - 1)) & 1) {
        ASSERT_FALSE(deadline.hasExpired()) << "signal " << signal << " still pending";
        QThread::yieldCurrentThread();
    }
}

// When the signals to end that follow a first one the process has handled by
// now no longer come with it, so that the next ends the process if it is still
// there; with a margin for the handler's own look at the clock.
inline QDeadlineTimer EndOfTheGrace() {
    return QDeadlineTimer(std::chrono::milliseconds(EndSignals::kGrace) + std::chrono::milliseconds(500));
}

// Waits until the started process handles every signal that ends the program;
// false, with a failure, when it ended before or is not that far in time.
inline bool WaitUntilItHandlesEveryEndSignal(QProcess& program) {
    const QDeadlineTimer deadline(kProcessWaitMs);
    // Nothing to wait on but the program's own steps.
    while (!HandlesEveryEndSignal(program.processId())) {
        if (program.state() == QProcess::NotRunning || program.waitForFinished(0)) return false;
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "the program did not handle the signals that end it in time";
            return false;
        }
        QThread::yieldCurrentThread();
    }
    return true;
}

// Starts the program, copied with the shipped data into the test's program
// folder (a file of the data already there stays), as from a user's shell (with
// a file-size limit when one is given), on the offscreen screen, through
// launcher when one is given (a program and its arguments, which start the
// program as the arguments that follow them). False when it did not start.
inline bool LaunchBuiltProgram(QProcess& program, std::optional<rlim_t> fileSizeLimit = std::nullopt,
                               const QStringList& launcher = {}) {
    CopyProgramData(QString());
    const QString copy = TestProgramFolder() + "/Orvelline";
    EndTestUnless(QFile::copy(QStringLiteral(ORVELLINE_PROGRAM), copy),
                  "the program was not copied to " + copy.toStdString());
    // The guard of its runs lies beside it, as in the program folder the build makes.
    const QString guard = TestProgramFolder() + "/OrvellineGuard";
    EndTestUnless(QFile::exists(guard) ||
                      QFile::copy(QFileInfo(QStringLiteral(ORVELLINE_PROGRAM)).path() + "/OrvellineGuard", guard),
                  "the guard was not copied to " + guard.toStdString());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // Its runtime folder is one in the program folder, the account's own and
    // open to it alone, as the start judges a runtime folder (the test run's
    // own lies in a folder all may write in); a launcher that starts another
    // account gives it one of its own.
    const QString runtime = TestProgramFolder() + "/runtime";
    EXPECT_TRUE(
        QDir().mkpath(runtime) &&
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    environment.insert("XDG_RUNTIME_DIR", runtime);
    // Started as the test's own account, the program's process keeps its
    // configuration, data and state, as its cache, in the test's program
    // folder: the home of the account's record may not be the account's own
    // (inside a user namespace of its own, the superuser's), which its start
    // tells.
    if (launcher.isEmpty()) {
        environment.insert("XDG_CONFIG_HOME", TestProgramFolder() + "/config");
        environment.insert("XDG_DATA_HOME", TestProgramFolder() + "/data");
        environment.insert("XDG_STATE_HOME", TestProgramFolder() + "/state");
    }
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    StartAsFromAShell(program, fileSizeLimit);
    const QStringList started = launcher + QStringList{copy};
    program.start(started.first(), started.mid(1));
    return program.waitForStarted();
}

// Launches the program; returns once it handles every signal that ends it, the
// last step of its start before its window shows. False when it ended before that.
inline bool StartBuiltProgram(QProcess& program, std::optional<rlim_t> fileSizeLimit = std::nullopt) {
    return LaunchBuiltProgram(program, fileSizeLimit) && WaitUntilItHandlesEveryEndSignal(program);
}

// Whether the process's main thread waits in poll, as an event loop waits for
// events: one of a message box, before the program's own loop has begun while
// it does not yet handle the signals that end it.
inline bool WaitsInAnEventLoop(qint64 pid) {
    QFile call(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!call.open(QIODevice::ReadOnly)) return false;
    const QByteArray number = call.readAll().split(' ').value(0);
    return number == QByteArray::number(SYS_poll) || number == QByteArray::number(SYS_ppoll);
}

// Waits until the started program, in its start, has opened and closed the
// file and waits at a message; false, with a failure, when it ended before,
// went on past its start without one, or is not that far in time.
inline bool WaitUntilItWaitsAtAMessageAfterTheFile(QProcess& program, FileEvents& events) {
    const QDeadlineTimer deadline(kProcessWaitMs);
    // Nothing to wait on but the program's own steps.
    while (events.Closed() == 0 || !WaitsInAnEventLoop(program.processId()) ||
           HandlesEveryEndSignal(program.processId())) {
        if (program.state() == QProcess::NotRunning || program.waitForFinished(0)) {
            ADD_FAILURE() << "the program ended: " << program.readAll().toStdString();
            return false;
        }
        if (HandlesEveryEndSignal(program.processId())) {
            ADD_FAILURE() << "the program went on past its start without a message";
            return false;
        }
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "the program did not come to a message after the file in time";
            return false;
        }
        QThread::yieldCurrentThread();
    }
    return true;
}

// Whether the started program stops at a message in its start, after it
// opened and closed the language file (language watches it): true, or false
// where it goes past its start without one; nothing, with a failure, where it
// ends first or is not that far in time.
inline std::optional<bool> StopsAtAMessage(QProcess& program, FileEvents& language) {
    const QDeadlineTimer deadline(kProcessWaitMs);
    // Nothing to wait on but the program's own steps.
    for (;;) {
        if (HandlesEveryEndSignal(program.processId())) return false;
        if (language.Closed() > 0 && WaitsInAnEventLoop(program.processId())) return true;
        if (program.state() == QProcess::NotRunning || program.waitForFinished(0)) {
            ADD_FAILURE() << "the program ended: " << program.readAll().toStdString();
            return std::nullopt;
        }
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "the program came neither to a message nor past its start in time";
            return std::nullopt;
        }
        QThread::yieldCurrentThread();
    }
}

// The most memory the process has held so far (its VmHWM); -1 once it has ended.
inline qint64 PeakMemoryBytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}
