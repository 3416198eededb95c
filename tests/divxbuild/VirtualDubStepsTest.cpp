// The VirtualDubMod steps: the files they write in the run's folder, the
// command line, and what a failure leaves.

#include "divxbuild/VirtualDubSteps.h"
#include "platform/app.h"
#include "platform/avifile.h"
#include "platform/batchrunner.h"
#include "platform/files.h"
#include "platform/runfolder.h"
#include "platform/vbcompat.h"
#include "services/ProgramSettings.h"
#include "support/MenuFixtures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <memory>
#include <QDir>

namespace {

// Gives each test a run folder of its own under tmp and a recorder that can stand in for starting
// the encoder, so that most tests check files and command lines without running one.
class VirtualDubStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeTestFolder(AppPath() + "/tmp");
        Settings().virtualDubPath = "/opt/vd/VirtualDubMod.exe";
        // Made after the tmp folder it lies in. If Make fails, the fatal assertion keeps the test
        // body from running.
        run = std::make_unique<RunFolder>(AppPath() + "/tmp", "VirtualDubMod.exe");
        QString why;
        ASSERT_TRUE(run->Make(why)) << why.toStdString();
    }

    static RunResult Succeeded() {
        RunResult result;
        result.ok = true;
        return result;
    }

    // Answers every run with result and notes what the work folders held meanwhile.
    void RecordRuns(RunResult result = Succeeded()) {
        // The folder is read inside the callback because the copies and the script are gone once
        // the run's folder is. The result is captured by value, so one call of RecordRuns answers
        // any number of runs.
        SetRunAndWaitRecorder([this, result](const QString& commandLine, WindowStyle style) {
            runs << commandLine;
            styles << style;
            // Case matters here: name filters ignore it by default, and "VD*" would then match
            // vDubTEST.vcf too and make the count one too high.
            copiesDuringRun = QDir(Run()).entryList({"VD*"}, QDir::Files | QDir::CaseSensitive);
            scriptDuringRun = ReadTestFile(Run() + "/vDubTEST.vcf");
            return result;
        });
    }

    // Not to be called after run.reset(), which leaves no folder object to ask for its path.
    const QString& Run() const { return run->Path(); }
    // What the program and work folders hold besides the run's folder.
    static QStringList ProgramFiles() { return QDir(AppPath()).entryList(QDir::Files); }
    // Takes in folders as well as files, unlike ProgramFiles, but lists no hidden names.
    static QStringList WorkFolderEntries() {
        return QDir(AppPath() + "/tmp").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // Held by pointer so that a test can end the folder's life early with reset() and then look at
    // what is left.
    std::unique_ptr<RunFolder> run;
    QStringList runs;
    QList<WindowStyle> styles;
    // This and the script hold what the latest run saw, while runs and styles grow with every run.
    QStringList copiesDuringRun;
    QByteArray scriptDuringRun;
};

}  // namespace

TEST_F(VirtualDubStepsTest, StillVideoCopiesThePictureOncePerFrameInTheRunsFolder) {
    const QString picture = AppPath() + "/pics/menu.jpg";
    QDir(AppPath()).mkdir("pics");
    WriteTestFile(picture, "jpeg");
    // Bears the name of the first copy but lies one folder above the run's, so a copy written to
    // the wrong folder would overwrite it.
    WriteTestFile(AppPath() + "/tmp/VD1.jpg", "not the run's");
    RecordRuns();

    EXPECT_TRUE(BuildStillVideoWithVDub(Run(), picture, "/out/menu.avi", 25, ""));

    // Fatal on a mismatch, since the checks below rest on what this single run recorded.
    ASSERT_EQ(runs, QStringList{"\"/opt/vd/VirtualDubMod.exe\" -s\"" + Run() + "/vDubTEST.vcf\" /x"});
    EXPECT_EQ(styles.value(0), WindowStyle::MinimizedNoFocus);
    // Five copies for each frame of the rate: 5 x 25 = 125, numbered from 1 without leading zeros.
    EXPECT_EQ(copiesDuringRun.size(), 125);
    EXPECT_TRUE(copiesDuringRun.contains("VD1.jpg") && copiesDuringRun.contains("VD125.jpg"));
    EXPECT_TRUE(scriptDuringRun.startsWith("VirtualDub.Open(\"" + Run().toUtf8() + "/VD1.jpg\",0,0);\r\n"));
    EXPECT_TRUE(scriptDuringRun.contains("SetFrameRate(40000,1);"));
    EXPECT_EQ(ReadTestFile(AppPath() + "/tmp/VD1.jpg"), "not the run's");
    run.reset();
    EXPECT_EQ(WorkFolderEntries(), QStringList{"VD1.jpg"}) << "the copies and the script go with the run's folder";
}

TEST_F(VirtualDubStepsTest, CopiesKeepThePicturesExtensionOrAreBitmaps) {
    EXPECT_EQ(StillCopyPath("/run", "/a/menu.JPG", 3), "/run/VD3.JPG");
    EXPECT_EQ(StillCopyPath("/run", "/a.b/menu", 1), "/run/VD1.b/menu") << "the last \".\" of the whole path";
    EXPECT_EQ(StillCopyPath("/run", "menu", 12), "/run/VD12.bmp");
    EXPECT_EQ(StillCopyCount(29.97), 150);
    // The rate is rounded to a whole number before it is multiplied by five, and a half goes to
    // the even neighbour: 2.5 becomes 2 and gives 10, where 5 x 2.5 would be 12.5. Likewise 29.97
    // becomes 30 and gives 150.
    EXPECT_EQ(StillCopyCount(2.5), 10);
}

