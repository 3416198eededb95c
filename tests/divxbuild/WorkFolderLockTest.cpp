// One build at a time in the work folder, across copies of the program started
// from one program folder: a second copy's build, started while the first runs,
// is refused at once and touches nothing of it; the hold goes with a copy that
// is killed; and a program a build leaves running does not keep it.
//
// The second copy is this test binary run again, in a process of its own, on
// the same test with the first copy's program folder.

#include "BuildFixture.h"

#include "divxbuild/CreateDivX.h"
#include "platform/batchjob.h"

#include <gtest/gtest.h>
#include <iostream>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QProcess>
#include <string>

namespace {

// In a second copy: the program folder it shares with the first.
const char kSharedFolder[] = "ORVELLINE_SHARED_PROGRAM_FOLDER";
const QString kRefusal =
    "Another copy of the program is building a DivX file or making a menu video in the work folder";

bool IsSecondCopy() { return qEnvironmentVariableIsSet(kSharedFolder); }

// This test again in a process of its own, sharing this program folder. Its own
// temporary folders go below it, so they go with it also when it is killed.
std::unique_ptr<QProcess> StartSecondCopy() {
    auto copy = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kSharedFolder, AppPath());
    environment.insert("TMPDIR", AppPath());
    copy->setProcessEnvironment(environment);
    copy->setProcessChannelMode(QProcess::MergedChannels);
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    copy->start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(test.test_suite_name(), test.name())});
    EXPECT_TRUE(copy->waitForStarted());
    return copy;
}

