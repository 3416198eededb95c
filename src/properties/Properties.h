#pragma once
// The two-column property list. Stand-in until the control is built: an empty
// framed area with the column split it will have.

#include <QFrame>

class Properties : public QFrame {
    Q_OBJECT

public:
    explicit Properties(QWidget* parent = nullptr);
    double MiddleWidth = 0;
};
