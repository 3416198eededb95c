#pragma once
// A Create that stops part way (the wizard's, when the user cancels it, or a
// generator window's, when a page cannot be made) leaves the project as it
// found it, so that the next Create makes the whole set of menus once. A
// Create only adds to the tree (its menus, their tracks and sources, the
// elements that hold them), so what was there keeps its place and the nodes
// added after it are taken out again.

#include "canvas/Undo.h"
#include "platform/treeview.h"
#include "project/CreateUnderWay.h"

#include <cstdint>
#include <QStringList>

class Form1;

class CreationRollback {
public:
    // Notes the project as it is before the Create.
    explicit CreationRollback(Form1& form);

    // Takes out every node added since, gives back NextObjectID, the list of
    // menu tracks, the undo stack, FileChanged and the element selected (with
    // none, the main window shows no menu that is gone), and deletes the menu
    // videos written (those of the menus made). True when it took anything out.
    bool Restore(const QStringList& writtenFiles) const;

private:
    CreateUnderWay underWay_;
    Form1& form_;
    int nodes_;
    int32_t nextObjectID_;
    bool fileChanged_;
    UndoState undo_;
    TreeNodeRef selected_;
};
