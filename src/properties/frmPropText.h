#pragma once
// The text-button palette window. Stand-in until the property windows are built.

#include <QFrame>

class frmPropText : public QFrame {
    Q_OBJECT

public:
    explicit frmPropText(QWidget* parent = nullptr);
};
