// Deleting a menu, then showing what the tree selects in its place.

#include "canvas/CanvasState.h"
#include "canvas/Undo.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ProjectFile.h"
#include "menus/MenuRemoval.h"
#include "menus/NewButton.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"
#include "services/SharedState.h"

void Form1::DeleteMenu(const QString& menuID) {
    TreeNode* menu = GetNodeByKey("k" + menuID);
    if (!IsElementNamed(menu, "divxmediamenu")) return;
    UndoAddUnlessSuppressed(*this, {menu});
    RemoveMenu(menu);
    Canvas().SelectedButtonIndex = 0;
    Canvas().SelectedShapeIndex = 0;
    Shared().FileChanged = true;
    if (TreeNode* selected = Project().Tree().SelectedItem()) TreeView1_NodeClick(selected);
    else if (!ElementOfID(QString::number(Canvas().CurrentMenuID)))
        ShowNoNode(*this);  // the canvas showed the menu removed
}
