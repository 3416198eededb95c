#pragma once
// The XML DOM the program works with: pugixml documents, with loading that reports
// parse errors as code, line, position and reason, and saving without declaration
// or indentation. Declarations, processing instructions and comments are kept as
// nodes; text made only of white space is dropped.
//
// Loading is strict where pugixml is lenient: a document is exactly one root
// element with nothing but blanks, comments and processing instructions around
// it (the declaration first, a document type before the root), its elements
// nested at most kXmlDepthLimit deep. Anything else there, no root at all, or
// deeper nesting is a parse error.

#include "platform/wholefile.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <pugixml.hpp>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

struct XmlParseError {
    int errorCode = 0;   // a negative number, one per kind of error
    qint64 line = 0;     // 1-based; 0 for a file that was not read
    qint64 linePos = 0;  // 1-based character position in the line
    QString reason;
};

// How deep elements may nest in a document that loads, the root counted as 1.
// A project nests about ten deep; the bound keeps a hostile file from the walks
// over documents and project trees that go down a level per call.
inline constexpr int kXmlDepthLimit = 1000;

// Who refuses elements nested deeper than kXmlDepthLimit: the loading, with a
// walk of its own, or a caller whose walk of the whole document refuses them as
// it goes (NestedTooDeepError): on a large document the loading's walk takes
// about as long again as the parse.
enum class XmlNesting { CheckedOnLoad, CheckedByCaller };

// Parses text into doc (replacing what it held). Nothing on success.
std::optional<XmlParseError> LoadXmlText(pugi::xml_document& doc, const QString& text);
// Parses UTF-8 bytes into doc, as LoadXmlText does.
std::optional<XmlParseError> LoadXmlBytes(pugi::xml_document& doc, const QByteArray& utf8);
// Parses a UTF-8 file of at most ceiling bytes (regularfile.h) into doc. A
// missing file is an error too, and so is one that cannot be read, a larger one
// (refused by its size, before it is read) and a name that leads to no regular
// file (RegularFile): the reason then names the file and says why.
std::optional<XmlParseError> LoadXmlFile(pugi::xml_document& doc, const QString& path, qint64 ceiling,
                                         XmlNesting nesting = XmlNesting::CheckedOnLoad);

// The parse error of an element nested deeper than kXmlDepthLimit, found by a
// caller's walk: placed by the element's offset_debug() in the UTF-8 text its
// document was parsed from, or in the file it was loaded from, read again as
// far as the element (a name that no longer leads to a regular file places it
// at the start).
XmlParseError NestedTooDeepError(const QByteArray& utf8, ptrdiff_t offset);
XmlParseError NestedTooDeepErrorInFile(const QString& path, ptrdiff_t offset);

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
// already at path is replaced only by a complete new one (ReplaceFile): when the
// new file cannot be written, or the file is read-only, it is left as it was and
// the result gives the system's reason.
FileWriteResult SaveXmlFile(const pugi::xml_document& doc, const QString& path);

// Writes XML element by element in the form SaveXmlFile and XmlText give: the
// bytes pugixml writes for the same document, without the document in between.
// Names are written as given (the caller checks them); values and texts are
// escaped and end at a NUL, as pugixml's are. A document of several megabytes
// is written in the time of a plain copy, with no memory beyond its buffer.
class XmlWriter {
public:
    // Written bytes go to flush once some have gathered, and at Finish; without
    // a flush they gather in Written().
    explicit XmlWriter(std::function<void(std::string_view)> flush = {});

    void StartElement(std::string_view name);
    // An attribute of the element started last, before anything is written into
    // it; a name written already takes the new value in its place.
    void Attribute(std::string_view name, std::string_view value);
    void Comment(std::string_view text);
    void Text(std::string_view text);
    void EndElement();
    // Ends the elements left open and flushes what is written.
    void Finish();

    const std::string& Written() const { return out_; }

private:
    void CloseStartTag();
    void Escaped(std::string_view text, bool inAttribute);

    struct WrittenAttribute {
        size_t name = 0;  // where the name lies in out_
        size_t nameSize = 0;
        size_t value = 0;  // where the value lies, escaped
        size_t valueSize = 0;
    };

    std::function<void(std::string_view)> flush_;
    std::string out_;
    std::vector<std::string> open_;  // the names of the open elements; their strings are reused
    size_t depth_ = 0;
    bool startTagOpen_ = false;
    std::vector<WrittenAttribute> attributes_;  // of the start tag still open
    uint64_t namesSeen_ = 0;                    // of those attributes, one bit per name by a hash
};

// Writes a file with write as SaveXmlFile writes a document: a file already at
// path is replaced only by a complete new one. When the file cannot be written
// or is read-only it is left as it was and the result gives the system's reason;
// an exception from write leaves it as it was too and goes on to the caller. A
// file of more than ceiling bytes is not written (ReplaceFile).
FileWriteResult WriteXmlFile(const QString& path, const std::function<void(XmlWriter&)>& write,
                             qint64 ceiling = kNoCeiling);

// Attribute and name helpers that speak QString.
QString XmlName(const pugi::xml_node& node);
QString XmlAttr(const pugi::xml_node& node, const char* name);
void SetXmlAttr(pugi::xml_node node, const char* name, const QString& value);
