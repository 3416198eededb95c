/*
 * Searches a tree depth first, in display order, for leaves whose whole text matches. The searches
 * share one walk and differ only in whether their callback stops it.
 */
#include "media/FindInTree.h"

#include "platform/treeview.h"
#include "platform/vbcompat.h"

#include <functional>

namespace {

// Visits the matching nodes from node along its siblings and their subtrees
// until visit answers false; true when it was stopped so.
bool VisitMatches(TreeNode* node, const QString& text, const std::function<bool(TreeNode*)>& visit) {
    for (; node; node = node->Next()) {
        // A node with children is never compared itself; only its subtree is searched.
        if (node->Children() > 0) {
            if (VisitMatches(node->Child(), text, visit)) return true;
        } else if (TextEquals(node->Text(), text) && !visit(node)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool FindInTree(const TreeNode* start, const QString& text, TreeNode*& found) {
    bool keepGoing = true;
    // The search covers what lies below start, not start itself. Without a match, found keeps its
    // old value.
    return start && FindInTreeHide(start->Child(), text, keepGoing, found);
}

bool FindInTreeHide(TreeNode* node, const QString& text, bool& keepGoing, TreeNode*& found) {
    // A search already ended by an earlier call counts as stopped and leaves found alone.
    if (!keepGoing) return true;
    return VisitMatches(node, text, [&](TreeNode* match) {
        found = match;
        keepGoing = false;
        return false;
    });
}

QList<TreeNode*> FindAllInTree(const TreeNode* start, const QString& text) {
    QList<TreeNode*> matches;
    if (start)
        VisitMatches(start->Child(), text, [&](TreeNode* match) {
            matches.append(match);
            // Going on after each match makes the walk reach them all.
            return true;
        });
    return matches;
}
