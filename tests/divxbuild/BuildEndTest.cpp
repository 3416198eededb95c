// Create DivX when the program's end comes during it: a signal to end while a
// picture menu becomes a video leaves a copy of the project as the user has it
// and tells nothing, the session's end question saves that project, and a
// signal while a batch of the build runs opens nothing, tells nothing and
// starts nothing more, also where the session's end has ended the batch's
// program first, or where the guard of the batch's program is held.

#include "BuildFixture.h"

#include "divxbuild/FinalDivX.h"
#include "divxbuild/MuxerProjectCopy.h"
#include "mainwindow/ProjectChecks.h"
#include "support/ProcessSignal.h"
#include "support/ProgramWatch.h"
#include "support/SecondCopy.h"

#include <signal.h>
#include <unistd.h>
#include <cerrno>
#include <optional>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <string>

namespace {

class BuildEndTest : public BuildTest {
protected:
    void SetUp() override {
        if (IsSecondCopy()) UseFirstCopysProgramFolder();
        BuildTest::SetUp();
    }

    // The build project with menu 40's background a picture, which the build
    // makes into a video after menu 10's source points at its menu file.
    static QByteArray PictureProject() { return BuildProject().replace(R"(menus\menu2.avi)", R"(pics\sky.jpg)"); }
    static void MakePicture() {
        QDir().mkpath(AppPath() + "/pics");
        ASSERT_TRUE(MakePictureFixture(AppPath() + "/pics/sky.jpg", 64, 48, qRgb(0, 0, 200)));
    }

    // The picture project open with a change made before the build, as a save
    // would write it into before.xml; the picture made into a video by the
    // encoder, during whose run during runs.
    void OpenWithAnEarlierChange(const std::function<void()>& during) {
        OpenProject(PictureProject());
        HoldWorkFolder();  // the work folder made as a build makes it
        Project().UpdatePropertyInNode(Element(10), "menuName", "Earlier", false);
        Shared().FileChanged = true;
        SaveTreeToXmlFile(Project().Tree(), AppPath() + "/before.xml", true);
        Shared().ProjectFPS = 25;
        Settings().MethodForPicToMenu = 1;
        Settings().cliPath = "/bin/true";
        SetRunAndWaitRecorder([during](const QString& commandLine, WindowStyle) {
            during();
            const QStringList arguments = SplitCommandLine(commandLine);  // cli -i input -o output -q
            RunResult result;
            result.ok = QFile::copy(arguments.value(2), arguments.value(4));
            return result;
        });
    }

    // Runs step from the event loop, as a command runs, until the program ends.
    static void RunUntilTheEnd(const std::function<void()>& step) {
        QMetaObject::invokeMethod(qApp, step, Qt::QueuedConnection);
        EXPECT_EQ(QApplication::exec(), 0);
        SetRunAndWaitRecorder(nullptr);
    }

    // F12 with the real batch runner, from the event loop, until the program ends.
    void CreateDivXUntilTheEnd() {
        SetRunAndWaitRecorder(nullptr);
        form->EnableItems(true);
        RunUntilTheEnd([this] { form->Item("mnuCreateDivX")->trigger(); });
    }

    // Asks the program to end as a logout does, and waits as the encoder's wait goes on.
    static void EndTheProgram() {
        ::kill(::getpid(), SIGTERM);
        QEventLoop().exec();
    }

    // The session's end during a run of the build: the program's loop takes the
    // signal during the run, or it comes as the run returns and is not taken yet.
    static void EndDuringTheRun(bool takenByTheLoop) {
        if (takenByTheLoop) {
            EndTheProgram();
        } else {
            ::kill(::getpid(), SIGTERM);
        }
    }
};

std::string WhenTheSignalIsTaken(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "TakenByTheLoop" : "NotTakenYet";
}

}  // namespace

