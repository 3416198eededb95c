#include "platform/app.h"
#include "platform/dialogs.h"
#include "support/DialogScript.h"

#include <QDialog>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(Dialogs, MessageBoxesGoToTheScriptInOrder) {
    Dialogs().ExpectMessage("Save it now?", vbNo).ExpectMessage("Continue", vbYes);
    EXPECT_EQ(MsgBox("File is not saved. Save it now?", vbYesNoCancel + vbQuestion), vbNo);
    EXPECT_EQ(MsgBox("Continue to create DivX?", vbYesNo + vbDefaultButton2, "Check"), vbYes);
    ASSERT_EQ(Dialogs().Shown().size(), 2);
    EXPECT_EQ(Dialogs().Shown()[0].title, AppTitle());  // no title of its own shows the program's
    EXPECT_EQ(Dialogs().Shown()[0].style, vbYesNoCancel + vbQuestion);
    EXPECT_EQ(Dialogs().Shown()[1].title, "Check");
}

TEST(Dialogs, InputBoxReturnsTextOrEmptyOnCancel) {
    DialogAnswer typed;
    typed.accepted = true;
    typed.text = "Menu 2";
    Dialogs().Expect(DialogKind::Input, "name", typed).Expect(DialogKind::Input, "name", DialogAnswer{});
    EXPECT_EQ(InputBox("Enter a name", "", "Menu"), "Menu 2");
    EXPECT_EQ(InputBox("Enter a name", "", "Menu"), "");
    EXPECT_EQ(Dialogs().Shown()[0].defaultText, "Menu");
}

TEST(Dialogs, UnexpectedOrMismatchedDialogsFailTheTest) {
    EXPECT_NONFATAL_FAILURE(MsgBox("Surprise"), "Unexpected message box");
    Dialogs().ExpectMessage("one text");
    EXPECT_NONFATAL_FAILURE(MsgBox("another text"), "expected a dialog containing");
    Dialogs().ExpectMessage("never shown");
    EXPECT_NONFATAL_FAILURE(Dialogs().VerifyAllShown(), "was not shown");
}

TEST(Dialogs, OwnModalWindowsAreHandedToTheScript) {
    QDialog window;
    window.setObjectName("frmSample");
    window.setWindowTitle("Sample");
    bool acted = false;
    Dialogs().ExpectWindow("frmSample", [&](QDialog& shown) {
        EXPECT_EQ(&shown, &window);
        acted = true;
        shown.accept();
    });
    ShowModal(window);
    EXPECT_TRUE(acted);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(Dialogs().Shown()[0].title, "Sample");

    EXPECT_NONFATAL_FAILURE(ShowModal(window), "Unexpected window");
}
