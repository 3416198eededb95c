#pragma once
// Removing a menu from the project tree with what it alone uses.

class TreeNode;

// Removes the DivXMediaMenu with the comment leaf before it, the overlay tracks of
// its buttons (and their menu-track list entries), its background tracks and their
// sources. A track or source that a remaining menu of any language still uses, as
// its background or through a button's overlay, stays. The language menu's
// startingMenuID moves to its first other menu, or becomes "none".
void RemoveMenu(TreeNode* menu);
