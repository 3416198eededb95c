#include "platform/listview.h"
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
    list.clear();
    list.AddItem("Subtitle");
    EXPECT_EQ(list.SelectedItem(), list.Item(1));
}
