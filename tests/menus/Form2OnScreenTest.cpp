// The action-list editor shown and used with the mouse and the keyboard as a
// user goes it, with pictures to look at.

#include "ActionEditorFixture.h"
#include "services/cToolTipNew.h"
#include "support/TestInput.h"

namespace {

// The mouse helpers send their events to the top-level window at a position mapped from the target
// widget, so whatever lies at that point takes part in the test. Positions are read from live
// geometry and mean something only once ShownEditor has run.
class Form2OnScreenTest : public ActionEditorTest {
protected:
    // A shown editor with the project's titles and menus listed.
    Form2& ShownEditor() {
        // The lists are filled before the window is shown, and the pending events run last, so
        // that layout is settled before a test reads item rectangles.
        Form2& editor = ListedEditor();
        editor.show();
        ProcessPendingEvents();
        return editor;
    }

    static QPoint InWindow(QWidget& widget, QPoint at) { return widget.mapTo(widget.window(), at); }

    static void ClickAt(QWidget& widget, QPoint at) { WindowClick(*widget.window(), InWindow(widget, at)); }
    static void ClickWidget(QWidget& widget) { ClickAt(widget, widget.rect().center()); }
    // Here row counts from 0, as in QListWidget, while ClickRow and DoubleClickRow count from 1.
    // Item rectangles are relative to the viewport, so mapping starts there; starting from the
    // list itself would lose its frame.
    static void ClickEntry(QListWidget& list, int row) {
        ClickAt(*list.viewport(), list.visualItemRect(list.item(row)).center());
    }
    // The row is 1-based like ListView::Item, hence row - 1 for the model, but the column stays
    // 0-based: the default 1 is the second column.
    static void ClickRow(ListView& list, int row, int column = 1) {
        const QRect cell = list.visualRect(list.model()->index(row - 1, column));
        ClickAt(*list.viewport(), cell.center());
    }
    // Replays what a real double click delivers: a full click, then the double-click event in
    // place of a second press, then its release. The first click loads the row into the editor,
    // the double click opens edit mode. The position is computed once, so the row must not move in
    // between.
    static void DoubleClickRow(ListView& list, int row) {
        QWidget& window = *list.window();
        const QPoint at = InWindow(*list.viewport(), list.visualItemRect(list.Item(row)).center());
        WindowClick(window, at);
        WindowMouse(window, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        WindowMouse(window, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    static void PressKey(QWidget& focus, Qt::Key key) {
        // Focus is set first because the shortcuts under test depend on which control has it.
        focus.setFocus();
        ::PressKey(&focus, key);
    }
};

}  // namespace

TEST_F(Form2OnScreenTest, ActionsAreComposedWithClicksAndKeys) {
    Form2& editor = ShownEditor();

    // A chapter to play: the kind, the title, the chapter, then "Add Action to list".
    ClickEntry(*editor.List1, 2);
    EXPECT_EQ(editor.List1->currentRow(), 2);
    // Image1's geometry is relative to its parent, so the row's top is carried from viewport to
    // list to parent before the two are compared.
    EXPECT_EQ(editor.Image1->geometry().top(), editor.List1->y() + editor.List1->viewport()->y() +
                                                   editor.List1->visualItemRect(editor.List1->item(2)).top() + 1)
        << "the marker beside the chosen kind";
    ClickRow(*editor.lstTitles, 1);
    // The title itself plus four chapter rows. The assertion is fatal because the next click needs
    // row 3 to exist.
    ASSERT_EQ(editor.lstChapters->ItemCount(), 5);
    ClickRow(*editor.lstChapters, 3, 4);  // on its name column: the whole row is taken
    EXPECT_TRUE(editor.TargetPending());
    ClickWidget(*editor.Command1);
    // Kind, then two ids: 4 from the title's row and 73 from the third chapter row.
    EXPECT_EQ(RowTexts(*editor.lstActions), QStringList({"PlayAction|4|73"}));

    // A menu to go to, and a button of it to focus.
    ClickEntry(*editor.List1, 4);
    ClickRow(*editor.lstMenus, 3);
    ClickWidget(*editor.Command1);
    ClickEntry(*editor.List1, 5);
    // The last row is now the transition to menu 60, so its buttons are offered, and the click
    // below picks button 61.
    EXPECT_EQ(editor.Label2->text(), "Select Button from menu in latest MenuTransitionAction");
    ClickRow(*editor.lstButtons, 1, 0);
    ClickWidget(*editor.Command1);
    // An audio track, picked with the arrow keys.
    ClickEntry(*editor.List1, 1);
    ClickRow(*editor.lstTracks, 1);
    // Moves from row 1, the video track, to row 2, the audio track 01wb. The title is not clicked
    // again; the new row takes its 4 from the title chosen for the first action.
    PressKey(*editor.lstTracks, Qt::Key_Down);
    EXPECT_EQ(editor.lstTracks->SelectedItem(), editor.lstTracks->Item(2));
    ClickWidget(*editor.Command1);
    EXPECT_EQ(RowTexts(*editor.lstActions), QStringList({"PlayAction|4|73", "MenuTransitionAction|60|",
                                                         "ButtonTransitionAction|61|", "AudioSelectAction|4|01wb"}));
    ClickRow(*editor.lstActions, 3);
    ProcessPendingEvents();
    SaveWindowPicture(editor, "Form2_rows");

    // Edit the first row into another chapter; Esc leaves edit mode, Delete removes.
    DoubleClickRow(*editor.lstActions, 1);
    EXPECT_EQ(editor.EditIndex(), 1);
    EXPECT_EQ(editor.List1->currentRow(), 2) << "the row was loaded back by its click";
    EXPECT_EQ(editor.Command1->text(), "Update Action in list");
    ProcessPendingEvents();
    SaveWindowPicture(editor, "Form2_edit");
    // The fifth chapter row has id 78, so the update turns PlayAction|4|73 into PlayAction|4|78 in
    // place.
    ClickRow(*editor.lstChapters, 5);
    ClickWidget(*editor.Command1);
    EXPECT_EQ(RowText(editor.lstActions->Item(1)), "PlayAction|4|78");
    DoubleClickRow(*editor.lstActions, 2);
    PressKey(*editor.lstActions, Qt::Key_Escape);
    EXPECT_EQ(editor.EditIndex(), 0);
    EXPECT_TRUE(editor.isVisible()) << "Esc in edit mode keeps the window";
    // Edit mode is already off here, so this covers Delete as a plain removal: four rows become
    // three.
    ClickRow(*editor.lstActions, 4);
    PressKey(*editor.lstActions, Qt::Key_Delete);
    EXPECT_EQ(editor.lstActions->ItemCount(), 3);

    // Enter is Ok.
    Shared().DialogOK = false;
    // The key goes to the list, not to the button; Command3 is the default button and gets it from
    // there. No answer is prepared for the question about adding changes, so no picked target may
    // be pending.
    PressKey(*editor.lstActions, Qt::Key_Return);
    EXPECT_TRUE(Shared().DialogOK);
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(Form2OnScreenTest, TheTypeListShowsTheTipOfTheEntryUnderThePointer) {
    Form2& editor = ShownEditor();
    QWidget& viewport = *editor.List1->viewport();
    WindowMouseMove(editor, InWindow(viewport, editor.List1->visualItemRect(editor.List1->item(3)).center()));
    // Calling the timer's handler directly brings the tip up without waiting for its delay.
    editor.TipManager->tmrDelay_Timer();
    QLabel* tip = editor.TipManager->TipWindow();
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), "Play a specific movie/title from where it stop (not working in my tests)");
    SaveWindowPicture(*tip, "Form2_tip");
    SaveWindowPicture(editor, "Form2_pointer_on_entry_3");

    const QRect last = editor.List1->visualItemRect(editor.List1->item(5));
    // Three pixels under the last entry is still aimed at the list but hits no entry. The timer is
    // not run again, so the move itself has to hide the tip.
    WindowMouseMove(editor, InWindow(viewport, QPoint(last.center().x(), last.bottom() + 3)));
    EXPECT_FALSE(tip->isVisible()) << "below the last entry there is no tip";
}
