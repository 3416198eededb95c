// The wizard window: its state at every opening, Next, Back and Cancel, the
// menu choice, the message panel, unloading, help and the debug switch.

#include "WizardFixture.h"

#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "platform/controls.h"
#include "platform/help.h"
#include "services/FrameNew.h"
#include "services/ProgramSettings.h"
#include "wizard/Info.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

TEST_F(WizardTest, OpensOnItsFirstPageInItsInitialState) {
    frmWizard& wizard = Wizard();
    EXPECT_EQ(wizard.windowTitle(), "New project wizard");
    EXPECT_EQ(wizard.size(), QSize(785, 423));
    EXPECT_EQ(PageShown(), 0);
    EXPECT_EQ(wizard.WizardPage, 0);
    for (QWidget* page : wizard.Picture1) EXPECT_EQ(page->geometry(), QRect(6, 6, 769, 361));
    EXPECT_FALSE(wizard.btnBack->isEnabled());
    // Next is disabled because no movie is listed yet. ListMovies fills List1 directly, so it has
    // to enable the button itself.
    EXPECT_FALSE(wizard.btnNext->isEnabled());
    EXPECT_TRUE(wizard.CancelButton->isEnabled());
    EXPECT_TRUE(wizard.Command5->isEnabled());
    EXPECT_EQ(wizard.btnNext->text(), "Next >");
    EXPECT_TRUE(wizard.picMsg->isHidden());
    EXPECT_EQ(wizard.picMsg->pos(), QPoint(221, 177));
    EXPECT_TRUE(wizard.Command2->isHidden());
    EXPECT_EQ(wizard.Info1->LineHeight(), 33);
    EXPECT_EQ(wizard.Info2->LineHeight(), 33);
    EXPECT_EQ(wizard.chkCreateTitleMenu->checkState(), Qt::Unchecked);
    EXPECT_EQ(wizard.chkCreateChapterMenu->checkState(), Qt::Checked);
    EXPECT_EQ(wizard.chkCreateSetupMenu->checkState(), Qt::Checked);
    EXPECT_FALSE(wizard.Text1->isEnabled());
    EXPECT_FALSE(wizard.Command4->isEnabled());
    EXPECT_FALSE(wizard.ProjectCreated);
    // The list is still empty here; it gets one entry per movie when the menu page is entered.
    EXPECT_TRUE(wizard.ChapterDesigners.isEmpty());
    // Tag "1" on the main window's label marks a loaded wizard. Unloading empties it, which the
    // closing tests check.
    EXPECT_EQ(ControlTag(*form->lblWizard), "1");
    EXPECT_EQ(LoadedWizard(), &wizard);
}

// The language is loaded before the first call of Wizard(), which builds the window, so the new
// window starts with the translated texts.
TEST_F(WizardTest, TheLanguageFileGivesTheCaptionsOfTheNextButton) {
    WriteProgramFile("Deutsch.Orvelline.exe.xml",
                     R"(<L><frmWizard_Design frmWizard="Assistent" btnNext="Los &gt;" lblNext="Weiter" )"
                     R"(lblCreate="Erstellen"/></L>)");
    ASSERT_TRUE(LoadNewLang("Deutsch.Orvelline.exe", form.get()));
    frmWizard& wizard = Wizard();
    EXPECT_EQ(wizard.windowTitle(), "Assistent");
    // The btnNext text wins at opening. After a page change the caption is built from lblNext or
    // lblCreate with " >" added, so going back gives "Weiter >" and not "Los >".
    EXPECT_EQ(wizard.btnNext->text(), "Los >");  // the texts apply after the caption is made
    ListMovies({0});
    wizard.btnNext_Click();
    wizard.btnNext_Click();
    EXPECT_EQ(wizard.btnNext->text(), "Erstellen >");
    wizard.btnBack_Click();
    EXPECT_EQ(wizard.btnNext->text(), "Weiter >");
}

