#pragma once
// How the creation tests have their menu videos made: from the page's still
// without an encoder program, through an encoder program that fails, or one
// during which the program is asked to end; and how they run a creation that
// must be refused.

#include "platform/batchjob.h"
#include "platform/batchrunner.h"
#include "platform/commandline.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"
#include "support/DialogScript.h"
#include "support/SystemWords.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#include <functional>
#include <QEventLoop>
#include <QFile>

// A 25 fps project whose menu videos are the pages' stills as they are (no encoder program needed), with the
// overlays at their default place.
inline void MakeMenuVideosFromTheStills() {
    Shared().ProjectFPS = 25;
    Settings().MethodForPicToMenu = 1;
    Settings().DonNotInvolveCliExe = true;
    Settings().DefOverlayPos = 0;
}

// The encoder program fails without a video, and its own report is allowed.
inline void UseAFailingEncoder() {
    Settings().DonNotInvolveCliExe = false;
    Settings().cliPath = "/bin/false";
    SetRunAndWaitRecorder([](const QString&, WindowStyle) { return RunResult(); });
    Dialogs().AllowMessage("");  // the encoder's own report
}

// What ends EndTheEncoderFromOutside's encoder.
inline QString EndedFromOutside() {
    return "was ended from outside the program by SIGTERM (" + SignalWords(SIGTERM) + ")";
}

// cli.exe, run by the real runner, is ended by a SIGTERM sent to it alone,
// from outside, while the program goes on; the grace for the program's own end
// passes at once.
inline void EndTheEncoderFromOutside(const QString& folder) {
    Settings().DonNotInvolveCliExe = false;
    Settings().cliPath = folder + "/stopped.sh";
    WriteTestProgram(Settings().cliPath, "#!/bin/sh\nkill -TERM $$\n");
    SetRunAndWaitRecorder(nullptr);
    BatchJob::SetSignalGraceForTests([] {});
}

// What EncodeThePagesBefore's encoder says when it fails.
inline const QString kEncoderStopped = "cli.exe stopped";

// cli.exe makes the videos of the pages before page and fails on that page's.
inline void EncodeThePagesBefore(int page) {
    Settings().DonNotInvolveCliExe = false;
    Settings().cliPath = "/bin/false";
    SetRunAndWaitRecorder([page, runs = 0](const QString& commandLine, WindowStyle) mutable {
        const QStringList words = SplitCommandLine(commandLine);  // cli -i input -o output -q
        RunResult result;
        result.ok = ++runs < page && QFile::rename(words.value(2), words.value(4));
        if (!result.ok) result.error = kEncoderStopped;
        return result;
    });
}

// cli.exe makes the first page's video and fails on the next.
inline void EncodeTheFirstPageOnly() { EncodeThePagesBefore(2); }

// cli.exe makes the menu videos; while it makes the n-th (from 1), endsAt(n)
// may ask the program to end, which it takes as the encoder's wait goes on:
// then endsAt returns true, and that video is not made.
inline void DuringEachEncode(std::function<bool(int n)> endsAt) {
    Settings().DonNotInvolveCliExe = false;
    Settings().cliPath = "/bin/false";
    SetRunAndWaitRecorder([endsAt = std::move(endsAt), runs = 0](const QString& commandLine, WindowStyle) mutable {
        RunResult result;
        if (endsAt(++runs)) {
            QEventLoop().exec();  // until the end ends every loop
            return result;
        }
        const QStringList words = SplitCommandLine(commandLine);  // cli -i input -o output -q
        result.ok = QFile::rename(words.value(2), words.value(4));
        return result;
    });
}

// cli.exe makes the first page's video; while it makes the next, the program is
// asked to end (SIGTERM, as a logout sends it).
inline void EndTheProgramDuringTheSecondEncode() {
    DuringEachEncode([](int n) { return n == 2 && ::kill(::getpid(), SIGTERM) == 0; });
}

// Runs create with name (a leading "@" stands for the test's program folder),
// which must make nothing and show the message that starts with message (none
// when it is empty).
inline void ExpectRefusedCreation(QString name, const QString& message,
                                  const std::function<QString(const QString&)>& create) {
    if (!message.isEmpty()) Dialogs().ExpectMessage(message);
    name.replace("@", TestProgramFolder());
    EXPECT_EQ(create(name), "");
    Dialogs().VerifyAllShown();
    if (!message.isEmpty()) { EXPECT_TRUE(Dialogs().Shown().last().text.startsWith(message)); }
}
