#pragma once
// The list-view control in report view, on a Qt tree widget: rows with an item
// text, sub-items and an optional key, addressed as the windows address them.
// Column header i is the header item's text at index i - 1; sub-item i of a row
// is its text in column i. It works the same whether it is shown or not.

#include <QTreeWidget>

class ListView : public QTreeWidget {
    Q_OBJECT

public:
    explicit ListView(QWidget* parent = nullptr);

    // Appends a row, with a key when one is given; keeping keys unique is the
    // caller's part. The first row added to an empty list becomes its selected row.
    QTreeWidgetItem* AddItem(const QString& text, const QString& key = QString());
    // The first row with this key, or nullptr.
    QTreeWidgetItem* ItemByKey(const QString& key) const;
    // A row's key; empty for a row added without one.
    static QString Key(const QTreeWidgetItem& item);
    // Puts a row at index (1 to ItemCount() + 1; beyond that, at the end), the
    // rows from index on moving down one. It never selects the row.
    QTreeWidgetItem* InsertItem(int index, const QString& text);
    // Removes row index; nothing outside 1 to ItemCount().
    void RemoveItem(int index);
    int ItemCount() const { return topLevelItemCount(); }
    // Rows count from 1; nullptr outside 1 to ItemCount().
    QTreeWidgetItem* Item(int index) const;
    // The selected row (at most one), or nullptr.
    QTreeWidgetItem* SelectedItem() const;

    // Off (the default): a row is selected and highlighted by its item text only,
    // and a click on a sub-item selects nothing. On: the whole row.
    void SetFullRowSelect(bool on);
    bool FullRowSelect() const { return fullRowSelect_; }

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    bool fullRowSelect_ = false;
};
