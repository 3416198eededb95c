// Ends of a run that do not come from its own Exit: a signal to end, sent to the
// program running in a process of its own, and the end of the desktop session.

#include "project/ProjectWindowFixture.h"
#include "support/SecondCopy.h"

#include <signal.h>
#include <iostream>
#include <QApplication>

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

// SIGTERM and SIGHUP end the program without a question, its unsaved work
// written into one more auto-save copy; a kill leaves the copies it had. While
// that run lives, another start takes its copies for its own; the next start
// after it names them, and neither its auto-saves nor its Exit delete them.
TEST_F(ProgramEndTest, ASignalToEndLeavesTheUnsavedWorkForTheNextStart) {
    if (IsSecondCopy()) return RunProgramWithUnsavedWork();
    const QString project = WriteProject("project.xml");
    const struct {
        int signal;
        QStringList menuNames;  // in the copies left, the newest first
    } cases[] = {{SIGTERM, {"Unsaved", "Copied"}}, {SIGHUP, {"Unsaved", "Copied"}}, {SIGKILL, {"Copied"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        const std::unique_ptr<QProcess> program = StartSecondCopy();
        QByteArray output;
        while (!output.contains("ready\n")) {
            ASSERT_TRUE(program->waitForReadyRead(-1)) << output.toStdString();
            output += program->readAll();
        }

        const QStringList living = Copies();
        ASSERT_EQ(living.size(), 1);
        // Another start meanwhile: the living run's copy is not named, nor deleted.
        Start()->close();
        EXPECT_EQ(Copies(), living);

        ::kill(pid_t(program->processId()), c.signal);
        if (c.signal == SIGKILL) ASSERT_TRUE(program->waitForFinished(-1));
        else
            ExpectPassed(*program);
        const QStringList left = Copies();
        ASSERT_EQ(left.size(), c.menuNames.size());
        for (int i = 0; i < left.size(); ++i)
            EXPECT_TRUE(ReadTestFile(InFolder(left[i])).contains("menuName=\"" + c.menuNames[i].toUtf8() + '"'));

        Dialogs().ExpectMessage("The program did not end normally the last time.");
        auto next = Start();
        const QString told = Dialogs().Shown().last().text;
        EXPECT_TRUE(told.contains(InFolder(left.first()) + "\n")) << told.toStdString();
        for (const QString& copy : left) EXPECT_TRUE(told.contains(InFolder(copy))) << told.toStdString();
        Settings().AutoSaveMin = 1;
        OpenFile(*next, project);
        tmrAutoSave_Timer(*next, At(2));  // slot 1, as the ended run's first copy
        EXPECT_EQ(Copies().size(), left.size() + 1);
        EXPECT_TRUE(next->close());
        EXPECT_EQ(Copies(), left);
        Start()->close();  // told once

        for (const QString& copy : left) QFile::remove(InFolder(copy));
        ResetAutoSave();  // the next case's run starts at slot 1 again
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
