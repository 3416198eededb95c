#pragma once
// The information box: shows the text its caller puts into Label1 after loading
// it (so the caller's text wins over the language file), with one button that
// closes it.

#include <QDialog>

class QLabel;
class QPushButton;

class frmInfo : public QDialog {
    Q_OBJECT

public:
    explicit frmInfo(QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton* OKButton;
};
