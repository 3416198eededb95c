// The project checks and the switch between the project tree and its simplified
// view, whose node clicks lead back to the menus of the project tree.

#include "mainwindow/Form1.h"

#include "mainwindow/ProjectChecks.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "services/LangDoc.h"
#include "services/Module1.h"

#include <QActionGroup>

void Form1::ConnectProjectView() {
    connect(Item("mnuCheck"), &QAction::triggered, this, &Form1::mnuCheck_Click);
    connect(Item("mnuSimpleMode"), &QAction::triggered, this, &Form1::mnuSimpleMode_Click);
    connect(Item("mnuExpertMode"), &QAction::triggered, this, &Form1::mnuExpertMode_Click);
    // An exclusive group keeps the check mark of "Expert Mode" when it is chosen again.
    (new QActionGroup(this))->addAction(Item("mnuExpertMode"));
}

void Form1::mnuCheck_Click() { CheckForErrors(*this, true); }

void Form1::mnuSimpleMode_Click() {
    if (!InIDE()) {
        MsgBox(GetMsg(QStringLiteral("Form1"), 41, QStringLiteral("Not working yet")), vbOKOnly, AppTitle(), this);
        return;
    }
    TreeView1->hide();
    tv2()->show();
}

void Form1::mnuExpertMode_Click() {
    TreeView1->show();
    tv2()->hide();
}

namespace {

// The key of the project tree's node that a node of the simplified view leads
// to: its own or its nearest ancestor's when that is a menu, else the button's
// it names; empty for any other node.
QString ProjectKeyOfSimpleNode(const TreeNode* clicked) {
    for (const TreeNode* node = clicked; node; node = node->Parent())
        if (node->Text().left(5).toLower() == QLatin1String("menu ")) return node->Key();
    if (clicked->Text().startsWith(QLatin1String("Button")))
        return QStringLiteral("k") + NumberText(Val(clicked->Text().mid(6)));
    return QString();
}

}  // namespace

void Form1::tv2_NodeClick(TreeNode* Node) {
    if (!Node) return;
    const QString key = ProjectKeyOfSimpleNode(Node);
    TreeNode* target = key.isEmpty() ? nullptr : GetNodeByKey(key);
    if (!target) return;
    Project().Tree().SetSelectedItem(target);
    TreeView1_NodeClick(target);
}
