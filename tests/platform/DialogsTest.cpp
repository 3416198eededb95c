#include "platform/app.h"
#include "platform/dialogs.h"
#include "support/DialogScript.h"
#include "support/TestInput.h"
#include "support/TestWindows.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <functional>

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

namespace {

constexpr QChar kBreak(0x200B);

// Shows message in a real message box, hands the box to look as soon as its own
// loop runs, and closes it with OK.
void LookAtRealBox(const QString& message, const std::function<void(QDialog&)>& look) {
    bool looked = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box) return;
        look(*box);
        looked = true;
        box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    SetDialogResponder(nullptr);
    const int button = MsgBox(message, vbOKOnly | vbExclamation);
    SetDialogResponder(&Dialogs());
    EXPECT_EQ(button, vbOK);
    EXPECT_TRUE(looked) << "no box shown";
}

// Whether every break the box put into shown text falls between two characters
// as the user sees them, never inside one.
bool BreaksOnlyBetweenCharacters(const QString& shown) {
    QString plain;
    QList<qsizetype> breaks;
    for (const QChar c : shown)
        if (c == kBreak) breaks << plain.size();
        else
            plain += c;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, plain);
    for (const qsizetype at : breaks) {
        characters.setPosition(at);
        if (!characters.isAtBoundary()) return false;
    }
    return true;
}

// The label of box that shows text, looked for without the breaks.
QLabel* LabelShowing(QDialog& box, const QString& text) {
    for (QLabel* label : box.findChildren<QLabel*>())
        if (label->isVisible() && QString(label->text()).remove(kBreak).contains(text)) return label;
    return nullptr;
}

// Whether widget lies whole within the box and nothing of it is cut off.
bool WholeInSight(QWidget* widget) {
    return widget && widget->isVisible() && widget->visibleRegion() == QRegion(widget->rect());
}

// A path of length characters, of names of 120 characters.
QString PathOfLength(qsizetype length) {
    QString path = "/home/user";
    for (char name = 'a'; path.size() < length; name = name == 'z' ? 'a' : char(name + 1))
        path += '/' + QString(120, QLatin1Char(name));
    return path.first(length);
}

}  // namespace

// A path of a name as long as a name may be, in a real message box, is read
// whole: it wraps within the box instead of running past its right edge, and
// the message selected with the mouse and copied is the message as it is. A
// name of letters with accents and of emoji breaks only between the characters
// as the user sees them, never between a letter and its accent or inside an emoji.
TEST(Dialogs, ALongPathWrapsWithinTheBoxAndIsCopiedAsItIs) {
    const QString accentsAndEmoji = QString::fromUtf8(
                                        "e\u0301\U0001F44D\U0001F3FD\U0001F468\u200D\U0001F469\u200D"
                                        "\U0001F467\U0001F1EB\U0001F1F7")
                                        .repeated(6);
    for (const QString& name : {QString(251, 'n'), accentsAndEmoji}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = "/home/user/Menus/" + name + ".avi";
        const QString message = "Can not write file " + path + "\r\nRead-only file system";
        int labelWidth = 0, widestPiece = 0;
        QString shown;
        LookAtRealBox(message, [&](QDialog& box) {
            QLabel* label = LabelShowing(box, path);
            ASSERT_NE(label, nullptr);
            labelWidth = label->width();
            widestPiece = label->minimumSizeHint().width();
            shown = label->text();
            SaveWindowPicture(box, name == accentsAndEmoji ? "message-accents-and-emoji" : "message-long-path");
            const QPoint end(label->width() - 2, label->height() - 2);  // the whole message selected
            SendMouse(label, QEvent::MouseButtonPress, {1, 3}, Qt::LeftButton, Qt::LeftButton);
            SendMouse(label, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
            SendMouse(label, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
            PressKey(label, Qt::Key_C, "c", Qt::ControlModifier);
        });
        EXPECT_LE(widestPiece, labelWidth) << "a piece of the message wider than the box";
        EXPECT_TRUE(shown.contains(kBreak));
        EXPECT_TRUE(BreaksOnlyBetweenCharacters(shown)) << "a break inside a character";
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString(message).remove('\r'));
    }
}

// Messages of paths as long as paths may be: the box stays within the
// screen's available area, widening before its message scrolls; then the
// paths scroll, and the text before and after them, the reason among it, and
// the OK button stay in sight.
TEST(Dialogs, ABoxNeverOutgrowsTheScreenAndKeepsItsReasonAndButtonsInSight) {
    const QString path = PathOfLength(3035), longest = PathOfLength(4095);
    const struct {
        QString message;
        QString path;
        QStringList inSight;
    } cases[] = {
        {"The project could not be saved to\n" + path +
             "\n\nRead-only file system\n\nAn earlier file there is left unchanged.",
         path,
         {"The project could not be saved to", "Read-only file system", "An earlier file there is left unchanged."}},
        {"the output " + longest + " is the input " + longest + ": give it another name",
         longest,
         {"the output", "give it another name"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inSight.join(' ').toStdString());
        LookAtRealBox(c.message, [&](QDialog& box) {
            SaveWindowPicture(box, "message-longer-than-the-screen-" + QString::number(&c - cases));
            EXPECT_TRUE(box.screen()->availableGeometry().contains(box.frameGeometry()))
                << "box " << box.frameGeometry().height() << " px high";
            for (const QString& text : c.inSight)
                EXPECT_TRUE(WholeInSight(LabelShowing(box, text))) << text.toStdString();
            EXPECT_TRUE(WholeInSight(box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)));
            // The paths are read whole: what of them the box does not show, it scrolls to.
            QLabel* paths = LabelShowing(box, c.path);
            ASSERT_NE(paths, nullptr);
            auto* scroll = box.findChild<QScrollArea*>();
            ASSERT_NE(scroll, nullptr);
            EXPECT_GE(paths->height(), paths->heightForWidth(paths->width()));
            EXPECT_EQ(scroll->verticalScrollBar()->maximum(), paths->height() - scroll->viewport()->height());
        });
    }
}
