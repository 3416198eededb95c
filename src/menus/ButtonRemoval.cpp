/*
 * Repairs a menu once one of its buttons is gone. The button's targets are read into a Navigation
 * while its node still exists; the remaining buttons are then relinked through them by objectID.
 * Emptying the leftover references comes last, because relinking finds its matches by the very
 * values that emptying cuts.
 */
#include "menus/ButtonRemoval.h"

#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectIDs.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"

namespace {

struct Direction {
    const char* lower;
    const char* name;
};
// The order matches Navigation::targets, so one index serves both; lower is the name for reading,
// name the one for writing.
constexpr Direction kDirections[] = {{"leftaction", "leftAction"},
                                     {"rightaction", "rightAction"},
                                     {"upaction", "upAction"},
                                     {"downaction", "downAction"}};

// Cuts the value of a reference leaf that names buttonID; true when it did.
bool EmptyReference(TreeNode* leaf, const QString& buttonID) {
    const QString& text = leaf->Text();
    const qsizetype at = text.indexOf('=');
    if (at < 0 || text.mid(at + 1).trimmed() != buttonID || !IsReferenceName(text.left(at))) return false;
    // The name and the equals sign stay: "leftAction = 12" becomes "leftAction =".
    leaf->SetText(text.left(at + 1));
    return true;
}

}  // namespace

Navigation NavigationOf(const TreeNode* button) {
    Navigation navigation;
    for (int i = 0; i < 4; ++i) {
        const QString value = Project().GetPropertyInNode(button, QLatin1String(kDirections[i].lower));
        navigation.targets[i] = value.isEmpty() ? QStringLiteral("<none>") : value;
    }
    return navigation;
}

void RelinkNavigation(const TreeNode* menu, const QString& buttonID, const Navigation& deleted) {
    const double deletedID = Val(buttonID);
    if (deletedID == 0) return;  // an empty or "none" target reads 0 and names no button
    ProjectTree& project = Project();
    // If button 5 is deleted and its left target was 3, a button whose leftAction is 5 gets
    // leftAction 3.
    for (const QString& id : project.GetAllNodesInNode(menu, QStringLiteral("buttonmenu"))) {
        TreeNode* button = GetNodeByKey("k" + id);
        if (!button) continue;
        for (int i = 0; i < 4; ++i)
            if (Val(project.GetPropertyInNode(button, QLatin1String(kDirections[i].lower))) == deletedID)
                project.UpdatePropertyInNode(button, QLatin1String(kDirections[i].name), deleted.targets[i], true);
    }
}

TreeNode* EmptyButtonReferences(TreeNode* menu, const QString& buttonID) {
    TreeNode* start = nullptr;
    for (TreeNode* first = menu->Child(); first; first = first->Next()) {
        if (first->Children() == 0) {
            // EmptyReference stands first in the condition, so a matching leaf is emptied even
            // when it is not the starting one.
            if (EmptyReference(first, buttonID) && TextStartsWith(first->Text(), QStringLiteral("startingmenuitemid")))
                start = first;
            continue;
        }
        for (TreeNode* second = first->Child(); second; second = second->Next()) {
            if (second->Children() == 0) {
                EmptyReference(second, buttonID);
                continue;
            }
            for (TreeNode* third = second->Child(); third; third = third->Next())
                if (third->Children() == 0) EmptyReference(third, buttonID);
        }
    }
    return start;
}
