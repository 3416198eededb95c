/*
 * Checks a two-column list in which each line pairs a name label with a text box or a drop-down
 * list. Edits made in these widgets reach the host through ValueChanged, whose reference arguments
 * let it replace the old text and ask for its return, while values written through the list's own
 * methods stay silent. Lines count from 1, and index 0 reaches the hidden templates through the
 * widget accessors but is an error for the line methods. Expected messages are queued before the
 * calls that raise them. Layout follows from the size given to the control, so those tests either
 * show it or place it with Move.
 */
#include "properties/Properties.h"
#include "support/DialogScript.h"
#include "support/TestInput.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <vector>

namespace {

// The line number counts from 1, and the text is copied as it arrives in the event.
struct Change {
    int line;
    QString oldText;
};

// Records every ValueChanged; refuses the edits whose number (from 1) is in refuse.
struct ChangeLog {
    // The connection keeps a pointer to this log, so the log must not be copied or moved and must
    // live as long as the list can raise events. The change is stored before its number is looked
    // up, so the first one is number 1. The restore flag is written on every event, to false as
    // well as true, so of two logs on one list the one connected later decides.
    explicit ChangeLog(Properties& list, std::vector<int> refuse = {}) {
        QObject::connect(&list, &Properties::ValueChanged, &list,
                         [this, refuse](int32_t AtLine, QString& OldText, bool& RestoreOldForText) {
                             changes.push_back({AtLine, OldText});
                             RestoreOldForText = std::find(refuse.begin(), refuse.end(),
                                                           static_cast<int>(changes.size())) != refuse.end();
                         });
    }
    std::vector<Change> changes;
};

// Drags the splitter with the left button so that its left edge arrives at x.
void DragSplitter(Properties& list, int x) {
    QWidget* splitter = list.Label2;
    SendMouse(splitter, QEvent::MouseButtonPress, {1, 5}, Qt::LeftButton, Qt::LeftButton);
    // Mouse positions are relative to the splitter, and the press was at 1, hence the + 1. With
    // the splitter at 73 and a target of 40, the move goes to -32, which is 33 left of the press
    // and brings the edge to 40.
    SendMouse(splitter, QEvent::MouseMove, {x - splitter->x() + 1, 5}, Qt::NoButton, Qt::LeftButton);
    SendMouse(splitter, QEvent::MouseButtonRelease, {1, 5}, Qt::LeftButton, Qt::NoButton);
}

void AddTextLines(Properties& list, int count) {
    for (int i = 1; i <= count; ++i) list.AddLine(QString("name%1").arg(i), QString("value%1").arg(i));
}

}  // namespace

TEST(Properties, IndexAndColumnErrorsShowAMessageAndChangeNothing) {
    Properties list;
    list.AddLine("a", "x");
    Dialogs().ExpectMessage("Index out of bounds").ExpectMessage("Error in column");
    EXPECT_EQ(list.Caption(0, 1), "");
    EXPECT_EQ(list.Caption(1, 3), "");
    Dialogs().VerifyAllShown();

    Dialogs()
        .ExpectMessage("Index out of bounds")
        .ExpectMessage("Index out of bounds")
        .ExpectMessage("Index out of bounds")
        .ExpectMessage("Index out of bounds")
        .ExpectMessage("Index out of bounds")
        .ExpectMessage("Index out of bounds");
    // Six calls with the indexes 2, -1, 2, 0, 2 and 5 match the six messages, as 1 is the only
    // line there is. Zero is refused here too, although Text1(0) and Combo1(0) are valid.
    list.SetCaption(2, 2, "y");
    list.SetItemEnabled(-1, false);
    list.AddItemsInCombo(2, QString("z"));
    list.ClearItemsInCombo(0);
    EXPECT_EQ(list.ItemType(2), 0);
    EXPECT_EQ(list.TextToolTip(5), "");
    Dialogs().VerifyAllShown();
    for (const DialogRequest& shown : Dialogs().Shown()) EXPECT_EQ(shown.title, "Orvelline");
    EXPECT_EQ(list.Caption(1, 2), "x");
    EXPECT_EQ(list.LinesCount(), 1);
}

