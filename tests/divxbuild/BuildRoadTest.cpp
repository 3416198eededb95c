// The road of one build as a user goes it: a new project from a movie, a menu
// made from a picture in the new-menu dialog, one button on the canvas, then
// "Create DivX" with the real muxer and the real batch runner; and the same road
// with a muxer that fails, stopped at its pause, looked at, and rebuilt over an
// earlier file.

#include "BuildFixture.h"

#include "divxbuild/CreateDivX.h"
#include "divxbuild/frmNewMenu.h"
#include "mainwindow/Form1.h"
#include "mainwindow/NewProject.h"
#include "mainwindow/ProjectFile.h"
#include "platform/batchjob.h"
#include "platform/batchoutputwindow.h"
#include "platform/dialogs.h"
#include "services/Module1.h"
#include "support/FileFaults.h"
#include "support/PauseLook.h"
#include "support/StandIn.h"
#include "support/SystemWords.h"
#include "support/TestWindows.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

class BuildRoadTest : public BuildTest {
protected:
    void SetUp() override {
        BuildTest::SetUp();
        // A program folder whose name a shell would read as more than a name.
        const QString folder = AppPath() + "/a b & c %PATH% $(x)";
        ASSERT_TRUE(QDir().mkpath(folder));
        SetAppPathForTests(folder);
        SetRunAndWaitRecorder({});  // the real batch runner
        Settings().MethodForPicToMenu = 1;
        Settings().DonNotInvolveCliExe = true;  // the writer's DivX video is the menu video
    }

    // A new project of one title, a menu of a picture with one button, as a user makes them.
    void MakeProject(const QString& menuVideo = "page.avi") {
        const QString movie = MakeVideo("movie.avi");
        ASSERT_TRUE(CreateNewFile(*form, movie, QString(), titleID, false));
        const QString picture = AppPath() + "/page.jpg";
        ASSERT_TRUE(MakePictureFixture(picture, 64, 48, qRgb(30, 60, 120)));
        ASSERT_TRUE(form->FreshNewMenuDialog().CreateAviFromaPic(picture, AppPath() + "/" + menuVideo, QString()));
        menuID = form->AddNewMenu(false);
        ASSERT_FALSE(menuID.isEmpty());
        Click(Element(menuID.toInt()));
        Canvas().shB = {8, 8, 20, 12};
        buttonID = form->AddButtonToMenu();
        ASSERT_FALSE(buttonID.isEmpty());
    }

    // The check finds the button without an action; the user builds all the same.
    void ExpectCheckAnsweredYes() {
        Dialogs().ExpectMessage("Missing selectAction in button " + buttonID);
        Dialogs().ExpectMessage("There was errors while checking. Continue to create DivX?", vbYes);
    }

    QString titleID;
    QString menuID;
    QString buttonID;
};

}  // namespace

TEST_F(BuildRoadTest, ANewProjectWithAPictureMenuBecomesOneDivXFile) {
    MakeProject();
    ASSERT_TRUE(QFile::copy(DIVXMUX_EXE, AppPath() + "/DivXMux.exe"));
    ExpectCheckAnsweredYes();
    form->Item("mnuCreateDivX")->trigger();
    Dialogs().VerifyAllShown();

    const QString output = AppPath() + "/Untitled.divx";
    ASSERT_TRUE(FileExists(output));
    EXPECT_EQ(opened, QStringList{output}) << "the result is opened";
    EXPECT_FALSE(FileExists(AppPath() + "/Untitled.log")) << "the muxer's empty log is deleted";
    EXPECT_TRUE(QDir(WorkFolder()).entryList(QDir::Files).isEmpty()) << "deleteTemp";
    const QString info = MuxerInfo(output);
    EXPECT_TRUE(info.contains(QString("language en: starting menu %1").arg(menuID))) << info.toStdString();
    EXPECT_TRUE(info.contains(QString("menu %1 \"\" (other): source ").arg(menuID))) << info.toStdString();
    EXPECT_TRUE(info.contains("highlights 01sb")) << info.toStdString();
    EXPECT_TRUE(info.contains(QString("button %1 at 8 8 20 12: highlight 0").arg(buttonID))) << info.toStdString();
    const TreeNode* source = Element(Project().GetPropertyInNode(Element(menuID.toInt()), "backgroundVideoID").toInt());
    source = Element(Project().GetPropertyInNode(source, "mediaSourceID").toInt());
    EXPECT_EQ(Project().GetPropertyInNode(source, "location"), AppPath() + "/page.avi")
        << "the tree keeps its locations";
}

