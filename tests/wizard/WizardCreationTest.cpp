// Create on the preview page: the menus made through the hidden designers,
// their files listed on the Finish page, the question before a file is
// replaced, and a cancelled file name that leaves the wizard on its preview page.

#include "WizardDesignersFixture.h"

#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/setupmenu/frmSetup.h"
#include "platform/files.h"
#include "project/ProjectTree.h"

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
// after movie a's menus; Create again asks about both, and a's menu name is
// made afresh, not grown.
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

    Dialogs().ExpectMessage("The file name for title menu a.avi_Title.avi exist. Replace it?", vbYes);
    for (const char* made :
         {"chapter menu a.avi_Chapter.avi", "setup menu a.avi_Setup.avi", "chapter menu b.avi_Chapter.avi"})
        Dialogs().ExpectMessage(QString("The file name for %1 exist. Replace it?").arg(made), vbYes);
    Dialogs().ExpectMessage("The file name for setup menu b.avi_Setup.avi exist. Replace it?", vbNo);
    AnswerSaveDialog(TestProgramFolder() + "/other.avi");
    Dialogs().ExpectMessage("Menu creation finished");
    wizard.btnNext_Click();
    EXPECT_EQ(wizard.WizardPage, 3);
    EXPECT_EQ(wizard.SetupMenuFiles[1], TestProgramFolder() + "/other.avi");
    EXPECT_TRUE(Listed().contains(TestProgramFolder() + "/other.avi"));
    EXPECT_EQ(wizard.SetupDesigners[0]->Editor->txtMenuName->text(), aName);
}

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