TEST(Properties, ListLineSelectsByPositionOrByExactValue) {
    struct Case {
        QString value;
        int defComboIndex;
        QString shown;
    };
    const std::vector<Case> cases = {
        {"x", -1, "x"}, {"x", 1, "y"}, {"x", 2, "x"}, {"y", 0, "x"}, {"X", -1, ""}, {"z", -1, ""},
    };
    // A position inside the list beats the value: with "x" and 1 the second item "y" is shown. A
    // position of -1, or 2 in a list of two, falls back to the value, which must match exactly, so
    // "X" and "z" select nothing.
    for (const Case& c : cases) {
        Properties list;
        list.AddLine("a", c.value, -1, QStringList{"x", "y"}, c.defComboIndex);
        EXPECT_EQ(list.ItemType(1), -1);
        EXPECT_EQ(list.Caption(1, 2), c.shown) << "value " << c.value.toStdString() << ", position " << c.defComboIndex;
    }
}

TEST(Properties, ItemsComeFromArraysAndOnlyAddItemsTakesASingleText) {
    Properties list;
    // A single text given to AddLine as the item source adds no item, while AddItemsInCombo
    // accepts the same text. The count of 3 below is "x" plus the two numbers of the list; the
    // bare 7 adds nothing.
    list.AddLine("one text", "x", -1, QString("x"));
    EXPECT_EQ(list.Combo1(1)->count(), 0);
    list.AddItemsInCombo(1, QString("x"));
    list.AddItemsInCombo(1, QVariantList{1, 2.5});
    list.AddItemsInCombo(1, 7);  // neither a text nor a list
    EXPECT_EQ(list.Combo1(1)->count(), 3);
    EXPECT_EQ(list.Combo1(1)->itemText(2), "2.5");
    // Adding items leaves the list without a selection.
    EXPECT_EQ(list.Caption(1, 2), "");

    list.AddLine("collection", "b", -1, QVariantList{"a", "b"});
    EXPECT_EQ(list.Caption(2, 2), "b");
    // Matching is case-sensitive on later writes as well. A value that is not among the items
    // clears the selection and does not keep the earlier "b".
    list.SetCaption(2, 2, "B");
    EXPECT_EQ(list.Caption(2, 2), "");
    list.SetCaption(2, 2, "a");
    EXPECT_EQ(list.Caption(2, 2), "a");
    // Removing the items empties the value, but the line remains a list line, type -1.
    list.ClearItemsInCombo(2);
    EXPECT_EQ(list.Caption(2, 2), "");
    EXPECT_EQ(list.ItemType(2), -1);
}

TEST(Properties, ValuesWrittenByCodeRaiseNoEvent) {
    Properties list;
    // Connected before the first AddLine, so the creation of lines is watched along with the later
    // writes.
    ChangeLog log(list);
    list.AddLine("text", "x");
    list.AddLine("list", "b", -1, QStringList{"a", "b"}, 0);
    list.SetCaption(1, 2, "new");
    list.SetCaption(2, 2, "b");
    // A missing value moves the selection from "b" to nothing. QComboBox signals index changes
    // made by code too, so the list itself has to keep this one from becoming a ValueChanged.
    list.SetCaption(2, 2, "missing");
    list.AddItemsInCombo(2, QStringList{"c"});
    list.ClearItemsInCombo(2);
    list.SetItemType(1, -1);
    EXPECT_TRUE(log.changes.empty());
}

