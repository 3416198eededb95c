#pragma once
// The XML DOM the program works with: pugixml documents, with loading that reports
// parse errors as code, line, position and reason, and saving without declaration
// or indentation. Declarations, processing instructions and comments are kept as
// nodes; text made only of white space is dropped.
//
// Loading is strict where pugixml is lenient: a document is exactly one root
// element with nothing but blanks, comments and processing instructions around
// it (the declaration first, a document type before the root). Anything else
// there, or no root at all, is a parse error.

#include <optional>
#include <pugixml.hpp>
#include <QString>
#include <string_view>

struct XmlParseError {
    int errorCode = 0;  // a negative number, one per kind of error
    int line = 0;       // 1-based
    int linePos = 0;    // 1-based character position in the line
    QString reason;
};

// Parses text into doc (replacing what it held). Nothing on success.
std::optional<XmlParseError> LoadXmlText(pugi::xml_document& doc, const QString& text);
// Parses UTF-8 bytes into doc, as LoadXmlText does.
std::optional<XmlParseError> LoadXmlBytes(pugi::xml_document& doc, const QByteArray& utf8);
// Parses a UTF-8 file into doc; a missing or unreadable file is an error too.
std::optional<XmlParseError> LoadXmlFile(pugi::xml_document& doc, const QString& path);

// Whether UTF-8 text parses as an XML document, by the same rules.
bool ParsesAsXml(const char* utf8);

// The XML text of a node (or a whole document), without indentation or line breaks.
QString XmlText(const pugi::xml_node& node);

// Whether text may stand as an element or attribute name.
bool IsXmlName(std::string_view utf8);
bool IsXmlName(const QString& text);

// The nodes an XPath query selects below node; an invalid query selects none.
pugi::xpath_node_set SelectXmlNodes(const pugi::xml_node& node, const QString& query);

// Writes a document as UTF-8 without an added declaration or indentation. A file
// already at path is replaced only by a complete new one: false, with it left as
// it was, when the new file cannot be written or the file is read-only.
bool SaveXmlFile(const pugi::xml_document& doc, const QString& path);

// Attribute and name helpers that speak QString.
QString XmlName(const pugi::xml_node& node);
QString XmlAttr(const pugi::xml_node& node, const char* name);
void SetXmlAttr(pugi::xml_node node, const char* name, const QString& value);
