#include "platform/app.h"
#include "platform/dialogs.h"
#include "support/DialogScript.h"
#include "support/TestInput.h"
#include "support/TestWindows.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <algorithm>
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

TEST(Dialogs, ABoxAskedForWithoutAnOwnerShowsOverTheActiveWindow) {
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::activeWindow(), &window);
    QWidget other;
    Dialogs().ExpectMessage("Frame not found").Expect(DialogKind::Input, "name", DialogAnswer{});
    Dialogs().ExpectMessage("Given");
    MsgBox("Frame not found");
    InputBox("name");
    MsgBox("Given", vbOKOnly, QString(), &other);
    ASSERT_EQ(Dialogs().Shown().size(), 3);
    EXPECT_EQ(Dialogs().Shown()[0].owner, &window);
    EXPECT_EQ(Dialogs().Shown()[1].owner, &window);
    EXPECT_EQ(Dialogs().Shown()[2].owner, &other) << "an owner given stays";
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

// The part of box (the text before its paths, the paths, the text after them)
// that shows text.
QTextEdit* PartShowing(QDialog& box, const QString& text) {
    for (QTextEdit* part : box.findChildren<QTextEdit*>())
        if (part->isVisible() && part->toPlainText().contains(text)) return part;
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

// Selects all that shown shows with the mouse, as the user drags over it in box.
void SelectWithTheMouse(QDialog& box, QWidget& shown) {
    const QPoint start = shown.mapTo(&box, QPoint(1, 3));
    const QPoint end = shown.mapTo(&box, QPoint(shown.width() - 2, shown.height() - 2));
    WindowMouse(box, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    WindowMouse(box, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    WindowMouse(box, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
}

// Whether a pixel is of a colour, not of the greys of the box and its text.
bool InColour(QRgb pixel) {
    const QColor colour = QColor::fromRgb(pixel);
    return colour.hsvSaturation() > 96 && colour.value() > 64;
}

// How wide picture is from its first column in colour to its last; 0 when none is.
int WidthInColour(const QImage& picture) {
    int first = picture.width(), last = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (InColour(picture.pixel(x, y))) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return last < first ? 0 : last - first + 1;
}

// text drawn on a line of its own in font.
QImage DrawnAlone(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    QImage picture(metrics.horizontalAdvance(text) + 2 * metrics.height(), 3 * metrics.height(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.drawText(QPoint(metrics.height(), metrics.height() + metrics.ascent()), text);
    return picture;
}

}  // namespace

// A path of a name as long as a name may be, in a real message box, is read
// whole: it wraps within the box instead of running past its right edge, and
// the message selected with the mouse and copied is the message as it is, a
// name's own spaces that show nothing or do not break among it.
TEST(Dialogs, ALongPathWrapsWithinTheBoxAndIsCopiedAsItIs) {
    const QString accentsAndEmoji =
        QString::fromUtf8(
            "e\u0301\U0001F44D\U0001F3FD\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F1EB\U0001F1F7"
            "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466\U0001F1E9\U0001F1EA")
            .repeated(6);
    const struct {
        QString name;
        QString picture;
        QString seen = {};  // what of the name the box shows, where it differs
    } cases[] = {
        {QString(251, 'n'), "message-long-path"},
        {accentsAndEmoji, "message-accents-and-emoji"},
        {QString::fromUtf8("Summer\u200Bholiday\u00A0") + QString(40, 'n'), "message-name-of-invisible-spaces"},
        // A carriage return of a name is no line break of the message.
        {"Menu\r" + QString(40, 'n'), "message-name-of-a-carriage-return", QString::fromUtf8("Menu\u23CE") + "nnnn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = "/home/user/Menus/" + c.name + ".avi";
        const QString message = "Can not write file " + path + "\r\nRead-only file system";
        LookAtRealBox(message, [&](QDialog& box) {
            auto* shown = box.findChild<QWidget*>("message");
            ASSERT_NE(shown, nullptr);
            SaveWindowPicture(box, c.picture);
            EXPECT_TRUE(WholeInSight(shown));
            if (!c.seen.isEmpty()) { EXPECT_EQ(PartShowing(box, c.seen), shown); }
            const int widestPiece = shown->minimumSizeHint().width();
            EXPECT_GT(widestPiece, 0);
            EXPECT_LE(widestPiece, shown->width()) << "a piece of the message wider than the box";
            SelectWithTheMouse(box, *shown);
            PressKey(shown, Qt::Key_C, "c", Qt::ControlModifier);
        });
        QClipboard& clipboard = *QGuiApplication::clipboard();
        EXPECT_EQ(clipboard.text(), QString(message).replace("\r\n", "\n"));
        // Where a middle click pastes what was selected (X11), it pastes the same.
        if (clipboard.supportsSelection()) { EXPECT_EQ(clipboard.text(QClipboard::Selection), clipboard.text()); }
    }
}

// Emoji of several code points in a long name (a family joined into one, a
// thumb with its skin tone, a flag after each) are drawn in the box as each is
// drawn alone: never in pieces, nor a flag as the two letters it is made of.
TEST(Dialogs, EmojiInALongNameAreDrawnWhole) {
    const QString flag = QString::fromUtf8("\U0001F1E9\U0001F1EA");
    const QString name = QString::fromUtf8(
                             "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466\U0001F1E9\U0001F1EA"
                             "\U0001F44D\U0001F3FD\U0001F1EB\U0001F1F7")
                             .repeated(2);
    LookAtRealBox("Can not write file /home/user/Menus/" + name + ".avi\nRead-only file system", [&](QDialog& box) {
        auto* shown = box.findChild<QWidget*>("message");
        ASSERT_NE(shown, nullptr);
        SaveWindowPicture(box, "message-flag-after-family");
        const QFontMetricsF metrics(shown->font());
        ASSERT_LT(metrics.horizontalAdvance(flag), 1.5 * metrics.horizontalAdvance(flag.first(2)))
            << "no font here draws a flag as one picture (scripts/setup.sh installs one)";
        const int alone = WidthInColour(DrawnAlone(name, shown->font()));
        ASSERT_GT(alone, 0) << "no font here draws emoji in colour";
        EXPECT_NEAR(WidthInColour(shown->grab().toImage()), alone, 2);
    });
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
                EXPECT_TRUE(WholeInSight(PartShowing(box, text))) << text.toStdString();
            EXPECT_TRUE(WholeInSight(box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)));
            // The paths are read whole: what of them the box does not show, it scrolls to.
            QTextEdit* paths = PartShowing(box, c.path);
            ASSERT_NE(paths, nullptr);
            auto* scroll = box.findChild<QScrollArea*>();
            ASSERT_NE(scroll, nullptr);
            EXPECT_LE(paths->document()->idealWidth(), paths->width()) << "a line of the paths wider than the box";
            EXPECT_GE(paths->height(), paths->heightForWidth(paths->width()));
            EXPECT_EQ(scroll->verticalScrollBar()->maximum(), paths->height() - scroll->viewport()->height());
        });
    }
}

namespace {

// A key as the window system delivers it to the shown box: to its widget
// that has the focus.
void PressInBox(QDialog& box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(box.windowHandle(), key, modifiers);
}

// The places Tab stops at in box, from the one after the focus round to it
// (at most limit of them).
QList<QWidget*> TabStops(QDialog& box, int limit = 8) {
    QWidget* const start = box.focusWidget();
    QList<QWidget*> stops;
    for (int i = 0; i < limit; ++i) {
        PressInBox(box, Qt::Key_Tab);
        stops << box.focusWidget();
        if (stops.last() == start) break;
    }
    return stops;
}

// Selects all of the part of box that shows text with the keyboard alone, Tab
// taking the focus there, and copies it; false when Tab never reaches it.
bool CopyWithTheKeyboard(QDialog& box, const QString& text) {
    QTextEdit* part = PartShowing(box, text);
    if (!part || !TabStops(box).contains(part)) return false;
    while (box.focusWidget() != part) PressInBox(box, Qt::Key_Tab);
    PressInBox(box, Qt::Key_A, Qt::ControlModifier);
    PressInBox(box, Qt::Key_C, Qt::ControlModifier);
    return true;
}

}  // namespace

// A user of the keyboard alone: Tab stops at the box's buttons and at the
// text, which shows its cursor there, and nowhere that shows nothing; the
// text is selected and copied with the keys, and in a box too tall for the
// screen the paths scroll to where the cursor goes, Ctrl+A's end of all among
// them.
TEST(Dialogs, TheKeyboardReachesTheTextSelectsAndCopiesIt) {
    const QString path = PathOfLength(4095);
    const struct {
        QString message;
        QString copied;  // what the part holding it gives, selected whole
        bool scrolls;
    } cases[] = {
        {"Can not write file /home/user/My Movies/menu.avi\r\nRead-only file system",
         "Can not write file /home/user/My Movies/menu.avi\nRead-only file system", false},
        {"The project could not be saved to\n" + path + "\n\nRead-only file system", path, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copied.first(40).toStdString());
        QGuiApplication::clipboard()->clear();
        LookAtRealBox(c.message, [&](QDialog& box) {
            const QWidget* ok = box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            ASSERT_EQ(box.focusWidget(), ok);
            for (QWidget* stop : TabStops(box)) {
                auto* text = qobject_cast<QTextEdit*>(stop);
                EXPECT_TRUE(stop == ok || (text && text->isVisible() && !text->toPlainText().isEmpty()))
                    << "a Tab stop at a " << stop->metaObject()->className();
            }
            ASSERT_TRUE(CopyWithTheKeyboard(box, c.copied.first(40))) << "Tab never reaches the text";
            auto* scroll = box.findChild<QScrollArea*>();
            QScrollBar* bar = scroll->verticalScrollBar();
            ASSERT_EQ(bar->maximum() > 0, c.scrolls);
            if (!c.scrolls) return;
            PressInBox(box, Qt::Key_Home, Qt::ControlModifier);
            EXPECT_EQ(bar->value(), 0);
            PressInBox(box, Qt::Key_A, Qt::ControlModifier);
            EXPECT_EQ(bar->value(), bar->maximum()) << "all selected, the cursor at its end out of sight";
            SaveWindowPicture(box, "message-all-selected");
            PressInBox(box, Qt::Key_Home, Qt::ControlModifier);
            PressInBox(box, Qt::Key_End, Qt::ControlModifier);
            EXPECT_EQ(bar->value(), bar->maximum()) << "the cursor at the end of the paths, out of sight";
            SaveWindowPicture(box, "message-cursor-at-the-end");
        });
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied);
    }
}

// In paths many pages long, PageDown and PageUp move a page of what the box
// shows at a time, not to the end.
TEST(Dialogs, PageDownInTheTextMovesAPageOfTheBox) {
    const QString path = PathOfLength(4095);
    LookAtRealBox("These files could not be deleted:\n" + QStringList(6, path).join('\n'), [&](QDialog& box) {
        ASSERT_TRUE(CopyWithTheKeyboard(box, path.first(40)));
        QScrollBar* bar = box.findChild<QScrollArea*>()->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 2 * bar->pageStep()) << "paths of under three pages";
        PressInBox(box, Qt::Key_Home, Qt::ControlModifier);
        PressInBox(box, Qt::Key_PageDown);
        EXPECT_GT(bar->value(), 0);
        EXPECT_LE(bar->value(), bar->pageStep()) << "PageDown went past a page";
        SaveWindowPicture(box, "message-a-page-down");
        const int onePage = bar->value();
        PressInBox(box, Qt::Key_PageDown);
        EXPECT_GT(bar->value(), onePage);
        EXPECT_LT(bar->value(), bar->maximum()) << "PageDown jumped to the end";
        PressInBox(box, Qt::Key_PageUp);
        PressInBox(box, Qt::Key_PageUp);
        EXPECT_EQ(bar->value(), 0);
    });
}

