/*
 * Builds a small modal picker: a caption, a list and two buttons. The list starts empty and is the
 * caller's to fill, and the answer travels through the shared DialogOK flag as well as the
 * dialog's own result.
 */
#include "divxbuild/frmSelectMenu.h"

#include "services/LangDoc.h"
#include "services/SharedState.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

frmSelectMenu::frmSelectMenu(QWidget* parent)
    : QDialog(parent),
      Label1(new QLabel("Select the menu you want", this)),
      List1(new QListWidget(this)),
      OKButton(new QPushButton("OK", this)),
      CancelButton(new QPushButton("Cancel", this)) {
    setObjectName("frmSelectMenu");
    setWindowTitle("Select Menu");
    Label1->setObjectName("Label1");
    List1->setObjectName("List1");
    OKButton->setObjectName("OKButton");
    CancelButton->setObjectName("CancelButton");
    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 1, 3);
    layout->addWidget(List1, 1, 0, 1, 3);
    // The empty first column takes up spare width, keeping both buttons at the right edge.
    layout->setColumnStretch(0, 1);
    layout->addWidget(OKButton, 2, 1);
    layout->addWidget(CancelButton, 2, 2);
    resize(300, 260);
    connect(OKButton, &QPushButton::clicked, this, &frmSelectMenu::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmSelectMenu::CancelButton_Click);
    LoadTextForDesign(*this);
}

void frmSelectMenu::OKButton_Click() {
    // Set before accept(), which ends the modal showing, so the caller finds the flag current.
    Shared().DialogOK = true;
    accept();
}

void frmSelectMenu::CancelButton_Click() {
    Shared().DialogOK = false;
    reject();
}
