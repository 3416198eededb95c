#include "divxbuild/BuildFiles.h"
#include "platform/batchjob.h"
#include "platform/batchoutputwindow.h"
#include "platform/batchrunner.h"
#include "platform/dialogs.h"
#include "platform/endsignals.h"
#include "support/DialogScript.h"
#include "support/FinishJob.h"
#include "support/PauseLook.h"
#include "support/StandIn.h"
#include "support/SystemWords.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <csignal>
#include <functional>
#include <QDir>
#include <QFile>

namespace {

// A folder name that a shell would read as several commands and variables.
const QString kOddFolder = QStringLiteral("a b & c %PATH% $(x)");

QString WriteBatch(const QString& path, const QStringList& lines) {
    WriteTestFile(path, (lines.join("\r\n") + "\r\n").toUtf8());
    return path;
}

// A zero code makes a run that ends well; the tests use 1, 2 and 3 for a program that fails after
// printing its lines.
StandInRequest Printing(const QStringList& lines, int exitCode = 0) {
    StandInRequest request;
    request.print = lines;
    request.exitCode = exitCode;
    return request;
}

StandInRequest Crashing() {
    StandInRequest request;
    request.crash = true;
    return request;
}

class BatchRunner : public ::testing::Test {
protected:
    void SetUp() override {
        // Batches, programs and logs lie below this name, so a run that handed its line to a
        // shell, or cut a path at a space, would not find them.
        work_ = TestProgramFolder() + '/' + kOddFolder;
        ASSERT_TRUE(QDir().mkpath(work_));
        muxer_ = InstallStandIn(work_, "DivXMux.exe");
    }

    // A batch as the build writes them: banner, drive line, cd and one program line.
    QString OverlayBatch(const QStringList& programLines, bool pause) const {
        QStringList lines{"ECHO OFF",
                          "ECHO ***********************",
                          "ECHO ** Creating OVERLAYS **",
                          "ECHO ***********************",
                          "ECHO ON",
                          ""};
        for (const QString& program : programLines)
            lines << "ECHO OFF"
                  << "ECHO *******************************"
                  << "ECHO Creating menu avi for ID 12"
                  << "ECHO *******************************"
                  << "ECHO ON"
                  << ""
                  << "cd " + Quoted(work_) << program << ""
                  << "";
        if (pause) lines << "pause";
        // The name is fixed, so each call overwrites the batch before it, and all runs of it share
        // the log DoOverlays.log.
        return WriteBatch(work_ + "/DoOverlays.bat", lines);
    }

    // Holds the batches, the programs and the logs, and is the folder most runs are given to start
    // in.
    QString work_;
    // Full path of the installed DivXMux.exe, by which its requests are set and its calls are
    // read.
    QString muxer_;
};

}  // namespace

