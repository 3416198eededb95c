// "Create DivX" on a project in a folder named with a backslash: the project's
// files are read where its folder is, and a location the muxer's copy of the
// project could not read back stops the build at its start, naming the character.

#include "BuildFixture.h"

#include "divxbuild/CreateDivX.h"

namespace {

class FolderNamesBuildTest : public BuildTest {
protected:
    void SetUp() override {
        BuildTest::SetUp();
        WriteTestFile(AppPath() + "/DivXMux.exe", "#!/bin/sh\n");
        QFile::setPermissions(AppPath() + "/DivXMux.exe",
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
        Settings().checkFirst = false;
    }
};

TEST_F(FolderNamesBuildTest, AProjectInAFolderNamedWithABackslashBuildsAndALocationHoldingOneIsRefused) {
    const QString folder = AppPath() + "/d\\back";
    const struct {
        QString titleLocation;  // as the tree holds it
        bool built;
    } cases[] = {
        {"movie.avi", true},
        {folder + "/movie.avi", false},
    };
    MakeMedia();
    ASSERT_TRUE(QDir().mkpath(folder + "/menus"));
    for (const QString file : {"movie.avi", "menus/menu1.avi", "menus/menu2.avi"})
        ASSERT_TRUE(QFile::rename(AppPath() + "/" + file, folder + "/" + file));
    ASSERT_TRUE(QDir().mkpath(AppPath() + "/d/back"));  // where "\" as a separator would lead
    OpenFile(*form, WriteProgramFile("d\\back/project.xml", BuildProject()));
    for (const auto& test : cases) {
        SCOPED_TRACE(test.titleLocation.toStdString());
        ASSERT_TRUE(MakeFolder(WorkFolder()));
        Project().UpdatePropertyInNode(GetNodeByKey("k9"), "location", test.titleLocation, false);
        if (!test.built)
            Dialogs().ExpectMessage(
                "A project file reads \"\\\" in a location as a separator of folders, so it "
                "cannot name this file, whose path holds that character:\n" +
                test.titleLocation);
        runs.clear();
        mnuCreateDivX_Click(*form);
        Dialogs().VerifyAllShown();
        EXPECT_EQ(runs.contains(Work("FinalDivX.bat")), test.built);
        if (!test.built) EXPECT_EQ(QDir(WorkFolder()).entryList(QDir::Files), QStringList{"DivXMux.exe"});
        EXPECT_EQ(QDir(AppPath() + "/d/back").entryList(QDir::Files), QStringList());
        QDir(WorkFolder()).removeRecursively();
    }
}

}  // namespace
