#pragma once
// XML into the project tree: a project file into an emptied tree, or an XML text
// (an undo snapshot) into the existing tree beside a given node or as the
// content of one. Elements are keyed by their objectID, which raises
// NextObjectID; an XML comment that parses as XML becomes its element's
// ExtraInfo (tag).
//
// A load either takes the whole input or changes nothing: a file is built into a
// fresh tree that replaces the old one only at the end, and a text's nodes are
// taken out again when the load is refused part way (a node's content, once
// given up, is not put back).

#include "platform/treeview.h"
#include "platform/xml.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <QString>

// The key an element with this objectID (UTF-8, as written) takes when it is
// loaded; nothing when the number is out of the range a load accepts.
std::optional<TreeKey> ObjectIdLoadKey(const char* utf8Value);

// Shows a parse error under the title "XML Parse Error".
void ShowXmlParseError(const XmlParseError& error);

// Replaces the tree's content with the project file at path. False, after a
// message, when the file does not parse (elements nested deeper than
// kXmlDepthLimit are a parse error too), its first node is not the root element
// "RidUZazadOdorezi" or an objectID cannot be taken; the tree, the load counters,
// NextObjectID and TreeXmlDoc are then as they were. The tree is built in
// parts, a large file's on several threads where there are several. The parsed
// file is let go as soon as the tree is built: TreeXmlDoc is empty after a load.
bool LoadXmlFileToTree(const QString& path, TreeView& tree);
// The same with the tree built on the given number of threads whatever the
// file's size; 0 or 1 builds it on the caller's alone.
bool LoadXmlFileToTree(const QString& path, TreeView& tree, int threads);

// A project file read into a tree of its own: what a load puts in place of a
// tree's content, or why the file is refused.
struct ProjectFileRead {
    std::unique_ptr<TreeView> tree;           // none when the file is refused
    int32_t nextObjectID = 0;                 // past the objectIDs read
    std::optional<XmlParseError> parseError;  // why it was refused: a parse error,
    QString refusal;                          // or a message with these buttons
    int refusalButtons = 0;
};

// The two halves of LoadXmlFileToTree. The first reads the file, the objectIDs
// taken from nextObjectID on, with the tree built on threads threads (-1: as
// many as the file's size asks for and the cores allow). It touches no window and, of what the
// program shares, only what trees share on any thread, so that an open reads
// the file on a thread of its own.
ProjectFileRead ReadProjectFile(const QString& path, int32_t nextObjectID, int threads = -1);
// The second, on the window's thread: puts what was read in place of the tree's
// content, or tells why the file was refused. True when it is in place.
bool TakeProjectFile(ProjectFileRead& read, TreeView& tree);

// Adds the top-level nodes of an XML text in the given relationship to relative;
// keys continue from the load counters. False, after a message, with the tree
// unchanged, when the text does not parse or an objectID is already in the tree.
bool LoadXmlStringToTree(const QString& text, TreeView& tree, TreeNode* relative, TreeRelationship relationship);
// Gives node the content of an XML text's element in place of its own: the
// attribute leaves, the children and the ExtraInfo; node keeps its key, text,
// picture and place. The objectIDs of the content are the caller's to check: a
// text that does not parse changes nothing, one the load refuses leaves node
// empty; either is told.
bool LoadXmlContentToNode(const QString& text, TreeView& tree, TreeNode* node);
