// Create on the preview page: the menus made through the hidden designers,
// their files listed on the Finish page, the question before a file is
// replaced, and a cancelled file name that leaves the wizard on its preview page.

#include "WizardDesignersFixture.h"

#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/setupmenu/frmSetup.h"
#include "platform/files.h"
#include "project/ProjectTree.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

class WizardCreationTest : public WizardDesignersTest {
protected:
    void SetUp() override {
        WizardDesignersTest::SetUp();
        AddMovies({Movie("a.avi", {"Audio - en", "Audio - de"}), Movie("b.avi", {"Audio - en"}, {"Subtitle"})});
        ChooseMenus(true, true, true);
    }
    QStringList Listed() {
        QStringList files;
        for (int i = 0; i < Real().List3->count(); ++i) files << Real().List3->item(i)->text();
        return files;
    }
    static void AnswerSaveDialog(const QString& file) {
        DialogAnswer answer;
        answer.accepted = !file.isEmpty();
        answer.files = {file};
        Dialogs().Expect(DialogKind::SaveFile, QString(), answer);
    }
};

TEST_F(WizardCreationTest, CreateMakesTheMenusAndListsTheFilesWritten) {
    frmWizard& wizard = Real();
    Dialogs().ExpectMessage("Menu creation finished");
    wizard.btnNext_Click();
    EXPECT_FALSE(wizard.Picture1[3]->isHidden());
    EXPECT_EQ(wizard.WizardPage, 3);
    EXPECT_EQ(wizard.btnNext->text(), "Close");
    EXPECT_FALSE(wizard.btnBack->isEnabled() || wizard.CancelButton->isEnabled());
    EXPECT_TRUE(wizard.isEnabled());
    const QStringList listed = Listed();
    // The title menu, then per movie its chapter menu and its setup menu.
    EXPECT_EQ(listed, (QStringList{wizard.TitleMenuFile, wizard.ChapterMenuFiles[0], wizard.SetupMenuFiles[0],
                                   wizard.ChapterMenuFiles[1], wizard.SetupMenuFiles[1]}));
    EXPECT_EQ(Dialogs().Shown().last().text, "Menu creation finished");  // nothing left unmade
    for (const QString& file : listed) EXPECT_TRUE(FileExists(file)) << file.toStdString();
    EXPECT_TRUE(wizard.SetupDesigners[0]->Editor->txtMenuName->text().endsWith("a.avi "));
}

// Movie b's setup file is there: No, then a cancelled name stops the stage
// after movie a's menus. Create again: the files the first Create made are
// the backgrounds of its menus, so they are not offered for replacing but
// told, and other names are asked for; b's setup file is replaced on Yes, and
// a's menu name is made afresh, not grown.
TEST_F(WizardCreationTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    frmWizard& wizard = Real();
    const QString bSetup = wizard.SetupMenuFiles[1];
    WriteProgramFile("b.avi_Setup.avi", "old");
    Dialogs().ExpectMessage("The file name for setup menu b.avi_Setup.avi exist. Replace it?", vbNo);
    AnswerSaveDialog(QString());
    wizard.btnNext_Click();
    EXPECT_EQ(wizard.WizardPage, 2);
    EXPECT_FALSE(wizard.Picture1[2]->isHidden());
    EXPECT_TRUE(wizard.isEnabled());
    EXPECT_EQ(wizard.SetupMenuFiles[1], bSetup);
    const QString aName = wizard.SetupDesigners[0]->Editor->txtMenuName->text();

    const QStringList made = {wizard.TitleMenuFile, wizard.ChapterMenuFiles[0], wizard.SetupMenuFiles[0],
                              wizard.ChapterMenuFiles[1]};
    std::vector<QByteArray> bytes;
    for (qsizetype i = 0; i < made.size(); ++i) {
        bytes.push_back(ReadTestFile(made[i]));
        Dialogs().ExpectMessage("A menu video may not replace a file the project uses: " + made[i] +
                                "\r\nIs used as MediaSource in menu ");
        AnswerSaveDialog(TestProgramFolder() + QString("/other%1.avi").arg(i));
    }
    Dialogs().ExpectMessage("The file name for setup menu b.avi_Setup.avi exist. Replace it?", vbYes);
    Dialogs().ExpectMessage("Menu creation finished");
    wizard.btnNext_Click();
    EXPECT_EQ(wizard.WizardPage, 3);
    for (qsizetype i = 0; i < made.size(); ++i) EXPECT_EQ(ReadTestFile(made[i]), bytes[size_t(i)]) << i;
    EXPECT_EQ(wizard.TitleMenuFile, TestProgramFolder() + "/other0.avi");
    EXPECT_TRUE(Listed().contains(TestProgramFolder() + "/other0.avi"));
    EXPECT_EQ(wizard.SetupMenuFiles[1], bSetup);
    EXPECT_NE(ReadTestFile(bSetup), "old");
    EXPECT_EQ(wizard.SetupDesigners[0]->Editor->txtMenuName->text(), aName);
}