TEST(Properties, TypingReportsEachKeyAndARefusalRestoresTextAndCaret) {
    Properties list;
    list.AddLine("name", "");
    // Only the second key is refused: "a" stays, then "b" turns the box into "ab" and is taken
    // back to "a" with the caret at 1.
    ChangeLog log(list, {2});
    QLineEdit* box = list.Text1(1);
    Type(box, "ab");
    ASSERT_EQ(log.changes.size(), 2u);
    EXPECT_EQ(log.changes[0].line, 1);
    EXPECT_EQ(log.changes[0].oldText, "");
    EXPECT_EQ(log.changes[1].oldText, "a");
    EXPECT_EQ(box->text(), "a");
    EXPECT_EQ(box->cursorPosition(), 1);

    // A refused key inside a selection puts the selection back.
    list.SetCaption(1, 2, "hello");
    // Selects "ell" in "hello", so the key would replace three characters. A refusal must bring
    // back the text and this selection.
    box->setSelection(1, 3);
    // The key is the first change for this log and the third for the earlier one. The earlier log
    // allows it, but this one is connected later, so its refusal is the answer that stands.
    ChangeLog refuseAll(list, {1});
    Type(box, "z");
    EXPECT_EQ(box->text(), "hello");
    EXPECT_EQ(box->selectionStart(), 1);
    EXPECT_EQ(box->selectionLength(), 3);
    EXPECT_EQ(log.changes.size(), 3u) << "the restore raises no second event";
}

TEST(Properties, DeleteSavesTheTextBeforeTheDeletion) {
    Properties list;
    list.AddLine("name", "abc");
    ChangeLog log(list, {1});
    QLineEdit* box = list.Text1(1);
    // From position 0, Delete turns "abc" into "bc". The old text therefore has to be saved before
    // the box handles the key, or the refusal would restore "bc".
    box->setCursorPosition(0);
    PressKey(box, Qt::Key_Delete);
    ASSERT_EQ(log.changes.size(), 1u);
    EXPECT_EQ(log.changes[0].oldText, "abc");
    EXPECT_EQ(box->text(), "abc");
}

TEST(Properties, AHostAssigningOldTextChangesWhatIsRestored) {
    Properties list;
    list.AddLine("name", "");
    QObject::connect(&list, &Properties::ValueChanged, &list, [](int32_t, QString& OldText, bool& Restore) {
        // OldText is a reference, so the restore uses what the host leaves in it: the box ends
        // with "host", neither the typed "q" nor the earlier empty text.
        OldText = "host";
        Restore = true;
    });
    Type(list.Text1(1), "q");
    EXPECT_EQ(list.Caption(1, 2), "host");
}

TEST(Properties, KeyDownPassesVirtualKeyCodesAndASwallowedKeyDoesNothing) {
    Properties list;
    list.AddLine("name", "abc");
    std::vector<int> codes;
    QObject::connect(&list, &Properties::KeyDown, &list, [&codes](int AtLine, int& KeyCode, int&) {
        EXPECT_EQ(AtLine, 1);
        codes.push_back(KeyCode);
        // Only Delete, code 46, is swallowed, and its effect is cancelled by writing 0 into the
        // reference argument.
        if (KeyCode == 46) KeyCode = 0;
    });
    QLineEdit* box = list.Text1(1);
    box->setCursorPosition(0);
    PressKey(box, Qt::Key_Delete);
    PressKey(box, Qt::Key_Insert);
    Type(box, "k");
    // A letter arrives as the code of its key, so a typed "k" is reported as 'K'. The untouched
    // Delete would have removed "a"; as it was swallowed, the "k" lands before the full "abc".
    EXPECT_EQ(codes, (std::vector<int>{46, 45, 'K'}));
    EXPECT_EQ(box->text(), "kabc");
}

// A key code set to 0 reaches the box's own key handling only: what a key types still comes in.
TEST(Properties, AHostThatZeroesEveryKeyCodeStillLetsCharactersIn) {
    Properties list;
    list.AddLine("name", "abc");
    ChangeLog log(list);
    QObject::connect(&list, &Properties::KeyDown, &list, [](int, int& KeyCode, int&) { KeyCode = 0; });
    QLineEdit* box = list.Text1(1);
    box->setCursorPosition(3);
    // Both characters come in and give "abcx1". Left is swallowed, so the caret stays at the end
    // and Delete has nothing to remove. Backspace carries the character "\b", so it still works
    // and removes the "1". That makes three changes, the last with "abcx1" as its old text.
    Type(box, "x1");
    PressKey(box, Qt::Key_Left);
    PressKey(box, Qt::Key_Delete);
    PressKey(box, Qt::Key_Backspace, "\b");
    EXPECT_EQ(box->text(), "abcx");
    ASSERT_EQ(log.changes.size(), 3u);
    EXPECT_EQ(log.changes[2].oldText, "abcx1");
}

