// Ends of a run that do not come from its own Exit: a signal to end, sent to the
// program running in a process of its own, and the end of the desktop session;
// and what the next start makes of the auto-save copies such an end left.

#include "canvas/Undo.h"
#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/GeneratorCreate.h"
#include "generators/pageeditor/MenuVideoMaking.h"
#include "mainwindow/ProjectChecks.h"
#include "platform/filelock.h"
#include "platform/paths.h"
#include "project/ProjectWindowFixture.h"
#include "project/TreeViewToXml.h"
#include "support/BuiltProgram.h"
#include "support/ProcessSignal.h"
#include "support/SecondCopy.h"
#include "support/SessionEnd.h"

#include <signal.h>
#include <unistd.h>
#include <iostream>
#include <QApplication>
#include <QEventLoop>
#include <string>
#include <vector>

namespace {

// "Terminated and Hangup", for a trace.
std::string SignalNames(const std::vector<int>& sent) {
    std::string names;
    for (const int signal : sent) names += std::string(names.empty() ? "" : " and ") + strsignal(signal);
    return names;
}

class ProgramEndTest : public ProjectWindowTest {
protected:
    void SetUp() override {
        if (IsSecondCopy()) UseFirstCopysProgramFolder();
        ProjectWindowTest::SetUp();
    }

    static QDateTime At(int minute) { return QDateTime(QDate(2007, 2, 21), QTime(14, minute, 9)); }
    static QString InFolder(const QString& name) { return TestProgramFolder() + "/" + name; }
    // The auto-save copies in the program folder, the newest first.
    static QStringList Copies() {
        return QDir(TestProgramFolder()).entryList({"_tmpFile_*.xml"}, QDir::Files, QDir::Time);
    }
    // The copy that holds the menu name, among copies; empty when none does, or several.
    static QString CopyHolding(const QString& menuName, const QStringList& copies) {
        QStringList holding;
        for (const QString& copy : copies)
            if (ReadTestFile(InFolder(copy)).contains("menuName=\"" + menuName.toUtf8() + '"')) holding << copy;
        return holding.size() == 1 ? holding.first() : QString();
    }
    // How many times the start-up message names path.
    static qsizetype TimesNamed(const QString& told, const QString& path) { return told.count(path + "\n"); }

    static void WaitUntilReady(QProcess& program) { ASSERT_TRUE(OutputCame(program, "ready\n")); }

    // The chapter window's Create on the project's first title, as its command
    // runs it, into made.avi; the first page's menu, "" when it stopped.
    QString CreateChapterMenus() { return CreateChapterMenus(*form); }
    static QString CreateChapterMenus(Form1& window) {
        frmVisualMenuForChapters chapters(window);
        chapters.show();
        chapters.Combo1->setCurrentIndex(0);
        chapters.CompleteThumbnails();
        QString name = InFolder("made.avi"), setupButton;
        return chapters.CreateFile(name, nullptr, nullptr, setupButton, false);
    }
    // What cli.exe's run of commandLine gives for a page that it makes: the page's still as its video.
    static RunResult PageVideoMade(const QString& commandLine) {
        const QStringList words = SplitCommandLine(commandLine);  // cli -i input -o output -q
        RunResult result;
        result.ok = QFile::rename(words.value(2), words.value(4));
        return result;
    }

    // In the process of its own: a run of the project whose menu name is
    // changed and in an auto-save copy, ready for the test.
    void RunWithAChangeInACopy(const QString& project, const QString& menuName) {
        Settings().AutoSaveMin = 1;
        OpenFile(*form, project);
        ChangeMenuName(menuName);
        tmrAutoSave_Timer(*form, At(1));
        std::cout << "ready" << std::endl;
    }

    // In the process of its own: the program as its main starts it, with a
    // project that has an auto-save copy and a change since, until it ends;
    // from then on each rename hangs where renamesHang.
    void RunProgramWithUnsavedWork(bool renamesHang = false) {
        form->ConnectEndRequests();
        Settings().AutoSaveMin = 1;
        OpenFile(*form, InFolder("project.xml"));
        ChangeMenuName("Copied");
        tmrAutoSave_Timer(*form, At(1));
        ChangeMenuName("Unsaved");
        ASSERT_TRUE(!renamesHang || HangAtRename()) << "this system hangs no rename";
        std::cout << "ready" << std::endl;
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_FALSE(form->isVisible());
    }

    // In the process of its own: the program as its main starts it, with the
    // project open and a change made to it before a Create.
    void OpenWithAChangeBeforeTheCreate() {
        form->ConnectEndRequests();
        OpenFile(*form, InFolder("project.xml"));
        MakeMenuVideosFromTheStills();
        Project().UpdatePropertyInNode(GetNodeByKey("k40"), "languageCode", "de", false);
        Shared().FileChanged = true;
    }
};

}  // namespace

