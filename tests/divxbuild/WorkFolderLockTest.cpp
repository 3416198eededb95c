// One build at a time in the work folder, across copies of the program started
// from one program folder: a second copy's build, started while the first runs,
// is refused at once and touches nothing of it; the hold goes with a copy that
// is killed; and a program a build leaves running does not keep it.

#include "BuildFixture.h"

#include "divxbuild/CreateDivX.h"
#include "platform/files.h"
#include "platform/outputfile.h"
#include "platform/runfolder.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "support/SecondCopy.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <sys/xattr.h>
#include <iostream>
#include <QCryptographicHash>
#include <string>
#include <thread>

namespace {

// Every file of the work folder with a digest of its bytes, one a line.
std::string WorkFolderContents() {
    QStringList contents;
    for (const QString& name : QDir(WorkFolder()).entryList(QDir::Files | QDir::Hidden))
        contents << name + ' ' +
                        QCryptographicHash::hash(ReadTestFile(WorkFile(name)), QCryptographicHash::Sha256).toHex();
    return contents.join('\n').toStdString();
}

// A part a writer killed in a folder of its own left, copied into folder with
// all it bears (cp -a), as a user copies it: the copy's path.
QString CopyOfAPartKilledElsewhere(const QString& folder) {
    EXPECT_TRUE(MakeTestFolder(AppPath() + "/desk"));
    const QString elsewhere = KilledEncodersPart(AppPath() + "/desk/trip.avi");
    QProcess copy;
    copy.start("cp", {"-a", elsewhere, folder});
    EXPECT_TRUE(copy.waitForFinished(60000) && copy.exitCode() == 0) << copy.readAll().toStdString();
    return folder + "/" + QFileInfo(elsewhere).fileName();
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
        UseFirstCopysProgramFolder();
        SetRunAndWaitRecorder({});
        Dialogs().ExpectMessage(WorkFolderRefusal());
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
        UseFirstCopysProgramFolder();
        const std::shared_ptr<FileLock> hold = HoldWorkFolder();  // as a build holds it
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

    Dialogs().ExpectMessage(WorkFolderRefusal());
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

    // As on a file system that keeps no locks: a thread whose locks fail, as it cannot be undone.
    std::optional<QString> stopped;
    std::thread([&stopped] {
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(__NR_flock), 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | uint32_t(ENOLCK)),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        if (file_faults::InstallFilter(filter, std::size(filter)) != 0) return;
        try {
            HoldWorkFolder();
            stopped = QString();
        } catch (const VbError& error) { stopped = error.Description(); }
    }).join();
    if (!stopped) GTEST_SKIP() << "the system lets no thread fail its own calls";
    EXPECT_EQ(*stopped, "The work folder can not be locked: " + WorkFolder() + "\r\n" + SystemErrorText(ENOLCK));
}

