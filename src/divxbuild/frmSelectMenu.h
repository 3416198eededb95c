#pragma once
// The select-menu dialog: the caller fills List1 with one line per menu and
// selects one, shows the dialog modally and reads the selected line when
// DialogOK is true. OK hides the dialog; Cancel and the close box close it with
// DialogOK false, so a new showing starts from a new dialog and an empty list.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class frmSelectMenu : public QDialog {
    Q_OBJECT

public:
    explicit frmSelectMenu(QWidget* parent = nullptr);

    void OKButton_Click();
    void CancelButton_Click();

    QLabel* Label1;
    QListWidget* List1;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};
