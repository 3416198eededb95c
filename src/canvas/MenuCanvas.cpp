#include "canvas/MenuCanvas.h"

#include "mainwindow/Form1.h"
#include "mainwindow/MainState.h"
#include "platform/controls.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"

#include <algorithm>
#include <QLabel>

void ParceMenu(Form1& form, TreeNode* menu) {
    qDeleteAll(CanvasButtons(form));
    MainState().SelectedButtonIndex = 0;
    int index = 0;
    for (TreeNode* child = menu->Child(); child; child = child->Next()) {
        if (!TextEquals(child->Text(), QStringLiteral("buttonmenu"))) continue;
        auto* button = new QLabel(form.Picture1);
        button->setObjectName("Label1");
        button->setProperty("Index", ++index);
        SetControlTag(*button, Project().GetPropertyInNode(child, QStringLiteral("objectid")));
        button->show();
    }
    MainState().CurrentMenuID =
        static_cast<int32_t>(Val(Project().GetPropertyInNode(menu, QStringLiteral("objectid"))));
    form.EnableMenuProp(true);
}

void Label1_Click(Form1&, int16_t Index) { MainState().SelectedButtonIndex = Index; }

void PlaceShapeFromTag(Form1&, int32_t, bool) {}

QList<QWidget*> CanvasButtons(const Form1& form) {
    QList<QWidget*> buttons = form.Picture1->findChildren<QWidget*>("Label1", Qt::FindDirectChildrenOnly);
    std::sort(buttons.begin(), buttons.end(),
              [](QWidget* a, QWidget* b) { return a->property("Index").toInt() < b->property("Index").toInt(); });
    return buttons;
}
