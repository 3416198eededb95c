#pragma once
// Control behaviours the windows read back: a tab strip and a toolbar whose
// items are addressed 1-based, as the language document and the windows do.

#include <QTabBar>
#include <QToolBar>

class TabStrip : public QTabBar {
    Q_OBJECT

public:
    explicit TabStrip(QWidget* parent = nullptr);
};

// A toolbar's buttons are its actions; each carries its key as object name.
class Toolbar : public QToolBar {
    Q_OBJECT

public:
    explicit Toolbar(QWidget* parent = nullptr);
};