// A menu video whose name is as long as a file's may be, or nearly, builds as
// any other: the work files named after it have its name cut short to fit.
TEST_F(BuildRoadTest, AMenuVideoOfTheLongestNameBuilds) {
    const struct {
        const char* what;
        QString name;
    } names[] = {
        {"255 bytes", QString(251, 'm') + ".avi"},
        {"233 bytes of two-byte letters", QString(114, QChar(0x0119)) + "m.avi"},
    };
    ASSERT_TRUE(QFile::copy(DIVXMUX_EXE, AppPath() + "/DivXMux.exe"));
    for (const auto& n : names) {
        SCOPED_TRACE(n.what);
        if (!titleID.isEmpty()) Dialogs().ExpectMessage("File is not saved. Save it now?", vbNo);  // the one before
        MakeProject(n.name);
        ExpectCheckAnsweredYes();
        mnuCreateDivX_Click(*form);
        Dialogs().VerifyAllShown();
        const QString output = AppPath() + "/Untitled.divx";
        const QString info = MuxerInfo(output);
        EXPECT_TRUE(info.contains(QString("button %1 at 8 8 20 12: highlight 0").arg(buttonID))) << info.toStdString();
        ASSERT_TRUE(QFile::remove(output));
    }
}

TEST_F(BuildRoadTest, AMuxerThatFailsStopsTheBuildWithItsLineAndTranscript) {
    MakeProject();
    HoldWorkFolder();                                                   // the work folder made as a build makes it
    InstallStandIn(AppPath(), "DivXMux.exe");                           // the program's muxer
    const QString muxer = InstallStandIn(WorkFolder(), "DivXMux.exe");  // the copy the build uses
    StandInRequest request;
    request.print = {"missing input: page.avi"};
    request.exitCode = 1;
    SetStandInRequest(muxer, request);
    Settings().deleteTemp = false;  // the stand-in's record of its calls stays
    ExpectCheckAnsweredYes();
    Dialogs().ExpectMessage("Creating overlays failed at line 14 of " + Work("DoOverlays.bat") + ":\r\n");
    mnuCreateDivX_Click(*form);
    Dialogs().VerifyAllShown();
    EXPECT_EQ(opened, QStringList{Work("DoOverlays.log")});
    EXPECT_TRUE(ReadTestFile(Work("DoOverlays.log")).contains("missing input: page.avi"));
    ASSERT_EQ(StandInCalls(muxer).size(), 1) << "nothing runs after the failed line";
    EXPECT_EQ(StandInCalls(muxer).first().folder, WorkFolder());
    EXPECT_FALSE(FileExists(AppPath() + "/Untitled.divx"));

    Settings().deleteTemp = true;
    ExpectCheckAnsweredYes();
    Dialogs().ExpectMessage("Creating overlays failed at line 14");
    mnuCreateDivX_Click(*form);
    EXPECT_EQ(QDir(WorkFolder()).entryList(QDir::Files),
              QStringList({"DivXMux.exe.calls", "DivXMux.exe.request", "DoOverlays.log"}))
        << "the failed build keeps the log it shows, and the stand-in's own records, which are not the build's";
}

// The muxer ended by a SIGTERM sent to it alone, from outside, while the
// program goes on: the build stops with a box that names the muxer and the
// signal, neither in silence nor as a cancel.
TEST_F(BuildRoadTest, AMuxerEndedFromOutsideStopsTheBuildWithABox) {
    MakeProject();
    WriteTestProgram(AppPath() + "/DivXMux.exe", "#!/bin/sh\nkill -TERM $$\n");
    BatchJob::SetSignalGraceForTests([] {});  // the grace passes with no end of the program's own
    ExpectCheckAnsweredYes();
    Dialogs().ExpectMessage("Creating overlays failed at line 14 of " + Work("DoOverlays.bat") +
                            ":\r\nDivXMux.exe was ended from outside the program by SIGTERM (" + SignalWords(SIGTERM) +
                            ")");
    mnuCreateDivX_Click(*form);
    Dialogs().VerifyAllShown();
    EXPECT_FALSE(FileExists(AppPath() + "/Untitled.divx"));
}

