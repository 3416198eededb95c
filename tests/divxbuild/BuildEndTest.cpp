// Create DivX when the program's end comes during it: a signal to end while a
// picture menu becomes a video leaves a copy of the project as the user has it,
// the session's end question saves that project, and a signal while a batch of
// the build runs opens nothing and tells nothing.

#include "BuildFixture.h"

#include "divxbuild/FinalDivX.h"
#include "divxbuild/MuxerProjectCopy.h"
#include "mainwindow/ProjectChecks.h"
#include "support/SecondCopy.h"

#include <signal.h>
#include <unistd.h>
#include <QApplication>
#include <QEventLoop>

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
        ASSERT_TRUE(MakeFolder(WorkFolder()));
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

    // Asks the program to end as a logout does, and waits as the encoder's wait goes on.
    static void EndTheProgram() {
        ::kill(::getpid(), SIGTERM);
        QEventLoop().exec();
    }
};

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

// A signal while the overlay batch runs: the stage fails as the program ends,
// and neither its message nor its log is shown.
TEST_F(BuildEndTest, ASignalDuringABatchOpensNothingAndTellsNothing) {
    if (IsSecondCopy()) {
        form->ConnectEndRequests();
        OpenProject(BuildProject());
        ASSERT_TRUE(MakeFolder(WorkFolder()));
        SetRunAndWaitRecorder([](const QString&, WindowStyle) {
            EndTheProgram();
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