// The test of the second copy ran and passed.
void ExpectPassed(QProcess& copy) {
    ASSERT_TRUE(copy.waitForFinished(120000));
    const std::string output = copy.readAll().toStdString();
    EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(copy.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// Every file of the work folder with a digest of its bytes, one a line.
std::string WorkFolderContents() {
    QStringList contents;
    for (const QString& name : QDir(WorkFolder()).entryList(QDir::Files | QDir::Hidden))
        contents << name + ' ' +
                        QCryptographicHash::hash(ReadTestFile(WorkFile(name)), QCryptographicHash::Sha256).toHex();
    return contents.join('\n').toStdString();
}

// A run by the batch runner itself, for a test whose recorder looks in between runs.
RunResult RunForReal(const QString& commandLine) {
    const std::unique_ptr<BatchJob> job =
        commandLine.endsWith(".bat") ? BatchJob::ForBatch(commandLine) : BatchJob::ForCommand(commandLine);
    QEventLoop loop;
    QObject::connect(job.get(), &BatchJob::Finished, &loop, &QEventLoop::quit);
    job->Start();
    if (!job->IsFinished()) loop.exec();
    return job->Result();
}

class WorkFolderLockTest : public BuildTest {
protected:
    void SetUp() override {
        BuildTest::SetUp();
        WriteTestFile(AppPath() + "/DivXMux.exe", "a muxer whose runs are recorded");
    }

    bool Built() const { return runs.contains(Work("FinalDivX.bat")); }
};

}  // namespace

TEST_F(WorkFolderLockTest, ASecondCopysBuildWhileTheFirstRunsIsRefusedAndTouchesNothingOfIt) {
    if (IsSecondCopy()) {
        // Another project of the same file name, whose menu has another name.
        OpenBuildProject(BuildProject().replace(R"(menuName="Main")", R"(menuName="Second")"));
        SetAppPathForTests(qEnvironmentVariable(kSharedFolder));
        SetRunAndWaitRecorder({});
        Dialogs().ExpectMessage(kRefusal);
        mnuCreateDivX_Click(*form);
        Dialogs().VerifyAllShown();
        EXPECT_FALSE(FileExists(TestProgramFolder() + "/project.divx"));
        return;
    }
    QFile::remove(AppPath() + "/DivXMux.exe");
    ASSERT_TRUE(QFile::copy(DIVXMUX_EXE, AppPath() + "/DivXMux.exe"));
    OpenBuildProject();
    // The second copy's build starts when this one has made its menu files and
    // the project copy, and is about to mux them into the output.
    SetRunAndWaitRecorder([this](const QString& commandLine, WindowStyle) {
        runs << commandLine;
        if (commandLine == Work("FinalDivX.bat")) {
            const std::string before = WorkFolderContents();
            EXPECT_NE(before.find("4_menu1.avi.divx "), std::string::npos);
            EXPECT_NE(before.find("project.xml "), std::string::npos);
            ExpectPassed(*StartSecondCopy());
            EXPECT_EQ(WorkFolderContents(), before) << "nothing of the running build is touched";
        }
        return RunForReal(commandLine);
    });
    mnuCreateDivX_Click(*form);
    ASSERT_TRUE(Built());

    const QString output = AppPath() + "/project.divx";
    ASSERT_EQ(opened, QStringList{output}) << "the first build succeeds";
    const QString info = MuxerInfo(output);
    EXPECT_TRUE(info.contains(R"(menu 10 "Main")")) << info.toStdString();
    EXPECT_FALSE(info.contains("Second")) << info.toStdString();
}

TEST_F(WorkFolderLockTest, TheHoldGoesWithACopyThatIsKilled) {
    if (IsSecondCopy()) {
        SetAppPathForTests(qEnvironmentVariable(kSharedFolder));
        const std::unique_ptr<FileLock> hold = HoldWorkFolder();  // as a build holds it
        std::cout << "held" << std::endl;
        std::string line;
        std::getline(std::cin, line);  // killed before anything comes
        return;
    }
    OpenBuildProject();
    const std::unique_ptr<QProcess> copy = StartSecondCopy();
    QByteArray said;
    while (!said.contains("held\n") && copy->waitForReadyRead(60000)) said += copy->readAll();
    ASSERT_TRUE(said.contains("held\n")) << said.toStdString();

    Dialogs().ExpectMessage(kRefusal + ". Try again when it has finished.\r\n" + WorkFolder());
    mnuCreateDivX_Click(*form);
    Dialogs().VerifyAllShown();
    EXPECT_TRUE(runs.isEmpty());

    copy->kill();
    ASSERT_TRUE(copy->waitForFinished(60000));
    EXPECT_EQ(copy->exitStatus(), QProcess::CrashExit);
    mnuCreateDivX_Click(*form);
    EXPECT_TRUE(Built()) << "the killed copy's hold is gone";
}

TEST_F(WorkFolderLockTest, APlayerTheBuildOpenedTheResultInDoesNotKeepTheFolder) {
    OpenBuildProject();
    QProcess player;  // runs on after the build, as a player of the result would
    SetOpenRequestRecorder([&](const QString&) {
        if (player.state() == QProcess::NotRunning) player.start("cat");
        ASSERT_TRUE(player.waitForStarted());
    });
    mnuCreateDivX_Click(*form);
    ASSERT_EQ(player.state(), QProcess::Running);
    runs.clear();
    mnuCreateDivX_Click(*form);
    EXPECT_TRUE(Built()) << "not refused while the player runs";
    player.closeWriteChannel();
    EXPECT_TRUE(player.waitForFinished(60000));
}

TEST_F(WorkFolderLockTest, TheCleanUpLeavesTheLockAndAFolderThatCannotBeLockedStopsTheBuild) {
    OpenBuildProject();
    mnuCreateDivX_Click(*form);
    ASSERT_TRUE(Built());
    EXPECT_EQ(QDir(WorkFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{WorkFolderLockName()})
        << "deleteTemp takes everything but the lock's file";

    QFile::remove(Work(WorkFolderLockName()));
    ASSERT_TRUE(QDir().mkpath(Work(WorkFolderLockName())));
    runs.clear();
    Dialogs().ExpectMessage("The DivX file was not created.\r\nThe work folder can not be locked: " + WorkFolder());
    mnuCreateDivX_Click(*form);
    EXPECT_TRUE(runs.isEmpty());
}
