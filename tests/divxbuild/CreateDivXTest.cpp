// The "Create DivX" command: the check and its question, the work folder and the
// muxer's copy in it, the step boxes, the overlay switch and how the command is
// reached.

#include "BuildFixture.h"

#include "divxbuild/CreateDivX.h"

#include <QAction>
#include <QFileInfo>

namespace {

const QStringList kSteps = {"Befor check for errors", "After check for errors", "Before DivXMux",
                            "Before create overlays", "Before replace",         "Before create"};

class CreateDivXTest : public BuildTest {
protected:
    void SetUp() override {
        BuildTest::SetUp();
        WriteTestFile(AppPath() + "/DivXMux.exe", "#!/bin/sh\n");
        QFile::setPermissions(AppPath() + "/DivXMux.exe",
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    }

    // The build project with a title whose movie is missing, which the check reports.
    void OpenProjectWithErrors() {
        OpenBuildProject();
        QFile::remove(AppPath() + "/movie.avi");
    }

    QStringList Shown() const {
        QStringList texts;
        for (const DialogRequest& request : Dialogs().Shown()) texts << request.text;
        return texts;
    }

    bool Built() const { return runs.contains(Work("FinalDivX.bat")); }
};

}  // namespace

TEST_F(CreateDivXTest, TheStepBoxesComeInTheirOrderAndOnlyWithTheDebugSwitch) {
    OpenBuildProject();
    Settings().ShowDebugMessage = true;
    for (const QString& step : kSteps) Dialogs().ExpectMessage(step);
    mnuCreateDivX_Click(*form);
    EXPECT_EQ(Shown(), kSteps);
    for (const DialogRequest& request : Dialogs().Shown()) EXPECT_EQ(request.title, "Orvelline");
    EXPECT_TRUE(Built());

    Settings().checkFirst = false;
    for (const QString& step : kSteps.mid(2)) Dialogs().ExpectMessage(step);
    mnuCreateDivX_Click(*form);
    EXPECT_EQ(Shown().mid(6), kSteps.mid(2)) << "no check, and neither of its boxes";

    Settings().ShowDebugMessage = false;
    runs.clear();
    mnuCreateDivX_Click(*form);
    EXPECT_EQ(Shown().size(), 10);
    EXPECT_TRUE(Built());
}

TEST_F(CreateDivXTest, ACheckWithErrorsAsksWhetherToGoOnAndNoLeavesEverythingAsItWas) {
    OpenProjectWithErrors();
    QDir(WorkFolder()).removeRecursively();
    Settings().ShowDebugMessage = true;
    Dialogs().ExpectMessage("Befor check for errors");
    Dialogs().ExpectMessage("movie.avi");
    Dialogs().ExpectMessage("There was errors while checking. Continue to create DivX?", vbNo);
    mnuCreateDivX_Click(*form);
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Dialogs().Shown().last().style, vbYesNo | vbDefaultButton2);
    EXPECT_FALSE(FolderExists(WorkFolder())) << "not even the work folder";
    EXPECT_TRUE(runs.isEmpty());

    Dialogs().ExpectMessage("Befor check for errors");
    Dialogs().ExpectMessage("movie.avi");
    Dialogs().ExpectMessage("There was errors while checking", vbYes);
    for (const QString& step : kSteps.mid(1)) Dialogs().ExpectMessage(step);
    mnuCreateDivX_Click(*form);
    EXPECT_TRUE(Built());
}

TEST_F(CreateDivXTest, TheMuxerIsCopiedIntoTheWorkFolderOnceAndMessage10WhenThereIsNone) {
    OpenBuildProject();
    QDir(WorkFolder()).removeRecursively();
    mnuCreateDivX_Click(*form);
    EXPECT_TRUE(Built());
    EXPECT_FALSE(FileExists(Work("DivXMux.exe"))) << "deleteTemp takes the copy too";

    Settings().deleteTemp = false;
    mnuCreateDivX_Click(*form);
    ASSERT_TRUE(FileExists(Work("DivXMux.exe")));
    EXPECT_TRUE(QFileInfo(Work("DivXMux.exe")).isExecutable());
    WriteTestFile(AppPath() + "/DivXMux.exe", "a newer muxer");
    mnuCreateDivX_Click(*form);
    EXPECT_EQ(ReadTestFile(Work("DivXMux.exe")), "#!/bin/sh\n") << "a copy there is never refreshed";
    QFile::remove(AppPath() + "/DivXMux.exe");
    runs.clear();
    mnuCreateDivX_Click(*form);
    EXPECT_TRUE(Built()) << "the work folder's copy serves";

    QFile::remove(Work("DivXMux.exe"));
    runs.clear();
    Dialogs().ExpectMessage("File DivXMux.exe not found at program's folder. Please, place a copy at folder\r\n" +
                            AppPath());
    mnuCreateDivX_Click(*form);
    EXPECT_TRUE(runs.isEmpty());
}

