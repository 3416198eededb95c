// The VirtualDubMod steps: the files they write and delete around the run,
// the command line, and what a failure leaves.

#include "divxbuild/VirtualDubSteps.h"
#include "platform/app.h"
#include "platform/avifile.h"
#include "platform/batchrunner.h"
#include "platform/vbcompat.h"
#include "services/ProgramSettings.h"
#include "support/MenuFixtures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <QDir>

namespace {

class VirtualDubStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(AppPath()).mkdir("tmp");
        Settings().virtualDubPath = "/opt/vd/VirtualDubMod.exe";
    }

    static RunResult Succeeded() {
        RunResult result;
        result.ok = true;
        return result;
    }

    // Answers every run with result and notes what the work folders held meanwhile.
    void RecordRuns(RunResult result = Succeeded()) {
        SetRunAndWaitRecorder([this, result](const QString& commandLine, WindowStyle style) {
            runs << commandLine;
            styles << style;
            copiesDuringRun = QDir(AppPath() + "/tmp").entryList(QDir::Files);
            scriptDuringRun = ReadTestFile(AppPath() + "/vDubTEST.vcf");
            return result;
        });
    }

    static QStringList ProgramFiles() { return QDir(AppPath()).entryList(QDir::Files); }

    QStringList runs;
    QList<WindowStyle> styles;
    QStringList copiesDuringRun;
    QByteArray scriptDuringRun;
};

}  // namespace

TEST_F(VirtualDubStepsTest, StillVideoCopiesThePictureOncePerFrameAndCleansUp) {
    const QString picture = AppPath() + "/pics/menu.jpg";
    QDir(AppPath()).mkdir("pics");
    WriteTestFile(picture, "jpeg");
    WriteTestFile(AppPath() + "/tmp/VD126.jpg", "from an earlier run");
    WriteTestFile(AppPath() + "/tmp/VD127.jpg", "higher numbers are not looked at");
    RecordRuns();

    EXPECT_TRUE(BuildStillVideoWithVDub(picture, "/out/menu.avi", 25, ""));

    ASSERT_EQ(runs, QStringList{"\"/opt/vd/VirtualDubMod.exe\" -s\"" + AppPath() + "/vDubTEST.vcf\" /x"});
    EXPECT_EQ(styles.value(0), WindowStyle::MinimizedNoFocus);
    EXPECT_EQ(copiesDuringRun.size(), 126);
    EXPECT_TRUE(copiesDuringRun.contains("VD1.jpg") && copiesDuringRun.contains("VD125.jpg"));
    EXPECT_FALSE(copiesDuringRun.contains("VD126.jpg"));
    EXPECT_TRUE(scriptDuringRun.startsWith("VirtualDub.Open(\"" + AppPath().toUtf8() + "/tmp/VD1.jpg\",0,0);\r\n"));
    EXPECT_TRUE(scriptDuringRun.contains("SetFrameRate(40000,1);"));
    EXPECT_EQ(QDir(AppPath() + "/tmp").entryList(QDir::Files), QStringList{"VD127.jpg"});
    EXPECT_FALSE(ProgramFiles().contains("vDubTEST.vcf"));
}

TEST_F(VirtualDubStepsTest, CopiesKeepThePicturesExtensionOrAreBitmaps) {
    EXPECT_EQ(StillCopyPath("/a/menu.JPG", 3), AppPath() + "/tmp/VD3.JPG");
    EXPECT_EQ(StillCopyPath("/a.b/menu", 1), AppPath() + "/tmp/VD1.b/menu") << "the last \".\" of the whole path";
    EXPECT_EQ(StillCopyPath("menu", 12), AppPath() + "/tmp/VD12.bmp");
    EXPECT_EQ(StillCopyCount(29.97), 150);
    EXPECT_EQ(StillCopyCount(2.5), 10);
}

TEST_F(VirtualDubStepsTest, ReencodingDeletesTheTemporaryVideoAndScriptAfterTheRun) {
    WriteTestFile(AppPath() + "/vDub.vcf", "an old script");
    const QString temporary = WriteProgramFile("m.avi.avi.avi", "temp");
    QByteArray script;
    SetRunAndWaitRecorder([&](const QString& commandLine, WindowStyle) {
        runs << commandLine;
        script = ReadTestFile(AppPath() + "/vDub.vcf");
        return Succeeded();
    });
    ReencodeAviWithVDub(temporary, AppPath() + "/m.avi", "");
    EXPECT_EQ(runs, QStringList{"\"/opt/vd/VirtualDubMod.exe\" -s\"" + AppPath() + "/vDub.vcf\" /x"});
    EXPECT_TRUE(script.contains("SetCompression();"));
    EXPECT_TRUE(ProgramFiles().isEmpty());
}

TEST_F(VirtualDubStepsTest, FailuresAreRaisedAndLeaveNoTemporaryFile) {
    const QString picture = WriteProgramFile("menu.bmp", "bmp");
    RunResult failed;
    failed.error = "VirtualDubMod.exe ended with exit code 1";
    RecordRuns(failed);
    try {
        BuildStillVideoWithVDub(picture, "/out/menu.avi", 2, "");
        ADD_FAILURE() << "no error raised";
    } catch (const VbError& error) { EXPECT_EQ(error.Description(), "VirtualDubMod.exe ended with exit code 1"); }
    EXPECT_EQ(copiesDuringRun.size(), 10);
    EXPECT_TRUE(QDir(AppPath() + "/tmp").entryList(QDir::Files).isEmpty()) << "no picture copy stays";
    EXPECT_EQ(ProgramFiles(), QStringList{"menu.bmp"}) << "nor the script";

    const QString temporary = WriteProgramFile("m.avi.avi.avi", "temp");
    EXPECT_THROW(ReencodeAviWithVDub(temporary, AppPath() + "/m.avi", ""), VbError);
    EXPECT_EQ(ProgramFiles(), QStringList{"menu.bmp"}) << "neither the temporary video nor vDub.vcf stays";

    QDir(AppPath() + "/tmp").removeRecursively();
    runs.clear();
    try {
        BuildStillVideoWithVDub(picture, "/out/menu.avi", 2, "");
        ADD_FAILURE() << "no error raised";
    } catch (const VbError& error) {
        EXPECT_EQ(error.Description(),
                  "Can not copy " + picture + " to " + AppPath() + "/tmp/VD1.bmp: No such file or directory");
    }
    EXPECT_TRUE(runs.isEmpty()) << "no work folder: the encoder never starts";
}

TEST_F(VirtualDubStepsTest, OurVirtualDubModMakesTheStillVideo) {
    Settings().virtualDubPath = VIRTUALDUBMOD_EXE;
    const QString picture = AppPath() + "/menu.jpg";
    ASSERT_TRUE(MakePictureFixture(picture, 64, 48, qRgb(50, 100, 150)));
    ASSERT_TRUE(MakeWavFixture(AppPath() + "/tune.wav", 1000));
    EXPECT_TRUE(BuildStillVideoWithVDub(picture, AppPath() + "/out.avi", 29.97, AppPath() + "/tune.wav"));
    const auto avi = AviFile::Open(AppPath() + "/out.avi");
    ASSERT_TRUE(avi);
    ASSERT_EQ(avi->Info().streams, 2u);
    EXPECT_EQ(avi->StreamInfo(0).handler, "DIVX");
    EXPECT_EQ(avi->StreamInfo(0).length, 150u);
    EXPECT_EQ(avi->StreamInfo(0).scale, 33367u);
    EXPECT_EQ(avi->StreamInfo(1).type, "auds");
    EXPECT_TRUE(QDir(AppPath() + "/tmp").isEmpty());
}