// The first program is named bare and found in the batch's folder, the second by a quoted full
// path in lower case. Both calls land in the one record of muxer_, so names match without regard
// to case.
TEST_F(BatchRunner, RunsEachProgramInTheBatchFolderWithItsArgumentsAsQuoted) {
    const QString video = work_ + "/menu & 100% $(x).avi";
    // The characters &, %PATH%, $(x) and #1 must reach the program untouched: quotes only hold
    // words together and are taken off, and no variable is filled in.
    const QString batch = OverlayBatch({"DivXMux.exe -v " + Quoted(video) + " -a #1 " + Quoted(video) +
                                            " -s #1 %PATH% -o " + Quoted("12_menu & 100% $(x).avi.divx"),
                                        Quoted(work_ + "/divxmux.exe") + " -x \"My Disc.xml\" -t " + Quoted(work_)},
                                       true);
    // Announced before the run, since the pause at the end of the batch asks while RunAndWait is
    // still going.
    Dialogs().ExpectMessage("Press any key to continue . . .");

    const RunResult result = RunAndWait(Quoted(batch), WindowStyle::Hidden, work_);

    EXPECT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.line, 0);
    EXPECT_EQ(result.logPath, work_ + "/DoOverlays.log");
    const QList<StandInCall> calls = StandInCalls(muxer_);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].folder, work_);
    EXPECT_EQ(calls[0].arguments, QStringList({"-v", video, "-a", "#1", video, "-s", "#1", "%PATH%", "-o",
                                               "12_menu & 100% $(x).avi.divx"}));
    EXPECT_EQ(calls[1].arguments, QStringList({"-x", "My Disc.xml", "-t", work_}));
    // The name after -o is relative, so finding the file here shows again where the program ran.
    EXPECT_EQ(ReadTestFile(work_ + "/12_menu & 100% $(x).avi.divx"), "stand-in output\n");

    const QString transcript = QString::fromUtf8(ReadTestFile(result.logPath));
    // Echo is on at the start, so the ECHO OFF line itself appears behind its prompt, while the
    // lines after it show just their text. The CR LF of the batch becomes a plain line feed in the
    // log.
    EXPECT_TRUE(transcript.startsWith(work_ + ">ECHO OFF\n***********************\n** Creating OVERLAYS **\n"))
        << transcript.toStdString();
    EXPECT_TRUE(transcript.contains(work_ + ">DivXMux.exe -v ")) << transcript.toStdString();
    EXPECT_TRUE(transcript.endsWith(work_ + ">pause\nPress any key to continue . . .\n")) << transcript.toStdString();
}

// A batch named through a linked folder and "..", as the build names its
// batches for a program folder reached that way, starts in the folder the system
// reaches, where it lies and its programs and files are, not in the one the
// name's text leads to.
TEST_F(BatchRunner, ABatchNamedThroughALinkedFolderStartsWhereTheSystemReachesIt) {
    ASSERT_TRUE(QDir().mkpath(work_ + "/sub"));
    const QString link = TestProgramFolder() + "/sdir";
    ASSERT_TRUE(QFile::link(work_ + "/sub", link));  // ".." after it leads into the work folder
    WriteBatch(work_ + "/FinalDivX.bat", {"DivXMux.exe -o final.divx"});

    // The system follows sdir to the sub folder and ".." from there to work_. Shortening the text
    // first would lead to FinalDivX.bat in the test program's folder, where none was written.
    const RunResult result = RunAndWait(Quoted(link + "/../FinalDivX.bat"), WindowStyle::Hidden, work_);

    EXPECT_TRUE(result.ok) << result.error.toStdString();
    const QList<StandInCall> calls = StandInCalls(muxer_);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].folder, work_);
    EXPECT_EQ(ReadTestFile(work_ + "/final.divx"), "stand-in output\n");
    // The batch has no cd, so the prompt of its first line shows the starting folder.
    EXPECT_TRUE(QString::fromUtf8(ReadTestFile(work_ + "/FinalDivX.log")).startsWith(work_ + ">DivXMux.exe"));
}

