// Ends of a run that do not come from its own Exit: a signal to end, sent to the
// program running in a process of its own, and the end of the desktop session;
// and what the next start makes of the auto-save copies such an end left.

#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/GeneratorCreate.h"
#include "generators/pageeditor/MenuVideoMaking.h"
#include "platform/filelock.h"
#include "project/ProjectWindowFixture.h"
#include "project/TreeViewToXml.h"
#include "support/BuiltProgram.h"
#include "support/SecondCopy.h"

#include <signal.h>
#include <unistd.h>
#include <iostream>
#include <QApplication>
#include <QEventLoop>

namespace {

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

    // In the process of its own: the program as its main starts it, with a
    // project that has an auto-save copy and a change since, until it ends.
    void RunProgramWithUnsavedWork() {
        form->ConnectEndRequests();
        Settings().AutoSaveMin = 1;
        OpenFile(*form, InFolder("project.xml"));
        ChangeMenuName("Copied");
        tmrAutoSave_Timer(*form, At(1));
        ChangeMenuName("Unsaved");
        std::cout << "ready" << std::endl;
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_FALSE(form->isVisible());
    }
};

}  // namespace

// SIGTERM, SIGHUP and SIGINT end the program without a question, its unsaved
// work written into one more auto-save copy; a kill leaves the copies it had.
// While that run lives, another start takes its copies for its own; the next
// start after it names them with the project they are copies of, and holds them
// until its user exits the program.
TEST_F(ProgramEndTest, ASignalToEndLeavesTheUnsavedWorkForTheNextStart) {
    if (IsSecondCopy()) return RunProgramWithUnsavedWork();
    const QString project = WriteProject("project.xml");
    const struct {
        int signal;
        QStringList menuNames;  // in the copies left, the newest first
    } cases[] = {{SIGTERM, {"Unsaved", "Copied"}},
                 {SIGHUP, {"Unsaved", "Copied"}},
                 {SIGINT, {"Unsaved", "Copied"}},
                 {SIGKILL, {"Copied"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        const std::unique_ptr<QProcess> program = StartSecondCopy();
        WaitUntilReady(*program);

        const QStringList living = Copies();
        ASSERT_EQ(living.size(), 1);
        // Another start meanwhile: the living run's copy is not named, nor deleted.
        Start()->close();
        EXPECT_EQ(Copies(), living);

        ::kill(pid_t(program->processId()), c.signal);
        if (c.signal == SIGKILL) ASSERT_TRUE(program->waitForFinished(kProcessWaitMs));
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
        Settings().AutoSaveMin = 1;
        OpenFile(*form, InFolder("project.xml"));
        ChangeMenuName("Other run");
        tmrAutoSave_Timer(*form, At(1));
        std::cout << "ready" << std::endl;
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
    ::kill(pid_t(other->processId()), SIGKILL);
    ASSERT_TRUE(other->waitForFinished(kProcessWaitMs));
    ResetAutoSave();
    Dialogs().ExpectMessage(InFolder(othersCopy) + "\n");
    Start();
    EXPECT_TRUE(ReadTestFile(InFolder(othersCopy)).contains("menuName=\"Other run\""));
}

// A signal while a generator window makes its menus, taken in the event loop of
// the encoder's wait at the second page: the copy holds the project as it was
// before the Create, with the change made before it, and not the first page's
// menu, which the Create takes back as the program ends.
TEST_F(ProgramEndTest, ASignalDuringACreateKeepsTheProjectAsItWasBeforeIt) {
    if (IsSecondCopy()) {
        form->ConnectEndRequests();
        OpenFile(*form, InFolder("project.xml"));
        MakeMenuVideosFromTheStills();
        Project().UpdatePropertyInNode(GetNodeByKey("k30"), "menuName", "Earlier", false);
        Shared().FileChanged = true;
        SaveTreeToXmlFile(Project().Tree(), InFolder("before.xml"), true);
        EndTheProgramDuringTheSecondEncode();
        Dialogs().AllowMessage("");  // the video maker's and the window's reports
        frmVisualMenuForChapters chapters(*form);
        chapters.show();
        chapters.Combo1->setCurrentIndex(0);
        chapters.CompleteThumbnails();
        QString name = InFolder("made.avi"), setupButton;
        QMetaObject::invokeMethod(
            qApp, [&] { chapters.CreateFile(name, nullptr, nullptr, setupButton, false); }, Qt::QueuedConnection);
        EXPECT_EQ(QApplication::exec(), 0);
        SetRunAndWaitRecorder(nullptr);
        return;
    }
    CopyProgramData("frames");  // the picture buttons' border
    WriteProject("project.xml", CreateTestProject());
    const std::unique_ptr<QProcess> program = StartSecondCopy();
    ExpectPassed(*program);
    const QStringList copies = Copies();
    ASSERT_EQ(copies.size(), 1);
    const QByteArray copy = ReadTestFile(InFolder(copies.first()));
    EXPECT_TRUE(copy.contains("menuName=\"Earlier\""));
    EXPECT_EQ(copy, ReadTestFile(InFolder("before.xml")));
}

// The built program's own start: SIGINT ends it as SIGTERM does, and a write
// past the file-size limit of the shell that started it (its settings at the
// end) fails without ending it.
TEST_F(ProgramEndTest, TheBuiltProgramEndsOnASignalAndTakesTheFileSizeLimitAsAWriteError) {
    const struct {
        int signal;
        std::optional<rlim_t> fileSizeLimit;
        bool settingsWritten;
    } cases[] = {{SIGINT, std::nullopt, true}, {SIGTERM, rlim_t(16), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        QFile::remove(InFolder("Orvelline"));
        QFile::remove(InFolder("Orvelline.ini"));
        QProcess program;
        ASSERT_TRUE(StartBuiltProgram(program, c.fileSizeLimit)) << program.readAll().toStdString();
        ::kill(pid_t(program.processId()), c.signal);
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
        if (c.sessionQuits) window->SessionQuits();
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

// The copies a start names: those of ended runs' lists and those no list names
// (an earlier version kept none), each once, not a living run's, not one its
// run was killed before writing. The run holds them: a start while it lives
// names none of them, nor does its end by the session; its user's Exit deletes
// them, but for the one open and the one saved to.
TEST_F(ProgramEndTest, ACopyOfAnEndedRunStaysUntilTheExitOfARunThatNamedIt) {
    if (IsSecondCopy()) return;  // a start while the first copy's run lives, which names nothing
    const QString project = WriteProject("P/project.xml");
    const QString listed = "_tmpFile_1_21.02.2007_14.01.09.xml", opened = "_tmpFile_2_21.02.2007_14.02.09.xml",
                  earlier = "_tmpFile_3_01.01.2006_10.00.00.xml", saved = "_tmpFile_1_01.01.2006_10.01.00.xml",
                  unwritten = "_tmpFile_2_21.02.2007_14.03.09.xml", livings = "_tmpFile_3_21.02.2007_14.04.09.xml";
    for (const QString& copy : {listed, opened, earlier, saved, livings}) WriteProject(copy);
    WriteProject(unwritten, "");
    WriteProgramFile("_tmpFileList_1_1.txt", (listed + '\t' + project + '\n' + opened + '\t' + project + '\n' +
                                              unwritten + '\t' + project + "\n_tmpFile_1_gone.xml\t\n")
                                                 .toUtf8());
    WriteProgramFile("_tmpFileList_1_2.txt", (opened + '\t' + project + '\n').toUtf8());
    WriteProgramFile("_tmpFileList_2_2.txt", (livings + '\t' + project + '\n').toUtf8());
    const std::unique_ptr<FileLock> livingRun = TryLockFile(InFolder("_tmpFileList_2_2.txt")).lock;

    const auto startNaming = [&](const QStringList& copies) {
        Dialogs().ExpectMessage("The program did not end normally the last time.");
        auto window = Start();
        const QString told = Dialogs().Shown().last().text;
        for (const QString& copy : {listed, opened, earlier, saved, unwritten, livings})
            EXPECT_EQ(TimesNamed(told, InFolder(copy)), copies.contains(copy) ? 1 : 0)
                << copy.toStdString() << " in " << told.toStdString();
        EXPECT_TRUE(told.contains(InFolder(listed) + "\n    a copy of " + project + "\n")) << told.toStdString();
        EXPECT_TRUE(told.contains(InFolder(earlier) + "\n" + InFolder(saved) + "\n") ||
                    told.contains(InFolder(saved) + "\n" + InFolder(earlier) + "\n"))
            << "no project told for those no list names: " << told.toStdString();
        return window;
    };
    const QStringList named = {listed, opened, earlier, saved};
    auto first = startNaming(named);
    ExpectPassed(*StartSecondCopy());
    // The session ends it: they are named again.
    EXPECT_TRUE(first->CommitData(false));
    first->SessionQuits();
    EXPECT_TRUE(first->close());
    ResetAutoSave();

    auto second = startNaming(named);
    OpenFile(*second, InFolder(saved));
    ASSERT_TRUE(SaveFile(*second, false, false, QString()));
    OpenFile(*second, InFolder(opened));
    EXPECT_TRUE(second->close());
    QStringList left = QDir(TestProgramFolder()).entryList({"_tmp*"}, QDir::Files),
                kept = {saved, opened, livings, "_tmpFileList_2_2.txt"};
    left.sort();
    kept.sort();
    EXPECT_EQ(left, kept);
}
