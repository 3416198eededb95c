#pragma once
// New elements of the project tree, made as the editing commands make them:
// appended as the last child of their parent, keyed "k" and the next objectID,
// with that objectID as their first leaf.

#include <QString>

class TreeNode;

// Appends element `name` with the image given; takes NextObjectID and counts it up.
TreeNode* AppendNewElement(TreeNode* parent, const QString& name, const QString& image);

// Appends the attribute leaf "name = value" (image "prop") as element's last child.
TreeNode* AppendAttribute(TreeNode* element, const QString& name, const QString& value);