// A signal while the picture of a menu becomes its video, when the other menu's
// source already names its menu file in the work folder: the copy holds the
// project as the user has it, with the change made before the build and every
// location the user's own, and passes the check.
TEST_F(BuildEndTest, ASignalDuringThePictureStepLeavesACopyOfTheProjectAsTheUserHasIt) {
    if (IsSecondCopy()) {
        form->ConnectEndRequests();
        OpenWithAnEarlierChange(EndTheProgram);
        Dialogs().AllowMessage("");  // what the stopped picture step tells
        RunUntilTheEnd([this] { ReplaceAviNamesForOverlaysSaveAndReverse(*form); });
        return;
    }
    MakeMedia();
    MakePicture();
    WriteProgramFile("project.xml", PictureProject());
    ExpectPassed(*StartSecondCopy());
    const QStringList copies = QDir(AppPath()).entryList({"_tmpFile_*.xml"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = AppPath() + "/" + copies.first();
    EXPECT_TRUE(ReadTestFile(copy).contains("menuName=\"Earlier\""));
    EXPECT_FALSE(ReadTestFile(copy).contains(WorkFolder().toUtf8())) << "no location of the build's work files";
    EXPECT_EQ(ReadTestFile(copy), ReadTestFile(AppPath() + "/before.xml"));
    OpenFile(*form, copy);
    EXPECT_TRUE(CheckForErrors(*form, false));
    Shared().FileChanged = false;  // its work taken back, and not to be saved
}

// The session's end asks its question meanwhile: Yes saves the project as the
// user has it, and the build goes on and gives every location back.
TEST_F(BuildEndTest, TheSessionsEndDuringThePictureStepSavesTheProjectAsTheUserHasIt) {
    MakeMedia();
    MakePicture();
    Dialogs().ExpectMessage("File is not saved. Save it now?", vbYes);
    OpenWithAnEarlierChange([this] { EXPECT_TRUE(form->CommitData(true)); });
    ASSERT_TRUE(ReplaceAviNamesForOverlaysSaveAndReverse(*form));
    SetRunAndWaitRecorder(nullptr);
    Dialogs().VerifyAllShown();
    EXPECT_EQ(ReadTestFile(AppPath() + "/project.xml"), ReadTestFile(AppPath() + "/before.xml"));
    EXPECT_FALSE(Shared().FileChanged);
    EXPECT_EQ(Project().GetPropertyInNode(Element(4), "location"), R"(menus\menu1.avi)");
    EXPECT_EQ(Project().GetPropertyInNode(Element(44), "location"), R"(pics\sky.jpg)");
}

// A signal while the overlay batch runs, taken by the program's loop during
// the run, or come as the batch's program fails (the session ended the muxer,
// which ends with an error, and the program at once) and not taken yet: the
// stage is not told as failed, and neither its message nor its log is shown.
class BuildEndSignalTest : public BuildEndTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BuildEndSignalTest, ASignalDuringABatchOpensNothingAndTellsNothing) {
    if (IsSecondCopy()) {
        form->ConnectEndRequests();
        OpenProject(BuildProject());
        HoldWorkFolder();  // the work folder made as a build makes it
        SetRunAndWaitRecorder([](const QString&, WindowStyle) {
            EndDuringTheRun(GetParam());
            RunResult stopped;
            stopped.error = "CreateOverlays.bat was stopped";
            stopped.logPath = WorkFile("overlays transcript.txt");
            WriteTestFile(stopped.logPath, "what the batch wrote");
            return stopped;
        });
        RunUntilTheEnd([this] { CreateDivXwithOverlays(*form); });
        EXPECT_EQ(opened, QStringList());
        EXPECT_EQ(Dialogs().Shown().size(), 0);
        return;
    }
    MakeMedia();
    WriteProgramFile("project.xml", BuildProject());
    ExpectPassed(*StartSecondCopy());
}

INSTANTIATE_TEST_SUITE_P(Signal, BuildEndSignalTest, ::testing::Bool(), WhenTheSignalIsTaken);

// A signal while the encoder makes the picture of a menu into its video, taken
// by the program's loop during the run, or come as the encoder fails (the
// session ended it, and it ends with an error) and not taken yet: the picture
// step is not told as failed, and the build's stop is not told either.
class PictureStepEndSignalTest : public BuildEndTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PictureStepEndSignalTest, ASignalDuringThePictureStepTellsNothing) {
    if (IsSecondCopy()) {
        form->ConnectEndRequests();
        OpenProject(PictureProject());
        HoldWorkFolder();  // the work folder made as a build makes it
        Shared().ProjectFPS = 25;
        Settings().MethodForPicToMenu = 1;
        Settings().cliPath = "/bin/true";
        SetRunAndWaitRecorder([](const QString&, WindowStyle) {
            EndDuringTheRun(GetParam());
            RunResult stopped;
            stopped.line = 1;
            stopped.exitCode = 1;
            stopped.error = "/bin/true ended with exit code 1";
            return stopped;
        });
        RunUntilTheEnd([this] { EXPECT_FALSE(ReplaceAviNamesForOverlaysSaveAndReverse(*form)); });
        EXPECT_EQ(opened, QStringList());
        EXPECT_EQ(Dialogs().Shown().size(), 0);
        return;
    }
    MakeMedia();
    MakePicture();
    WriteProgramFile("project.xml", PictureProject());
    ExpectPassed(*StartSecondCopy());
}

