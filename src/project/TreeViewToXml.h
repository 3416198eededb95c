#pragma once
// The project tree back into XML: the whole tree as a project file (with the
// elements' ExtraInfo as XML comments, or without any for the muxer's copy), and
// one subtree as an XML text for an undo snapshot.
//
// A node with children is an element named by its text; a leaf "name = value" is
// an attribute of its parent's element; a text leaf is text, a comment leaf a
// comment (its tag), and a leaf carrying an element picture is an empty element.
// A tag written as a comment gets blanks at its ends and no "--" inside, and the
// node keeps the text written, so saving twice writes the same file.

#include "platform/treeview.h"

#include <pugixml.hpp>
#include <QString>

class QWidget;

// Writes the whole tree to path: the first node of the collection as the root
// element, and its direct children in the order they were added. Raises VbError
// when an element name is not a valid XML name (nothing is written then) or the
// file cannot be written, among them a file larger than a project is read
// (kProjectFileCeiling), whose description says how large and what to do.
void SaveTreeToXmlFile(TreeView& tree, const QString& path, bool withExtraInfo);
// The same with only the first nodes of the tree's collection, those added
// before the rest: the tree as it was when it held that many, for a tree that
// has only grown since.
void SaveTreeToXmlFile(TreeView& tree, const QString& path, bool withExtraInfo, int firstNodes);

// Why a project file cannot store path as a location, naming the character.
QString UnstorableLocationText(const QString& path);
// Whether path cannot be stored as a location (platform/paths.h), after telling
// the user why: a file chosen there is refused before the project takes it.
bool RefusedAsLocation(const QString& path, QWidget* owner);

// The XML text of node's subtree with all its ExtraInfo.
QString TreeToXmlString(TreeNode* node);

// Writes node's children into element.
void AddTreeChildrenToXml(TreeNode* node, pugi::xml_node element, bool withExtraInfo);

// Appends node's tag to element as a comment as an undo snapshot writes it: a
// tag that begins with "-" gets a blank in front; the node keeps the text written.
void AppendSnapshotTagComment(TreeNode* node, pugi::xml_node element);
