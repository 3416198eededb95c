#pragma once
// A Create that stops part way (the wizard's, when the user cancels it, or a
// generator window's, when a page cannot be made) leaves the project as it
// found it, so that the next Create makes the whole set of menus once. A
// Create adds to the tree (its menus, their tracks and sources, the elements
// that hold them) and changes some of what was there (CreateUnderWay.h): the
// nodes added are taken out again, and what was there keeps its place and gets
// back its text and tag.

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

    // Takes out every node added since and gives the others back their texts
    // and tags; gives back NextObjectID, the list of menu tracks, the undo
    // stack (without its steps when a save dropped them meanwhile), FileChanged
    // and the element selected, with every pane as Undo leaves it (with none
    // selected, no menu that is gone shown; no button that is gone in the
    // button window); and deletes the menu videos written (those of the menus
    // made). True when it took anything out.
    bool Restore(const QStringList& writtenFiles) const;

private:
    CreateUnderWay underWay_;
    Form1& form_;
    int32_t nextObjectID_;
    NotedUndoStack undo_;
    TreeNodeRef selected_;
};