// Each row: the buttons pressed from a fresh wizard with two movies, then what shows.
TEST_F(WizardTest, NextAndBackWalkThePages) {
    struct Case {
        const char* presses;  // N Next, B Back
        int page;
        bool back;
        const char* next;
        bool cancel;
    };
    // Traced for "NNBN": pages 0, 1, 2, back to 1, then 2 again, where the button reads "Create
    // >". After "NNN" the menus are made, so neither Back nor Cancel is left.
    const Case cases[] = {
        {"", 0, false, "Next >", true},     {"N", 1, true, "Next >", true},      {"NN", 2, true, "Create >", true},
        {"NNN", 3, false, "Close", false},  {"NB", 0, false, "Next >", true},    {"NNB", 1, true, "Next >", true},
        {"NNBB", 0, false, "Next >", true}, {"NNBN", 2, true, "Create >", true},
    };
    // Allowed rather than expected, since "NNN" is the one row that gets as far as creating menus.
    Dialogs().AllowMessage("Menu creation finished");
    for (const Case& c : cases) {
        // The old wizard must go before ListMovies, which makes the new one through Wizard(). In
        // the other order the listed movies would be lost with the old window.
        CloseWizard();
        ListMovies({0, 0});
        ProbedWizard& wizard = Wizard();
        // The buttons are clicked rather than their handlers called: a disabled QPushButton
        // ignores click(), so a row also fails if a button it needs is disabled on the way.
        for (const char* press = c.presses; *press; ++press)
            *press == 'N' ? wizard.btnNext->click() : wizard.btnBack->click();
        const std::string row = std::string("after \"") + c.presses + '"';
        EXPECT_EQ(wizard.WizardPage, c.page) << row;
        EXPECT_EQ(PageShown(), c.page) << row;
        EXPECT_EQ(wizard.btnBack->isEnabled(), c.back) << row;
        EXPECT_EQ(wizard.btnNext->text(), c.next) << row;
        EXPECT_TRUE(wizard.btnNext->isEnabled()) << row;
        EXPECT_EQ(wizard.CancelButton->isEnabled(), c.cancel) << row;
        EXPECT_TRUE(wizard.isEnabled()) << row;
        EXPECT_TRUE(wizard.picMsg->isHidden()) << row;
    }
}

TEST_F(WizardTest, CloseOnTheFinishPageClosesTheWizard) {
    ListMovies({0});
    ProbedWizard& wizard = Wizard();
    const QString made = TestProgramFolder() + "/m_Title.avi";
    // Set before the clicks, because CreateMenus of the probe returns this value during the third
    // one. The finish page is then expected to list the same path in List3.
    wizard.creation.files = {made};
    Dialogs().ExpectMessage("Menu creation finished");
    for (int i = 0; i < 3; ++i) wizard.btnNext->click();
    EXPECT_EQ(wizard.linkings, 1);
    ASSERT_EQ(wizard.List3->count(), 1);
    EXPECT_EQ(wizard.List3->item(0)->text(), made);
    // The fourth click is on the same button, which now reads "Close". It must accept the dialog
    // and unload the wizard.
    wizard.btnNext->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(ControlTag(*form->lblWizard), "");
}

// Cancelled before any menu was made: the box claims no take-back.
TEST_F(WizardTest, ACreationStoppedByACancelledDialogReturnsToThePreviewPage) {
    ListMovies({0});
    ProbedWizard& wizard = Wizard();
    // The probe now reports an unfinished creation, which the wizard has to answer by staying on
    // page 2 with Back and Create usable.
    wizard.creation.completed = false;
    wizard.btnNext->click();
    wizard.btnNext->click();
    Dialogs().ExpectMessage("Menu creation was cancelled.");
    wizard.btnNext->click();
    // The whole text is compared, so a further sentence about menus taken back would fail here.
    EXPECT_EQ(Dialogs().Shown().last().text, "Menu creation was cancelled.");
    EXPECT_EQ(wizard.WizardPage, 2);
    EXPECT_EQ(PageShown(), 2);
    EXPECT_EQ(wizard.btnNext->text(), "Create >");
    EXPECT_TRUE(wizard.btnBack->isEnabled());
    // Menus are linked after a completed creation; a cancelled one must not get that far.
    EXPECT_EQ(wizard.linkings, 0);
    // The next Create makes the menus: the wizard does not close.
    wizard.creation.completed = true;
    Dialogs().ExpectMessage("Menu creation finished");
    wizard.btnNext->click();
    // Two, because the cancelled attempt was counted as well: the probe counts on entry, before
    // its result is known.
    EXPECT_EQ(wizard.creations, 2);
    EXPECT_EQ(wizard.WizardPage, 3);
    // A wizard closed by its Next button would have the result Accepted, which is 1.
    EXPECT_EQ(wizard.result(), 0);
}

