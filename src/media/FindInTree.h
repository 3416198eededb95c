#pragma once
// Searching the project tree for leaves by their whole text, compared without
// regard to case, in depth-first tree order. Only nodes without children
// match; an element is never a match itself, only what lies below it.

#include <QList>
#include <QString>

class TreeNode;

// The first matching node below start (start itself excluded) becomes found.
// True when one was found; found is left alone otherwise.
bool FindInTree(const TreeNode* start, const QString& text, TreeNode*& found);

// The search from node along its next siblings and down into their children,
// while keepGoing holds; a match sets found and clears keepGoing. True when a
// node was found, or when keepGoing was already false.
bool FindInTreeHide(TreeNode* node, const QString& text, bool& keepGoing, TreeNode*& found);

// Every matching node below start, in tree order.
QList<TreeNode*> FindAllInTree(const TreeNode* start, const QString& text);