// A failed program ends the run at its own line: neither the second program nor the pause is
// reached, and the result and the last line of the log carry the same words.
TEST_F(BatchRunner, StopsAtTheFirstProgramThatFails) {
    WriteTestFile(work_ + "/broken.exe", "not a program");  // not executable
    const QString crashing = InstallStandIn(work_, "crash.exe");
    SetStandInRequest(crashing, Crashing());
    const QString failing = InstallStandIn(work_, "fail.exe");
    SetStandInRequest(failing, Printing({"cannot read menu.avi"}, 3));

    // The error is only the start of the message, because a reason follows it for a program that
    // cannot be started. The exit code is -1 where the program gave none of its own, which holds
    // for a crash too.
    const struct {
        QString program;
        QString error;
        int exitCode;
    } cases[] = {
        {"missing.exe", "program not found: missing.exe", -1},
        {"sh -c \"echo x\"", "program not found: sh", -1},  // never taken from the PATH
        {"broken.exe", "broken.exe could not be started: ", -1},
        {"crash.exe", "crash.exe crashed", -1},
        {"FAIL.EXE -o x.divx", "FAIL.EXE ended with exit code 3", 3},
    };
    for (const auto& c : cases) {
        // Without this, a muxer wrongly started by one case would be counted against the cases
        // after it.
        QFile::remove(muxer_ + ".calls");
        const QString batch = OverlayBatch({c.program, "DivXMux.exe -o after.divx"}, true);

        // The path goes in without quotes here, though its folder name has spaces and an
        // ampersand: a batch path is taken whole either way.
        const RunResult result = RunAndWait(batch, WindowStyle::Hidden, work_);

        EXPECT_FALSE(result.ok) << c.program.toStdString();
        EXPECT_EQ(result.line, 14) << c.program.toStdString();
        EXPECT_EQ(result.exitCode, c.exitCode) << c.program.toStdString();
        // The program is reported as the batch writes it, without its arguments: FAIL.EXE,
        // although the file is fail.exe.
        EXPECT_EQ(result.program, c.program.section(' ', 0, 0));
        EXPECT_TRUE(result.error.startsWith(c.error)) << result.error.toStdString();
        EXPECT_TRUE(StandInCalls(muxer_).isEmpty()) << "a later program ran after " << c.program.toStdString();
        const QString transcript = QString::fromUtf8(ReadTestFile(result.logPath));
        EXPECT_TRUE(transcript.endsWith("Stopped at line 14: " + result.error + '\n')) << transcript.toStdString();
    }
    // Every case writes the same log, so the one left is that of the last case, whose program
    // printed a line before it failed.
    EXPECT_TRUE(QString::fromUtf8(ReadTestFile(work_ + "/DoOverlays.log")).contains("\ncannot read menu.avi\n"));
}

// A program that a signal to end ends stops the run as interrupted, not
// failed, where the program's own end comes with it, as a session's end sends
// its signal to every process: taken before, or within the grace after. Sent
// to the program alone, from outside, it fails the run, which names the
// program and the signal; so does a crash.
TEST_F(BatchRunner, AProgramEndedByASignalToEndFailsTheRunUnlessTheProgramsEndComesWithIt) {
    const QString ended = work_ + "/ended.exe";
    const struct {
        const char* signal;
        bool programEnds;  // the program's own signal to end comes within the grace
        bool interrupted;
        QString error;
    } cases[] = {
        {"TERM", true, true, "ended.exe was ended by a signal to end: " + SignalWords(SIGTERM)},
        {"HUP", true, true, "ended.exe was ended by a signal to end: " + SignalWords(SIGHUP)},
        {"INT", true, true, "ended.exe was ended by a signal to end: " + SignalWords(SIGINT)},
        {"TERM", false, false,
         "ended.exe was ended from outside the program by SIGTERM (" + SignalWords(SIGTERM) + ")"},
        {"HUP", false, false, "ended.exe was ended from outside the program by SIGHUP (" + SignalWords(SIGHUP) + ")"},
        {"INT", false, false, "ended.exe was ended from outside the program by SIGINT (" + SignalWords(SIGINT) + ")"},
        {"SEGV", false, false, "ended.exe crashed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.signal) + (c.programEnds ? ", the program's end with it" : ""));
        QFile::remove(muxer_ + ".calls");
        // Ended by the signal also where the test was started ignoring it (a
        // background job ignores SIGINT, nohup SIGHUP), which its programs inherit.
        WriteTestProgram(ended, QByteArray("#!/usr/bin/env -S --default-signal sh\nkill -") + c.signal + " $$\n");
        // Takes the signals to end while it lives; with no handler in place, the raise below would
        // end the test program itself.
        const EndSignals ends([](int) {});
        int graces = 0;
        // Called in place of a real wait, so the test decides whether the program's own end
        // arrives in time and needs no clock. SIGTERM is raised in the HUP and INT cases too: the
        // message must still name the signal that ended the batch's program.
        BatchJob::SetSignalGraceForTests([&] {
            ++graces;
            if (c.programEnds) std::raise(SIGTERM);
        });

        const RunResult result =
            RunAndWait(OverlayBatch({"ended.exe", "DivXMux.exe -o after.divx"}, false), WindowStyle::Hidden, work_);

        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.interrupted, c.interrupted);
        EXPECT_EQ(result.error, c.error);
        // A crash is no signal to end, so there is nothing to wait for: SEGV takes no grace, each
        // of the other signals exactly one.
        EXPECT_EQ(graces, QByteArray(c.signal) == "SEGV" ? 0 : 1);
        EXPECT_EQ(result.line, 14);
        EXPECT_TRUE(StandInCalls(muxer_).isEmpty()) << "a later program ran";
    }
}

