// Auto-save where the program folder keeps no locks: every lock of a file
// fails with ENOLCK, as on a network file system without its lock service.
// The runs are second copies of the test with a library preloaded that makes
// every flock fail so.

#include "platform/filelock.h"
#include "project/ProjectWindowFixture.h"
#include "support/BuiltProgram.h"
#include "support/ProcessSignal.h"
#include "support/SecondCopy.h"

#include <linux/seccomp.h>
#include <signal.h>
#include <unistd.h>
#include <functional>
#include <iostream>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

namespace {

// What a second copy does: run with a change in a copy until it is killed, be
// killed as it puts its first list of copies in place, or start alone and exit.
const char kRole[] = "ORVELLINE_NO_LOCKS_ROLE";
// The text a second copy's start is to name; it names nothing when there is none.
const char kStartNames[] = "ORVELLINE_START_NAMES";

// A pid namespace of the copy's own, seeing a /proc of its own or this one's;
// either ends with the program that makes it.
const QStringList kOwnPidsAndProc{"unshare", "--pid", "--fork", "--mount-proc", "--kill-child"};
const QStringList kOwnPids{"unshare", "--pid", "--fork", "--kill-child"};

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
    static QStringList Lists() { return QDir(TestProgramFolder()).entryList({"_tmpFileList_*"}, QDir::Files); }

    // Runs start, which starts a program in which every flock fails with
    // ENOLCK; in a pid namespace of its own where ownPids says so.
    static void WithoutLocks(const std::function<void()>& start, [[maybe_unused]] bool ownPids = false) {
        // By its name, found in its folder: the loader splits LD_PRELOAD at
        // spaces, which the path of a clone may hold.
        const QFileInfo shim(NO_LOCKS_SHIM);
        const QByteArray libraryPath = qgetenv("LD_LIBRARY_PATH");
        qputenv("LD_LIBRARY_PATH", QFile::encodeName(shim.path()) + (libraryPath.isEmpty() ? "" : ":" + libraryPath));
        qputenv("LD_PRELOAD", QFile::encodeName(shim.fileName()));
#ifdef __SANITIZE_ADDRESS__
        const QByteArray asanOptions = qgetenv("ASAN_OPTIONS");
        // The preloaded library comes first; and the leak check, which stops
        // the world by tracing the process's threads, fails in a pid namespace of its own.
        qputenv("ASAN_OPTIONS", asanOptions + ":verify_asan_link_order=0" + (ownPids ? ":detect_leaks=0" : ""));
#endif
        start();
#ifdef __SANITIZE_ADDRESS__
        qputenv("ASAN_OPTIONS", asanOptions);
#endif
        qunsetenv("LD_PRELOAD");
        if (libraryPath.isNull()) {
            qunsetenv("LD_LIBRARY_PATH");
        } else {
            qputenv("LD_LIBRARY_PATH", libraryPath);
        }
    }

    // A second copy of the test in role without locks, whose start is to name
    // named; started through launcher when one is given.
    static std::unique_ptr<QProcess> StartWithoutLocks(const char* role, const QString& named = QString(),
                                                       const QStringList& launcher = {}) {
        qputenv(kRole, role);
        if (!named.isEmpty()) qputenv(kStartNames, named.toUtf8());
        std::unique_ptr<QProcess> copy;
        WithoutLocks([&] { copy = StartSecondCopy(launcher); }, !launcher.isEmpty());
        for (const char* name : {kRole, kStartNames}) qunsetenv(name);
        return copy;
    }

    // The second copy's part, by its role.
    void ActAsSecondCopy() {
        const QString project = InFolder("project.xml");
        ASSERT_TRUE(TryLockFile(project).keepsNoLocks) << "a lock was kept in this process";
        const QString role = qEnvironmentVariable(kRole);
        if (role != "run" && role != "killed at its list") {
            EXPECT_TRUE(form->close()) << "its Exit";
            return;
        }
        Settings().AutoSaveMin = 1;
        OpenFile(*form, project);
        ChangeMenuName("Copied");
        if (role == "killed at its list") { ASSERT_TRUE(StopAtRename(SECCOMP_RET_KILL_PROCESS)); }
        tmrAutoSave_Timer(*form, QDateTime(QDate(2007, 2, 21), QTime(14, 1, 9)));
        std::cout << "ready" << std::endl;
        QEventLoop().exec();  // until it is killed
    }
};

// The first process a program started, as this namespace names it; 0 when none.
pid_t ChildOf(qint64 parent) {
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(parent));
    return children.open(QIODevice::ReadOnly) ? pid_t(children.readAll().split(' ').first().toInt()) : 0;
}

// Whether unshare makes a pid namespace with a /proc of its own here.
bool PidNamespacesCanBeMade() {
    QProcess probe;
    probe.start(kOwnPidsAndProc.first(), kOwnPidsAndProc.mid(1) + QStringList{"true"});
    return probe.waitForFinished(kProcessWaitMs) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// What a start says of a copy of project whose run's process it cannot look at.
QString NamedAsMayLive(const QString& copy, const QString& project) {
    return "that may still run:\n\n" + copy + "\n    a copy of " + project + "\n\n";
}

}  // namespace