INSTANTIATE_TEST_SUITE_P(Signal, PictureStepEndSignalTest, ::testing::Bool(), WhenTheSignalIsTaken);

// The session's end during F12, while the muxer (a stand-in that tells its id
// and waits) runs the first line of the overlay batch: SIGTERM to the program
// and to the muxer (and its guard) at once, the muxer ending by it or, as
// ffmpeg does, with an error; or to the muxer (with its guard, or alone) a
// moment before the program, as a session's end sends them. No box shows, no
// log is opened, no muxer starts after the signals, and the unsaved work is
// left in a copy.
TEST_F(BuildEndTest, TheSessionsEndDuringABatchOpensNothingAndStartsNothingMore) {
    if (IsSecondCopy()) {
        form->ConnectEndRequests();
        OpenProject(BuildProject());
        Project().UpdatePropertyInNode(Element(10), "menuName", "Unsaved", false);
        Shared().FileChanged = true;
        CreateDivXUntilTheEnd();
        EXPECT_EQ(opened, QStringList());
        EXPECT_EQ(Dialogs().Shown().size(), 0);
        return;
    }
    MakeMedia();
    WriteProgramFile("project.xml", BuildProject());
    ToldLines told(AppPath() + "/told");
    const WaitingPipe work(AppPath() + "/work");
    enum Sent { Program = 1, Guard = 2, Muxer = 4 };
    const struct {
        const char* order;
        int first;  // the program's SIGTERM right after, where it is not among them
        bool errorOnTerm;
    } cases[] = {{"all at once", Program | Guard | Muxer, false},
                 {"the program and the muxer, which ends with an error", Program | Muxer, true},
                 {"the muxer with its guard first", Guard | Muxer, false},
                 {"the muxer alone first", Muxer, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        WriteMuxerScript(QByteArray(c.errorOnTerm ? "trap 'exit 1' TERM\n" : "") + R"(echo $$ >>"$folder/muxers"
echo $$ >"$folder/told"
read -t 600 <>"$folder/work"
)");
        QFile::remove(AppPath() + "/muxers");
        QFile::remove(WorkFile("DivXMux.exe"));
        for (const QString& copy : QDir(AppPath()).entryList({"_tmpFile*"}, QDir::Files))
            QFile::remove(AppPath() + "/" + copy);
        const std::unique_ptr<QProcess> program = StartSecondCopy();
        const pid_t running = pid_t(told.Next().toInt());
        ASSERT_GT(running, 0);
        const WatchedProcess muxing(running);
        const QByteArray stat = ReadTestFile(QStringLiteral("/proc/%1/stat").arg(running));
        const pid_t guard = pid_t(stat.mid(stat.lastIndexOf(')') + 1).simplified().split(' ').value(1).toInt());
        if (c.first & Program) { EXPECT_TRUE(SendSignal(*program, SIGTERM)); }
        // As at a session's end, a process may be gone by its turn: another's signal ended it.
        const auto endByTerm = [](pid_t pid) { return ::kill(pid, SIGTERM) == 0 || errno == ESRCH; };
        if (c.first & Guard) { EXPECT_TRUE(endByTerm(guard)); }
        if (c.first & Muxer) { EXPECT_TRUE(endByTerm(running)); }
        if (!(c.first & Program)) { EXPECT_TRUE(SendSignal(*program, SIGTERM)); }
        ExpectPassed(*program);
        EXPECT_TRUE(muxing.EndsWithin(kProcessWaitMs));
        EXPECT_EQ(ReadTestFile(AppPath() + "/muxers"), QByteArray::number(running) + "\n") << "one muxer started";
        const QStringList copies = QDir(AppPath()).entryList({"_tmpFile_*.xml"}, QDir::Files);
        ASSERT_EQ(copies.size(), 1);
        EXPECT_TRUE(ReadTestFile(AppPath() + "/" + copies.first()).contains(R"(menuName="Unsaved")"));
    }
}

// The session's end during F12 while the guard of the muxer is held (stopped):
// SIGTERM and SIGHUP to the program, as a logout sends them. The muxer, which
// left a child in its group and a helper out of it, takes no signal itself, as
// one busy writing would not end by it. The program does not wait for a guard
// that cannot answer: it ends the guard and the whole run, and itself, at once.
TEST_F(BuildEndTest, TheSessionsEndWithTheMuxersGuardStoppedEndsTheWholeRunAtOnce) {
    if (IsSecondCopy()) {
        form->ConnectEndRequests();
        OpenProject(BuildProject());
        CreateDivXUntilTheEnd();
        EXPECT_EQ(Dialogs().Shown().size(), 0);
        return;
    }
    if (const std::optional<std::string> why = TracedHere()) GTEST_SKIP() << *why;
    MakeMedia();
    WriteProgramFile("project.xml", BuildProject());
    ToldProcesses told(AppPath() + "/told");
    const WaitingPipe work(AppPath() + "/work");
    WriteMuxerScript(R"(trap '' TERM HUP
bash -c 'read -t 600 <>"$0/work"' "$folder" &
echo "child $!" >"$folder/told"
setsid bash -c 'echo "helper $$" >"$0/told"; read -t 600 <>"$0/work"' "$folder" &
echo "muxer $$" >"$folder/told"
read -t 600 <>"$folder/work"
)");
    const std::unique_ptr<QProcess> program = StartSecondCopy();
    told.Take(3);
    const pid_t guard = ParentOf(told.Id("muxer"));
    ASSERT_EQ(ReadTestFile(QStringLiteral("/proc/%1/comm").arg(guard)), "OrvellineGuard\n");
    const WatchedProcess stopped(guard);  // ended on every way out, not left stopped
    ASSERT_EQ(::kill(guard, SIGSTOP), 0);
    const QDeadlineTimer stopping(kProcessWaitMs);
    // Nothing to wait on but the system's own step.
    while (StateOf(guard) != 'T' && !stopping.hasExpired()) QThread::yieldCurrentThread();
    ASSERT_EQ(StateOf(guard), 'T');

    const QDeadlineTimer ended(2000);
    for (const int signal : {SIGTERM, SIGHUP}) EXPECT_TRUE(SendSignal(*program, signal));

    EXPECT_TRUE(program->waitForFinished(int(ended.remainingTime()))) << "the program waited for the held guard";
    EXPECT_TRUE(told.AllEndWithin(int(ended.remainingTime())));
    ExpectPassed(*program);
}
