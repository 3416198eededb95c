/*
 * Exercises a list whose rows are tree widget items, counted from 1 while their columns count from
 * 0. Rows are appended, inserted, removed, looked up by key and clicked, and after each kind of
 * change the selection is checked. Appending to an empty list selects the new row; inserting never
 * selects, and the selection follows its item when rows move.
 */
#include "platform/listview.h"
#include "support/TestInput.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>

TEST(ListView, RowsWithSubItemsWorkWhileHidden) {
    ListView list;
    list.setHeaderLabels({"Track", "Name-Language", "Info"});
    EXPECT_EQ(list.headerItem()->text(1), "Name-Language");  // column header 2
    EXPECT_EQ(list.SelectedItem(), nullptr);

    QTreeWidgetItem* first = list.AddItem("Video");
    first->setText(1, "Main");
    list.AddItem("Audio")->setText(2, "SamplesPerSec: 48000");
    EXPECT_FALSE(list.isVisible());
    ASSERT_EQ(list.ItemCount(), 2);
    EXPECT_EQ(list.SelectedItem(), first) << "the first row added to an empty list is selected";
    EXPECT_EQ(list.Item(1), first);
    EXPECT_EQ(list.Item(2)->text(0), "Audio");
    EXPECT_EQ(list.Item(2)->text(2), "SamplesPerSec: 48000");
    EXPECT_EQ(list.Item(0), nullptr);
    EXPECT_EQ(list.Item(3), nullptr);

    list.setCurrentItem(list.Item(2));
    EXPECT_EQ(list.SelectedItem(), list.Item(2)) << "one selected row at most";
    EXPECT_EQ(list.selectedItems().size(), 1);
    // Clearing makes the list empty again, so the next row added is selected just as the very
    // first was.
    list.clear();
    list.AddItem("Subtitle");
    EXPECT_EQ(list.SelectedItem(), list.Item(1));
}

TEST(ListView, RowsInsertedAtAPlaceAndRemovedLeaveTheSelectionAlone) {
    ListView list;
    QTreeWidgetItem* second = list.InsertItem(1, "2");
    EXPECT_EQ(list.SelectedItem(), nullptr) << "an inserted row is not selected, even in an empty list";
    list.InsertItem(1, "1");
    // Row 3 is one past the two rows present, so this appends; 99 does too, giving 1, 2, 4, 5
    // before "3" goes in at row 3.
    list.InsertItem(3, "4");
    list.InsertItem(99, "5");
    list.InsertItem(3, "3");
    QStringList texts;
    for (int r = 1; r <= list.ItemCount(); ++r) texts << list.Item(r)->text(0);
    EXPECT_EQ(texts, QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(list.SelectedItem(), nullptr);

    list.setCurrentItem(second);
    // The new row takes row 2 and pushes the selected item to row 3; removing row 1 then brings it
    // back to row 2.
    list.InsertItem(2, "1.5");
    EXPECT_EQ(list.SelectedItem(), second);
    list.RemoveItem(1);
    // Row 0 and the row after the last do not exist, and removing them changes nothing: six rows
    // less one leaves five.
    list.RemoveItem(0);
    list.RemoveItem(list.ItemCount() + 1);
    EXPECT_EQ(list.ItemCount(), 5);
    EXPECT_EQ(list.Item(1)->text(0), "1.5");
    EXPECT_EQ(list.SelectedItem(), second);
}

TEST(ListView, RowKeysFindTheirRows) {
    ListView list;
    list.setHeaderLabels({"Type", "Name"});
    list.AddItem("title", "k7");
    QTreeWidgetItem* unkeyed = list.AddItem("other");
    QTreeWidgetItem* keyed = list.AddItem("chapter", "k12");
    EXPECT_EQ(list.ItemByKey("k12"), keyed);
    EXPECT_EQ(list.ItemByKey("k7"), list.Item(1));
    EXPECT_EQ(ListView::Key(*keyed), "k12");
    EXPECT_EQ(ListView::Key(*unkeyed), "");
    // The empty key finds nothing although the unkeyed row answers "" for its key; the others show
    // that case counts and that part of "k12" is no match.
    for (const char* missing : {"", "K12", "k1", "12"}) EXPECT_EQ(list.ItemByKey(missing), nullptr) << missing;
    EXPECT_EQ(list.SelectedItem(), list.Item(1)) << "keys leave the selection alone";
    list.clear();
    EXPECT_EQ(list.ItemByKey("k7"), nullptr);
}

namespace {

// A click of the left button on one cell, as the user makes it.
void ClickCell(ListView& list, int row, int column) {
    // The model counts rows from 0, hence row - 1; the cell's rectangle is in the viewport's
    // coordinates, so the click goes to the viewport and not to the list.
    Click(list.viewport(), list.visualRect(list.model()->index(row - 1, column)).center());
}

}  // namespace

TEST(ListView, FullRowSelectionLetsAClickOnASubItemTakeTheRow) {
    auto list = MakeShownWindow<ListView>(400, 120);
    list->setHeaderLabels({"Track", "Name-Language", "Info"});
    for (const char* kind : {"Video", "Audio"}) list->AddItem(kind)->setText(2, "info");
    EXPECT_FALSE(list->FullRowSelect());
    // Row 1 has been selected since it was added, so a click that takes no row leaves it selected.
    ClickCell(*list, 2, 2);
    EXPECT_EQ(list->SelectedItem(), list->Item(1)) << "a sub-item takes no row without full-row selection";
    ClickCell(*list, 2, 0);
    EXPECT_EQ(list->SelectedItem(), list->Item(2));
    SaveWindowPicture(*list, "ListViewItemTextSelect");

    list->SetFullRowSelect(true);
    ClickCell(*list, 1, 2);
    EXPECT_EQ(list->SelectedItem(), list->Item(1));
    SaveWindowPicture(*list, "ListViewFullRowSelect");
}