TEST_F(BuildRoadTest, AFailedBuildShowsTheMuxersFirstReasonBesideTheMainWindow) {
    MakeProject();
    HoldWorkFolder();  // the work folder made as a build makes it
    InstallStandIn(AppPath(), "DivXMux.exe");
    const QString muxer = InstallStandIn(WorkFolder(), "DivXMux.exe");
    StandInRequest request;
    request.print = {"cannot write output: " + AppPath() + "/Untitled.divx: Operation not permitted",
                     "cannot write the log " + AppPath() + "/Untitled.log"};
    request.exitCode = 1;
    request.writeOutput = false;
    SetStandInRequest(muxer, request);
    Settings().deleteTemp = false;  // the stand-in stays for the second build
    form->resize(875, 533);
    form->move(20, 30);
    form->show();
    ProcessPendingEvents();
    ExpectCheckAnsweredYes();
    Dialogs().ExpectMessage("DivXMux.exe ended with exit code 1: cannot write output: " + AppPath() +
                            "/Untitled.divx: Operation not permitted");
    mnuCreateDivX_Click(*form);
    Dialogs().VerifyAllShown();

    BatchOutputWindow* window = OpenBatchOutputWindow();
    ASSERT_NE(window, nullptr) << "the failed run's window stays";
    ProcessPendingEvents();
    // Beside the main window where the screen has room (a real one), never over its menu and toolbar.
    const int toolbarBottom = form->Toolbar1->mapToGlobal(QPoint(0, form->Toolbar1->height())).y();
    const QRect menuAndToolbar(form->frameGeometry().topLeft(), QPoint(form->frameGeometry().right(), toolbarBottom));
    EXPECT_FALSE(window->frameGeometry().intersects(menuAndToolbar))
        << window->frameGeometry() << " over the menu and toolbar " << menuAndToolbar;
    if (QGuiApplication::platformName() == "xcb") {
        EXPECT_FALSE(window->frameGeometry().intersects(form->frameGeometry()))
            << window->frameGeometry() << " over the main window " << form->frameGeometry();
    }
    EXPECT_TRUE(window->cmdClose->isEnabled());
    SaveWindowPicture(*window, "CreateDivX_failed_output");
    if (QGuiApplication::platformName() == "xcb")
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QFileInfo(SaveWindowPicture(*form, "CreateDivX_failed_main")).path() + "/CreateDivX_failed_screen.png");

    ExpectCheckAnsweredYes();
    Dialogs().ExpectMessage("ended with exit code 1");
    mnuCreateDivX_Click(*form);
    EXPECT_EQ(OpenBatchOutputWindow(), window) << "the next build takes the same window over";
    window->cmdClose->click();
    EXPECT_EQ(OpenBatchOutputWindow(), nullptr);
}

TEST_F(BuildRoadTest, ABuildStoppedAtItsPause) {
    MakeProject();
    ASSERT_TRUE(QFile::copy(DIVXMUX_EXE, AppPath() + "/DivXMux.exe"));
    Settings().addPauseOverlays = true;
    form->resize(875, 533);
    form->show();
    QString stage;
    PauseLook look([&](const DialogRequest&) {
        BatchOutputWindow* window = OpenBatchOutputWindow();
        ASSERT_NE(window, nullptr);
        stage = window->lblStage->text();
        window->raise();
        ProcessPendingEvents();
        SaveWindowPicture(*window, "CreateDivX_pause_output");
        if (QGuiApplication::platformName() == "xcb")
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QFileInfo(SaveWindowPicture(*form, "CreateDivX_pause_main")).path() + "/CreateDivX_pause_screen.png");
    });
    mnuCreateDivX_Click(*form);
    EXPECT_EQ(look.texts.mid(2), QStringList{"Press any key to continue . . ."});
    EXPECT_EQ(stage, "Creating overlays for ID " + QString::number(menuID.toInt() + 2));
    EXPECT_TRUE(FileExists(AppPath() + "/Untitled.divx"));
}