// Once the program's end has begun (a signal to end has come, its loop has not
// taken it yet), a batch starts no program: the run is interrupted.
TEST_F(BatchRunner, NoProgramStartsOnceTheEndHasBegun) {
    const EndSignals ends([](int) {});
    ASSERT_EQ(std::raise(SIGTERM), 0);

    // raise returns only after the signal's handler has run, and no event is processed before this
    // call, so the end is known here but not yet acted upon.
    const RunResult result = RunAndWait(OverlayBatch({"DivXMux.exe -o menu.divx"}, false), WindowStyle::Hidden, work_);

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.interrupted);
    EXPECT_TRUE(StandInCalls(muxer_).isEmpty());
}

TEST_F(BatchRunner, AFolderOrBatchThatIsNotThereStopsTheRun) {
    const QString batch =
        WriteBatch(work_ + "/FinalDivX.bat", {"ECHO ON", "", "cd \"/no/such folder\"", "DivXMux.exe"});
    const RunResult cd = RunAndWait(batch, WindowStyle::Hidden, work_);
    EXPECT_FALSE(cd.ok);
    EXPECT_EQ(cd.line, 3);
    EXPECT_EQ(cd.error, "folder not found: /no/such folder");
    // A cd is a step of the batch itself, so no program is named. The muxer on the next line must
    // not run in whatever folder the batch was in before.
    EXPECT_TRUE(cd.program.isEmpty());
    EXPECT_TRUE(StandInCalls(muxer_).isEmpty());

    const RunResult missing = RunAndWait(Quoted(work_ + "/Nothing.bat"), WindowStyle::Hidden, work_);
    EXPECT_FALSE(missing.ok);
    // Nothing could be read, so there is no line to name.
    EXPECT_EQ(missing.line, 0);
    EXPECT_EQ(missing.error, "the batch file cannot be read: " + work_ + "/Nothing.bat");
}

TEST_F(BatchRunner, ACommandLineRunsItsProgramDirectly) {
    const QString script = work_ + "/v Dub.vcf";
    // The quotes open in the middle of a word: -s and the quoted path join into one argument, and
    // the space in "v Dub.vcf" does not split it.
    const RunResult result =
        RunAndWait(Quoted(muxer_) + " -s" + Quoted(script) + " /x \"$(x) & %PATH%\"", WindowStyle::Hidden, work_);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.logPath.isEmpty());
    const QList<StandInCall> calls = StandInCalls(muxer_);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].arguments, QStringList({"-s" + script, "/x", "$(x) & %PATH%"}));

    // Lines of the form key=value are progress and an empty line says nothing, so the output worth
    // reporting is the third line, although three more follow it.
    SetStandInRequest(
        muxer_,
        Printing({"step=start", "progress=continue", "cannot read menu.avi", "", "status=failed", "progress=end"}, 2));
    const RunResult failed = RunAndWait(Quoted(muxer_), WindowStyle::Hidden, work_);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.line, 1);
    EXPECT_EQ(failed.exitCode, 2);
    EXPECT_EQ(failed.lastOutput, "cannot read menu.avi") << "the program's last words, not its progress";

    // Two lines of plain text tell the first from the last; the progress lines before and after
    // them count for neither.
    SetStandInRequest(muxer_,
                      Printing({"step=start", "progress=continue", "cannot write output: Operation not permitted",
                                "cannot write the log m.log", "status=failed", "progress=end"},
                               1));
    const RunResult reasons = RunAndWait(Quoted(muxer_), WindowStyle::Hidden, work_);
    EXPECT_EQ(reasons.firstOutput, "cannot write output: Operation not permitted") << "the first cause";
    EXPECT_EQ(reasons.lastOutput, "cannot write the log m.log");
}

