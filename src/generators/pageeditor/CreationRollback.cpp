#include "generators/pageeditor/CreationRollback.h"

#include "canvas/CanvasState.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ProjectFile.h"
#include "menus/MenuTracks.h"
#include "platform/files.h"
#include "project/ProjectTree.h"
#include "services/SharedState.h"

#include <QAction>

CreationRollback::CreationRollback(Form1& form)
    : form_(form),
      nodes_(Project().Tree().Count()),
      nextObjectID_(Project().NextObjectID),
      fileChanged_(Shared().FileChanged),
      undo_(UndoStack()),
      selected_(Project().Tree().SelectedItem()) {}

bool CreationRollback::Restore(const QStringList& writtenFiles) const {
    ProjectTree& project = Project();
    TreeView& tree = project.Tree();
    // The first node of each branch takes the rest along.
    const QList<TreeNode*> added = BranchesAddedSince(nodes_);
    for (TreeNode* node : added) tree.Remove(node);
    project.NextObjectID = nextObjectID_;
    LoadMediaTracsFromMenuTracs();
    UndoStack() = undo_;
    form_.Item(QStringLiteral("mnuUndo"))->setEnabled(undo_.UndoTop >= 0);
    Shared().FileChanged = fileChanged_;
    for (const QString& file : writtenFiles) DeleteFile(file);

    const bool canvasMenuGone = !ElementOfID(QString::number(Canvas().CurrentMenuID));
    if (canvasMenuGone) Canvas().CurrentMenuID = 0;
    TreeNode* selected = selected_.Get();
    tree.SetSelectedItem(selected);
    if (selected) form_.TreeView1_NodeClick(selected);
    else if (canvasMenuGone)
        ShowNoNode(form_);
    return !added.isEmpty();
}
