/*
 * Adds elements and attribute leaves as last children; an element's key and its objectID leaf
 * carry the same number.
 */
#include "project/NewElements.h"

#include "project/ProjectTree.h"

TreeNode* AppendNewElement(TreeNode* parent, const QString& name, const QString& image) {
    ProjectTree& project = Project();
    const QString id = QString::number(project.NextObjectID);
    TreeNode* element = project.Tree().Add(parent, tvwChild, "k" + id, name, image);
    project.Tree().Add(element, tvwChild, QString(), QStringLiteral("objectID = ") + id, QStringLiteral("objectid"));
    // Counted up only after both nodes are in, so an Add that throws uses up no number.
    ++project.NextObjectID;
    return element;
}

TreeNode* AppendAttribute(TreeNode* element, const QString& name, const QString& value) {
    return element->Tree().Add(element, tvwChild, QString(), name + QStringLiteral(" = ") + value,
                               QStringLiteral("prop"));
}