// A program that writes a file of a fixed name where it runs, started from a
// folder holding the user's file of that name: it runs in the folder it is
// given, and without one it is not started at all.
TEST_F(BatchRunner, ACommandLineStartsInTheFolderItIsGivenAndNowhereElse) {
    const QString start = TestProgramFolder() + "/start";
    const QString run = TestProgramFolder() + "/run";
    ASSERT_TRUE(QDir().mkpath(start) && QDir().mkpath(run));
    WriteTestFile(start + "/statistics.xml", "the user's");
    StandInRequest request;
    request.files = {{"statistics.xml", "the program's"}};
    SetStandInRequest(muxer_, request);
    const QString before = QDir::currentPath();
    // With the test program itself in start, a child that merely inherited its folder would
    // overwrite the user's file there. The old folder is put back before the checks, because a
    // failed ASSERT leaves the test at once and would keep the wrong one set.
    ASSERT_TRUE(QDir::setCurrent(start));

    const RunResult given = RunAndWait(Quoted(muxer_), WindowStyle::Hidden, run);
    // A null QString means that no folder was given; it does not stand for the current one.
    const RunResult none = RunAndWait(Quoted(muxer_), WindowStyle::Hidden, QString());
    QDir::setCurrent(before);

    EXPECT_TRUE(given.ok) << given.error.toStdString();
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.error, "no folder was given to run the program in");
    const QList<StandInCall> calls = StandInCalls(muxer_);
    ASSERT_EQ(calls.size(), 1) << "the run without a folder starts nothing";
    EXPECT_EQ(calls[0].folder, run);
    EXPECT_EQ(ReadTestFile(run + "/statistics.xml"), "the program's");
    EXPECT_EQ(ReadTestFile(start + "/statistics.xml"), "the user's");
}

TEST_F(BatchRunner, APauseWithNoScreenAndNoOneToAskGoesOnAndSaysSo) {
    const QString batch = OverlayBatch({"DivXMux.exe -o m.divx"}, true);
    // Taking the responder away leaves nobody to answer the pause. The run must still come to its
    // end, and the log must say why it did not wait. The responder is put back right after the
    // run.
    SetDialogResponder(nullptr);  // the offscreen platform has no screen
    const RunResult result = RunAndWait(batch, WindowStyle::Hidden, work_);
    SetDialogResponder(&Dialogs());
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(QString::fromUtf8(ReadTestFile(result.logPath))
                    .endsWith("Press any key to continue . . .\n(no screen to ask on: the pause is passed over)\n"));
}

TEST_F(BatchRunner, TheRecorderTakesTheRunInPlaceOfTheRunner) {
    QStringList runs;
    // The recorder's result becomes the return value of RunAndWait, and the command line reaches
    // it unparsed, with its quotes. Code that starts programs can so be tested without starting
    // one.
    SetRunAndWaitRecorder([&](const QString& commandLine, WindowStyle style) {
        runs << commandLine + (style == WindowStyle::MinimizedNoFocus ? " (minimized)" : "");
        RunResult result;
        result.ok = true;
        return result;
    });
    EXPECT_TRUE(RunAndWait(Quoted(muxer_) + " -x", WindowStyle::MinimizedNoFocus, work_).ok);
    EXPECT_EQ(runs, QStringList{Quoted(muxer_) + " -x (minimized)"});
    EXPECT_TRUE(StandInCalls(muxer_).isEmpty());
}