// SIGTERM, SIGHUP and SIGINT end the program without a question, its unsaved
// work written into one more auto-save copy, also when two come at once, as a
// session's end sends SIGTERM and SIGHUP; a kill leaves the copies it had.
// While that run lives, another start takes its copies for its own; the next
// start after it names them with the project they are copies of, and holds them
// until its user exits the program.
TEST_F(ProgramEndTest, ASignalToEndLeavesTheUnsavedWorkForTheNextStart) {
    if (IsSecondCopy()) return RunProgramWithUnsavedWork();
    const QString project = WriteProject("project.xml");
    const struct {
        std::vector<int> sent;  // one right after the other
        QStringList menuNames;  // in the copies left, the newest first
    } cases[] = {{{SIGTERM}, {"Unsaved", "Copied"}},
                 {{SIGHUP}, {"Unsaved", "Copied"}},
                 {{SIGINT}, {"Unsaved", "Copied"}},
                 {{SIGTERM, SIGHUP}, {"Unsaved", "Copied"}},
                 {{SIGHUP, SIGTERM}, {"Unsaved", "Copied"}},
                 {{SIGTERM, SIGINT}, {"Unsaved", "Copied"}},
                 {{SIGKILL}, {"Copied"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(SignalNames(c.sent));
        const std::unique_ptr<QProcess> program = StartSecondCopy();
        WaitUntilReady(*program);

        const QStringList living = Copies();
        ASSERT_EQ(living.size(), 1);
        // Another start meanwhile: the living run's copy is not named, nor deleted.
        Start()->close();
        EXPECT_EQ(Copies(), living);

        const pid_t pid = pid_t(program->processId());
        ASSERT_GT(pid, 0);
        for (const int signal : c.sent) ::kill(pid, signal);
        if (c.sent.front() == SIGKILL) ASSERT_TRUE(program->waitForFinished(kProcessWaitMs));
        else
            ExpectPassed(*program);
        const QStringList left = Copies();
        ASSERT_EQ(left.size(), c.menuNames.size());
        for (int i = 0; i < left.size(); ++i)
            EXPECT_TRUE(ReadTestFile(InFolder(left[i])).contains("menuName=\"" + c.menuNames[i].toUtf8() + '"'));

        Dialogs().ExpectMessage("The program did not end normally the last time.");
        auto next = Start();
        const QString told = Dialogs().Shown().last().text;
        EXPECT_TRUE(
            told.startsWith("The program did not end normally the last time. These auto-save copies of its "
                            "work were kept:\n\n" +
                            InFolder(left.first()) + "\n"))
            << told.toStdString();
        for (const QString& copy : left)
            EXPECT_TRUE(told.contains(InFolder(copy) + "\n    a copy of " + project + "\n")) << told.toStdString();
        Settings().AutoSaveMin = 1;
        OpenFile(*next, project);
        tmrAutoSave_Timer(*next, At(2));  // slot 1, as the ended run's first copy
        EXPECT_EQ(Copies().size(), left.size() + 1);
        EXPECT_TRUE(next->close());
        EXPECT_TRUE(Copies().isEmpty()) << "the Exit of the run that named them";
        ResetAutoSave();   // the next case's run starts at slot 1 again
        Start()->close();  // nothing left to name
    }
}

// Two runs of one program folder, each with its own unsaved change, ended
// together as a logout ends them, in the same second: each run's copy is a file
// of its own, and the next start names each once.
TEST_F(ProgramEndTest, TwoRunsEndedAtOnceKeepEachItsOwnWork) {
    if (IsSecondCopy()) {
        AutoSave().ClockForTests = [] { return At(5); };
        form->ConnectEndRequests();
        OpenFile(*form, InFolder("project.xml"));
        ChangeMenuName("Unsaved in " + QString::number(QCoreApplication::applicationPid()));
        std::cout << "ready" << std::endl;
        EXPECT_EQ(QApplication::exec(), 0);
        return;
    }
    const QString project = WriteProject("project.xml");
    const std::unique_ptr<QProcess> runs[] = {StartSecondCopy(), StartSecondCopy()};
    QList<qint64> pids;
    for (const auto& run : runs) {
        WaitUntilReady(*run);
        pids << run->processId();
    }
    for (const qint64 pid : pids) ::kill(pid_t(pid), SIGTERM);
    for (const auto& run : runs) ExpectPassed(*run);

    const QStringList left = Copies();
    ASSERT_EQ(left.size(), 2);
    Dialogs().ExpectMessage("The program did not end normally the last time.");
    Start();
    const QString told = Dialogs().Shown().last().text;
    for (const qint64 pid : pids) {
        const QString copy = CopyHolding("Unsaved in " + QString::number(pid), left);
        ASSERT_FALSE(copy.isEmpty()) << "each run's change in a copy of its own";
        EXPECT_EQ(TimesNamed(told, InFolder(copy)), 1) << told.toStdString();
    }
}

// Two runs whose auto-saves fall into the same second: the second takes the
// next second's name, and one run's Exit leaves the other's copy, which the
// next start names when that run was killed.
TEST_F(ProgramEndTest, TwoRunsAutoSavingInOneSecondKeepEachItsOwnCopy) {
    if (IsSecondCopy()) {
        RunWithAChangeInACopy(InFolder("project.xml"), "Other run");
        QEventLoop().exec();  // until it is killed
        return;
    }
    const QString project = WriteProject("project.xml");
    const std::unique_ptr<QProcess> other = StartSecondCopy();
    WaitUntilReady(*other);
    Settings().AutoSaveMin = 1;
    OpenFile(*form, project);
    ChangeMenuName("This run");
    tmrAutoSave_Timer(*form, At(1));
    const QStringList both = Copies();
    ASSERT_EQ(both.size(), 2);
    const QString othersCopy = CopyHolding("Other run", both);
    EXPECT_FALSE(othersCopy.isEmpty());
    EXPECT_FALSE(CopyHolding("This run", both).isEmpty());
    EXPECT_TRUE(both.contains("_tmpFile_1_21.02.2007_14.01.10.xml")) << both.join(' ').toStdString();

    Dialogs().ExpectMessage("File is not saved. Save it now?", vbNo);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(Copies(), QStringList{othersCopy});
    EXPECT_TRUE(SendSignal(*other, SIGKILL));
    ASSERT_TRUE(other->waitForFinished(kProcessWaitMs));
    ResetAutoSave();
    Dialogs().ExpectMessage(InFolder(othersCopy) + "\n");
    Start();
    EXPECT_TRUE(ReadTestFile(InFolder(othersCopy)).contains("menuName=\"Other run\""));
}

// A signal while a generator window makes its menus, taken in the event loop of
// the encoder's wait at the second page: the copy holds the project as it was
// before the Create, with the change made before it, and not the first page's
// menu, which the Create takes back as the program ends, nor what that menu
// changed of the project (a LanguageMenus without menus takes its first menu as
// its starting menu): the check finds in the copy what it finds in the project.
TEST_F(ProgramEndTest, ASignalDuringACreateKeepsTheProjectAsItWasBeforeIt) {
    if (IsSecondCopy()) {
        OpenWithAChangeBeforeTheCreate();
        SaveTreeToXmlFile(Project().Tree(), InFolder("before.xml"), true);
        EndTheProgramDuringTheSecondEncode();
        Dialogs().AllowMessage("");  // the video maker's and the window's reports
        QMetaObject::invokeMethod(
            qApp, [this] { CreateChapterMenus(); }, Qt::QueuedConnection);
        EXPECT_EQ(QApplication::exec(), 0);
        SetRunAndWaitRecorder(nullptr);
        return;
    }
    CopyProgramData("frames");  // the picture buttons' border
    const struct {
        const char* what;
        bool menus;
        QString checkSays;  // of the project and of the copy alike
    } cases[] = {{"a project with menus", true, QString()},
                 {"a project without menus", false, "Missing startingMenuID in Language Menu 40"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteProject("project.xml", c.menus ? CreateTestProject() : WithoutMenus(CreateTestProject()));
        const std::unique_ptr<QProcess> program = StartSecondCopy();
        ExpectPassed(*program);
        const QStringList copies = Copies();
        ASSERT_EQ(copies.size(), 1);
        const QByteArray copy = ReadTestFile(InFolder(copies.first()));
        EXPECT_TRUE(copy.contains("languageCode=\"de\""));
        EXPECT_EQ(copy, ReadTestFile(InFolder("before.xml")));
        OpenFile(*form, InFolder(copies.first()));
        if (!c.checkSays.isEmpty()) Dialogs().ExpectMessage(c.checkSays);
        EXPECT_EQ(CheckForErrors(*form, false), c.checkSays.isEmpty());
        Dialogs().VerifyAllShown();
        Shared().FileChanged = false;
        for (const QString& left : QDir(TestProgramFolder()).entryList({"_tmpFile*"}, QDir::Files))
            QFile::remove(InFolder(left));
    }
}

// The session's end during a Create asks its question of the project as the
// user has it, and Yes saves the project as it was before the Create, with the
// change made before it; what the Create makes after that is unsaved work.
TEST_F(ProgramEndTest, TheSessionsEndDuringACreateSavesTheProjectAsItWasBeforeIt) {
    CopyProgramData("frames");
    const QString project = WriteProject("project.xml", WithoutMenus(CreateTestProject()));
    OpenFile(*form, project);
    MakeMenuVideosFromTheStills();
    Project().UpdatePropertyInNode(GetNodeByKey("k40"), "languageCode", "de", false);
    Shared().FileChanged = true;
    SaveTreeToXmlFile(Project().Tree(), InFolder("before.xml"), true);
    Settings().DonNotInvolveCliExe = false;
    Settings().cliPath = "/bin/false";
    SetRunAndWaitRecorder([this, runs = 0](const QString& commandLine, WindowStyle) mutable {
        if (runs++ == 1) {
            Dialogs().ExpectMessage("File is not saved. Save it now?", vbYes);
            EXPECT_TRUE(form->CommitData(true));
        }
        return PageVideoMade(commandLine);
    });
    EXPECT_NE(CreateChapterMenus(), "");
    SetRunAndWaitRecorder(nullptr);
    Dialogs().VerifyAllShown();
    EXPECT_EQ(ReadTestFile(project), ReadTestFile(InFolder("before.xml")));
    EXPECT_TRUE(Shared().FileChanged) << "the menus made are not saved";
}

// A project without a file of its own, saved at the session's end during a
// Create into another folder: its relative locations name the same files from
// there, in the file and in what a Create that then stops gives back, which is
// the project saved, Undo or not: the steps taken before the save name the old
// locations and go with it.
TEST_F(ProgramEndTest, AProjectSavedUnderANewNameDuringACreateIsWhatItsTakeBackGivesBack) {
    CopyProgramData("frames");
    OpenFile(*form,
             WriteProject(
                 "project.xml",
                 QByteArray(CreateTestProject()).replace((TestProgramFolder() + "/menu.avi").toUtf8(), "menu.avi")));
    Shared().ProjectPath = InFolder("Untitled.xml");  // as a new project has it
    Shared().ProjectUntitled = true;
    Shared().FileChanged = true;
    UndoAdd(*form, {GetNodeByKey("k40")});  // an edit of the menus before the Create
    MakeMenuVideosFromTheStills();
    QDir().mkpath(InFolder("P"));
    const QString saved = InFolder("P/saved.xml");
    Settings().DonNotInvolveCliExe = false;
    Settings().cliPath = "/bin/false";
    SetRunAndWaitRecorder([&, runs = 0](const QString& commandLine, WindowStyle) mutable {
        if (runs++ == 0) return PageVideoMade(commandLine);
        Dialogs().ExpectMessage("File is not saved. Save it now?", vbYes);
        ExpectFileDialog(DialogKind::SaveFile, saved);
        EXPECT_TRUE(form->CommitData(true));
        Dialogs().ExpectMessage("The menus made before it were removed again.");
        return RunResult();  // the second page's video is not made
    });
    EXPECT_EQ(CreateChapterMenus(), "");
    SetRunAndWaitRecorder(nullptr);
    Dialogs().VerifyAllShown();
    EXPECT_TRUE(ReadTestFile(saved).contains(R"(location="../movie.avi")"));
    EXPECT_FALSE(ReadTestFile(saved).contains("DivXMediaMenu objectID=\"41\"")) << "no menu of the Create";
    EXPECT_EQ(Project().GetPropertyInNode(GetNodeByKey("k4"), "location"), "../movie.avi");
    SaveTreeToXmlFile(Project().Tree(), InFolder("P/taken back.xml"), true);
    EXPECT_EQ(ReadTestFile(InFolder("P/taken back.xml")), ReadTestFile(saved));
    EXPECT_FALSE(Shared().FileChanged);
    EXPECT_EQ(Shared().ProjectPath, saved);
    form->Item("mnuUndo")->trigger();
    EXPECT_EQ(Project().GetPropertyInNode(GetNodeByKey("k21"), "location"), "../menu.avi");
    SaveTreeToXmlFile(Project().Tree(), InFolder("P/after undo.xml"), true);
    EXPECT_EQ(ReadTestFile(InFolder("P/after undo.xml")), ReadTestFile(saved));
}

// The session's question during a Create that then ends before the session
// quits the program: what the Create made is kept in a copy for the next start
// (besides the save of Yes, or the copy made at the question where the
// program may ask nothing), which names the Create's videos.
TEST_F(ProgramEndTest, WhatACreateMadeAfterTheSessionsQuestionIsKeptInACopy) {
    CopyProgramData("frames");
    const QString project = WriteProject("project.xml", CreateTestProject());
    for (const bool mayAsk : {true, false}) {
        SCOPED_TRACE(mayAsk ? "Yes saved" : "no question allowed");
        auto window = Start();
        OpenFile(*window, project);
        MakeMenuVideosFromTheStills();
        Project().UpdatePropertyInNode(GetNodeByKey("k40"), "languageCode", "de", false);
        Shared().FileChanged = true;
        DuringEachEncode([&](int n) {
            if (n != 1) return false;
            if (mayAsk) Dialogs().ExpectMessage("File is not saved. Save it now?", vbYes);
            EXPECT_TRUE(window->CommitData(mayAsk));
            return false;
        });
        ASSERT_NE(CreateChapterMenus(*window), "");
        SetRunAndWaitRecorder(nullptr);
        EXPECT_TRUE(window->ApplySessionEnd());
        EXPECT_TRUE(window->close());
        Dialogs().VerifyAllShown();

        const QStringList copies = Copies();
        ASSERT_EQ(copies.size(), mayAsk ? 1 : 2);
        QStringList made;
        for (const QString& copy : copies)
            if (ReadTestFile(InFolder(copy)).contains("made.avi")) made << InFolder(copy);
        ASSERT_EQ(made.size(), 1);
        for (const QString& video : {InFolder("made.avi"), InFolder("made_2.avi")}) {
            EXPECT_TRUE(ReadTestFile(made.first()).contains(("location=\"" + video + '"').toUtf8()))
                << video.toStdString();
            EXPECT_TRUE(QFileInfo::exists(video));
        }
        EXPECT_TRUE(ReadTestFile(made.first()).contains(R"(languageCode="de")"));
        EXPECT_EQ(ReadTestFile(project).contains(R"(languageCode="de")"), mayAsk);
        Shared().FileChanged = false;
        for (const QString& left : QDir(TestProgramFolder()).entryList({"_tmpFile*", "made*"}, QDir::Files))
            QFile::remove(InFolder(left));
        ResetAutoSave();  // as a new start has it
        Shared().EndsUnattended = false;
        WriteProject("project.xml", CreateTestProject());
    }
}

// An end that does not finish (the Create's encoder does not end when it is
// told to), begun by SIGTERM and SIGHUP at once as a session's end sends them:
// the second changes nothing and the first end writes its copy, which stays for
// the next start; a signal once the grace has passed ends the run at once, by
// the signal.
TEST_F(ProgramEndTest, ASignalAfterTheGraceEndsAnEndThatDoesNotFinish) {
    if (IsSecondCopy()) {
        OpenWithAChangeBeforeTheCreate();
        DuringEachEncode([](int) {
            std::cout << "encoding" << std::endl;
            QEventLoop().exec();  // the encoder's, until the end ends it
            std::cout << "ending" << std::endl;
            std::string never;
            std::getline(std::cin, never);  // the encoder's wait that does not end
            return true;
        });
        QMetaObject::invokeMethod(
            qApp, [this] { CreateChapterMenus(); }, Qt::QueuedConnection);
        QApplication::exec();
        ADD_FAILURE() << "the end finished";
        return;
    }
    CopyProgramData("frames");
    WriteProject("project.xml", CreateTestProject());
    const std::unique_ptr<QProcess> program = StartSecondCopy();
    ASSERT_TRUE(OutputCame(*program, "encoding\n"));
    const pid_t pid = pid_t(program->processId());
    ASSERT_GT(pid, 0);
    for (const int signal : {SIGTERM, SIGHUP}) ::kill(pid, signal);
    ASSERT_TRUE(OutputCame(*program, "ending\n"));
    WaitUntilHandled(pid, SIGHUP);
    const QDeadlineTimer grace = EndOfTheGrace();
    ASSERT_FALSE(program->waitForFinished(int(grace.remainingTime()))) << "ended within the grace";
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(program->waitForFinished(kProcessWaitMs));
    EXPECT_EQ(program->exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(program->exitCode(), SIGTERM);
    const QStringList copies = Copies();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(ReadTestFile(InFolder(copies.first())).contains(R"(languageCode="de")"));
}

// The copy that a signal's end writes does not get written (the program folder
// on a file server that no longer answers): the second signal, once the grace
// has passed, ends the run at once, by the signal, and the next start names the
// copy auto-saved before.
TEST_F(ProgramEndTest, ASignalAfterTheGraceEndsARunWhoseCopyDoesNotGetWritten) {
    if (IsSecondCopy()) return RunProgramWithUnsavedWork(true);
    const QString project = WriteProject("project.xml");
    const std::unique_ptr<QProcess> program = StartSecondCopy();
    WaitUntilReady(*program);
    const pid_t pid = pid_t(program->processId());
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGTERM);
    WaitUntilInSystemCall(pid, kRenameCall);
    const QDeadlineTimer grace = EndOfTheGrace();
    ASSERT_FALSE(program->waitForFinished(int(grace.remainingTime()))) << "ended within the grace";
    ::kill(pid, SIGHUP);
    ASSERT_TRUE(program->waitForFinished(kProcessWaitMs)) << "still running";
    EXPECT_EQ(program->exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(program->exitCode(), SIGHUP);
    const QStringList left = Copies();
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(ReadTestFile(InFolder(left.first())).contains("menuName=\"Copied\""));
    Dialogs().ExpectMessage(InFolder(left.first()) + "\n    a copy of " + project + "\n");
    Start();
}

// The session's end has begun to end the run (its question answered and its
// Quit taken), and that end does not finish: the first signal to end that
// comes then ends the run at once, by the signal, with no grace waited out.
TEST_F(ProgramEndTest, AFirstSignalOnceTheSessionsEndHasBegunEndsTheRunAtOnce) {
    if (IsSecondCopy()) {
        form->ConnectEndRequests();
        QMetaObject::invokeMethod(
            qApp,
            [this] {
                EXPECT_TRUE(form->CommitData(false));
                SessionDies();
            },
            Qt::QueuedConnection);
        EXPECT_EQ(QApplication::exec(), 0);
        std::cout << "ending" << std::endl;
        std::string line;
        std::getline(std::cin, line);  // the rest of the end, which does not finish
        std::cout << "went on" << std::endl;
        return;
    }
    const std::unique_ptr<QProcess> program = StartSecondCopy();
    ASSERT_TRUE(OutputCame(*program, "ending\n"));
    ASSERT_TRUE(SendSignal(*program, SIGTERM));
    program->write("\n");
    ASSERT_TRUE(program->waitForFinished(kProcessWaitMs));
    EXPECT_EQ(program->exitStatus(), QProcess::CrashExit) << program->readAll().toStdString();
    EXPECT_EQ(program->exitCode(), SIGTERM);
}

// The built program's own start: SIGINT ends it as SIGTERM does, so do two
// signals at once as a session's end sends them, and a write past the
// file-size limit of the shell that started it (its settings at the end) fails
// without ending it.
TEST_F(ProgramEndTest, TheBuiltProgramEndsOnASignalAndTakesTheFileSizeLimitAsAWriteError) {
    const struct {
        std::vector<int> sent;  // one right after the other
        std::optional<rlim_t> fileSizeLimit;
        bool settingsWritten;
    } cases[] = {{{SIGINT}, std::nullopt, true},
                 {{SIGTERM}, rlim_t(16), false},
                 {{SIGTERM, SIGHUP}, std::nullopt, true},
                 {{SIGHUP, SIGTERM}, std::nullopt, true},
                 {{SIGTERM, SIGINT}, std::nullopt, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(SignalNames(c.sent));
        QFile::remove(InFolder("Orvelline"));
        QFile::remove(InFolder("Orvelline.ini"));
        QProcess program;
        ASSERT_TRUE(StartBuiltProgram(program, c.fileSizeLimit)) << program.readAll().toStdString();
        const pid_t pid = pid_t(program.processId());
        ASSERT_GT(pid, 0);
        for (const int signal : c.sent) ::kill(pid, signal);
        ASSERT_TRUE(program.waitForFinished(kProcessWaitMs));
        const std::string output = program.readAll().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(program.exitCode(), 0) << output;
        EXPECT_EQ(QFileInfo(InFolder("Orvelline.ini")).size() > 16, c.settingsWritten);
    }
}

// The session's end asks the unsaved-change question of Exit when it lets the
// program ask, and the close it then makes asks no more; a session that goes on
// leaves Exit asking. Where no question can be asked, the unsaved work goes
// into an auto-save copy that outlives the run.
TEST_F(ProgramEndTest, TheSessionsEndAsksAsExitDoes) {
    const QString project = WriteProject("project.xml");
    const struct {
        const char* what;
        bool mayAsk;
        int answer;
        bool commits;
        bool sessionQuits;
        bool closeAsks;
        bool copyKept;
    } cases[] = {
        {"Cancel", true, vbCancel, false, false, true, false},
        {"No, and the session ends", true, vbNo, true, true, false, false},
        {"No, and the session goes on", true, vbNo, true, false, true, false},
        {"no question allowed", false, 0, true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shared().FileChanged = false;
        auto window = Start();
        OpenFile(*window, project);
        ChangeMenuName("Unsaved");
        if (c.mayAsk) Dialogs().ExpectMessage("File is not saved. Save it now?", c.answer);
        EXPECT_EQ(window->CommitData(c.mayAsk), c.commits);
        Dialogs().VerifyAllShown();
        if (c.sessionQuits) window->ApplySessionEnd();
        if (c.closeAsks) Dialogs().ExpectMessage("File is not saved. Save it now?", vbNo);
        EXPECT_TRUE(window->close());
        Dialogs().VerifyAllShown();
        const QStringList copies = Copies();
        EXPECT_EQ(copies.size(), c.copyKept ? 1 : 0);
        if (!c.copyKept) continue;
        EXPECT_TRUE(ReadTestFile(InFolder(copies.first())).contains("menuName=\"Unsaved\""));
        ResetAutoSave();  // the run's end lets go of its list
        Shared().FileChanged = false;
        Dialogs().ExpectMessage(InFolder(copies.first()));
        Start()->close();
        QFile::remove(InFolder(copies.first()));
    }
}

// The copies a start names: those of ended runs' lists, each once, not a
// living run's, not one its run was killed before writing, and no file that no
// list names. The run holds them: a start while it lives names none of them,
// nor does its end by the session; its user's Exit deletes them all, the one
// opened and the one whose work was saved among them, and leaves the files no
// list names.
TEST_F(ProgramEndTest, ACopyOfAnEndedRunStaysUntilTheExitOfARunThatNamedIt) {
    if (IsSecondCopy()) return;  // a start while the first copy's run lives, which names nothing
    const QString project = WriteProject("P/project.xml");
    const QString listed = "_tmpFile_1_21.02.2007_14.01.09.xml", opened = "_tmpFile_2_21.02.2007_14.02.09.xml",
                  unlisted = "_tmpFile_3_01.01.2006_10.00.00.xml", saved = "_tmpFile_1_01.01.2006_10.01.00.xml",
                  unwritten = "_tmpFile_2_21.02.2007_14.03.09.xml", livings = "_tmpFile_3_21.02.2007_14.04.09.xml";
    for (const QString& copy : {listed, opened, unlisted, saved, livings}) WriteProject(copy);
    WriteProject(unwritten, "");
    WriteProgramFile("_tmpFileList_1_1.txt", (listed + '\t' + project + '\n' + opened + '\t' + project + '\n' +
                                              unwritten + '\t' + project + "\n_tmpFile_1_gone.xml\t\n")
                                                 .toUtf8());
    // An earlier version's list names the copies alone.
    WriteProgramFile("_tmpFileList_1_2.txt", (opened + '\t' + project + '\n' + saved + '\n').toUtf8());
    WriteProgramFile("_tmpFileList_2_2.txt", (livings + '\t' + project + '\n').toUtf8());
    const std::unique_ptr<FileLock> livingRun = TryLockFile(InFolder("_tmpFileList_2_2.txt")).lock;

    const auto startNaming = [&](const QStringList& copies) {
        Dialogs().ExpectMessage("The program did not end normally the last time.");
        auto window = Start();
        const QString told = Dialogs().Shown().last().text;
        for (const QString& copy : {listed, opened, unlisted, saved, unwritten, livings})
            EXPECT_EQ(TimesNamed(told, InFolder(copy)), copies.contains(copy) ? 1 : 0)
                << copy.toStdString() << " in " << told.toStdString();
        EXPECT_TRUE(told.contains(InFolder(listed) + "\n    a copy of " + project + "\n")) << told.toStdString();
        EXPECT_FALSE(told.contains(InFolder(saved) + "\n    a copy of"))
            << "no project told where no list told one: " << told.toStdString();
        return window;
    };
    const QStringList named = {listed, opened, saved};
    auto first = startNaming(named);
    ExpectPassed(*StartSecondCopy());
    // The session ends it: they are named again.
    EXPECT_TRUE(first->CommitData(false));
    first->ApplySessionEnd();
    EXPECT_TRUE(first->close());
    ResetAutoSave();

    auto second = startNaming(named);
    OpenFile(*second, InFolder(saved));
    ExpectFileDialog(DialogKind::SaveFile, InFolder("P/taken back.xml"));
    ASSERT_TRUE(SaveFile(*second, false, false, QString()));
    OpenFile(*second, InFolder(opened));
    Dialogs().ExpectMessage("File is not saved. Save it now?", vbNo);
    EXPECT_TRUE(second->close());
    QStringList left = QDir(TestProgramFolder()).entryList({"_tmp*"}, QDir::Files),
                kept = {livings, "_tmpFileList_2_2.txt", unlisted};
    left.sort();
    kept.sort();
    EXPECT_EQ(left, kept);
    EXPECT_TRUE(ReadTestFile(InFolder("P/taken back.xml")).contains("menuName=\"Main\""));
}

// A copy the user takes back is the user's work from then on, in a project
// without a file of its own: Save asks where to keep it, Exit asks to save it,
// and it is no recent file. The copy itself stays the program's and goes at the
// Exit of the run that named it. Three starts in a row: a run killed with
// unsaved work; a start that takes its copy back, changes it and saves it (or
// answers No at Exit); a start that names nothing, with the saved work in place.
TEST_F(ProgramEndTest, ACopyTakenBackIsTheUsersWorkAndTheNextStartNamesNothing) {
    if (IsSecondCopy()) return RunProgramWithUnsavedWork();
    WriteProject("project.xml");
    const struct {
        const char* what;
        bool saved;
    } cases[] = {{"saved", true}, {"left unsaved", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QProcess> killed = StartSecondCopy();
        WaitUntilReady(*killed);
        EXPECT_TRUE(SendSignal(*killed, SIGKILL));
        ASSERT_TRUE(killed->waitForFinished(kProcessWaitMs));
        const QStringList left = Copies();
        ASSERT_EQ(left.size(), 1);
        const QString copy = InFolder(left.first());

        Dialogs().ExpectMessage(copy + "\n");
        auto second = Start();
        EXPECT_TRUE(Dialogs().Shown().last().text.endsWith(
            "\n\nOpen one to take its work back as a new project, and save that under a name of your own: the "
            "copies are deleted when you exit the program."))
            << Dialogs().Shown().last().text.toStdString();
        OpenFile(*second, copy);
        EXPECT_EQ(MenuName(), "Copied");
        EXPECT_TRUE(Shared().ProjectUntitled);
        EXPECT_TRUE(Shared().FileChanged);
        for (const QAction* recent : second->ItemArray("mnuRecent"))
            EXPECT_FALSE(recent->isVisible() && recent->text() == copy) << "a recent file";
        ChangeMenuName("Mine");
        const QString mine = InFolder(QString("mine, %1.xml").arg(c.what));
        if (c.saved) {
            ExpectFileDialog(DialogKind::SaveFile, mine);
            ASSERT_TRUE(SaveFile(*second, false, false, QString()));
        } else {
            Dialogs().ExpectMessage("File is not saved. Save it now?", vbNo);
        }
        EXPECT_TRUE(second->close());
        Dialogs().VerifyAllShown();
        EXPECT_FALSE(QFileInfo::exists(copy)) << "the copy goes at the Exit of the run that named it";
        EXPECT_EQ(ReadTestFile(mine).contains("menuName=\"Mine\""), c.saved);
        ResetAutoSave();  // as a new start finds them
        Shared().FileChanged = false;

        const qsizetype told = Dialogs().Shown().size();
        auto third = Start();
        EXPECT_EQ(Dialogs().Shown().size(), told) << "nothing of a run that did not end normally";
        EXPECT_TRUE(QDir(TestProgramFolder()).entryList({"_tmp*"}, QDir::Files).isEmpty());
        EXPECT_TRUE(third->close());
        EXPECT_EQ(ReadTestFile(mine).contains("menuName=\"Mine\""), c.saved);
        ResetAutoSave();
    }
}

// The start of another run while a run holds a copy its user took back and
// saved names nothing of it, and that other run's Exit deletes nothing of it:
// the work stays, and the copy goes at the Exit of the run that holds it.
TEST_F(ProgramEndTest, AnotherRunLeavesACopyARunTookBack) {
    if (IsSecondCopy()) {
        // The fixture's start named nothing; the other run's user exits when told.
        std::cout << "ready" << std::endl;
        std::string exit;
        std::getline(std::cin, exit);
        EXPECT_TRUE(form->close());
        return;
    }
    const QString project = WriteProject("projects/project.xml");
    const QString copy = WriteProject("_tmpFile_1_21.02.2007_14.01.09.xml",
                                      QByteArray(HandWrittenProject()).replace("\"Main\"", "\"Crashed\""));
    WriteProgramFile("_tmpFileList_1_1.txt", ("_tmpFile_1_21.02.2007_14.01.09.xml\t" + project + '\n').toUtf8());
    Dialogs().ExpectMessage(copy + "\n    a copy of " + project);
    auto run = Start();
    OpenFile(*run, copy);
    ChangeMenuName("Mine");
    ExpectFileDialog(DialogKind::SaveFile, InFolder("mine.xml"));
    ASSERT_TRUE(SaveFile(*run, false, false, QString()));
    EXPECT_EQ(Dialogs().Shown().last().initDir, GetPathOfFile(project)) << "where the project is kept";

    const std::unique_ptr<QProcess> other = StartSecondCopy();
    WaitUntilReady(*other);
    other->write("exit\n");
    other->closeWriteChannel();
    ExpectPassed(*other);
    EXPECT_TRUE(QFileInfo::exists(copy)) << "held by the run that took it back";
    EXPECT_TRUE(run->close());  // nothing unsaved to ask about
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(ReadTestFile(InFolder("mine.xml")).contains("menuName=\"Mine\""));
}

// A run's user takes back a copy that another living run holds (its own
// auto-save): the work is this run's from then on, whatever becomes of the copy.
// The other run's Exit deletes it, and this run's Exit asks to save the work.
TEST_F(ProgramEndTest, ACopyAnotherRunDeletesLeavesItsWorkWithTheRunThatTookItBack) {
    if (IsSecondCopy()) {
        RunWithAChangeInACopy(InFolder("project.xml"), "Other run");
        std::string exit;
        std::getline(std::cin, exit);
        Dialogs().ExpectMessage("File is not saved. Save it now?", vbNo);
        EXPECT_TRUE(form->close());
        return;
    }
    WriteProject("project.xml");
    const std::unique_ptr<QProcess> other = StartSecondCopy();
    WaitUntilReady(*other);
    const QStringList copies = Copies();
    ASSERT_EQ(copies.size(), 1);
    OpenFile(*form, InFolder(copies.first()));
    EXPECT_EQ(MenuName(), "Other run");
    other->write("exit\n");
    other->closeWriteChannel();
    ExpectPassed(*other);
    EXPECT_TRUE(Copies().isEmpty()) << "the other run's Exit deletes its copy";
    Dialogs().ExpectMessage("File is not saved. Save it now?", vbYes);
    ExpectFileDialog(DialogKind::SaveFile, InFolder("kept.xml"));
    EXPECT_TRUE(form->close());
    Dialogs().VerifyAllShown();
    EXPECT_TRUE(ReadTestFile(InFolder("kept.xml")).contains("menuName=\"Other run\""));
}

// A save under the name of one of the program's copies is refused: the program
// deletes them. So is a save through a link to the program folder, or to the
// copy itself. The project keeps its unsaved work and the copy stays as it was.
TEST_F(ProgramEndTest, NoSaveTakesTheNameOfACopy) {
    const QString project = WriteProject("project.xml");
    OpenFile(*form, project);
    ChangeMenuName("Mine");
    Settings().AutoSaveMin = 1;
    tmrAutoSave_Timer(*form, At(1));
    const QString copy = InFolder(Copies().value(0));
    const QByteArray copied = ReadTestFile(copy);
    QDir().mkpath(InFolder("link"));
    ASSERT_TRUE(QFile::link(TestProgramFolder(), InFolder("link/folder")));
    ASSERT_TRUE(QFile::link(copy, InFolder("link/mine.xml")));
    for (const QString& name : {copy, InFolder("link/folder/" + Copies().value(0)), InFolder("link/mine.xml")}) {
        SCOPED_TRACE(name.toStdString());
        ExpectFileDialog(DialogKind::SaveFile, name);
        Dialogs().ExpectMessage(
            "The program keeps its auto-save copies under this name, and deletes them. Save the project under "
            "another name.\n" +
            name);
        EXPECT_FALSE(SaveFile(*form, true, false, QString()));
        Dialogs().VerifyAllShown();
        EXPECT_TRUE(Shared().FileChanged);
        EXPECT_EQ(Shared().ProjectPath, project);
    }
    EXPECT_EQ(ReadTestFile(copy), copied);
}

// A file of the program folder that no run's list names is the user's, whatever
// its name: no start names it, it opens as the project it is, a save writes it,
// and no Exit deletes it.
TEST_F(ProgramEndTest, AFileNoListNamesIsTheUsers) {
    for (const char* name : {"_tmpFile_mine.xml", "_tmpFile_1_21.02.2007_14.01.09.xml"}) {
        SCOPED_TRACE(name);
        const QString mine = WriteProject(name);
        auto run = Start();  // a message would fail the test
        OpenFile(*run, mine);
        EXPECT_FALSE(Shared().ProjectUntitled);
        EXPECT_EQ(run->RecentFiles().value(0), mine);
        ChangeMenuName("Mine");
        ASSERT_TRUE(SaveFile(*run, false, false, QString()));
        EXPECT_TRUE(run->close());
        ResetAutoSave();
        Start()->close();
        EXPECT_TRUE(ReadTestFile(mine).contains("menuName=\"Mine\""));
    }
    Dialogs().VerifyAllShown();
    EXPECT_TRUE(Dialogs().Shown().isEmpty()) << Dialogs().Shown().value(0).text.toStdString();
}

// Work taken back from a copy, changed and ended again without its Exit: its
// copy is a copy of the project the first copy was of, and its Save starts
// where that project is kept. Opening a copy leaves the folder where the other
// file dialogs start as it was.
TEST_F(ProgramEndTest, ACopyOfWorkTakenBackIsACopyOfItsProject) {
    const QString project = WriteProject("P/project.xml");
    const QString first = WriteProject("_tmpFile_1_21.02.2007_14.01.09.xml");
    WriteProgramFile("_tmpFileList_1_1.txt", ("_tmpFile_1_21.02.2007_14.01.09.xml\t" + project + '\n').toUtf8());
    Dialogs().ExpectMessage(first + "\n    a copy of " + project);
    auto taking = Start();
    const QString movies = InFolder("movies/");
    Settings().LastFolderUsed = movies;
    ExpectFileDialog(DialogKind::OpenFile, first);
    taking->Item("mnuOpen")->trigger();
    EXPECT_TRUE(Shared().ProjectUntitled);
    EXPECT_EQ(Settings().LastFolderUsed, movies);
    ChangeMenuName("Taken back");
    Settings().AutoSaveMin = 1;
    tmrAutoSave_Timer(*taking, At(2));
    const QString taken = CopyHolding("Taken back", Copies());
    ASSERT_FALSE(taken.isEmpty());
    const QString second = InFolder(taken);
    ResetAutoSave();  // the run ends as a kill ends it
    Shared().FileChanged = false;

    Dialogs().ExpectMessage(second + "\n    a copy of " + project + "\n");
    auto next = Start();
    OpenFile(*next, second);
    ExpectFileDialog(DialogKind::SaveFile, InFolder("P/kept.xml"));
    ASSERT_TRUE(SaveFile(*next, false, false, QString()));
    EXPECT_EQ(Dialogs().Shown().last().initDir, GetPathOfFile(project));
    EXPECT_TRUE(ReadTestFile(InFolder("P/kept.xml")).contains("menuName=\"Taken back\""));
}

// The path of a project may hold a tab and a line break: its copy's list line
// names that copy alone, with its project whole, and no list line names a file
// but a copy of the program folder.
// A run killed with unsaved work of such a project, then two starts: the copy
// is named and goes at the first start's Exit; the user's file that what
// follows the line break names from the program folder stays, and so do those
// that lines planted in an ended run's list name.
TEST_F(ProgramEndTest, AListLineNamesNoFileButACopyOfTheProgram) {
    const QString project = InFolder("My\tfolder\nprojects/project.xml");
    if (IsSecondCopy()) {
        RunWithAChangeInACopy(project, "Copied");
        QEventLoop().exec();  // until it is killed
        return;
    }
    WriteProject("My\tfolder\nprojects/project.xml");
    const QStringList users = {WriteProject("projects/project.xml"), WriteProject("notes.xml"),
                               WriteProject("keep/_tmpFile_1_21.02.2007_14.05.09.xml"),
                               WriteProject("keep/_tmpFile_2_21.02.2007_14.05.09.xml")};
    WriteProgramFile("_tmpFileList_9_9.txt",
                     ("notes.xml\nkeep/_tmpFile_1_21.02.2007_14.05.09.xml\n" + users[3] + "\n../" +
                      GetFileNameOfPath(TestProgramFolder()) + "/projects/project.xml\tx\n")
                         .toUtf8());
    const std::unique_ptr<QProcess> killed = StartSecondCopy();
    WaitUntilReady(*killed);
    EXPECT_TRUE(SendSignal(*killed, SIGKILL));
    ASSERT_TRUE(killed->waitForFinished(kProcessWaitMs));
    const QStringList copies = Copies();
    ASSERT_EQ(copies.size(), 1);

    Dialogs().ExpectMessage(InFolder(copies.first()) + "\n    a copy of " + PathOnOneLine(project) + "\n\nOpen one");
    auto first = Start();
    EXPECT_TRUE(first->close());
    ResetAutoSave();
    auto second = Start();  // names nothing
    EXPECT_TRUE(second->close());
    EXPECT_TRUE(Copies().isEmpty());
    for (const QString& file : users) EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
}

// Where the program folder takes no file at the start, the copies of an ended
// run cannot be noted as this run's: the message says they stay, this run's
// Exit leaves them, and the next start names them again.
TEST_F(ProgramEndTest, CopiesAStartCannotNoteStayForTheNextStart) {
    const QString project = WriteProject("project.xml");
    const QString copy = WriteProject("_tmpFile_1_21.02.2007_14.01.09.xml");
    WriteProgramFile("_tmpFileList_1_1.txt", ("_tmpFile_1_21.02.2007_14.01.09.xml\t" + project + '\n').toUtf8());
    std::unique_ptr<Form1> first;
    {
        const FileSizeLimit noRoom(8);
        Dialogs().ExpectMessage(copy + "\n    a copy of " + project +
                                "\n\nOpen one to take its work back as a new project, and save that under a name "
                                "of your own. The program folder takes no file now: the copies stay when you exit "
                                "the program, and the next start names them again.");
        first = Start();
    }
    EXPECT_TRUE(first->close());
    EXPECT_TRUE(QFileInfo::exists(copy));
    ResetAutoSave();
    Dialogs().ExpectMessage(copy + "\n    a copy of " + project +
                            "\n\nOpen one to take its work back as a new "
                            "project, and save that under a name of your "
                            "own: the copies are deleted when you exit");
    Start()->close();
    Dialogs().VerifyAllShown();
    EXPECT_FALSE(QFileInfo::exists(copy));
}