TEST_F(WizardTest, TheWizardTakesNoInputWhileAStageRuns) {
    ListMovies({0});
    ProbedWizard& wizard = Wizard();
    // The window must be shown, since isVisible() of the message panel is true only when its
    // parents are visible too. Tests that ask isHidden() can do without.
    wizard.show();
    bool checked = false;
    // Called from inside a stage, this tries three ways out. The click is swallowed by the
    // disabled window, but close() and reject() are called directly, so the wizard has to refuse
    // them itself while StageRunning() is true.
    const auto tryToLeave = [&] {
        EXPECT_FALSE(wizard.isEnabled());
        EXPECT_TRUE(wizard.StageRunning());
        wizard.CancelButton->click();
        wizard.close();
        wizard.reject();
        EXPECT_EQ(LoadedWizard(), &wizard);
        EXPECT_EQ(ControlTag(*form->lblWizard), "1");  // not unloaded
        checked = true;
    };
    // Runs within the second Next, when PrepareDesigners is called, so the panel is seen in the
    // state the user has during loading.
    wizard.whilePreparing = [&] {
        EXPECT_TRUE(wizard.picMsg->isVisible());
        EXPECT_EQ(wizard.lblMsg->text(), "Loading menus...");
        // The designers' progress reaches the panel meanwhile.
        form->lblWizard->setText("Rendering page 1");
        EXPECT_EQ(wizard.lblMsg2->text(), "Rendering page 1");
        tryToLeave();
    };
    // The same attempts are made during the third Next, while the menus are being created.
    wizard.whileCreating = tryToLeave;
    Dialogs().ExpectMessage("Menu creation finished");
    for (int i = 0; i < 3; ++i) wizard.btnNext->click();
    // Without this the test would pass even if no hook ran, because the other checks sit inside
    // them.
    EXPECT_TRUE(checked);
    EXPECT_EQ(wizard.WizardPage, 3);
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_TRUE(wizard.isEnabled());
}

TEST_F(WizardTest, ThePreviewPageGetsItsTopNodes) {
    ListMovies({0});
    ProbedWizard& wizard = Wizard();
    wizard.btnNext->click();
    wizard.btnNext->click();
    // An assertion, because the lines below use the items without a null check. PrepareDesigners
    // of the probe adds nothing, so these three nodes do not depend on the designers.
    ASSERT_EQ(wizard.TreeView1->topLevelItemCount(), 3);
    EXPECT_EQ(wizard.TreeView1->topLevelItem(0)->text(0), "Titles");
    EXPECT_EQ(wizard.TreeView1->topLevelItem(1)->text(0), "Chapters");
    EXPECT_EQ(wizard.TreeView1->topLevelItem(2)->text(0), "Setup");
    EXPECT_TRUE(wizard.TreeView1->topLevelItem(2)->isExpanded());
    wizard.btnBack->click();
    wizard.btnNext->click();  // made again, not added to
    EXPECT_EQ(wizard.TreeView1->topLevelItemCount(), 3);
}

// Entering page 1: the title box by the number of movies, the chapter box by the chapters made.
TEST_F(WizardTest, TheMenuChoiceIsPreselected) {
    struct Case {
        QList<int> itemValues;
        Qt::CheckState title;
        Qt::CheckState chapter;
    };
    // The title box is ticked from two movies on. The chapter box is grey for mixed values alone:
    // {1, 0, 0} gives PartiallyChecked, while all 0 or all 1 gives Checked.
    const Case cases[] = {
        {{0}, Qt::Unchecked, Qt::Checked},  {{0, 0}, Qt::Checked, Qt::Checked},
        {{1, 1}, Qt::Checked, Qt::Checked}, {{1, 0, 0}, Qt::Checked, Qt::PartiallyChecked},
        {{1}, Qt::Unchecked, Qt::Checked},
    };
    for (const Case& c : cases) {
        CloseWizard();
        ListMovies(c.itemValues);
        frmWizard& wizard = Wizard();
        wizard.btnNext_Click();
        EXPECT_EQ(wizard.chkCreateTitleMenu->checkState(), c.title) << c.itemValues.size();
        EXPECT_EQ(wizard.chkCreateChapterMenu->checkState(), c.chapter) << c.itemValues.size();
        const qsizetype n = c.itemValues.size();
        // Entering the page sizes the per-movie lists, so an index into List1 is valid in each of
        // them.
        EXPECT_EQ(wizard.ChapterDesigners.size(), n);
        EXPECT_EQ(wizard.SetupDesigners.size(), n);
        EXPECT_EQ(wizard.ChapterMenuFiles.size(), n);
        EXPECT_EQ(wizard.IsSetupFileChosen, QList<bool>(n, false));
    }
}