// A run auto-saves its change where no lock is kept, with no message; while it
// lives, another start names nothing of it, and after a kill the next start
// names its copy with the project it is a copy of.
TEST_F(AutoSaveWithoutLocksTest, ACopyIsWrittenAndAKilledRunsCopyIsNamedAtTheNextStart) {
    const QString project = InFolder("project.xml");
    if (IsSecondCopy()) return ActAsSecondCopy();
    WriteProject("project.xml");
    const std::unique_ptr<QProcess> run = StartWithoutLocks("run");
    ASSERT_TRUE(OutputCame(*run, "ready\n"));
    const QStringList copies = Copies();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(ReadTestFile(InFolder(copies.first())).contains("menuName=\"Copied\""));

    ExpectPassed(*StartWithoutLocks("start"));
    EXPECT_EQ(Copies(), copies) << "the living run's copy stays its own";

    EXPECT_TRUE(SendSignal(*run, SIGKILL));
    ASSERT_TRUE(run->waitForFinished(kProcessWaitMs));
    ExpectPassed(*StartWithoutLocks("start", InFolder(copies.first()) + "\n    a copy of " + project + "\n"));
}

// A run and a start in different pid namespaces, where the id of a process in
// one is another's, or none's, in the other: the start names the living run's
// copy as one whose run may live, and its Exit leaves the run's copy and
// list, whichever of them is in a namespace of its own. So it does once the
// run is killed in a namespace with a /proc of its own, where nothing here
// can tell its end: the built program started here stops at that message
// after it has read the run's list. A run killed in a namespace that sees
// this one's /proc is named at the next start here as a killed run's.
TEST_F(AutoSaveWithoutLocksTest, InAnotherPidNamespaceALivingRunIsKeptAndAKilledOneNamed) {
    const QString project = InFolder("project.xml");
    if (IsSecondCopy()) return ActAsSecondCopy();
    if (::getuid() != 0 || !PidNamespacesCanBeMade())
        GTEST_SKIP() << "pid namespaces of a test's own are made by unshare as root, which this system refuses";
    WriteProject("project.xml");
    const struct {
        const char* what;
        QStringList run;
        QStringList start;
    } living[] = {{"a run in a pid namespace of its own, a start here", kOwnPidsAndProc, {}},
                  {"a run here, a start in a pid namespace of its own", {}, kOwnPidsAndProc}};
    for (const auto& c : living) {
        const std::unique_ptr<QProcess> run = StartWithoutLocks("run", QString(), c.run);
        ASSERT_TRUE(OutputCame(*run, "ready\n")) << c.what;
        const QStringList copies = Copies(), lists = Lists();
        ASSERT_EQ(copies.size(), 1) << c.what;
        ExpectPassed(*StartWithoutLocks("start", NamedAsMayLive(InFolder(copies.first()), project), c.start));
        EXPECT_EQ(Copies(), copies) << c.what;
        EXPECT_EQ(Lists(), lists) << c.what;
        EXPECT_TRUE(SendSignal(*run, SIGKILL));  // and its run with it
        ASSERT_TRUE(run->waitForFinished(kProcessWaitMs));
        for (const QString& left : Copies() + Lists()) QFile::remove(InFolder(left));
    }

    const std::unique_ptr<QProcess> unseen = StartWithoutLocks("run", QString(), kOwnPidsAndProc);
    ASSERT_TRUE(OutputCame(*unseen, "ready\n"));
    const QStringList unseenCopies = Copies(), unseenLists = Lists();
    ASSERT_EQ(unseenLists.size(), 1);
    EXPECT_TRUE(SendSignal(*unseen, SIGKILL));  // and its run with it
    ASSERT_TRUE(unseen->waitForFinished(kProcessWaitMs));
    FileEvents events(InFolder(unseenLists.first()));
    QProcess program;
    bool launched = false;
    WithoutLocks([&] { launched = LaunchBuiltProgram(program); });
    ASSERT_TRUE(launched);
    EXPECT_TRUE(WaitUntilItWaitsAtAMessageAfterTheFile(program, events));
    program.kill();
    program.waitForFinished(kProcessWaitMs);
    ExpectPassed(*StartWithoutLocks("start", NamedAsMayLive(InFolder(unseenCopies.first()), project)));
    EXPECT_EQ(Copies(), unseenCopies);
    EXPECT_EQ(Lists(), unseenLists);
    for (const QString& left : Copies() + Lists()) QFile::remove(InFolder(left));

    const std::unique_ptr<QProcess> run = StartWithoutLocks("run", QString(), kOwnPids);
    ASSERT_TRUE(OutputCame(*run, "ready\n"));
    const QStringList copies = Copies();
    ASSERT_EQ(copies.size(), 1);
    // The run itself, the first process of its namespace: unshare ends once it has taken its end.
    const pid_t first = ChildOf(run->processId());
    ASSERT_GT(first, 0);
    ::kill(first, SIGKILL);
    ASSERT_TRUE(run->waitForFinished(kProcessWaitMs));
    ExpectPassed(*StartWithoutLocks("start", InFolder(copies.first()) + "\n    a copy of " + project + "\n"));
}

// A run killed as it put its first list of copies in place left the list's
// part, which names the run's process: the next start takes it away, and the
// user's file of a name like it stays.
TEST_F(AutoSaveWithoutLocksTest, TheNextStartTakesAwayWhatAKilledListWriteLeft) {
    if (IsSecondCopy()) return ActAsSecondCopy();
    WriteProject("project.xml");
    const std::unique_ptr<QProcess> run = StartWithoutLocks("killed at its list");
    ASSERT_TRUE(run->waitForFinished(kProcessWaitMs));
    ASSERT_EQ(run->exitStatus(), QProcess::CrashExit) << run->readAll().toStdString();
    const QStringList left = QDir(TestProgramFolder()).entryList({"*.orvelline.*"}, QDir::Files);
    ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
    WriteTestFile(InFolder(left.first() + ".old"), "the user's");

    ExpectPassed(*StartWithoutLocks("start"));
    EXPECT_EQ(QDir(TestProgramFolder()).entryList({"*.orvelline.*"}, QDir::Files), QStringList{left.first() + ".old"});
}