TEST(Properties, ChoosingAnotherItemReportsThePreviousItemAndCannotBeRefused) {
    Properties list;
    list.AddLine("list", "a", -1, QStringList{"a", "b", "c"});
    // The log asks to refuse both changes, yet the chosen items stay: for a list line the restore
    // flag has no effect.
    ChangeLog log(list, {1, 2});
    QComboBox* choice = list.Combo1(1);
    choice->setCurrentIndex(2);  // as the drop-down does when the user picks "c"
    // Choosing the current item again is no change of index, so there is still one report.
    choice->setCurrentIndex(2);
    ASSERT_EQ(log.changes.size(), 1u);
    EXPECT_EQ(log.changes[0].line, 1);
    EXPECT_EQ(log.changes[0].oldText, "a");
    EXPECT_EQ(list.Caption(1, 2), "c");

    // After a code write the user's next pick reports the written item as the old one.
    list.SetCaption(1, 2, "b");
    // Up moves from "b" to "a". The reported old item is the "b" written by code, so silent writes
    // must still update the remembered value; otherwise "c" would be reported.
    PressKey(choice, Qt::Key_Up);
    ASSERT_EQ(log.changes.size(), 2u);
    EXPECT_EQ(log.changes[1].oldText, "b");
    EXPECT_EQ(list.Caption(1, 2), "a");
}

TEST(Properties, DisabledLinesStayDisabledWhenTheControlIsEnabledAgain) {
    Properties list;
    AddTextLines(list, 2);
    list.AddLine("list", "", -1, QStringList{"a"});
    list.SetItemEnabled(2, false);
    list.SetItemEnabled(3, false);
    list.setEnabled(false);
    EXPECT_FALSE(list.Text1(1)->isEnabled());
    list.setEnabled(true);
    EXPECT_TRUE(list.Text1(1)->isEnabled());
    EXPECT_FALSE(list.Text1(2)->isEnabled());
    EXPECT_FALSE(list.Combo1(3)->isEnabled());
    EXPECT_EQ(std::vector<bool>({list.ItemEnabled(1), list.ItemEnabled(2), list.ItemEnabled(3)}),
              std::vector<bool>({true, false, false}));
    list.SetItemEnabled(2, true);
    EXPECT_TRUE(list.Text1(2)->isEnabled());
}

TEST(Properties, LinesStackWithOverlappingBordersAndTheScrollBarShowsWhenTheyDoNotFit) {
    auto list = MakeShownWindow<Properties>(300, 200);
    AddTextLines(*list, 10);
    EXPECT_EQ(list->Text1(1)->y(), -1);
    EXPECT_EQ(list->Text1(2)->y(), 19);
    EXPECT_EQ(list->Label1(2)->y(), 22);
    EXPECT_EQ(list->Line1(2)->geometry(), QRect(-1, 39, 76, 1));
    EXPECT_EQ(list->Picture1->height(), 211);
    EXPECT_TRUE(list->VScroll1->isHidden());
    EXPECT_EQ(list->Text1(1)->geometry(), QRect(75, -1, 225, 21));

    // One pixel less than the 200 the lines need brings up the scroll bar. Its 16 pixels come off
    // the value column: 300 - 75 - 16 = 209, for drop-down lists as for text boxes.
    list->resize(300, 199);
    ProcessPendingEvents();
    EXPECT_FALSE(list->VScroll1->isHidden());
    EXPECT_TRUE(list->VScroll1->isEnabled());
    EXPECT_EQ(list->Text1(1)->width(), 209);
    EXPECT_EQ(list->Combo1(5)->width(), 209);
    EXPECT_EQ(list->Text1(10)->y(), 179) << "a resize never moves lines up or down";

    list->resize(300, 150);
    ProcessPendingEvents();
    // The range is the height of the line area minus the visible height: 211 - 150 = 61. At the
    // maximum the area therefore stands at -61.
    EXPECT_EQ(list->VScroll1->maximum(), 61);
    EXPECT_EQ(list->VScroll1->pageStep(), 150);
    EXPECT_EQ(list->VScroll1->geometry(), QRect(284, 0, 16, 150));
    list->VScroll1->setValue(61);
    EXPECT_EQ(list->Picture1->y(), -61);
    EXPECT_EQ(list->Label2->y(), 0) << "the splitter stays while the lines scroll";

    // Once everything fits again the view returns to the top, as no scroll bar could bring it back.
    list->resize(300, 400);
    ProcessPendingEvents();
    EXPECT_TRUE(list->VScroll1->isHidden());
    EXPECT_EQ(list->Picture1->y(), 0);
}

