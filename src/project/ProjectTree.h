#pragma once
// The open project: the nodes of the main window's tree (with the counters that
// number its load keys), the object-ID counter, the document of the last file
// load, with the node operations through which the windows read and write attributes.
//
// Elements are nodes named by the element, keyed "k" and their objectID; each
// attribute is a leaf "name = value" below its element; an element's editor data
// (ExtraInfo) is its tag.

#include "platform/treeview.h"

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <QString>
#include <QStringList>
#include <string_view>

// The tree picture of an element by its name (without regard to case); "node" for
// a name outside the format's table, always the same text.
const QString& ImageOfElement(std::string_view utf8Name);
const QString& ImageOfElement(const QString& name);
// The picture of a MediaTrack by its type; empty for a type outside the three kinds.
const QString& ImageOfMediaTrackType(std::string_view utf8Type);

// The name of an attribute leaf (text before the first "="), its value (text after
// it, or the whole text without "="), both without blanks at their ends.
QString LeafName(const QString& text);
QString LeafValue(const QString& text);
// The same value from a leaf's text in UTF-8.
QString LeafValue(std::string_view utf8Text);

class ProjectTree {
public:
    TreeView& Tree() { return tree_; }
    const TreeView& Tree() const { return tree_; }

    // The objectID the next new element takes; whoever uses it counts it up.
    int32_t NextObjectID = 0;

    // The document the last template insertion parsed, created empty on first
    // use; a file load that succeeds leaves it empty, as it lets its parse go.
    pugi::xml_document& TreeXmlDoc();
    void ReplaceTreeXmlDoc(std::unique_ptr<pugi::xml_document> doc) { treeXmlDoc_ = std::move(doc); }

    // The objectIDs of node's direct child elements named elementName, in order, each once.
    QStringList GetAllNodesInNode(const TreeNode* node, const QString& elementName) const;
    // The same for every direct child that has children.
    QStringList GetAllNodesInNodeAll(const TreeNode* node) const;
    // The objectID of the last direct child element named elementName that has one, or "".
    QString Get1NodeInNode(const TreeNode* node, const QString& elementName) const;
    // The value of the first child whose text begins with attributeName, or "".
    QString GetPropertyInNode(const TreeNode* node, const QString& attributeName) const;
    // Rewrites the first child whose text begins with attributeName as "name = value";
    // "<none>" removes it; a missing one is added after the leading leaves when asked.
    // True when a leaf was changed, removed or added.
    bool UpdatePropertyInNode(TreeNode* node, const QString& attributeName, const QString& value, bool addIfMissing);
    // The selected node when it has children, else its nearest ancestor that has some.
    TreeNode* GetParentNode() const;

private:
    TreeView tree_;
    std::unique_ptr<pugi::xml_document> treeXmlDoc_;
};

// The program's one project.
ProjectTree& Project();
// The node of the project tree with the given key; no node when none has it.
TreeNode* GetNodeByKey(const QString& key);
// The element with that objectID, whose key is "k" and the objectID; none when
// no element has it.
TreeNode* ElementOfID(const QString& objectID);
// The nodes added to the project tree since it held count nodes, each branch by
// its first node: the tree numbers its nodes in the order they were added.
QList<TreeNode*> BranchesAddedSince(int count);
// Starts the project state afresh (tests).
void ResetProjectForTests();
