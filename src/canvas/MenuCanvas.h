#pragma once
// Laying a menu out on the design canvas: the page with its background, one
// button and one overlay per ButtonMenu, the menu's highlight colours and lock,
// the canvas state the other canvas operations read, and the menu property
// window's values.

class Form1;
class TreeNode;

// Replaces the whole canvas with the DivXMediaMenu of the node: closes the menu
// movie, drops the selection, unloads every button, then lays the menu out from
// the tree. A node that is missing or has no children changes nothing. Writes
// nothing into the project but a menu video track's empty ExtraInfo, which takes
// its source's; takes no undo snapshot and leaves FileChanged alone.
void ParceMenu(Form1& form, TreeNode* menu);