TEST_F(VirtualDubStepsTest, ReencodingRunsItsScriptInTheRunsFolder) {
    // Has the script's name but lies in the program folder; it must come through the run
    // unchanged.
    WriteTestFile(AppPath() + "/vDub.vcf", "the user's");
    const QString temporary = run->File("m.avi.avi.avi");
    WriteTestFile(temporary, "temp");
    QByteArray script;
    // A recorder of its own, because re-encoding names its script vDub.vcf and the fixture's
    // recorder reads vDubTEST.vcf.
    SetRunAndWaitRecorder([&](const QString& commandLine, WindowStyle) {
        runs << commandLine;
        script = ReadTestFile(Run() + "/vDub.vcf");
        return Succeeded();
    });
    ReencodeAviWithVDub(Run(), temporary, AppPath() + "/m.avi", "");
    EXPECT_EQ(runs, QStringList{"\"/opt/vd/VirtualDubMod.exe\" -s\"" + Run() + "/vDub.vcf\" /x"});
    EXPECT_TRUE(script.startsWith("VirtualDub.Open(\"" + temporary.toUtf8() + "\",0,0);\r\n"));
    EXPECT_TRUE(script.contains("SetCompression();"));
    EXPECT_EQ(ReadTestFile(AppPath() + "/vDub.vcf"), "the user's");
    run.reset();
    EXPECT_TRUE(WorkFolderEntries().isEmpty());
}

TEST_F(VirtualDubStepsTest, FailuresAreRaisedAndLeaveNothingOnceTheRunsFolderIsGone) {
    const QString picture = WriteProgramFile("menu.bmp", "bmp");
    // Only the error text is set; ok keeps its default, which the steps take as a failure, and the
    // text becomes the description of the VbError.
    RunResult failed;
    failed.error = "VirtualDubMod.exe ended with exit code 1";
    RecordRuns(failed);
    try {
        BuildStillVideoWithVDub(Run(), picture, "/out/menu.avi", 2, "");
        ADD_FAILURE() << "no error raised";
    } catch (const VbError& error) { EXPECT_EQ(error.Description(), "VirtualDubMod.exe ended with exit code 1"); }
    // The copies are made before the encoder starts, so a failing run still saw 5 x 2 = 10 of
    // them.
    EXPECT_EQ(copiesDuringRun.size(), 10);

    // Placed in the run's folder so that it goes with that folder even when the re-encoding
    // throws.
    const QString temporary = run->File("m.avi.avi.avi");
    WriteTestFile(temporary, "temp");
    EXPECT_THROW(ReencodeAviWithVDub(Run(), temporary, AppPath() + "/m.avi", ""), VbError);
    run.reset();
    EXPECT_TRUE(WorkFolderEntries().isEmpty()) << "no picture copy, script or temporary video stays";
    EXPECT_EQ(ProgramFiles(), QStringList{"menu.bmp"});

    // The two failed runs above were recorded as well; without this the last check could not show
    // that no further run started.
    runs.clear();
    try {
        // The missing folder makes the very first copy fail, hence VD1.bmp and the system's ENOENT
        // text in the message.
        BuildStillVideoWithVDub(AppPath() + "/gone", picture, "/out/menu.avi", 2, "");
        ADD_FAILURE() << "no error raised";
    } catch (const VbError& error) {
        EXPECT_EQ(error.Description(),
                  "Can not copy " + picture + " to " + AppPath() + "/gone/VD1.bmp: " + SystemErrorText(ENOENT));
    }
    EXPECT_TRUE(runs.isEmpty()) << "no folder to run in: the encoder never starts";
}

TEST_F(VirtualDubStepsTest, OurVirtualDubModMakesTheStillVideo) {
    // Replaces the made-up path from SetUp with a real program, and no recorder is set, so the
    // script is actually carried out.
    Settings().virtualDubPath = VIRTUALDUBMOD_EXE;
    const QString picture = AppPath() + "/menu.jpg";
    ASSERT_TRUE(MakePictureFixture(picture, 64, 48, qRgb(50, 100, 150)));
    ASSERT_TRUE(MakeWavFixture(AppPath() + "/tune.wav", 1000));
    EXPECT_TRUE(BuildStillVideoWithVDub(Run(), picture, AppPath() + "/out.avi", 29.97, AppPath() + "/tune.wav"));
    const auto avi = AviFile::Open(AppPath() + "/out.avi");
    ASSERT_TRUE(avi);
    ASSERT_EQ(avi->Info().streams, 2u);
    EXPECT_EQ(avi->StreamInfo(0).handler, "DIVX");
    // 29.97 rounds to 30, and 5 x 30 pictures make 150 frames; the scale below is the 33367
    // microseconds each one lasts.
    EXPECT_EQ(avi->StreamInfo(0).length, 150u);
    EXPECT_EQ(avi->StreamInfo(0).scale, 33367u);
    EXPECT_EQ(avi->StreamInfo(1).type, "auds");
}
