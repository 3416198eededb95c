#pragma once
// Writing new elements into the project tree as the commands that create
// elements write them: every node the last child of its parent, an element keyed
// "k" and its objectID with its objectID leaf first, an attribute a leaf
// "name = value" without a key.

#include <cstdint>
#include <QList>
#include <QString>

class TreeNode;

// The picture of an objectID leaf.
inline const QString kObjectIDImage = QStringLiteral("objectid");

// The key of the element whose objectID is objectID.
QString ElementKey(const QString& objectID);

// The project's root element, the first node of the tree; nullptr while the tree is empty.
TreeNode* ProjectRoot();

// The first direct child of parent whose text equals name without regard to case,
// or nullptr (also for no parent).
TreeNode* FirstChildNamed(const TreeNode* parent, const QString& name);

// The child elements of node named name, as GetAllNodesInNode finds them, in tree
// order; those whose objectID keys no node are passed over.
QList<TreeNode*> ChildElements(const TreeNode* node, const QString& name);

// The objectID attribute of element.
QString ElementObjectId(const TreeNode* element);

// Whether node is a comment leaf: a comment read from inside an element.
bool IsCommentLeaf(const TreeNode* node);
// The comment leaf just before node (the "-> Menu ..." line before a menu), or nullptr.
TreeNode* CommentLeafBefore(const TreeNode* node);

// Adds the element name under parent (as the last top-level node for none),
// pictured image, with the leaf "objectID = " objectID pictured objectIDImage.
TreeNode* AddElementNode(TreeNode* parent, const QString& name, int32_t objectID, const QString& image,
                         const QString& objectIDImage);

// The same with the next objectID (NextObjectID, counted up) and the objectID leaf pictured "objectid".
TreeNode* AddNewElementNode(TreeNode* parent, const QString& name, const QString& image);

// Adds the leaf "name = value" as the last child of element.
TreeNode* AddAttributeLeaf(TreeNode* element, const QString& name, const QString& value,
                           const QString& image = QStringLiteral("prop"));
