#include "platform/app.h"
#include "platform/dialogs.h"
#include "support/DialogScript.h"
#include "support/TestInput.h"
#include "support/TestWindows.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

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

// A path of a name as long as a name may be, in a real message box, is read
// whole: it wraps within the box instead of running past its right edge, and
// the message selected with the mouse and copied is the message as it is.
TEST(Dialogs, ALongPathWrapsWithinTheBoxAndIsCopiedAsItIs) {
    const QString path = "/home/user/Menus/" + QString(251, 'n') + ".avi";
    const QString message = "Can not write file " + path + "\r\nRead-only file system";
    int labelWidth = 0, widestPiece = 0;
    // Looked at and closed as soon as the box's own loop runs.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        QLabel* label = box->findChild<QLabel*>("qt_msgbox_label");
        labelWidth = label->width();
        widestPiece = label->minimumSizeHint().width();
        SaveWindowPicture(*box, "message-long-path");
        const QPoint end(label->width() - 2, label->height() - 2);  // the whole message selected
        SendMouse(label, QEvent::MouseButtonPress, {1, 3}, Qt::LeftButton, Qt::LeftButton);
        SendMouse(label, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
        SendMouse(label, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
        PressKey(label, Qt::Key_C, "c", Qt::ControlModifier);
        box->button(QMessageBox::Ok)->click();
    });
    SetDialogResponder(nullptr);
    const int button = MsgBox(message, vbOKOnly | vbExclamation);
    SetDialogResponder(&Dialogs());
    EXPECT_EQ(button, vbOK);
    ASSERT_GT(labelWidth, 0) << "no box shown";
    EXPECT_LE(widestPiece, labelWidth) << "a piece of the message wider than the box";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString(message).remove('\r'));
}
