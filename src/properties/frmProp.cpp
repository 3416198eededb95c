#include "properties/frmProp.h"

#include "properties/Properties.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmProp::frmProp(QWidget* parent)
    : QFrame(parent),
      Properties1(new Properties(this)),
      lstButtonActions(new QListWidget(this)),
      cmdAddButtonAction(new QPushButton("+", this)),
      cmdRemoveButtonAction(new QPushButton("-", this)) {
    setObjectName("frmProp");
    setWindowTitle("Button properties");
    setFrameShape(QFrame::Panel);
    Properties1->setObjectName("Properties1");
    lstButtonActions->setObjectName("lstButtonActions");
    cmdAddButtonAction->setObjectName("cmdAddButtonAction");
    cmdRemoveButtonAction->setObjectName("cmdRemoveButtonAction");
    auto* layout = new QVBoxLayout(this);
    for (QWidget* control :
         std::initializer_list<QWidget*>{Properties1, lstButtonActions, cmdAddButtonAction, cmdRemoveButtonAction})
        layout->addWidget(control);
    resize(169, 293);
}