// Driven while hidden, the control lays its lines out from the place it is given.
TEST(Properties, AHiddenControlLaysOutWhenItIsPlaced) {
    Properties list;
    AddTextLines(list, 10);
    // Qt holds back the resize event of a hidden widget until it is shown, so the layout checked
    // below has to happen in Move itself.
    list.Move(5, 6, 300, 150);
    ASSERT_FALSE(list.isVisible());
    EXPECT_EQ(list.pos(), QPoint(5, 6));
    // isVisible() would be false for a child of a hidden control. isVisibleTo() tells whether the
    // bar would appear once the control is shown.
    EXPECT_TRUE(list.VScroll1->isVisibleTo(&list));
    EXPECT_EQ(list.VScroll1->geometry(), QRect(284, 0, 16, 150));
    EXPECT_EQ(list.Text1(1)->width(), 209);
    EXPECT_EQ(list.Label2->height(), 150);
    // At 300 pixels high the ten lines fit again, so the boxes regain the bar's width: 400 - 75 =
    // 325.
    list.Move(5, 6, 400, 300);
    EXPECT_FALSE(list.VScroll1->isVisibleTo(&list));
    EXPECT_EQ(list.Text1(10)->geometry(), QRect(75, 179, 325, 21));
}

TEST(Properties, ClearEmptiesTheListAndTheNextLineStartsAtTheTop) {
    auto list = MakeShownWindow<Properties>(300, 100);
    AddTextLines(*list, 10);
    // Scrolled down first, so Clear has a position to undo. Without that reset the next line would
    // be laid out above the visible part.
    list->VScroll1->setValue(50);
    list->Clear();
    EXPECT_EQ(list->LinesCount(), 0);
    EXPECT_EQ(list->Picture1->height(), 100);
    EXPECT_TRUE(list->VScroll1->isHidden());
    EXPECT_EQ(list->Picture1->y(), 0);
    list->AddLine("again", "v");
    EXPECT_EQ(list->LinesCount(), 1);
    EXPECT_EQ(list->Text1(1)->y(), -1);
    EXPECT_EQ(list->Caption(1, 1), "again");
}

TEST(Properties, AHostMayClearTheListFromInsideAnEvent) {
    Properties list;
    list.AddLine("text", "");
    list.AddLine("list", "a", -1, QStringList{"a", "b"});
    // Clear removes the very line whose event is running, and the restore is requested afterwards.
    // The list must notice that the line is gone and leave its box alone. The list line is tried
    // first, then a text line.
    QObject::connect(&list, &Properties::ValueChanged, &list, [&list](int32_t, QString&, bool& Restore) {
        list.Clear();
        Restore = true;
    });
    list.Combo1(2)->setCurrentIndex(1);
    EXPECT_EQ(list.LinesCount(), 0);
    list.AddLine("text", "");
    Type(list.Text1(1), "x");
    EXPECT_EQ(list.LinesCount(), 0);
}