TEST_F(WizardTest, EnteringTheMenuPageAgainSetsTheTitleBoxAgainAndKeepsAnUntickedChapterBox) {
    ListMovies({0, 0});
    frmWizard& wizard = Wizard();
    wizard.btnNext_Click();
    wizard.chkCreateTitleMenu->click();
    // The setup box is unticked before the chapter box; with setup still ticked, unticking the
    // chapter box would be refused with a message.
    wizard.chkCreateSetupMenu->click();
    wizard.chkCreateChapterMenu->click();
    ASSERT_EQ(wizard.chkCreateChapterMenu->checkState(), Qt::Unchecked);
    wizard.btnBack_Click();
    wizard.btnNext_Click();
    // Two movies tick the title box again although the user had unticked it, whereas the chapter
    // box keeps the user's choice.
    EXPECT_EQ(wizard.chkCreateTitleMenu->checkState(), Qt::Checked);
    EXPECT_EQ(wizard.chkCreateChapterMenu->checkState(), Qt::Unchecked);
}

TEST_F(WizardTest, NoSetupMenuWithoutAChapterMenu) {
    frmWizard& wizard = Wizard();
    Dialogs().ExpectMessage("You can not have a setup menu without a chapter menu");
    // A new wizard has both boxes ticked, so this click is refused: the message appears and the
    // tick comes back.
    wizard.chkCreateChapterMenu->click();
    EXPECT_EQ(wizard.chkCreateChapterMenu->checkState(), Qt::Checked);
    // Unticking the setup box changes nothing else; ticking it ticks the chapter box.
    wizard.chkCreateSetupMenu->click();
    EXPECT_EQ(wizard.chkCreateChapterMenu->checkState(), Qt::Checked);
    // With the setup box unticked the same click goes through, and no message is expected.
    wizard.chkCreateChapterMenu->click();
    EXPECT_EQ(wizard.chkCreateChapterMenu->checkState(), Qt::Unchecked);
    wizard.chkCreateSetupMenu->click();
    EXPECT_EQ(wizard.chkCreateChapterMenu->checkState(), Qt::Checked);
    // A click on the grey box ticks it.
    wizard.chkCreateSetupMenu->click();
    wizard.chkCreateChapterMenu->setCheckState(Qt::PartiallyChecked);
    wizard.chkCreateChapterMenu->click();
    EXPECT_EQ(wizard.chkCreateChapterMenu->checkState(), Qt::Checked);
}

TEST_F(WizardTest, CancelClosesTheWizardAndTheProjectKeepsWhatWasMade) {
    ListMovies({0});
    frmWizard& wizard = Wizard();
    wizard.btnNext_Click();
    wizard.CancelButton->click();
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
    // Rejected is 0, which is also the result of a dialog not yet closed, so the emptied tag is
    // what proves the unloading.
    EXPECT_EQ(ControlTag(*form->lblWizard), "");
}

TEST_F(WizardTest, UnloadingTellsItsStepsWithDebugMessagesOn) {
    Settings().ShowDebugMessage = true;
    frmWizard& wizard = Wizard();
    // The wizard is still on its first page with no designers listed, and the two bounds messages
    // are expected in just that state.
    for (const char* step : {"Before unloading chapter forms", "Error at bounds for chapter forms",
                             "Before unloading setup forms", "Error at bounds for setup forms", "End unloading"})
        Dialogs().ExpectMessage(step);
    wizard.CancelButton->click();
    // Cancel has used up the five expected messages, so destroying the window must not go through
    // the unloading steps again.
    CloseWizard();  // unloads once only
}

TEST_F(WizardTest, UnloadingClosesTheDesignersItMade) {
    ListMovies({0, 0});
    frmWizard& wizard = Wizard();
    // Next has to come first: it gives ChapterDesigners its two entries, and index 1 would be out
    // of range before.
    wizard.btnNext_Click();
    CopyProgramData("frames");  // the chapter buttons' default border
    QPointer<frmVisualMenuForChapters> chapters = new frmVisualMenuForChapters(*form);
    // Entry 0 stays empty, as the probe prepares no designers, so unloading must cope with a gap
    // before the one to close.
    wizard.ChapterDesigners[1] = chapters;
    wizard.CancelButton->click();
    // The test never deletes the designer. The QPointer turns null when the object is destroyed,
    // which shows that the wizard did it.
    EXPECT_TRUE(chapters.isNull());
}