TEST_F(BatchRunner, ProgressFollowsTheToolsProgressLines) {
    SetStandInRequest(muxer_, Printing({"step=embed", "done=1", "total=4", "progress=continue", "step=copy",
                                        "progress=continue", "done=3", "total=4", "progress=continue"}));
    std::unique_ptr<BatchJob> job = BatchJob::ForCommand(Quoted(muxer_), work_);
    QList<std::pair<int, int>> positions;
    // Connected before FinishJob runs the job, so that the first report is caught too.
    QObject::connect(job.get(), &BatchJob::ProgressChanged, [&](int done, int total) {
        positions.append({done, total});
    });
    ASSERT_TRUE(FinishJob(*job));
    // {0, 0} comes before any count. The first block, closed by its progress= line, gives {1, 4}.
    // The second has no done or total, and as nothing carries over from the first it gives {0, 0}.
    // The third gives {3, 4}, and the good end of the program sets {1, 1}, a full bar whatever the
    // last count was.
    EXPECT_EQ(positions, (QList<std::pair<int, int>>{{0, 0}, {1, 4}, {0, 0}, {3, 4}, {1, 1}}));
}

TEST_F(BatchRunner, AVisibleRunShowsItsTextStageAndProgressAndClosesWhenDone) {
    SetStandInRequest(muxer_, Printing({"Muxing menu.avi", "step=embed", "done=1", "total=4", "progress=continue"}));
    const QString batch = OverlayBatch({"DivXMux.exe -o m.divx"}, true);
    QString shownText;
    // At the pause the program has ended but the window is still open, so the window is examined
    // inside this callback. Its text is copied out for the checks after the run, when the window
    // is closed.
    PauseLook look([&](const DialogRequest& request) {
        BatchOutputWindow* window = OpenBatchOutputWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(request.text, "Press any key to continue . . .");
        EXPECT_EQ(window->windowTitle(), "DoOverlays.bat");
        // The stage is the text of the batch's latest banner: neither the row of asterisks after
        // it nor the program's own step= line replaces it.
        EXPECT_EQ(window->lblStage->text(), "Creating menu avi for ID 12");
        EXPECT_EQ(window->barProgress->maximum(), 1);  // the program ended well
        EXPECT_EQ(window->barProgress->value(), 1);
        shownText = window->txtOutput->toPlainText();
        SaveWindowPicture(*window, "BatchOutputWindow_pause");
    });

    EXPECT_TRUE(RunAndWait(batch, WindowStyle::NormalFocus, work_).ok);

    EXPECT_EQ(look.pauses, 1);
    EXPECT_TRUE(shownText.contains("\n** Creating OVERLAYS **\n")) << shownText.toStdString();
    EXPECT_TRUE(shownText.contains("\nMuxing menu.avi\n")) << shownText.toStdString();
    // The counts move the bar and stay out of the text.
    EXPECT_FALSE(shownText.contains("done=")) << shownText.toStdString();
    EXPECT_EQ(OpenBatchOutputWindow(), nullptr);
}

TEST_F(BatchRunner, AFailedVisibleRunLeavesItsWindowOpenWithItsText) {
    SetStandInRequest(muxer_, Printing({"missing input: menu.avi"}, 1));
    const QString batch = OverlayBatch({"DivXMux.exe -o m.divx"}, true);

    const RunResult result = RunAndWait(batch, WindowStyle::NormalFocus, work_);

    EXPECT_FALSE(result.ok);
    BatchOutputWindow* window = OpenBatchOutputWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->lblStage->text(), "Stopped: DivXMux.exe ended with exit code 1");
    EXPECT_TRUE(
        window->txtOutput->toPlainText().endsWith("missing input: menu.avi\nStopped at line 14: " + result.error));
    SaveWindowPicture(*window, "BatchOutputWindow_failed");

    EXPECT_TRUE(window->cmdClose->isEnabled());

    // The next run takes the same window over, cleared, and a good end closes it.
    SetStandInRequest(muxer_, {});
    const QString final = WriteBatch(work_ + "/FinalDivX.bat", {"DivXMux.exe -o m.divx"});
    // Clearing the old text is a change too, so the Close button must be off before the new run
    // clears the window, not just once its program starts.
    QObject::connect(window->txtOutput, &QPlainTextEdit::textChanged, window,
                     [window] { EXPECT_FALSE(window->cmdClose->isEnabled()) << "no closing while it runs"; });
    EXPECT_TRUE(RunAndWait(final, WindowStyle::NormalFocus, work_).ok);
    EXPECT_EQ(OpenBatchOutputWindow(), nullptr);
    // Closing must not destroy the window: its text is still read here, and the next failed run
    // has to bring back the same object.
    EXPECT_FALSE(window->txtOutput->toPlainText().contains("missing input")) << "cleared for the run";

    SetStandInRequest(muxer_, Printing({}, 1));
    EXPECT_FALSE(RunAndWait(final, WindowStyle::NormalFocus, work_).ok);
    EXPECT_EQ(OpenBatchOutputWindow(), window) << "one window for every run";
    window->cmdClose->click();
    EXPECT_EQ(OpenBatchOutputWindow(), nullptr) << "Close closes it";
}

