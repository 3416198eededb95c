#include "project/ProjectWindowFixture.h"

#include <QTimer>

namespace {

class AutoSaveTest : public ProjectWindowTest {
protected:
    static QDateTime At(int minute) { return QDateTime(QDate(2007, 2, 21), QTime(14, minute, 9)); }
    static QStringList AutoSaves() {
        QStringList names = QDir(TestProgramFolder()).entryList({"_tmpFile_*"}, QDir::Files);
        names.sort();
        return names;
    }
};

}  // namespace

// Every AutoSaveMin-th minute writes the next of three slots; the fourth copy
// replaces the first. The project's own state is left alone.
TEST_F(AutoSaveTest, WritesThreeRotatingCopies) {
    Settings().AutoSaveMin = 2;
    const QString path = WriteProject("project.xml");
    OpenFile(*form, path);
    ChangeMenuName("Changed");
    tmrAutoSave_Timer(*form, At(1));
    EXPECT_TRUE(AutoSaves().isEmpty());
    tmrAutoSave_Timer(*form, At(2));
    EXPECT_EQ(AutoSaves(), QStringList{"_tmpFile_1_21.02.2007_14.02.09.xml"});
    EXPECT_TRUE(ReadTestFile(TestProgramFolder() + "/" + AutoSaves().first()).contains("menuName=\"Changed\""));

    for (int minute = 3; minute <= 8; ++minute) tmrAutoSave_Timer(*form, At(minute));
    EXPECT_EQ(AutoSaves(), (QStringList{"_tmpFile_1_21.02.2007_14.08.09.xml", "_tmpFile_2_21.02.2007_14.04.09.xml",
                                        "_tmpFile_3_21.02.2007_14.06.09.xml"}));
    EXPECT_TRUE(Shared().FileChanged);
    EXPECT_EQ(Shared().ProjectPath, path);
    EXPECT_EQ(form->windowTitle(), CaptionFor("project.xml"));
    EXPECT_EQ(form->RecentFiles(), QStringList{path});
    EXPECT_FALSE(ReadTestFile(path).contains("Changed"));
}

// A save by the user starts the minutes again; a project without a file of its
// own is auto-saved without a dialog and stays without one.
TEST_F(AutoSaveTest, CountsFromTheLastSave) {
    Settings().AutoSaveMin = 2;
    OpenFile(*form, WriteProject("project.xml"));
    Shared().ProjectUntitled = true;
    tmrAutoSave_Timer(*form, At(1));
    Shared().ProjectUntitled = false;
    ASSERT_TRUE(SaveFile(*form, false, false, QString()));
    Shared().ProjectUntitled = true;
    tmrAutoSave_Timer(*form, At(2));
    EXPECT_TRUE(AutoSaves().isEmpty());
    tmrAutoSave_Timer(*form, At(3));
    EXPECT_EQ(AutoSaves().size(), 1);
    EXPECT_TRUE(Shared().ProjectUntitled);
}

TEST_F(AutoSaveTest, DoesNothingWithoutAProject) {
    Settings().AutoSaveMin = 1;
    form->tmrAutoSave->start();  // as the options dialog switches it on
    tmrAutoSave_Timer(*form, At(1));
    EXPECT_TRUE(AutoSaves().isEmpty());
    EXPECT_EQ(AutoSave().AutoSaveSlot, 0);
}

TEST_F(AutoSaveTest, RunsOnlyWithAnIntervalSet) {
    OpenFile(*form, WriteProject("project.xml"));
    EXPECT_FALSE(form->tmrAutoSave->isActive());
    Settings().AutoSaveMin = 3;
    ASSERT_TRUE(SaveFile(*form, false, false, QString()));
    EXPECT_TRUE(form->tmrAutoSave->isActive());
}

// A copy that cannot be written says that the auto-save failed and where its
// copy was to go, without speaking of a save the user made or of an earlier
// file there; the project stays as it was.
TEST_F(AutoSaveTest, AFailedCopySaysTheAutoSaveFailedAndWhere) {
    Settings().AutoSaveMin = 1;
    OpenFile(*form, WriteProject("project.xml"));
    ChangeMenuName("Unsaved");
    const QString copy = TestProgramFolder() + "/_tmpFile_1_21.02.2007_14.01.09.xml";
    QDir().mkpath(copy);  // a folder where the copy would go
    Dialogs().ExpectMessage("Auto-save failed: its copy of the project could not be written to\n" + copy + "\n\n");
    tmrAutoSave_Timer(*form, At(1));
    const QString text = Dialogs().Shown().last().text;
    EXPECT_FALSE(text.contains("earlier file")) << text.toStdString();
    EXPECT_FALSE(text.endsWith("\n\n")) << "no reason given";
    EXPECT_TRUE(Shared().FileChanged);
}
