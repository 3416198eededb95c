// Pictures of every page of the wizard and of its previews, to look at
// (build/shots/wizard-*.png).

#include "WizardDesignersFixture.h"

#include "media/NewTitleSupport.h"
#include "support/TestInput.h"
#include "wizard/Info.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

TEST_F(WizardTest, PicturesOfEveryPage) {
    ChooseMovies({MakeWizardMovie("holiday.avi", 720, 576)});
    ExpectNewTitleWindow(PressOk);
    ProbedWizard& wizard = Wizard();
    wizard.show();
    wizard.Command1->click();
    wizard.List1->setCurrentRow(0);
    ProcessPendingEvents();
    SaveWindowPicture(wizard, "wizard-page-0");
    Dialogs().AllowMessage("Menu creation finished");
    for (int page = 1; page <= 3; ++page) {
        wizard.btnNext->click();
        ProcessPendingEvents();
        SaveWindowPicture(wizard, QStringLiteral("wizard-page-%1").arg(page));
    }
    EXPECT_EQ(wizard.WizardPage, 3);
}

}  // namespace

namespace {

class WizardDesignerPicturesTest : public WizardDesignersTest {};

// The preview page with a page of each kind of menu shown, and the Finish page.
TEST_F(WizardDesignerPicturesTest, PicturesOfThePreviewsAndTheFinishPage) {
    AddMovies({Movie("holiday.avi", {"Audio - en", "Audio - de"}), Movie("trip.avi", {"Audio - en"}, {"Subtitle"})});
    ChooseMenus(true, true, true);
    frmWizard& wizard = Real();
    wizard.show();
    // With the mouse, as a user: a double click opens a movie's chapter pages, a click previews.
    const auto at = [&](const std::vector<int>& path) {
        return wizard.TreeView1->visualItemRect(NodeAt(path)).center();
    };
    DoubleClick(wizard.TreeView1->viewport(), at({1, 0}));
    const std::pair<std::vector<int>, const char*> pages[] = {
        {{0, 0}, "wizard-preview-title"}, {{1, 0, 0}, "wizard-preview-chapter"}, {{2, 1}, "wizard-preview-setup"}};
    const int kinds[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        ProcessPendingEvents();
        Click(wizard.TreeView1->viewport(), at(pages[i].first));
        ProcessPendingEvents();
        EXPECT_EQ(wizard.PreviewKind, kinds[i]) << pages[i].second;
        SaveWindowPicture(wizard, pages[i].second);
    }
    Dialogs().ExpectMessage("Menu creation finished");
    Click(wizard.btnNext, wizard.btnNext->rect().center());
    ProcessPendingEvents();
    SaveWindowPicture(wizard, "wizard-finish");
    EXPECT_EQ(wizard.List3->count(), 5);
    Click(wizard.btnNext, wizard.btnNext->rect().center());  // Close: the project stays open in the main window
    ProcessPendingEvents();
    SaveWindowPicture(*form, "wizard-result");
}

}  // namespace

namespace {

// One movie listed twice, its second listing's chapter page previewed with the
// file of its own; then a Create cancelled at a question and made again, and
// the Finish page that lists each file once.
TEST_F(WizardDesignerPicturesTest, PicturesOfOneMovieListedTwiceAndOfTheFinishAfterACancelledCreate) {
    const QString movie = Movie("holiday.avi", {"Audio - en", "Audio - de"});
    AddMovies({movie, movie});
    ChooseMenus(true, true, true);
    frmWizard& wizard = Real();
    wizard.show();
    wizard.TreeView1->setCurrentItem(NodeAt({1, 1, 0}));
    wizard.TreeView1_NodeClick(NodeAt({1, 1, 0}));
    ProcessPendingEvents();
    SaveWindowPicture(wizard, "wizard-one-movie-listed-twice");
    EXPECT_EQ(wizard.Text1->text(), TestProgramFolder() + "/holiday.avi_2_Chapter.avi");

    WriteProgramFile("holiday.avi_2_Setup.avi", "old");
    const QString question = "The file name for setup menu holiday.avi_2_Setup.avi exist. Replace it?";
    Dialogs().ExpectMessage(question, vbNo);
    Dialogs().Expect(DialogKind::SaveFile, QString(), DialogAnswer());
    Dialogs().ExpectMessage("Menu creation was cancelled.");
    Click(wizard.btnNext, wizard.btnNext->rect().center());
    Dialogs().ExpectMessage(question, vbYes);
    Dialogs().ExpectMessage("Menu creation finished");
    Click(wizard.btnNext, wizard.btnNext->rect().center());
    ProcessPendingEvents();
    SaveWindowPicture(wizard, "wizard-finish-after-a-cancelled-create");
    EXPECT_EQ(wizard.List3->count(), 5);
}

}  // namespace

namespace {

// Three movies without a title menu, the second's setup menu refused its name:
// the Finish page names the menu not made and the menus nothing leads to.
TEST_F(WizardDesignerPicturesTest, PictureOfTheFinishPageWithMenusLeftToTheUser) {
    AddMovies({Movie("holiday.avi", {"Audio - en", "Audio - de"}), Movie("trip.avi", {"Audio - en"}, {"Subtitle"}),
               Movie("party.avi", {"Audio - en", "Audio - de"})});
    ChooseMenus(false, true, true);
    frmWizard& wizard = Real();
    wizard.show();
    wizard.TreeView1_NodeClick(NodeAt({2, 1}));  // Setup, trip.avi
    DialogAnswer refused;
    refused.accepted = true;
    refused.files = {TestProgramFolder() + "/a \"quoted\" name.avi"};
    Dialogs().Expect(DialogKind::SaveFile, QString(), refused);
    wizard.Command4->click();
    Dialogs().ExpectMessage("can not be made under this name");
    Dialogs().ExpectMessage("Menu creation finished");
    Click(wizard.btnNext, wizard.btnNext->rect().center());
    ProcessPendingEvents();
    SaveWindowPicture(wizard, "wizard-finish-with-menus-left");
    QStringList notes;
    for (int i = 0; i < wizard.List4->count(); ++i) notes << wizard.List4->item(i)->text();
    EXPECT_EQ(notes, (QStringList{"Not made:", "Setup menu of trip.avi",
                                  "No button leads to these menus from the starting menu:", "Chapter menu of trip.avi",
                                  "Chapter menu of party.avi", "Setup menu of party.avi"}));
}

}  // namespace
