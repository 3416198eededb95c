#pragma once
// The text-button palette window. Stand-in until the property windows are built.

#include <QFrame>

class frmPropText : public QFrame {
    Q_OBJECT
    Q_CLASSINFO("Form", "true")  // docked in the main window, but a window with texts of its own

public:
    explicit frmPropText(QWidget* parent = nullptr);
};
