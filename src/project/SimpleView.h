#pragma once
// The simplified project view tv2: a read-only summary of the project (titles
// with their file, description, audio and subtitle tracks and chapters; language
// menus with their menus and buttons), built from the project tree when a project
// file is opened and never written back. Its menu and button nodes carry the
// project tree's "k" keys.

class TreeView;
class TreeViewWidget;

// The tree tv2 shows; it outlives every window.
TreeView& SimpleTree();
// Empties it (tests).
void ResetSimpleView();

// Replaces view's content with the summary of the project in the tree project.
// Parts of the project that are missing are passed over; a key that is already
// used (two titles sharing a translation lookup) gives a node without a key, so
// the build always ends with a whole view. It touches nothing but the two
// trees: an open builds it on the thread that reads the file.
void BuildSimpleView(const TreeView& project, TreeView& view);

// Rebuilds the simplified view tv2 of a project just opened: puts in its place
// the summary BuildSimpleView made of the project read from its file.
void LoadToSimple(TreeViewWidget& tv2, TreeView& summary);
