/*
 * Finds elements in the project tree and adds new ones. An element is reached by the key made from
 * its objectID, while its attributes are keyless leaves reached through it. The adding functions
 * build on one another, down to AddAttributeLeaf, and all write straight into the tree of
 * Project().
 */
#include "project/ElementNodes.h"

#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"

TreeNode* ProjectRoot() {
    const TreeView& tree = Project().Tree();
    return tree.Count() > 0 ? tree.Item(1) : nullptr;
}

QString ElementKey(const QString& objectID) { return QStringLiteral("k") + objectID; }

TreeNode* FirstChildNamed(const TreeNode* parent, const QString& name) {
    if (!parent) return nullptr;
    for (TreeNode* child = parent->Child(); child; child = child->Next())
        if (TextEquals(child->Text(), name)) return child;
    return nullptr;
}

QList<TreeNode*> ChildElements(const TreeNode* node, const QString& name) {
    QList<TreeNode*> elements;
    // The search gives objectIDs, each looked up again as a key, 12 as "k12". One without a node
    // is dropped, so callers get no null pointers.
    for (const QString& id : Project().GetAllNodesInNode(node, name))
        if (TreeNode* element = GetNodeByKey(QStringLiteral("k") + id)) elements << element;
    return elements;
}

QString ElementObjectId(const TreeNode* element) {
    return Project().GetPropertyInNode(element, QStringLiteral("objectID"));
}

bool IsCommentLeaf(const TreeNode* node) { return node->Children() == 0 && node->Image() == QLatin1String("comment"); }

TreeNode* CommentLeafBefore(const TreeNode* node) {
    TreeNode* before = node ? node->Previous() : nullptr;
    return before && IsCommentLeaf(before) ? before : nullptr;
}

TreeNode* AddElementNode(TreeNode* parent, const QString& name, int32_t objectID, const QString& image,
                         const QString& objectIDImage) {
    TreeNode* element = Project().Tree().Add(parent, tvwChild, TreeKey('k', objectID), name, image);
    // The element was just created and has no children, so this leaf becomes its first.
    AddAttributeLeaf(element, QStringLiteral("objectID"), QString::number(objectID), objectIDImage);
    return element;
}

TreeNode* AddNewElementNode(TreeNode* parent, const QString& name, const QString& image) {
    // The counter moves on with each element: at 57 the new one gets 57 and the next 58.
    return AddElementNode(parent, name, Project().NextObjectID++, image, kObjectIDImage);
}

TreeNode* AddAttributeLeaf(TreeNode* element, const QString& name, const QString& value, const QString& image) {
    return Project().Tree().Add(element, tvwChild, TreeKey(), name + QStringLiteral(" = ") + value, image);
}