// A path whose names hold blanks, in a box too tall for the screen, is shown
// whole in one part, before the reason that stays in sight, and is copied
// whole.
TEST(Dialogs, APathHoldingBlanksIsNotCutBetweenTheFixedAndTheScrollingText) {
    // Paths as long as paths may be.
    const QString blankFirst = "/home/user/My Movies" + PathOfLength(4085).sliced(10);
    const QString blankLast = PathOfLength(4076) + "/Summer holiday.avi";
    const struct {
        QString message;
        QString path;
        QStringList inSight;
    } cases[] = {
        {"The project could not be saved to\n" + blankFirst + "\n\nRead-only file system",
         blankFirst,
         {"The project could not be saved to", "Read-only file system"}},
        {"Can not write file " + blankLast + "\r\nRead-only file system", blankLast, {"Read-only file system"}},
        {"Can not get frame of file '" + blankFirst + "' (0)", blankFirst, {"(0)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.first(40).toStdString());
        QGuiApplication::clipboard()->clear();
        LookAtRealBox(c.message, [&](QDialog& box) {
            SaveWindowPicture(box, "message-path-of-blanks-" + QString::number(&c - cases));
            ASSERT_GT(box.findChild<QScrollArea*>()->verticalScrollBar()->maximum(), 0) << "no box too tall";
            for (const QString& text : c.inSight)
                EXPECT_TRUE(WholeInSight(PartShowing(box, text))) << text.toStdString();
            ASSERT_NE(PartShowing(box, c.path), nullptr) << "the path cut in two";
            ASSERT_TRUE(CopyWithTheKeyboard(box, c.path));
        });
        EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(c.path));
    }
}