// A name chosen with "..." for movie a's setup menu that is a file the project
// uses: the movie, the title menu's video made a moment before, or the movie
// through a link. Create tells which element uses it and asks for another
// name; Cancel there stops before the setup designer writes anything.
struct UsedName {
    const char* name;
    const char* user;
};

class WizardUsedNameTest : public WizardCreationTest, public ::testing::WithParamInterface<UsedName> {};

TEST_P(WizardUsedNameTest, IsToldAndNotReplaced) {
    frmWizard& wizard = Real();
    const QString folder = TestProgramFolder(), name = folder + "/" + GetParam().name;
    ASSERT_TRUE(QFile::link(folder + "/a.avi", folder + "/link.avi"));
    wizard.TreeView1_NodeClick(NodeAt({2, 0}));  // Setup, a.avi
    AnswerSaveDialog(name);
    wizard.Command4->click();
    const QByteArray movie = ReadTestFile(folder + "/a.avi");
    Dialogs().ExpectMessage("A menu video may not replace a file the project uses: " + name + "\r\n" +
                            GetParam().user);
    AnswerSaveDialog(QString());
    wizard.btnNext_Click();
    Dialogs().VerifyAllShown();
    EXPECT_EQ(wizard.WizardPage, 2);
    EXPECT_EQ(ReadTestFile(folder + "/a.avi"), movie);
    EXPECT_TRUE(FileExists(name));
    int menus = 0;  // the title menu and a's chapter menu, made before
    for (int i = 1; i <= Project().Tree().Count(); ++i) menus += Project().Tree().Item(i)->Text() == "DivXMediaMenu";
    EXPECT_EQ(menus, 2);
}

INSTANTIATE_TEST_SUITE_P(, WizardUsedNameTest,
                         ::testing::Values(UsedName{"a.avi", "Is used as MediaSource in title "},
                                           UsedName{"a.avi_Title.avi", "Is used as MediaSource in menu "},
                                           UsedName{"link.avi", "Is used as MediaSource in title "}));

// A name the encoders' command lines can not carry, chosen with "...": the
// setup designer refuses it, the other menus are made, and the closing
// message names the menu that was not.
TEST_F(WizardCreationTest, AMenuADesignerDidNotMakeIsNamedAtTheEnd) {
    frmWizard& wizard = Real();
    wizard.TreeView1_NodeClick(NodeAt({2, 0}));  // Setup, a.avi
    AnswerSaveDialog(TestProgramFolder() + "/a \"quoted\" menu.avi");
    wizard.Command4->click();
    Dialogs().ExpectMessage("can not be made under this name");
    Dialogs().ExpectMessage("Menu creation finished");
    wizard.btnNext_Click();
    EXPECT_TRUE(Dialogs().Shown().last().text.endsWith("Not made:\r\nSetup menu of a.avi"))
        << Dialogs().Shown().last().text.toStdString();
    EXPECT_FALSE(Listed().contains(wizard.SetupMenuFiles[0]));
    EXPECT_TRUE(Listed().contains(wizard.SetupMenuFiles[1]));
}

// No menu chosen: Create asks nothing, makes nothing and finishes.
TEST_F(WizardCreationTest, NoMenuChosenMakesNothing) {
    frmWizard& wizard = Real();
    wizard.btnBack_Click();
    wizard.btnBack_Click();
    ChooseMenus(false, false, false);
    const int nodesBefore = Project().Tree().Count();
    Dialogs().ExpectMessage("Menu creation finished");
    wizard.btnNext_Click();
    EXPECT_EQ(Dialogs().Shown().last().text, "Menu creation finished");
    EXPECT_EQ(wizard.WizardPage, 3);
    EXPECT_EQ(wizard.List3->count(), 0);
    EXPECT_EQ(Project().Tree().Count(), nodesBefore);
}

}  // namespace
