#pragma once
// An element's editor data (ExtraInfo): its node's tag, a one-element XML text
// whose root is named "Orvelline" and whose attributes hold the data. Read by
// parsing the tag; written by storing the parser's serialisation. An empty tag, or
// one that does not parse, holds none: each caller decides what that means.

#include <pugixml.hpp>
#include <QString>

class TreeNode;

class ExtraInfo {
public:
    // Parses a tag (attributes in single or double quotes).
    explicit ExtraInfo(const QString& tag);
    // A fresh record: the element "Orvelline" without attributes.
    static ExtraInfo New();

    // Whether the tag parsed.
    bool Parsed() const { return parsed_; }
    // The record's root element; empty when the tag did not parse.
    pugi::xml_node Root() const { return doc_.document_element(); }

    bool Has(const char* name) const;
    // The attribute's value; empty when it is missing or the tag did not parse.
    QString Attr(const char* name) const;
    // Sets the attribute, appending it when missing. Does nothing when the tag did not parse.
    void SetAttr(const char* name, const QString& value);
    void RemoveAttr(const char* name);

    // The record as the parser writes it; empty when the tag did not parse.
    QString Text() const;

private:
    ExtraInfo() = default;
    pugi::xml_document doc_;
    bool parsed_ = false;
};

// One attribute of a tag's record; empty when the tag does not parse or lacks it.
QString ExtraInfoAttr(const QString& tag, const char* name);

// Sets one attribute in the node's record, keeping the others. A tag that does
// not parse (an empty one included) is left unchanged and the result is false.
bool SetExtraInfoAttr(TreeNode& node, const char* name, const QString& value);
