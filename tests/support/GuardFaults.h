#pragma once
// A guard of the program's runs whose system calls fail as the system would
// make them fail: the build's guard run under strace, which fails the call it
// is told at the real system call, in the guard alone (not in what the guard
// starts), lying beside a copy of this test binary in a folder of its own,
// where that copy's program takes it as the guard beside the program.

#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

// The guard the build put beside this test binary.
inline QString GuardBesideTheProgram() { return QCoreApplication::applicationDirPath() + "/OrvellineGuard"; }

// A copy of this test binary in folder, made for it, without the guard the
// build put beside the binary; the copy's path.
inline QString CopyOfThisBinaryIn(const QString& folder) {
    const QString binary = QCoreApplication::applicationFilePath();
    const QString copy = folder + "/" + QFileInfo(binary).fileName();
    EXPECT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(QFile::copy(binary, copy));
    return copy;
}

// A copy of this test binary in folder beside a guard that fails a call as
// strace's injection says ("waitid:error=EINVAL:when=1": the first waitid
// fails with EINVAL); the copy's path.
inline QString BesideAGuardThatFails(const QString& folder, const QString& injection) {
    const QString copy = CopyOfThisBinaryIn(folder);
    const QString strace = QStandardPaths::findExecutable("strace");
    EXPECT_FALSE(strace.isEmpty()) << "no strace (scripts/setup.sh installs it)";
    const QString guard = folder + "/OrvellineGuard";
    WriteTestProgram(guard, "#!/bin/sh\nexec '" + QFile::encodeName(strace) + "' -qqq -o /dev/null -e inject=" +
                                injection.toUtf8() + " '" + QFile::encodeName(GuardBesideTheProgram()) + "' \"$@\"\n");
    return copy;
}
