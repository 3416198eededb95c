#include "platform/listview.h"

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
}

QTreeWidgetItem* ListView::AddItem(const QString& text) {
    auto* item = new QTreeWidgetItem(this, QStringList{text});  // owned by the list
    if (ItemCount() == 1) setCurrentItem(item);
    return item;
}

QTreeWidgetItem* ListView::Item(int index) const {
    return index >= 1 && index <= ItemCount() ? topLevelItem(index - 1) : nullptr;
}

QTreeWidgetItem* ListView::SelectedItem() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}
