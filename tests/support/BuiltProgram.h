#pragma once
// The built program itself (build/bin/Orvelline), run from the test's program
// folder as a user starts it: for what its own start-up does.

#include "support/FileFaults.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QThread>

// Whether the process has a handler of its own for signal; false once it has ended.
inline bool CatchesSignal(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:")) return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// Starts the program, copied with the shipped data into the test's program
// folder, as from a user's shell (with a file-size limit when one is given), on
// the offscreen screen; returns once it has connected the signals that end it,
// the last step of its start before its window shows. False when it ended
// before that.
inline bool StartBuiltProgram(QProcess& program, std::optional<rlim_t> fileSizeLimit = std::nullopt) {
    CopyProgramData(QString());
    const QString copy = TestProgramFolder() + "/Orvelline";
    EXPECT_TRUE(QFile::copy(QStringLiteral(ORVELLINE_PROGRAM), copy));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    StartAsFromAShell(program, fileSizeLimit);
    program.start(copy, {});
    if (!program.waitForStarted()) return false;
    // Nothing to wait on but the program's own steps.
    while (!CatchesSignal(program.processId(), SIGTERM))
        if (program.state() == QProcess::NotRunning || program.waitForFinished(0)) return false;
        else
            QThread::yieldCurrentThread();
    return true;
}