// With replaceExistDivX a rebuild takes the earlier file's name only once the
// muxer has made the new file: a rebuild that fails, the muxer refusing the
// project or the output's disk full, leaves the earlier file byte for byte.
TEST_F(BuildRoadTest, AFailedRebuildKeepsTheEarlierFileAndAGoodOneReplacesIt) {
    MakeProject();
    ASSERT_TRUE(QFile::copy(DIVXMUX_EXE, AppPath() + "/DivXMux.exe"));
    Settings().replaceExistDivX = true;
    const QString disk = AppPath() + "/disk";
    ASSERT_TRUE(QDir().mkpath(disk));
    Settings().NewDivXSaveToFolder = disk;
    const QString output = disk + "/Untitled.divx";
    WriteTestFile(output, "an earlier file");
    ExpectCheckAnsweredYes();
    mnuCreateDivX_Click(*form);
    Dialogs().VerifyAllShown();
    EXPECT_TRUE(MuxerInfo(output).contains("starting menu")) << "the earlier file replaced";
    EXPECT_EQ(QDir(disk).entryList(QDir::Files), QStringList{"Untitled.divx"});

    const QByteArray earlier = ReadTestFile(output);
    // The menu's frames run past the end of its video.
    TreeNode* menuTrack = Element(Project().GetPropertyInNode(Element(menuID.toInt()), "backgroundVideoID").toInt());
    ASSERT_NE(menuTrack, nullptr);
    const QString endFrame = Project().GetPropertyInNode(menuTrack, "endFrame");
    Project().UpdatePropertyInNode(menuTrack, "endFrame", "99999", false);
    ExpectCheckAnsweredYes();
    Dialogs().ExpectMessage("ended with exit code 1: frames out of range");
    mnuCreateDivX_Click(*form);
    Dialogs().VerifyAllShown();
    EXPECT_EQ(ReadTestFile(output), earlier);
    Project().UpdatePropertyInNode(menuTrack, "endFrame", endFrame, false);

    const std::optional<bool> kept = InSmallFileSystemOfThisThread(disk, [&] {
        WriteTestFile(output, earlier);
        FillFileSystem(disk);
        ExpectCheckAnsweredYes();
        // The muxer program's own words: it takes no language of the user's.
        Dialogs().ExpectMessage("No space left on device");
        mnuCreateDivX_Click(*form);
        Dialogs().VerifyAllShown();
        return ReadTestFile(output) == earlier;
    });
    EXPECT_NE(kept, std::optional(false));
    if (!kept) std::cout << "[  SKIPPED ] full disk: no file system of a test's own can be made here\n";
}

// A project saved as through a linked folder and "..", where the file system
// puts it, builds through "FinalDivX.bat" and the muxer: its "cd" makes current
// the folder the system reaches, from which the titles' relative locations
// lead to their movies, and the file is the one the project builds when opened
// by its real path.
TEST_F(BuildRoadTest, AProjectSavedThroughALinkedFolderBuildsAsFromItsRealPath) {
    MakeProject();
    // Its movies named from the project's folder, as a project made elsewhere names them.
    const QString titleSource = Project().Get1NodeInNode(Element(titleID.toInt()), "mediasource");
    const QString menuTrack = Project().GetPropertyInNode(Element(menuID.toInt()), "backgroundVideoID");
    for (const QString& id : {titleSource, Project().GetPropertyInNode(Element(menuTrack.toInt()), "mediaSourceID")}) {
        TreeNode* source = Element(id.toInt());
        const QString location = Project().GetPropertyInNode(source, "location");
        Project().UpdatePropertyInNode(source, "location", GetFileNameOfPath(location), false);
    }
    ASSERT_TRUE(QFile::copy(DIVXMUX_EXE, AppPath() + "/DivXMux.exe"));
    const QString real = AppPath() + "/discs/deep";
    ASSERT_TRUE(QDir().mkpath(real + "/sub") && QDir().mkpath(AppPath() + "/desk"));
    ASSERT_TRUE(QFile::link(real + "/sub", AppPath() + "/desk/lnk"));
    DialogAnswer chosen;
    chosen.accepted = true;
    chosen.files = {AppPath() + "/desk/lnk/../disc.xml"};
    Dialogs().Expect(DialogKind::SaveFile, QString(), chosen);
    ASSERT_TRUE(SaveFile(*form, true, false, QString()));
    ASSERT_TRUE(FileExists(real + "/disc.xml"));
    EXPECT_EQ(Project().GetPropertyInNode(Element(titleSource.toInt()), "location"), "../../movie.avi");

    ExpectCheckAnsweredYes();
    mnuCreateDivX_Click(*form);
    Dialogs().VerifyAllShown();
    const QByteArray built = ReadTestFile(real + "/disc.divx");
    ASSERT_FALSE(built.isEmpty());
    EXPECT_EQ(opened, QStringList{AppPath() + "/desk/lnk/../disc.divx"});

    ASSERT_TRUE(QFile::remove(real + "/disc.divx"));
    OpenFile(*form, real + "/disc.xml");
    ExpectCheckAnsweredYes();
    mnuCreateDivX_Click(*form);
    Dialogs().VerifyAllShown();
    EXPECT_EQ(ReadTestFile(real + "/disc.divx"), built);
}
