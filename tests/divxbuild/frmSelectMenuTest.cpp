// The select-menu dialog's answers.

#include "divxbuild/frmSelectMenu.h"
#include "services/SharedState.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QListWidget>
#include <QPushButton>

namespace {

// Clicks the dialog's buttons and its close box, then checks what a caller can read afterwards:
// the shared DialogOK flag, and the list row, still selected once the dialog is hidden.
TEST(frmSelectMenu, OkHidesWithTheSelectionKeptCancelAndCloseBoxGiveDialogOKFalse) {
    frmSelectMenu ok;
    ok.List1->addItems({"to Menu Main 5", "to Menu 9"});
    ok.List1->setCurrentRow(1);
    ok.show();
    ok.OKButton->click();
    EXPECT_TRUE(Shared().DialogOK);
    EXPECT_FALSE(ok.isVisible());
    EXPECT_EQ(ok.List1->currentItem()->text(), "to Menu 9");

    for (bool closeBox : {false, true}) {
        frmSelectMenu cancelled;
        cancelled.show();
        // DialogOK starts true for the Cancel click, so the false must come from the click. For
        // the close box it starts false and must stay so.
        Shared().DialogOK = !closeBox;
        if (closeBox) cancelled.close();
        else
            cancelled.CancelButton->click();
        EXPECT_FALSE(Shared().DialogOK);
        EXPECT_FALSE(cancelled.isVisible());
        EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    }
}

}  // namespace
