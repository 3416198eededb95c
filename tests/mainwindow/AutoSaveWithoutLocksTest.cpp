// Auto-save where the program folder keeps no locks: every lock of a file
// fails with ENOLCK, as on a network file system without its lock service.
// The runs are second copies of the test with a library preloaded that makes
// every flock fail so.

#include "platform/filelock.h"
#include "project/ProjectWindowFixture.h"
#include "support/BuiltProgram.h"
#include "support/SecondCopy.h"

#include <signal.h>
#include <iostream>
#include <QEventLoop>

namespace {

// What a second copy does: run with a change in a copy until it is killed, or start alone.
const char kRole[] = "ORVELLINE_NO_LOCKS_ROLE";
// The text a second copy's start is to name; it names nothing when there is none.
const char kStartNames[] = "ORVELLINE_START_NAMES";

class AutoSaveWithoutLocksTest : public ProjectWindowTest {
protected:
    void SetUp() override {
        if (IsSecondCopy()) {
            UseFirstCopysProgramFolder();
            if (qEnvironmentVariableIsSet(kStartNames)) Dialogs().ExpectMessage(qEnvironmentVariable(kStartNames));
        }
        ProjectWindowTest::SetUp();
    }

    static QString InFolder(const QString& name) { return TestProgramFolder() + "/" + name; }
    static QStringList Copies() { return QDir(TestProgramFolder()).entryList({"_tmpFile_*.xml"}, QDir::Files); }

    // A second copy of the test in role, in which every flock fails with ENOLCK,
    // and whose start is to name named.
    static std::unique_ptr<QProcess> StartWithoutLocks(const char* role, const QString& named = QString()) {
        qputenv("LD_PRELOAD", NO_LOCKS_SHIM);
        qputenv(kRole, role);
        if (!named.isEmpty()) qputenv(kStartNames, named.toUtf8());
#ifdef __SANITIZE_ADDRESS__
        const QByteArray asanOptions = qgetenv("ASAN_OPTIONS");
        qputenv("ASAN_OPTIONS", asanOptions + ":verify_asan_link_order=0");  // the preloaded library comes first
#endif
        std::unique_ptr<QProcess> copy = StartSecondCopy();
#ifdef __SANITIZE_ADDRESS__
        qputenv("ASAN_OPTIONS", asanOptions);
#endif
        for (const char* name : {"LD_PRELOAD", kRole, kStartNames}) qunsetenv(name);
        return copy;
    }
};

}  // namespace

// A run auto-saves its change where no lock is kept, with no message; while it
// lives, another start names nothing of it, and after a kill the next start
// names its copy with the project it is a copy of.
TEST_F(AutoSaveWithoutLocksTest, ACopyIsWrittenAndAKilledRunsCopyIsNamedAtTheNextStart) {
    const QString project = InFolder("project.xml");
    if (IsSecondCopy()) {
        ASSERT_TRUE(TryLockFile(project).keepsNoLocks) << "a lock was kept in this process";
        if (qEnvironmentVariable(kRole) != "run") return;  // its start alone
        Settings().AutoSaveMin = 1;
        OpenFile(*form, project);
        ChangeMenuName("Copied");
        tmrAutoSave_Timer(*form, QDateTime(QDate(2007, 2, 21), QTime(14, 1, 9)));
        std::cout << "ready" << std::endl;
        QEventLoop().exec();  // until it is killed
        return;
    }
    WriteProject("project.xml");
    const std::unique_ptr<QProcess> run = StartWithoutLocks("run");
    ASSERT_TRUE(OutputCame(*run, "ready\n"));
    const QStringList copies = Copies();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(ReadTestFile(InFolder(copies.first())).contains("menuName=\"Copied\""));

    ExpectPassed(*StartWithoutLocks("start"));
    EXPECT_EQ(Copies(), copies) << "the living run's copy stays its own";

    ::kill(pid_t(run->processId()), SIGKILL);
    ASSERT_TRUE(run->waitForFinished(kProcessWaitMs));
    ExpectPassed(*StartWithoutLocks("start", InFolder(copies.first()) + "\n    a copy of " + project + "\n"));
}
