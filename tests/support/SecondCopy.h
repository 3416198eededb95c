#pragma once
// A second copy of the program started from the first copy's program folder:
// this test binary run again, in a process of its own, on the test that is
// running. In it, IsSecondCopy() is true and UseFirstCopysProgramFolder() makes
// the program folder the first copy's.

#include "divxbuild/BuildFiles.h"
#include "divxbuild/MenuVideoBuilders.h"
#include "platform/app.h"
#include "platform/batchjob.h"
#include "platform/batchrunner.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "support/FileFaults.h"
#include "support/FinishJob.h"

#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <string>

inline constexpr char kSharedProgramFolder[] = "ORVELLINE_SHARED_PROGRAM_FOLDER";

inline bool IsSecondCopy() { return qEnvironmentVariableIsSet(kSharedProgramFolder); }

inline void UseFirstCopysProgramFolder() { SetAppPathForTests(qEnvironmentVariable(kSharedProgramFolder)); }

// Starts the second copy, as from a user's shell (StartAsFromAShell), through
// launcher when one is given (a program and its arguments, which start the copy
// as the arguments that follow them, as "unshare --pid --fork" does), from
// binary (a copy of this test binary elsewhere) when one is given. Its own
// temporary folders go below this program folder, so they go with it also when
// it is killed.
inline std::unique_ptr<QProcess> StartSecondCopy(const QStringList& launcher = {},
                                                 const QString& binary = QCoreApplication::applicationFilePath()) {
    auto copy = std::make_unique<QProcess>();
    StartAsFromAShell(*copy);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kSharedProgramFolder, AppPath());
    environment.insert("TMPDIR", AppPath());
    copy->setProcessEnvironment(environment);
    copy->setProcessChannelMode(QProcess::MergedChannels);
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    const QStringList command{binary, QStringLiteral("--gtest_filter=%1.%2").arg(test.test_suite_name(), test.name())};
    const QStringList started = launcher + command;
    copy->start(started.first(), started.mid(1));
    EXPECT_TRUE(copy->waitForStarted());
    return copy;
}

// The test of the second copy ran and passed, within waitMs where it has not
// ended yet. One that has not ended by then fails the test with what the copy
// waited for (waitedFor: the call or the message its test waits on, where the
// caller knows it) and what it said so far.
inline void ExpectPassed(QProcess& copy, int waitMs = 120000, const std::string& waitedFor = "its test to end") {
    if (copy.state() != QProcess::NotRunning && !copy.waitForFinished(waitMs))
        FAIL() << "the second copy has not ended within " << waitMs / 1000 << " s, waiting for " << waitedFor
               << "; so far it said:\n"
               << copy.readAll().toStdString();
    const std::string output = copy.readAll().toStdString();
    EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(copy.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// A menu video's three frames for a second copy to make: at the second, its
// temporary AVI begun, it says "writing" and waits until the first copy has
// looked (a line on its input, or its end).
inline MenuFrames FramesThatWaitAtTheSecond() {
    return {3, [](int k) {
                QImage frame(64, 48, QImage::Format_RGB32);
                frame.fill(Qt::blue);
                if (k != 1) return frame;
                std::cout << "writing" << std::endl;
                std::string line;
                std::getline(std::cin, line);
                return frame;
            }};
}

// The temporary AVI copy began in folder once it says "writing": the one file
// "*.avi.avi" there that seen does not hold, which it holds from then on.
inline QString TemporaryVideoBegun(QProcess& copy, const QString& folder, QStringList& seen) {
    QByteArray said;
    while (!said.contains("writing\n") && copy.waitForReadyRead(60000)) said += copy.readAll();
    QStringList now = QDir(folder).entryList({"*.avi.avi"}, QDir::Files);
    for (const QString& name : std::as_const(seen)) now.removeAll(name);
    seen << now;
    EXPECT_EQ(now.size(), 1) << said.toStdString();
    return folder + "/" + now.value(0);
}

// What a copy is told when another holds the work folder.
inline QString WorkFolderRefusal() {
    return "Another copy of the program is building a DivX file or making a menu video in the work folder. Try again "
           "when it has finished.\r\n" +
           WorkFolder();
}

// The work folder held as another copy's build holds it: made as a hold makes
// it, then a lock of its own, which this copy's holds do not share.
inline std::unique_ptr<FileLock> HoldWorkFolderAsAnotherCopy() {
    HoldWorkFolder();
    return TryLockFile(WorkFile(WorkFolderLockName())).lock;
}

// A run by the batch runner itself, for a test whose recorder looks in between
// runs. A recorder is not told the run's folder: a program line runs in the
// test's current folder.
inline RunResult RunForReal(const QString& commandLine) {
    const std::unique_ptr<BatchJob> job = commandLine.endsWith(".bat")
                                              ? BatchJob::ForBatch(commandLine)
                                              : BatchJob::ForCommand(commandLine, QDir::currentPath());
    FinishJob(*job);
    return job->Result();
}
