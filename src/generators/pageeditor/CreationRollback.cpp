#include "generators/pageeditor/CreationRollback.h"

#include "canvas/CanvasState.h"
#include "mainwindow/Form1.h"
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

void CreationRollback::Restore(const QStringList& writtenFiles) const {
    ProjectTree& project = Project();
    TreeView& tree = project.Tree();
    // The tree numbers its nodes in the order they were added: those past the
    // count noted are the Create's; the first of each branch takes the rest along.
    QList<TreeNode*> added;
    for (int i = nodes_ + 1; i <= tree.Count(); ++i) {
        TreeNode* node = tree.Item(i);
        if (!node->Parent() || node->Parent()->Index() <= nodes_) added << node;
    }
    for (TreeNode* node : added) tree.Remove(node);
    project.NextObjectID = nextObjectID_;
    LoadMediaTracsFromMenuTracs();
    UndoStack() = undo_;
    form_.Item(QStringLiteral("mnuUndo"))->setEnabled(undo_.UndoTop >= 0);
    Shared().FileChanged = fileChanged_;
    for (const QString& file : writtenFiles) DeleteFile(file);

    if (!ElementOfID(QString::number(Canvas().CurrentMenuID))) Canvas().CurrentMenuID = 0;
    if (TreeNode* selected = selected_.Get()) {
        tree.SetSelectedItem(selected);
        form_.TreeView1_NodeClick(selected);
    }
}
