#pragma once
// A guard of the program's runs whose system calls fail as the system would
// make them fail: the build's guard run under strace, which fails the call it
// is told at the real system call, in the guard and in its child until that
// starts the program (not in what the guard starts), lying beside a copy of
// this test binary in a folder of its own, where that copy's program takes it
// as the guard beside the program.

#include "support/BuiltProgram.h"
#include "support/EndTest.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <optional>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <string>

// The guard the build put beside this test binary.
inline QString GuardBesideTheProgram() { return QCoreApplication::applicationDirPath() + "/OrvellineGuard"; }

// A copy of this test binary in folder, made for it, without the guard the
// build put beside the binary; the copy's path. The test ends where it is not made.
inline QString CopyOfThisBinaryIn(const QString& folder) {
    const QString binary = QCoreApplication::applicationFilePath();
    const QString copy = folder + "/" + QFileInfo(binary).fileName();
    EndTestUnless(QDir().mkpath(folder) && QFile::copy(binary, copy),
                  "no copy of the test binary made at " + copy.toStdString());
    return copy;
}

inline QString Strace() { return QStandardPaths::findExecutable("strace"); }

// Why strace cannot fail a guard's calls here, where it cannot: a system that
// refuses tracing (a container without ptrace, a test binary traced itself).
// Asked once.
inline std::optional<std::string> NoTracing() {
    static const std::optional<std::string> why = []() -> std::optional<std::string> {
        if (Strace().isEmpty()) return "no strace (scripts/setup.sh installs it)";
        QProcess strace;
        strace.setProcessChannelMode(QProcess::MergedChannels);
        strace.start(Strace(), {"-o", "/dev/null", "true"});
        const bool traced = strace.waitForFinished(kProcessWaitMs) && strace.exitStatus() == QProcess::NormalExit &&
                            strace.exitCode() == 0;
        if (traced) return std::nullopt;
        // Its first word says why; what follows may be its own clean-up's.
        return "strace cannot trace here: " + strace.readAll().trimmed().split('\n').first().toStdString();
    }();
    return why;
}

// A copy of this test binary in folder beside a guard that fails a call as
// strace's injection says ("waitid:error=EINVAL:when=1": the first waitid
// fails with EINVAL); the copy's path. Where NoTracing() tells why not, the
// test skips first.
inline QString BesideAGuardThatFails(const QString& folder, const QString& injection) {
    const QString copy = CopyOfThisBinaryIn(folder);
    const QString guard = folder + "/OrvellineGuard";
    WriteTestProgram(guard, "#!/bin/sh\nexec '" + QFile::encodeName(Strace()) +
                                "' -qqq -o /dev/null -f -b execve -e inject=" + injection.toUtf8() + " '" +
                                QFile::encodeName(GuardBesideTheProgram()) + "' \"$@\"\n");
    return copy;
}
