#pragma once
// What the language-file editor does with language files, apart from its
// window: a file shown as a tree, the "Private" section taken out of a tree,
// and the texts of the new file's document written, added and saved.
//
// A language file's tree: the root node stands for the document element (its
// name as text, no key). Below a node for an element come one node for each
// child element, in document order, each followed at once by what is below it
// (its name without prefix as text and key), then one value node for each of
// the element's attributes ("name = value", keyed by the text of the node it
// hangs under followed by the attribute's name). The root's own attributes and
// nodes that are not elements (comments, processing instructions) show
// nothing; they stay in the document. Keys are compared exactly.

#include <optional>
#include <pugixml.hpp>
#include <QString>
#include <QStringList>

class QWidget;
class TreeView;

// Builds the tree of doc into tree, which is emptied first. Nothing when every
// key is unique; otherwise the key met twice, and the tree holds what was built
// up to it.
std::optional<QString> BuildLanguageTree(const pugi::xml_document& doc, TreeView& tree);

// Loads a language file and builds its tree. Both doc and tree are replaced
// only when the file parses and its keys are unique; otherwise the message
// "Error loading xml file " and the path, with the repeated key or where and why
// the file did not load, is shown and both stay as they were.
bool LoadLanguageFile(const QString& path, pugi::xml_document& doc, TreeView& tree, QWidget* owner);

// When the document element's first child is "Private" (node 2 of a tree of at
// least 3 nodes), removes its node with the nodes below it and gives the texts
// of its value nodes; nothing otherwise.
std::optional<QStringList> TakePrivateSection(TreeView& tree);

// The text after the first "=" of the last value text whose first characters
// are name (without regard to case) and that holds a "=", without surrounding
// blanks; nothing when none is.
std::optional<QString> PrivateValue(const QStringList& values, const QString& name);

// Sets the existing attribute name of the section (the first child element of
// that name below the document element). False, with nothing changed, when the
// document has no element, the section or the attribute is missing.
bool WriteLanguageAttribute(pugi::xml_document& doc, const QString& section, const QString& name, const QString& value);

// Sets an attribute of "Private", adding the attribute, and "Private" as the
// document element's first child, when missing. False when the document has no element.
bool WritePrivateAttribute(pugi::xml_document& doc, const QString& name, const QString& value);

// Appends a section with one attribute as the document element's last child.
void AddLanguageSection(pugi::xml_document& doc, const QString& section, const QString& name, const QString& value);
// Sets an attribute of a section, added as its last attribute when missing;
// nothing when the document lacks the section.
void AddLanguageValue(pugi::xml_document& doc, const QString& section, const QString& name, const QString& value);

// Writes the document over the file at path, all or nothing. A document without
// an element, or a write that fails, is told in a message naming the file and
// gives false; the file then stays as it was.
bool SaveLanguageFile(const pugi::xml_document& doc, const QString& path, QWidget* owner);
