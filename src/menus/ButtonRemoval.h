#pragma once
// Repairing what referred to a deleted button in its menu: the other buttons'
// navigation, the references to it, and the menu's starting button.

#include <QString>

class TreeNode;

// The navigation targets of a button, in the order left, right, up, down; an empty
// or missing one is "<none>".
struct Navigation {
    QString targets[4];
};
Navigation NavigationOf(const TreeNode* button);

// Every ButtonMenu of the menu whose navigation in a direction leads to buttonID
// now leads where the deleted button led in that direction; a "<none>" there
// removes the attribute.
void RelinkNavigation(const TreeNode* menu, const QString& buttonID, const Navigation& deleted);

// Empties the value of every reference attribute (a name ending in "id" but not
// "trackid", or in "action") equal to buttonID among the menu's descendants down
// to depth 3. Returns the menu's own startingMenuItemID leaf when it was emptied.
TreeNode* EmptyButtonReferences(TreeNode* menu, const QString& buttonID);
