#include "generators/pageeditor/CreationRollback.h"

#include "canvas/CanvasState.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ProjectFile.h"
#include "menus/MenuTracks.h"
#include "platform/files.h"
#include "project/ProjectTree.h"
#include "properties/ButtonProperties.h"
#include "services/SharedState.h"

CreationRollback::CreationRollback(Form1& form)
    : form_(form), nextObjectID_(Project().NextObjectID), selected_(Project().Tree().SelectedItem()) {}

bool CreationRollback::Restore(const QStringList& writtenFiles) const {
    ProjectTree& project = Project();
    TreeView& tree = project.Tree();
    // The first node of each branch takes the rest along.
    const QList<TreeNode*> added = BranchesAddedSince(underWay_.Nodes());
    for (TreeNode* node : added) tree.Remove(node);
    // What the Create changed of the nodes it found (a LanguageMenus whose first
    // menu it made names none again).
    underWay_.GiveBack();
    project.NextObjectID = nextObjectID_;
    LoadMediaTracsFromMenuTracs();
    undo_.GiveBack(form_);
    Shared().FileChanged = underWay_.FileChanged();
    for (const QString& file : writtenFiles) DeleteFile(file);

    const bool canvasMenuGone = !ElementOfID(QString::number(Canvas().CurrentMenuID));
    if (canvasMenuGone) Canvas().CurrentMenuID = 0;
    TreeNode* selected = selected_.Get();
    tree.SetSelectedItem(selected);
    if (selected) form_.TreeView1_NodeClick(selected);
    else if (canvasMenuGone)
        ShowNoNode(form_);
    // The button the window showed last may be gone with the menus taken out.
    if (canvasMenuGone || Canvas().SelectedButtonIndex == 0) ShowNoButtonProperties(form_);
    return !added.isEmpty();
}
