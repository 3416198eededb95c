/*
 * Works out which action children of the current canvas menu its enterAction and exitAction
 * properties refer to, and leaves their IDs in the shared MenusState. LoadActionsFromMenu walks
 * the menu's children and has ObjectIdOf read the ID of each action.
 */
#include "menus/MenuActionIDs.h"

#include "canvas/CanvasState.h"
#include "menus/MenusState.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"

namespace {

// The value of the first childless child whose text begins with "objectid"; empty when none does.
QString ObjectIdOf(const TreeNode* element) {
    for (const TreeNode* child = element->Child(); child; child = child->Next())
        if (child->Children() == 0 && TextStartsWith(child->Text(), QStringLiteral("objectid")))
            return LeafValue(child->Text());
    return QString();
}

}  // namespace

void LoadActionsFromMenu() {
    MenusState& menus = Menus();
    // Both IDs are cleared before the menu is looked up, so a missing menu does not leave those of
    // the menu loaded before.
    menus.MenuEnterActionID.clear();
    menus.MenuExitActionID.clear();
    const TreeNode* menu = GetNodeByKey("k" + QString::number(Canvas().CurrentMenuID));
    if (!menu) return;
    const ProjectTree& project = Project();
    const QString enter = project.GetPropertyInNode(menu, QStringLiteral("enterAction"));
    const QString exit = project.GetPropertyInNode(menu, QStringLiteral("exitAction"));
    for (const TreeNode* child = menu->Child(); child; child = child->Next()) {
        if (!TextEquals(child->Text(), QStringLiteral("action"))) continue;
        const QString id = ObjectIdOf(child);
        if (id.isEmpty()) continue;
        // The enter action is tested first: if both properties hold 7, action 7 is stored as the
        // enter action only.
        if (id == enter) menus.MenuEnterActionID = id;
        else if (id == exit)
            menus.MenuExitActionID = id;
    }
}