TEST(Properties, MiddleWidthTakesAnyValueButTheSplitterDragKeepsLimits) {
    auto list = MakeShownWindow<Properties>(300, 100);
    AddTextLines(*list, 3);
    EXPECT_EQ(list->MiddleWidth(), 73);
    // Set by code, 5 is accepted although a drag stops at 10. The three columns follow from it:
    // the name is 5 wide, the splitter stands at 5 and the box begins 2 further right, at 7.
    list->SetMiddleWidth(5);
    EXPECT_EQ(list->MiddleWidth(), 5);
    EXPECT_EQ(list->Label1(1)->width(), 5);
    EXPECT_EQ(list->Text1(1)->x(), 7);
    EXPECT_EQ(list->Label2->x(), 5);

    struct Case {
        int lines;
        int dragTo;
        int expected;
    };
    // Three lines fit in 100 pixels; ten need the scroll bar, whose 16 pixels the right limit keeps free.
    const std::vector<Case> cases = {{3, 3, 10}, {3, 40, 40}, {3, 290, 278}, {10, 270, 262}, {10, 200, 200}};
    // A drag to 3 stops at the lower limit of 10. A drag to 290 stops at 278, which is 22 short of
    // the width of 300, and with the scroll bar the limit falls by another 16 to 262. Targets
    // between the limits are taken as they are.
    for (const Case& c : cases) {
        list->Clear();
        AddTextLines(*list, c.lines);
        DragSplitter(*list, c.dragTo);
        EXPECT_EQ(list->MiddleWidth(), c.expected) << c.lines << " lines, dragged to " << c.dragTo;
        EXPECT_EQ(list->Label2->x(), c.expected);
        EXPECT_EQ(list->Text1(1)->x(), c.expected + 2);
    }

    // Only the left button drags.
    SendMouse(list->Label2, QEvent::MouseButtonPress, {1, 5}, Qt::RightButton, Qt::RightButton);
    // The last drag left the splitter at 200, and this move would carry it far to the left if the
    // right button counted.
    SendMouse(list->Label2, QEvent::MouseMove, {-100, 5}, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(list->Label2->x(), 200);
}

TEST(Properties, ClicksOnANameReachTheHostAndADoubleClickGoesToTheEditor) {
    auto list = MakeShownWindow<Properties>(300, 100);
    list->AddLine("enabled", "first");
    list->AddLine("disabled", "second");
    list->SetItemEnabled(2, false);
    list->AddLine("list", "b", -1, QStringList{"a", "b"});
    QStringList events;
    QObject::connect(list.get(), &Properties::ClickAtLabel, list.get(),
                     [&events](int32_t AtLine) { events << QString("click %1").arg(AtLine); });
    QObject::connect(list.get(), &Properties::DblClickAtLabel, list.get(),
                     [&events](int32_t AtLine) { events << QString("double %1").arg(AtLine); });
    // Sends the four events Qt delivers for a double click. The first press and release give the
    // host its click and the third event the double click, so each call must add one "click" and
    // one "double" in that order.
    auto doubleClick = [&list](int line) {
        QLabel* name = list->Label1(line);
        SendMouse(name, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        SendMouse(name, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
        SendMouse(name, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        SendMouse(name, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    };

    doubleClick(2);
    EXPECT_EQ(list->Text1(2)->selectedText(), "second");
    // The text of a disabled line is still selected, but its box must not take the focus.
    // focusWidget() names the child that last asked for the focus, so the check does not depend on
    // the window being active.
    EXPECT_NE(list->focusWidget(), list->Text1(2));
    doubleClick(1);
    EXPECT_EQ(list->Text1(1)->selectedText(), "first");
    EXPECT_EQ(list->focusWidget(), list->Text1(1));
    doubleClick(3);
    EXPECT_EQ(list->focusWidget(), list->Combo1(3));
    EXPECT_EQ(events, QStringList({"click 2", "double 2", "click 1", "double 1", "click 3", "double 3"}));
}

TEST(Properties, MouseOnAValueBoxReportsLineButtonAndPosition) {
    Properties list;
    AddTextLines(list, 2);
    std::vector<QString> reports;
    auto record = [&reports](const char* kind) {
        // The returned function copies the pointer to the kind, which is a string literal, and
        // holds the report list by reference, so the list must outlive the events.
        return [&reports, kind](int Index, int Button, int Shift, float x, float Y) {
            reports.push_back(QString("%1 %2 %3 %4 %5 %6").arg(kind).arg(Index).arg(Button).arg(Shift).arg(x).arg(Y));
        };
    };
    QObject::connect(&list, &Properties::MouseDownAtText, &list, record("down"));
    QObject::connect(&list, &Properties::MouseUpAtText, &list, record("up"));
    SendMouse(list.Text1(2), QEvent::MouseButtonPress, {7, 4}, Qt::RightButton, Qt::RightButton);
    SendMouse(list.Text1(2), QEvent::MouseButtonRelease, {7, 4}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(reports, (std::vector<QString>{"down 2 2 0 7 4", "up 2 2 0 7 4"}));
}

TEST(Properties, LineLookAndToolTips) {
    Properties list;
    list.AddLine("text", "v");
    // The last argument, 240, is the least width of the opened drop-down view, not of the box in
    // the line.
    list.AddLine("list", "a", -1, QStringList{"a"}, -1, 240);
    list.SetLabelForeColor(2, 255);
    EXPECT_EQ(list.LabelForeColor(2), 255);
    // The colour number holds red in its lowest byte, so 255 is pure red and not blue.
    EXPECT_EQ(list.Label1(2)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    list.SetTextToolTip(2, "choices");
    list.SetLabelToolTip(1, "name tip");
    EXPECT_EQ(list.Combo1(2)->toolTip(), "choices");
    EXPECT_EQ(list.TextToolTip(2), "choices");
    EXPECT_EQ(list.LabelToolTip(1), "name tip");
    EXPECT_EQ(list.Combo1(2)->view()->minimumWidth(), 240);

    // Turning a text line into a list line keeps its items and texts.
    list.SetItemType(1, 1);
    EXPECT_EQ(list.ItemType(1), -1);
    EXPECT_TRUE(list.Text1(1)->isHidden());
    EXPECT_FALSE(list.Combo1(1)->isHidden());
    EXPECT_EQ(list.Text1(1)->text(), "v");
}

TEST(Properties, PictureOfAFilledList) {
    auto window = MakeShownWindow<QWidget>(260, 170);
    auto* list = new Properties(window.get());
    list->setGeometry(5, 5, 250, 160);
    list->AddLine("overlayID", "12");
    list->SetItemEnabled(1, false);
    list->AddLine("selectAction", "14", -1, QStringList{"14", "15"});
    list->SetLabelForeColor(2, 255);
    list->AddLine("upAction", "", -1, QStringList{"3", "4"});
    for (const char* name : {"downAction", "leftAction", "rightAction"}) list->AddLine(name, "", -1, QStringList{"3"});
    for (const char* name : {"left", "top", "width", "height"}) list->AddLine(name, "100");
    list->show();
    ProcessPendingEvents();
    // The ten lines need 200 pixels and the list is 160 high, so the picture must include the
    // scroll bar.
    EXPECT_FALSE(list->VScroll1->isHidden());
    SaveWindowPicture(*window, "Properties_filled");
}

TEST(Properties, AChangeWithoutAKeyRestoresTheBoxsOwnText) {
    Properties list;
    AddTextLines(list, 2);
    ChangeLog log(list, {2});
    Type(list.Text1(1), "k");
    QLineEdit* box = list.Text1(2);
    SendMouse(box, QEvent::MouseButtonPress, {3, 3}, Qt::MiddleButton, Qt::MiddleButton);
    box->insert("pasted");  // what the middle button's release does
    ASSERT_EQ(log.changes.size(), 2u);
    EXPECT_EQ(log.changes[1].oldText, "value2");
    EXPECT_EQ(box->text(), "value2");
}

// A host's lines left for later are made, once and before any other, by the
// first thing that reads or changes a line or shows the control; placing and
// sizing the control do not make them.
TEST(Properties, LinesLeftForLaterAreMadeWhenFirstNeeded) {
    struct Case {
        const char* access;
        std::function<void(Properties&)> use;
    };
    // Each entry is a different first access to the waiting lines. Those that read or change a
    // line check their own result too.
    const Case cases[] = {
        {"LinesCount", [](Properties& list) { list.LinesCount(); }},
        {"Caption", [](Properties& list) { EXPECT_EQ(list.Caption(2, 2), "b"); }},
        {"SetLabelForeColor", [](Properties& list) { list.SetLabelForeColor(1, 255); }},
        {"Text1", [](Properties& list) { EXPECT_EQ(list.Text1(1)->text(), "a"); }},
        {"AddLine", [](Properties& list) { list.AddLine("third", "c"); }},
        {"Clear", [](Properties& list) { list.Clear(); }},
        {"show", [](Properties& list) { list.show(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.access);
        Properties list;
        int made = 0;
        // The callback itself calls AddLine, which also triggers waiting lines. The list must
        // therefore drop the callback before running it, or it would call itself again; the
        // counter would show a second run.
        list.AddLinesWhenNeeded([&] {
            ++made;
            list.AddLine("first", "a");
            list.AddLine("second", "b", -1, QStringList{"a", "b"});
        });
        // The size and the middle width are given while the lines still wait. They must be
        // remembered for the later layout without making the lines, as the count of 0 confirms.
        list.Move(0, 0, 200, 30);
        list.SetMiddleWidth(60);
        ASSERT_EQ(made, 0);
        c.use(list);
        EXPECT_EQ(made, 1);
        // A second access must not run the callback again.
        list.LinesCount();
        EXPECT_EQ(made, 1);
        // Clear has made the two lines and then removed them, so there is nothing left to compare.
        if (std::string(c.access) == "Clear") continue;
        // In the AddLine case these checks also prove the order: the waiting lines come first and
        // the new one becomes the third.
        EXPECT_EQ(list.Caption(1, 1), "first");
        EXPECT_EQ(list.Caption(2, 1), "second");
        EXPECT_EQ(list.Text1(2)->y(), list.Text1(1)->y() + 20);
        EXPECT_EQ(list.Label1(1)->width(), 60);
        // Two lines end at 19 + 21 = 40 pixels, more than the given height of 30, so the bar is
        // needed in every case.
        EXPECT_TRUE(list.VScroll1->isVisibleTo(&list)) << "laid out for the size it was given while they waited";
    }
}

// The value editors' templates wait for the first line (or for being asked for):
// a list that stays empty never lays out a text box.
TEST(Properties, ValueEditorTemplatesAreMadeWithTheFirstLine) {
    Properties list;
    EXPECT_TRUE(list.Picture1->findChildren<QLineEdit*>().isEmpty());
    EXPECT_TRUE(list.Picture1->findChildren<QComboBox*>().isEmpty());
    list.AddLine("name", "v");
    // Two of each kind are the template and the line's own widget. A text line gets a drop-down
    // list as well, which later allows its type to be switched.
    EXPECT_EQ(list.Picture1->findChildren<QLineEdit*>().size(), 2);
    EXPECT_EQ(list.Picture1->findChildren<QComboBox*>().size(), 2);
    EXPECT_EQ(list.Text1(1)->geometry().top(), -1) << "below the template, as the first line always lay";

    Properties asked;
    // Asking for index 0 is enough to make the templates, without any line. They stay hidden, and
    // the count of 0 at the end shows that they are not lines.
    for (QWidget* model : std::initializer_list<QWidget*>{asked.Text1(0), asked.Combo1(0)}) {
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->isHidden());
        EXPECT_EQ(model->property("Index").toInt(), 0);
        EXPECT_EQ(model->height(), 21);
    }
    EXPECT_EQ(asked.Text1(0)->objectName(), "Text1");
    EXPECT_EQ(asked.LinesCount(), 0);
}
