// Pictures of every page of the wizard, to look at (build/shots/wizard-page-*.png).

#include "WizardFixture.h"

#include "media/NewTitleSupport.h"
#include "wizard/Info.h"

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
