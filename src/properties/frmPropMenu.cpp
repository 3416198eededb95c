#include "properties/frmPropMenu.h"

#include "canvas/CanvasState.h"
#include "project/ProjectTree.h"
#include "properties/Properties.h"
#include "services/Module1.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
template <typename Control>
Control* Named(Control* control, const char* name) {
    control->setObjectName(name);
    return control;
}
}  // namespace

frmPropMenu::frmPropMenu(QWidget* parent)
    : QFrame(parent),
      Properties1(Named(new Properties(this), "Properties1")),
      Command1(Named(new QPushButton("+", this), "Command1")),
      Command2(Named(new QPushButton("-", this), "Command2")),
      cmdAddMenuAction(Named(new QPushButton("+", this), "cmdAddMenuAction")),
      cmdRemoveMenuAction(Named(new QPushButton("-", this), "cmdRemoveMenuAction")),
      lstEnter(Named(new QListWidget(this), "lstEnter")),
      lstExit(Named(new QListWidget(this), "lstExit")),
      Label1(Named(new QLabel("enter", this), "Label1")),
      Label2(Named(new QLabel("exit", this), "Label2")) {
    setObjectName("frmPropMenu");
    setWindowTitle("Menu properties");
    setFrameShape(QFrame::Panel);
    Command1->setToolTip("Add new or edit exit action");
    Command2->setToolTip("Delete exit action");
    cmdAddMenuAction->setToolTip("Add new or edit enter action");
    cmdRemoveMenuAction->setToolTip("Delete enter action");
    auto* layout = new QGridLayout(this);
    layout->addWidget(Properties1, 0, 0, 1, 3);
    layout->addWidget(Label1, 1, 0);
    layout->addWidget(cmdAddMenuAction, 1, 1);
    layout->addWidget(cmdRemoveMenuAction, 1, 2);
    layout->addWidget(lstEnter, 2, 0, 1, 3);
    layout->addWidget(Label2, 3, 0);
    layout->addWidget(Command1, 3, 1);
    layout->addWidget(Command2, 3, 2);
    layout->addWidget(lstExit, 4, 0, 1, 3);
    layout->setRowStretch(0, 1);  // the lines before the action lists
    for (QListWidget* list : {lstEnter, lstExit}) list->setMaximumHeight(40);
    resize(169, 281);
    AddLines();
}

void frmPropMenu::AddLines() {
    const QString trackTip =
        QStringLiteral("Infos here are: \"ID|mediaSourceID(fileName)-type trackID\" and can't change");
    int line = 0;
    for (const char* name : {"backgroundVideoID", "backgroundAudioID"}) {
        Properties1->AddLine(QLatin1String(name), QString(), 1, QVariant(), -1, 230);
        Properties1->SetLabelToolTip(++line, trackTip);
    }
    for (const char* name : {"startingMenuItemID", "enterAction", "exitAction", "menuType"})
        Properties1->AddLine(QLatin1String(name), QString(), 1);
    Properties1->SetLabelForeColor(5, 255);
    Properties1->AddItemsInCombo(6, QStringList{"audio", "chapter", "other", "subtitle", "title"});
    for (const char* name : {"menuName", "startFrame", "endFrame"})
        Properties1->AddLine(QLatin1String(name), QString());
}

void frmPropMenu::RemoveMenuAction(QListWidget& list, const QString& attribute, const QString& value, int line) {
    if (list.count() == 0) return;
    ProjectTree& project = Project();
    if (TreeNode* menu = GetNodeByKey("k" + QString::number(Canvas().CurrentMenuID)))
        project.UpdatePropertyInNode(menu, attribute, value, false);
    if (TreeNode* action = GetNodeByKey("k" + list.item(0)->text())) project.Tree().Remove(action);
    list.clear();
    Properties1->ClearItemsInCombo(line);
}

void frmPropMenu::cmdRemoveMenuAction_Click() {
    RemoveMenuAction(*lstEnter, QStringLiteral("enterAction"), QStringLiteral("<none>"), 4);
}

void frmPropMenu::Command2_Click() { RemoveMenuAction(*lstExit, QStringLiteral("exitAction"), QString(), 5); }
