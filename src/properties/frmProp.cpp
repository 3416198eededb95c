#include "properties/frmProp.h"
#include "canvas/ButtonEvents.h"
#include "canvas/LabelExBorder.h"

#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "platform/controls.h"
#include "project/ProjectTree.h"
#include "properties/ButtonProperties.h"
#include "properties/Properties.h"
#include "services/ActionListLauncher.h"
#include "services/Module1.h"

#include <QLabel>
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
    layout->setStretchFactor(Properties1, 1);  // the lines before the action list
    lstButtonActions->setMaximumHeight(60);
    resize(169, 293);
    AddLines();
}

void frmProp::AddLines() {
    Properties1->AddLine("overlayID", QString());
    Properties1->SetItemEnabled(1, false);
    Properties1->AddLine("selectAction", QString(), 1);
    Properties1->SetLabelForeColor(2, 255);
    int line = 3;
    for (const char* direction : {"up", "down", "left", "right"}) {
        Properties1->AddLine(QLatin1String(direction) + QStringLiteral("Action"), QString(), 1);
        Properties1->SetLabelToolTip(line++, QStringLiteral("Click to select the button to get focus when ") +
                                                 QLatin1String(direction) + QStringLiteral(" key pressed"));
    }
    for (const char* name : {"left", "top", "width", "height"}) Properties1->AddLine(QLatin1String(name), QString());
}

void frmProp::cmdRemoveButtonAction_Click(Form1& form) {
    if (lstButtonActions->count() == 0) return;
    const int32_t index = Canvas().SelectedButtonIndex;
    const LabelExBorder* label = CanvasLabel(form, index);
    TreeNode* button = label ? GetNodeByKey("k" + ControlTag(*label)) : nullptr;
    if (!button) return;
    ProjectTree& project = Project();
    project.UpdatePropertyInNode(button, QStringLiteral("selectAction"), QString(), false);
    Label1_Click(form, static_cast<int16_t>(index));
    if (TreeNode* action = GetNodeByKey("k" + lstButtonActions->item(0)->text())) project.Tree().Remove(action);
    lstButtonActions->clear();
    AddPropertiesButton(form, index, true);
}

void frmProp::cmdAddButtonAction_Click(Form1& form) {
    if (Canvas().SelectedButtonIndex != 0) ShowActionListEditor(form, *lstButtonActions, true, QString());
}