TEST_F(WizardTest, HelpOpensItsPage) {
    CopyProgramData("Orvelline.help");
    Wizard().Command5->click();
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_TRUE(HelpWindow()->source().toString().endsWith("8.html"));
}

TEST_F(WizardTest, TheHiddenSwitchTurnsTheDebugMessagesOnAndOff) {
    frmWizard& wizard = Wizard();
    // The arguments follow Qt's mouse events: the button that changed, then those held. A move
    // therefore has NoButton first, and a release has NoButton second.
    const auto press = [&](int x, int y) { wizard.Label18_MouseDown(Qt::LeftButton, Qt::LeftButton, x, y); };
    const auto move = [&](int x, int y) { wizard.Label18_MouseMove(Qt::NoButton, Qt::LeftButton, x, y); };
    const auto release = [&](int x, int y) { wizard.Label18_MouseUp(Qt::LeftButton, Qt::NoButton, x, y); };
    // Reads the file afresh at each call, to show that the switch is saved at once and not just
    // kept in memory. A file that cannot be opened gives an empty text, which fails the checks.
    const auto settingsText = [] {
        QFile file(SettingsFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };

    Dialogs().ExpectMessage("'Show Debug Messages' is ON");
    press(4, 4);
    move(9, 9);  // the far corner still counts
    release(9, 9);
    EXPECT_TRUE(Settings().ShowDebugMessage);
    // True is stored as -1 and false as 0.
    EXPECT_TRUE(settingsText().contains("ShowDebugMessage=-1"));
    EXPECT_EQ(wizard.Label18->frameShape(), QFrame::NoFrame);

    // Moved off by a pixel and released there: nothing.
    press(4, 4);
    // 9 still counted above, so 10 is the first position outside on the right; -1 is the first
    // outside on the left.
    move(10, 4);
    release(10, 4);
    press(4, 4);
    move(-1, 4);
    release(-1, 4);
    // The right button does nothing.
    wizard.Label18_MouseDown(Qt::RightButton, Qt::RightButton, 4, 4);
    wizard.Label18_MouseUp(Qt::RightButton, Qt::NoButton, 4, 4);
    // Still on after two releases outside and one right click; a switch by one of them would also
    // have shown a message that is not expected.
    EXPECT_TRUE(Settings().ShowDebugMessage);

    Dialogs().ExpectMessage("'Show Debug Messages' is OFF");
    press(4, 4);
    release(4, 4);
    EXPECT_FALSE(Settings().ShowDebugMessage);
    EXPECT_TRUE(settingsText().contains("ShowDebugMessage=0"));
}

// A plain TEST, as the question is built from its two arguments and needs no main window.
TEST(WizardMessages, TheReplaceQuestionsNameTheFile) {
    EXPECT_EQ(ReplaceQuestion(WizardMenu::Title, "a.avi"), "The file name for title menu a.avi exist. Replace it?");
    EXPECT_EQ(ReplaceQuestion(WizardMenu::Chapter, "b.avi"), "The file name for chapter menu b.avi exist. Replace it?");
    EXPECT_EQ(ReplaceQuestion(WizardMenu::Setup, "c.avi"), "The file name for setup menu c.avi exist. Replace it?");
}

// The main window's command: after the open project is closed, a fresh wizard every time.
TEST_F(WizardTest, NewWithWizardOpensAFreshWizardAfterClosingTheProject) {
    // The first round leaves values behind in its wizard; the second finds them empty only if the
    // window was really made anew.
    for (int opening = 0; opening < 2; ++opening) {
        Dialogs().ExpectWindow("frmWizard", [](QDialog& window) {
            auto& wizard = dynamic_cast<frmWizard&>(window);
            EXPECT_EQ(wizard.WizardPage, 0);
            EXPECT_TRUE(wizard.IsChapterFileChosen.isEmpty());
            EXPECT_TRUE(wizard.TitleMenuFile.isEmpty());
            EXPECT_EQ(wizard.List1->count(), 0);
            wizard.IsChapterFileChosen = {true};
            wizard.TitleMenuFile = "left.avi";
            // The handler closes the window itself, so that mnuNewWizard_Click can return and the
            // next round begin.
            wizard.CancelButton->click();
        });
        form->mnuNewWizard_Click();
    }
    EXPECT_EQ(LoadedWizard(), nullptr);
    EXPECT_EQ(ControlTag(*form->lblWizard), "");
}

}  // namespace
