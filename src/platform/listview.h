#pragma once
// The list-view control: items with sub-items in report view, on a Qt tree widget.
// Its column headers are the header item's texts (column i at index i - 1).

#include <QTreeWidget>

class ListView : public QTreeWidget {
    Q_OBJECT

public:
    explicit ListView(QWidget* parent = nullptr);
};