// A menu-video encoder killed during a build leaves its part in the work
// folder; the next build's preparation removes it, and only it: files of the
// user's whose names look like a part's stay, in the work folder and beside
// the output. Beside an output in the program folder the build takes only
// that output's parts: what a run killed as it wrote an auto-save copy there
// left stays, for the next start takes the work in it back.
TEST_F(WorkFolderLockTest, TheNextBuildRemovesThePartsAKilledWriterLeftAndNothingElse) {
    Settings().deleteTemp = false;  // the work folder keeps what the build leaves in it
    OpenBuildProject();
    // An encoder's in the work folder, and one of the final file beside it.
    const QStringList parts{KilledEncodersPart(Work("74_menu.jpg.avi")),
                            KilledEncodersPart(AppPath() + "/project.divx")};
    const int autoSaveKilled = StatusOfChild([] {
        StopAtRename(SECCOMP_RET_KILL_PROCESS);
        SaveTreeToXmlFile(Project().Tree(), AppPath() + "/_tmpFile_1_21.02.2007_14.01.09.xml", true);
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(autoSaveKilled));
    QStringList others = QDir(AppPath()).entryList({"_tmpFile_1_*.part"}, QDir::Files);
    ASSERT_EQ(others.size(), 1) << "the auto-save copy's part";
    others.first().prepend(AppPath() + "/");
    const QByteArray autoSavePart = ReadTestFile(others.first());
    for (const char* name :
         {"tmp/74_menu.jpg.avi.part", "tmp/74_menu.jpg.avi.ABCDEFG.part", "tmp/notes.part",
          "tmp/74_menu.jpg.avi.ABCDEF.part.txt", "tmp/74_menu.jpg.avi.backup.part", "tmp/notes.backup.part",
          "tmp/Family.Summer.avi.avi", "project.divx.backup.part", "other.divx.ABCDEF.part"})
        others << WriteProgramFile(name);
    mnuCreateDivX_Click(*form);
    ASSERT_TRUE(Built());
    for (const QString& part : parts) EXPECT_FALSE(QFile::exists(part)) << part.toStdString();
    for (const QString& file : others) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    EXPECT_TRUE(ReadTestFile(others.first()) == autoSavePart) << "the auto-save copy's part as the killed run left it";
}

// A work folder in which the user put files named as parts are: each stays
// through builds with and without every temporary file deleted, a part a
// writer killed in another folder left, copied here with all it bears (cp -a),
// among them; the part an encoder killed there during a build left goes, by
// the note it bears.
TEST_F(WorkFolderLockTest, AWorkFolderKeepsTheUsersFilesNamedAsPartsAre) {
    OpenBuildProject();
    QStringList users;
    for (const char* name : {"clip.divx.orvelline.1.part", "trip.avi.orvelline.2.avi.avi", "notes.orvelline.9.part"}) {
        WriteTestFile(Work(name), "the user's");
        users << Work(name);
    }
    users << CopyOfAPartKilledElsewhere(WorkFolder());
    for (const bool deleteTemp : {false, true}) {
        SCOPED_TRACE(deleteTemp ? "every temporary file deleted" : "temporary files kept");
        Settings().deleteTemp = deleteTemp;
        const QString killed = KilledEncodersPart(Work("74_menu.jpg.avi"));
        runs.clear();
        mnuCreateDivX_Click(*form);
        ASSERT_TRUE(Built());
        EXPECT_FALSE(QFile::exists(killed));
        for (const QString& file : users) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    }
}

// A copy of the program killed as its build of another project ran, in a work
// folder in which the user put files: what it left there (its batch, bitmaps,
// linker files, menu files, project copy and muxer copy, and the folder of an
// encoder's run) goes with the next build that deletes every temporary file,
// by the record the killed build kept of it; the user's files there stay,
// those named as a build names its files among them.
TEST_F(WorkFolderLockTest, AKilledBuildsFilesGoWithTheNextBuildThatDeletesEveryTemporaryFile) {
    const QByteArray other = BuildProject().replace("menu1.avi", "other1.avi").replace("menu2.avi", "other2.avi");
    if (IsSecondCopy()) {
        UseFirstCopysProgramFolder();
        OpenFile(*form, WriteProgramFile("other.xml", other));
        RunFolder encoders(WorkFolder(), "cli.exe");  // an encoder's run, killed with the copy
        QString why;
        ASSERT_TRUE(encoders.Make(why)) << why.toStdString();
        WriteTestFile(encoders.File("vid-0.avi"), "left by the encoder");
        SetRunAndWaitRecorder([this](const QString& commandLine, WindowStyle) {
            if (commandLine.endsWith("FinalDivX.bat")) {
                std::cout << "final" << std::endl;
                std::string line;
                std::getline(std::cin, line);  // killed before anything comes
            }
            WriteOutputs(commandLine);
            return Succeeded();
        });
        mnuCreateDivX_Click(*form);
        return;
    }
    OpenBuildProject();
    const QString work = WorkFolder();
    for (const char* menu : {"1", "2"})
        ASSERT_TRUE(QFile::copy(AppPath() + "/menus/menu" + menu + ".avi", AppPath() + "/menus/other" + menu + ".avi"));
    QStringList users{WorkFolderLockName()};
    for (const char* name :
         {"notes.txt", "photo.bmp", "clip.divx", "linkerfile99.txt", "Orvelline_menu9.avi9_9_0.bmp"}) {
        WriteTestFile(work + "/" + name, "the user's");
        users << name;
    }
    const std::unique_ptr<QProcess> copy = StartSecondCopy();
    QByteArray said;
    while (!said.contains("final\n") && copy->waitForReadyRead(60000)) said += copy->readAll();
    ASSERT_TRUE(said.contains("final\n")) << said.toStdString();
    copy->kill();
    ASSERT_TRUE(copy->waitForFinished(60000));
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QStringList left = QDir(work).entryList(all);
    for (const QString& name : {QString("other.xml"), QString("DoOverlays.bat"), QString("DivXMux.exe"),
                                QString("Orvelline_other1.avi10_4_0.bmp"), QString("44_other2.avi.divx")})
        EXPECT_TRUE(left.contains(name)) << name.toStdString() << " in " << left.join(' ').toStdString();
    EXPECT_EQ(left.filter(".orvelline.run-").size(), 1) << left.join(' ').toStdString();

    mnuCreateDivX_Click(*form);
    ASSERT_TRUE(Built());
    users.sort();
    EXPECT_EQ(QDir(work).entryList(all, QDir::Name), users);
    users.removeAll(WorkFolderLockName());
    for (const QString& name : users) EXPECT_EQ(ReadTestFile(work + "/" + name), "the user's") << name.toStdString();
}

// Writers killed beside the folder the DivX file goes to left their parts of
// other files there; the next build into that folder removes them, and only
// them: the part a running writer holds, files of the user's whose names look
// like a part's, or are one's, and a part a writer killed in another folder
// left, copied here with all it bears (cp -a), stay.
TEST_F(WorkFolderLockTest, TheNextBuildRemovesThePartsKilledWritersLeftBesideItsOutputOfOtherNames) {
    const QString discs = AppPath() + "/discs";
    ASSERT_TRUE(MakeTestFolder(discs));
    Settings().NewDivXSaveToFolder = discs;
    OpenBuildProject();
    const QStringList parts{KilledEncodersPart(discs + "/earlier.divx"), KilledEncodersPart(discs + "/ck_2.avi")};
    OutputFile running(discs + "/living.avi", PartEnding::Avi);  // as another copy's writer holds it
    QString why;
    ASSERT_TRUE(running.Open(why)) << why.toStdString();
    QStringList others{running.TemporaryPath()};
    for (const char* name : {"earlier.divx.backup.part", "earlier.divx.ORVELLINE.1.part", "earlier.divx.orvelline.1",
                             "ck_2.avi.orvelline.12.part", "trip.backup.avi.avi", "earlier.divx.orvelline.2.part",
                             "trip.avi.orvelline.1.avi.avi"})
        others << WriteProgramFile(QStringLiteral("discs/") + name);
    others << CopyOfAPartKilledElsewhere(discs);
    ASSERT_GT(::getxattr(QFile::encodeName(others.last()).constData(), "user.orvelline.output", nullptr, 0), 0)
        << "the copy bears its writer's note";
    mnuCreateDivX_Click(*form);
    ASSERT_TRUE(Built());
    for (const QString& part : parts) EXPECT_FALSE(QFile::exists(part)) << part.toStdString();
    for (const QString& file : others) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
}

// Where the file system keeps no extended attributes of users (ramfs here;
// vfat and exFAT sticks, NFSv3), no part bears a note of its writer: the next
// build leaves every file in the work folder, which may lead to a folder of
// the user's, and in the folder of the user's its output goes to, the parts
// writers killed there left among them, which cannot be told from a copy of the
// user's.
TEST_F(WorkFolderLockTest, WithoutExtendedAttributesNoFolderIsSweptByName) {
    Settings().deleteTemp = false;  // the work folder keeps what the build leaves in it
    const QString discs = AppPath() + "/discs";
    ASSERT_TRUE(MakeTestFolder(discs));
    // The account's own work folder, on the file system of its own below: "tmp" is a file of the user's.
    WriteTestFile(AppPath() + "/tmp", "the user's");
    ASSERT_TRUE(MakeTestFolder(TestCacheHome()));
    Dialogs().AllowMessage("This account builds in a work folder of its own");
    Settings().NewDivXSaveToFolder = discs;
    OpenBuildProject();
    const std::optional<bool> ran = InFileSystemsOfThisThread({TestCacheHome(), discs}, WithoutUserAttributes(), [&] {
        HoldWorkFolder();  // in the file system of its own, as a build makes it
        QStringList others{KilledEncodersPart(Work("74_menu.jpg.avi")), KilledEncodersPart(discs + "/ck_2.avi")};
        for (const char* name : {"notes.part", "74_menu.jpg.avi.backup.part"}) {
            WriteTestFile(Work(name), "<x/>");
            others << Work(name);
        }
        for (const char* name : {"discs/trip.avi.orvelline.1.avi.avi", "discs/earlier.divx.ORVELLINE.1.part"})
            others << WriteProgramFile(name);
        mnuCreateDivX_Click(*form);
        EXPECT_TRUE(Built());
        for (const QString& file : others) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
        return true;
    });
    if (!ran) GTEST_SKIP() << "no file system of a test's own can be made here without the right to mount";
}
