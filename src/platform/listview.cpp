/*
 * Keeps rows as top-level items of a QTreeWidget, turning the callers' count from 1 into Qt's from
 * 0. A row's key is stored in the item itself, so a lookup scans the rows and there is no index to
 * keep in step. The full-row flag is read by both the delegate, when painting, and
 * selectionCommand, so highlight and selection follow the same rule.
 */
#include "platform/listview.h"

#include <algorithm>
#include <QStyledItemDelegate>

namespace {

constexpr int kKeyRole = Qt::UserRole + 1;

// Without full-row selection a selected row is highlighted in its item text only.
class ItemTextSelectionDelegate : public QStyledItemDelegate {
public:
    explicit ItemTextSelectionDelegate(ListView& list) : QStyledItemDelegate(&list), list_(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Changes only how the cell is painted; the row stays selected in the selection model.
        if (!list_.FullRowSelect() && index.column() != 0) option->state &= ~QStyle::State_Selected;
    }

private:
    const ListView& list_;
};

}  // namespace

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setItemDelegate(new ItemTextSelectionDelegate(*this));  // owned by the list
}

QTreeWidgetItem* ListView::AddItem(const QString& text, const QString& key) {
    auto* item = new QTreeWidgetItem(this, QStringList{text});  // owned by the list
    if (!key.isEmpty()) item->setData(0, kKeyRole, key);
    // The count already includes the new row, so 1 means the list was empty.
    if (ItemCount() == 1) setCurrentItem(item);
    return item;
}

QTreeWidgetItem* ListView::InsertItem(int index, const QString& text) {
    auto* item = new QTreeWidgetItem(QStringList{text});
    // With 3 rows, index 9 is clamped to 4 and goes in at Qt's 3, after the last; 0 becomes the
    // top.
    insertTopLevelItem(std::clamp(index, 1, ItemCount() + 1) - 1, item);  // owned by the list
    return item;
}

// Deleting an item takes it out of the tree, and deleting the nullptr of an outside index does
// nothing.
void ListView::RemoveItem(int index) { delete Item(index); }

QTreeWidgetItem* ListView::ItemByKey(const QString& key) const {
    // Rows without a key read back as empty, so an empty key would match the first of them.
    if (key.isEmpty()) return nullptr;
    for (int i = 0; i < ItemCount(); ++i)
        if (Key(*topLevelItem(i)) == key) return topLevelItem(i);
    return nullptr;
}

QString ListView::Key(const QTreeWidgetItem& item) { return item.data(0, kKeyRole).toString(); }

QTreeWidgetItem* ListView::Item(int index) const {
    return index >= 1 && index <= ItemCount() ? topLevelItem(index - 1) : nullptr;
}

QTreeWidgetItem* ListView::SelectedItem() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void ListView::SetFullRowSelect(bool on) {
    fullRowSelect_ = on;
    setAllColumnsShowFocus(on);
    // The delegate sees the new flag only when cells are painted again.
    viewport()->update();
}

QItemSelectionModel::SelectionFlags ListView::selectionCommand(const QModelIndex& index, const QEvent* event) const {
    // Without full-row selection only the item text, column 0, takes a row.
    if (!fullRowSelect_ && index.isValid() && index.column() != 0) return QItemSelectionModel::NoUpdate;
    // An invalid index, as for a press below the last row, also comes here.
    return QTreeWidget::selectionCommand(index, event);
}