TEST_F(BatchRunner, TheOutputWindowOpensBesideTheWindowItRunsFor) {
    // Small, so that the offscreen platform's screen has room beside it.
    auto owner = MakeShownWindow<QWidget>(120, 100);
    owner->move(10, 20);
    ProcessPendingEvents();
    SetStandInRequest(muxer_, Printing({"cannot write output: Operation not permitted"}, 1));
    const QString batch = OverlayBatch({"DivXMux.exe -o m.divx"}, false);
    // The failure keeps the window open after the run, so that its place can be measured.
    EXPECT_FALSE(RunAndWait(batch, WindowStyle::NormalFocus, work_, owner.get()).ok);
    BatchOutputWindow* window = OpenBatchOutputWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->frameGeometry().intersects(owner->frameGeometry()))
        << window->frameGeometry() << " over " << owner->frameGeometry();
    EXPECT_EQ(window->frameGeometry().top(), owner->frameGeometry().top());
    SaveWindowPicture(*window, "BatchOutputWindow_beside_failed");
}

// Right of an owner at 100 that is 800 wide is 900, and 900 + 640 = 1540 fits in 1600. With the
// owner at 700, 1500 + 640 does not fit, so the left side gives 700 - 640 = 60. A top of 800 would
// reach down to 1160, so it moves up to 1000 - 360 = 640. The corner for the maximized owner is
// 1600 - 640 = 960 and again 640.
TEST(BatchOutputPlace, BesideTheOwnerWhereThereIsRoomElseInTheCornerBelowItsMenu) {
    const QRect screen(0, 0, 1600, 1000);
    const QSize window(640, 360);
    const struct {
        const char* what;
        QRect owner;
        QPoint at;
    } cases[] = {
        {"room on the right", {100, 80, 800, 600}, {900, 80}},
        {"room on the left only", {700, 50, 800, 600}, {60, 50}},
        {"kept on the screen's height", {100, 800, 800, 600}, {900, 640}},
        {"room below only", {0, 0, 1500, 600}, {0, 600}},
        {"a maximized owner: the lower right corner", {0, 0, 1600, 1000}, {960, 640}},
    };
    for (const auto& c : cases) EXPECT_EQ(PositionBeside(c.owner, window, screen), c.at) << c.what;
    // The corner would be 1600 - 2000 = -400 and 1000 - 1200 = -200; the place is held at the
    // screen's origin instead.
    EXPECT_EQ(PositionBeside({0, 0, 1600, 1000}, {2000, 1200}, screen), QPoint(0, 0)) << "larger than the screen";
}

// The first run fails before its pause and the second reaches it, so one pause is counted in all.
// A hidden run still asks its question, but even a failure opens no window.
TEST_F(BatchRunner, AHiddenRunShowsNoWindow) {
    const QString batch = OverlayBatch({"DivXMux.exe -o m.divx"}, true);
    PauseLook look([](const DialogRequest&) { EXPECT_EQ(OpenBatchOutputWindow(), nullptr); });
    SetStandInRequest(muxer_, Printing({}, 1));
    EXPECT_FALSE(RunAndWait(batch, WindowStyle::Hidden, work_).ok);
    EXPECT_EQ(OpenBatchOutputWindow(), nullptr);
    SetStandInRequest(muxer_, {});
    EXPECT_TRUE(RunAndWait(batch, WindowStyle::Hidden, work_).ok);
    EXPECT_EQ(look.pauses, 1);
}