TEST_F(CreateDivXTest, AFileInPlaceOfTheWorkFolderEndsTheBuildWithAMessage) {
    OpenBuildProject();
    QDir(WorkFolder()).removeRecursively();
    WriteTestFile(AppPath() + "/tmp", "a file");
    Dialogs().ExpectMessage("The work folder cannot be made: " + WorkFolder());
    mnuCreateDivX_Click(*form);
    EXPECT_TRUE(runs.isEmpty());
}

TEST_F(CreateDivXTest, TheOverlaySwitchDownSkipsTheBitmapsAndTheOverlayBatch) {
    OpenBuildProject();
    Settings().deleteTemp = false;
    Settings().ShowDebugMessage = true;
    Settings().checkFirst = false;
    form->EnableItems(true);
    QAction* overlaySwitch = form->Toolbar1Button("NoCreateOverlays");
    overlaySwitch->setChecked(true);
    for (const QString& step : kSteps.mid(2)) Dialogs().ExpectMessage(step);
    mnuCreateDivX_Click(*form);
    EXPECT_TRUE(QDir(WorkFolder()).entryList({"*.bmp"}).isEmpty()) << "no bitmaps";
    EXPECT_EQ(runs, QStringList{Work("FinalDivX.bat")});
    EXPECT_TRUE(FileExists(Work("project.xml"))) << "the copy is written";

    overlaySwitch->setEnabled(false);
    for (const QString& step : kSteps.mid(2)) Dialogs().ExpectMessage(step);
    mnuCreateDivX_Click(*form);
    EXPECT_EQ(QDir(WorkFolder()).entryList({"*.bmp"}).size(), 2) << "pressed but disabled counts as up";
}

TEST_F(CreateDivXTest, HighlightsThatCannotBeDrawnEndTheBuildBeforeTheCopy) {
    QByteArray xml = BuildProject();
    xml.replace(R"(Position='0 0 0 0')", R"(Position='0 0 0')");
    OpenBuildProject(xml);
    Dialogs().ExpectMessage("does not hold four numbers");
    mnuCreateDivX_Click(*form);
    EXPECT_FALSE(FileExists(Work("project.xml")));
    EXPECT_TRUE(runs.isEmpty());
}

TEST_F(CreateDivXTest, TheMenuItemF12AndTheToolbarButtonRunTheBuild) {
    OpenBuildProject();
    form->EnableItems(true);
    QAction* item = form->Item("mnuCreateDivX");
    EXPECT_EQ(item->shortcut(), QKeySequence("F12"));
    item->trigger();
    EXPECT_TRUE(Built());
    runs.clear();
    form->Toolbar1_ButtonClick(form->Toolbar1Button("DivX"));
    EXPECT_TRUE(Built());
    runs.clear();
    form->Toolbar1_ButtonClick(form->Toolbar1Button("NoCreateOverlays"));
    EXPECT_TRUE(runs.isEmpty());
}

TEST_F(CreateDivXTest, AProgramFolderThatNoCommandLineCanCarryStopsTheBuild) {
    const QString folder = AppPath() + "/Program \"Files\"";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(AppPath() + "/DivXMux.exe", folder + "/DivXMux.exe"));
    SetAppPathForTests(folder);
    OpenBuildProject();
    Settings().checkFirst = false;
    Dialogs().ExpectMessage("The program folder holds a double quote or a control character");
    mnuCreateDivX_Click(*form);
    EXPECT_TRUE(runs.isEmpty());
}
