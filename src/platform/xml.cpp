#include "platform/xml.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/regularfile.h"
#include "platform/wholefile.h"
#include "platform/xmlmemory.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <QStringDecoder>
#include <sstream>
#include <string>

namespace {

// Parsed as a fragment, so that pugixml keeps what stands at the top level (text,
// further elements) for the check of the document's shape, which it would skip.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype |
                                   pugi::parse_pi | pugi::parse_comments | pugi::parse_fragment;
constexpr unsigned kSaveOptions = pugi::format_raw | pugi::format_no_declaration;

constexpr int kErrorCodeBase = -1072898000;

// Hands out the next bytes of a UTF-8 text from its start, at most `most` into
// `into`: how many, 0 at its end or when it cannot be read.
using TextPieces = std::function<qint64(char* into, qint64 most)>;

TextPieces PiecesOf(const QByteArray& utf8) {
    return [&utf8, at = qsizetype(0)](char* into, qint64 most) mutable {
        const qint64 count = std::min<qint64>(most, utf8.size() - at);
        std::memcpy(into, utf8.constData() + at, size_t(count));
        at += qsizetype(count);
        return count;
    };
}

// A text that cannot be read: an error in it is placed at its start.
qint64 NoText(char*, qint64) { return 0; }

TextPieces PiecesOf(RegularFile& file) {
    file.seek(0);
    return [&file](char* into, qint64 most) { return std::max<qint64>(file.read(into, most), 0); };
}

// Places an error at offset in the text: its line and its position in the line
// as characters (UTF-16 units) from 1. The text up to there is read piece by
// piece, so that an error far into a large file takes no memory for its place.
XmlParseError ErrorAt(const TextPieces& text, ptrdiff_t offset, int code, const QString& reason) {
    XmlParseError error;
    error.errorCode = kErrorCodeBase - code;
    error.reason = reason;
    error.line = 1;
    qint64 lineUnits = 0;  // of the line up to the piece
    QStringDecoder utf8(QStringConverter::Utf8);
    std::array<char, size_t(1) << 16> piece;
    for (qint64 left = std::max<ptrdiff_t>(offset, 0), got = 0; left > 0; left -= got) {
        got = text(piece.data(), std::min<qint64>(left, qint64(piece.size())));
        if (got <= 0) break;
        std::string_view bytes(piece.data(), size_t(got));
        if (const size_t lastBreak = bytes.rfind('\n'); lastBreak != std::string_view::npos) {
            error.line += std::count(bytes.begin(), bytes.end(), '\n');
            bytes.remove_prefix(lastBreak + 1);
            lineUnits = 0;
            utf8.resetState();
        }
        lineUnits += QString(utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())))).size();
    }
    error.linePos = lineUnits + 1;
    return error;
}

XmlParseError ErrorAt(const TextPieces& text, const pugi::xml_parse_result& result) {
    return ErrorAt(text, result.offset, static_cast<int>(result.status), QString::fromUtf8(result.description()));
}

// What a fragment may hold at its top and a document may not; numbered on from
// pugixml's own parse statuses. Without a node, the fault is at the end.
struct TopLevelFault {
    pugi::xml_node node;
    int code = 0;
    const char* reason = nullptr;
};

// A document is one root element with nothing but comments and processing
// instructions around it, the declaration first and a document type before the
// root. The first node that breaks this, if any.
std::optional<TopLevelFault> TopLevelFaultOf(const pugi::xml_document& doc) {
    bool rootSeen = false;
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) {
        switch (node.type()) {
        case pugi::node_element:
            if (rootSeen) return TopLevelFault{node, 17, "Only one root element is allowed in an XML document."};
            rootSeen = true;
            break;
        case pugi::node_pcdata:
        case pugi::node_cdata: return TopLevelFault{node, 18, "Text is not allowed outside the root element."};
        case pugi::node_declaration:
            if (node != doc.first_child())
                return TopLevelFault{node, 19, "The XML declaration is allowed only at the start of the document."};
            break;
        case pugi::node_doctype:
            if (rootSeen) return TopLevelFault{node, 20, "A document type is not allowed after the root element."};
            break;
        default: break;
        }
    }
    if (!rootSeen) return TopLevelFault{{}, pugi::status_no_document_element, "No document element found."};
    return std::nullopt;
}

// Numbered on from the top-level faults.
constexpr int kNestedTooDeepCode = 21;

XmlParseError NestedTooDeepErrorAt(const TextPieces& text, ptrdiff_t offset) {
    return ErrorAt(text, offset, kNestedTooDeepCode,
                   QStringLiteral("Elements are nested more than %1 deep.").arg(kXmlDepthLimit));
}

// The first element nested deeper than kXmlDepthLimit, in document order; none
// when there is none. pugixml's walk follows the nodes' parent links, not the stack.
pugi::xml_node FirstNestedTooDeep(pugi::xml_document& doc) {
    struct Walker : pugi::xml_tree_walker {
        pugi::xml_node found;
        bool for_each(pugi::xml_node& node) override {
            // depth() is 0 for the root.
            if (depth() < kXmlDepthLimit || node.type() != pugi::node_element) return true;
            found = node;
            return false;
        }
    } walker;
    doc.traverse(walker);
    return walker.found;
}

// The parser's error, or the fault of a document that parsed but is not one
// (its nesting left out when the caller checks that).
std::optional<XmlParseError> Checked(pugi::xml_document& doc, const pugi::xml_parse_result& result, XmlNesting nesting,
                                     const TextPieces& text) {
    if (!result) {
        doc.reset();
        return ErrorAt(text, result);
    }
    if (const std::optional<TopLevelFault> fault = TopLevelFaultOf(doc)) {
        const ptrdiff_t offset = fault->node ? fault->node.offset_debug() : PTRDIFF_MAX;
        doc.reset();
        return ErrorAt(text, offset, fault->code, QString::fromUtf8(fault->reason));
    }
    if (nesting == XmlNesting::CheckedByCaller) return std::nullopt;
    const pugi::xml_node tooDeep = FirstNestedTooDeep(doc);
    if (!tooDeep) return std::nullopt;
    const ptrdiff_t offset = tooDeep.offset_debug();
    doc.reset();
    return NestedTooDeepErrorAt(text, offset);
}

std::optional<XmlParseError> LoadBytes(pugi::xml_document& doc, const QByteArray& utf8, XmlNesting nesting) {
    const pugi::xml_parse_result result =
        doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()), kParseOptions, pugi::encoding_utf8);
    return Checked(doc, result, nesting, PiecesOf(utf8));
}

}  // namespace

XmlParseError NestedTooDeepError(const QByteArray& utf8, ptrdiff_t offset) {
    return NestedTooDeepErrorAt(PiecesOf(utf8), offset);
}

XmlParseError NestedTooDeepErrorInFile(const QString& path, ptrdiff_t offset) {
    RegularFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    return NestedTooDeepErrorAt(opened ? PiecesOf(file) : TextPieces(NoText), offset);
}

std::optional<XmlParseError> LoadXmlBytes(pugi::xml_document& doc, const QByteArray& utf8) {
    return LoadBytes(doc, utf8, XmlNesting::CheckedOnLoad);
}

std::optional<XmlParseError> LoadXmlText(pugi::xml_document& doc, const QString& text) {
    return LoadXmlBytes(doc, text.toUtf8());
}

std::optional<XmlParseError> LoadXmlFile(pugi::xml_document& doc, const QString& path, qint64 ceiling,
                                         XmlNesting nesting) {
    RegularFile file(path, ceiling);
    if (!file.open(QIODevice::ReadOnly)) {
        doc.reset();
        XmlParseError error;
        error.errorCode = -2146697210;
        error.reason = file.Missing() ? QStringLiteral("The system cannot locate the object specified.")
                                      : path + QStringLiteral(": ") + file.errorString();
        return error;
    }
    // Read into a buffer the document takes over and parses in place, as
    // pugixml's own file loading does: no copy of the text.
    const size_t size = size_t(file.size());
    const XmlLargePages largePages(size);
    char* buffer = static_cast<char*>(pugi::get_memory_allocation_function()(std::max<size_t>(size, 1)));
    if (!buffer) {
        doc.reset();
        return ErrorAt(NoText, 0, pugi::status_out_of_memory, QStringLiteral("Out of memory"));
    }
    const qint64 read = file.ReadFully(buffer, qint64(size));
    if (read < 0) {
        pugi::get_memory_deallocation_function()(buffer);
        doc.reset();
        return ErrorAt(NoText, 0, pugi::status_io_error, path + QStringLiteral(": ") + file.errorString());
    }
    const pugi::xml_parse_result result =
        doc.load_buffer_inplace_own(buffer, size_t(read), kParseOptions, pugi::encoding_utf8);
    // The parse changed the buffer; an error is placed in the file as it was
    // read, through the descriptor it was read from, as far as the error.
    return Checked(doc, result, nesting, PiecesOf(file));
}

namespace {

// What a byte may be in a name: ASCII letters, digits and the name punctuation;
// anything beyond ASCII is let through. A table, as names are checked for every
// attribute written.
constexpr unsigned char kNameStart = 1, kNamePart = 2;
constexpr std::array<unsigned char, 256> kNameBytes = [] {
    std::array<unsigned char, 256> bytes{};
    for (int c = 0; c < 256; ++c) {
        const bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c > 0x7f;
        const bool part = start || (c >= '0' && c <= '9') || c == '-' || c == '.';
        bytes[c] = (start ? kNameStart : 0) | (part ? kNamePart : 0);
    }
    return bytes;
}();

// Whether a text starts and ends as markup, blanks and a byte-order mark aside:
// anything else before the first "<" or after the last ">" is text outside the
// root element, which a document may not hold.
bool CanBeDocument(std::string_view utf8) {
    constexpr std::string_view blanks = " \t\r\n";
    constexpr char byteOrderMark[] = {char(0xEF), char(0xBB), char(0xBF)};
    if (utf8.starts_with(std::string_view(byteOrderMark, 3))) utf8.remove_prefix(3);
    const size_t first = utf8.find_first_not_of(blanks);
    return first != std::string_view::npos && utf8[first] == '<' && utf8[utf8.find_last_not_of(blanks)] == '>';
}

bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Passes over a name at `at`; false when none starts there.
bool SkipName(const char*& at) {
    if (!(kNameBytes[static_cast<unsigned char>(*at)] & kNameStart)) return false;
    while (kNameBytes[static_cast<unsigned char>(*++at)] & kNamePart) {}
    return true;
}

// The bytes a plain attribute value stops at: the quotes, markup, references and the text's end.
constexpr std::array<bool, 256> kValueStops = [] {
    std::array<bool, 256> stops{};
    stops['"'] = stops['\''] = stops['<'] = stops['&'] = stops[0] = true;
    return stops;
}();

// Whether text is, blanks around it aside, one element without content whose
// attributes are written name="value" (or with single quotes) apart from each
// other by blanks, their values free of markup and references: such a text
// parses. Most comments that parse, the editor's records, are of this form and
// are told without a parse; false says nothing of any other text.
bool IsPlainEmptyElement(const char* at) {
    while (IsXmlBlank(*at)) ++at;
    if (*at++ != '<' || !SkipName(at)) return false;
    for (;;) {
        const char* const afterName = at;
        while (IsXmlBlank(*at)) ++at;
        if (*at == '/') break;
        if (at == afterName || !SkipName(at) || *at++ != '=') return false;
        const char quote = *at++;
        if (quote != '"' && quote != '\'') return false;
        for (;; ++at) {  // past the other quote
            while (!kValueStops[static_cast<unsigned char>(*at)]) ++at;
            if (*at == quote) break;
            if (*at != '"' && *at != '\'') return false;
        }
        ++at;
    }
    if (*++at != '>') return false;
    ++at;
    while (IsXmlBlank(*at)) ++at;
    return *at == 0;
}

}  // namespace

bool ParsesAsXml(const char* utf8) {
    if (IsPlainEmptyElement(utf8)) return true;
    // Comments are mostly plain text: those are told without a parse.
    const std::string_view text(utf8);
    if (!CanBeDocument(text)) return false;
    // Parsed in place in a copy, both kept for the thread's next call (which
    // empties the document first): no allocation for short texts.
    thread_local std::string copy;
    thread_local pugi::xml_document scratch;
    copy.assign(text);
    return scratch.load_buffer_inplace(copy.data(), copy.size(), kParseOptions, pugi::encoding_utf8) &&
           !TopLevelFaultOf(scratch) && !FirstNestedTooDeep(scratch);
}

QString XmlText(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", kSaveOptions, pugi::encoding_utf8);
    return QString::fromStdString(out.str());
}

bool IsXmlName(std::string_view utf8) {
    if (utf8.empty() || !(kNameBytes[static_cast<unsigned char>(utf8.front())] & kNameStart)) return false;
    return std::all_of(utf8.begin(), utf8.end(),
                       [](char c) { return kNameBytes[static_cast<unsigned char>(c)] & kNamePart; });
}

bool IsXmlName(const QString& text) { return IsXmlName(text.toStdString()); }

pugi::xpath_node_set SelectXmlNodes(const pugi::xml_node& node, const QString& query) {
    try {
        return node.select_nodes(query.toUtf8().constData());
    } catch (const pugi::xpath_exception&) { return {}; }
}

FileWriteResult SaveXmlFile(const pugi::xml_document& doc, const QString& path, qint64 ceiling) {
    return ReplaceFile(
        path,
        [&doc](const ByteSink& sink) {
            // Straight from pugixml's UTF-8 into the file.
            struct SinkWriter : pugi::xml_writer {
                const ByteSink& sink;
                explicit SinkWriter(const ByteSink& sink) : sink(sink) {}
                void write(const void* data, size_t size) override {
                    sink(std::string_view(static_cast<const char*>(data), size));
                }
            } writer(sink);
            doc.save(writer, "", kSaveOptions, pugi::encoding_utf8);
        },
        ceiling);
}

namespace {

// The bytes an attribute value or a text cannot hold as they are: control
// characters (a text keeps tab, line feed and carriage return), "&" and "<",
// and "\"" in a value or ">" in a text. A NUL ends either.
constexpr unsigned char kSpecialInText = 1, kSpecialInValue = 2;
constexpr std::array<unsigned char, 256> kSpecialBytes = [] {
    std::array<unsigned char, 256> bytes{};
    for (int c = 0; c < 32; ++c)
        bytes[c] = (c == '\t' || c == '\n' || c == '\r' ? 0 : kSpecialInText) | kSpecialInValue;
    bytes['&'] = bytes['<'] = kSpecialInText | kSpecialInValue;
    bytes['>'] = kSpecialInText;
    bytes['"'] = kSpecialInValue;
    return bytes;
}();

// Gathered bytes go out in pieces of about this size.
constexpr size_t kFlushBytes = size_t(1) << 16;

}  // namespace

XmlWriter::XmlWriter(std::function<void(std::string_view)> flush) : flush_(std::move(flush)) {}

void XmlWriter::StartElement(std::string_view name) {
    CloseStartTag();
    if (flush_ && out_.size() >= kFlushBytes) {
        flush_(out_);
        out_.clear();
    }
    out_ += '<';
    out_ += name;
    if (depth_ == open_.size()) open_.emplace_back();
    open_[depth_++].assign(name);
    startTagOpen_ = true;
    attributes_.clear();
    namesSeen_ = 0;
}

void XmlWriter::Attribute(std::string_view name, std::string_view value) {
    // Any spread of names over the bits will do: a shared bit only costs a search.
    const uint64_t bit = uint64_t(1) << ((name.size() * 7 + uchar(name.front()) + 3 * uchar(name.back())) % 64);
    if (namesSeen_ & bit) {
        for (size_t i = 0; i < attributes_.size(); ++i) {
            WrittenAttribute& written = attributes_[i];
            if (std::string_view(out_).substr(written.name, written.nameSize) != name) continue;
            // The rest of the start tag moves behind the new value.
            std::string rest = out_.substr(written.value + written.valueSize);
            out_.resize(written.value);
            Escaped(value, true);
            const size_t valueSize = out_.size() - written.value;
            out_ += rest;
            const ptrdiff_t moved = ptrdiff_t(valueSize) - ptrdiff_t(written.valueSize);
            written.valueSize = valueSize;
            for (size_t j = i + 1; j < attributes_.size(); ++j) {
                attributes_[j].name += moved;
                attributes_[j].value += moved;
            }
            return;
        }
    }
    namesSeen_ |= bit;
    WrittenAttribute written;
    out_ += ' ';
    written.name = out_.size();
    written.nameSize = name.size();
    out_ += name;
    out_ += "=\"";
    written.value = out_.size();
    Escaped(value, true);
    written.valueSize = out_.size() - written.value;
    out_ += '"';
    attributes_.push_back(written);
}

void XmlWriter::Comment(std::string_view text) {
    CloseStartTag();
    text = text.substr(0, text.find('\0'));
    out_ += "<!--";
    // A dash before a dash or at the end gets a blank after it, so the comment stays one.
    size_t from = 0;
    for (size_t at = text.find('-'); at != std::string_view::npos; at = text.find('-', at + 1)) {
        if (at + 1 < text.size() && text[at + 1] != '-') continue;
        out_.append(text.substr(from, at + 1 - from));
        out_ += ' ';
        from = at + 1;
    }
    out_.append(text.substr(from));
    out_ += "-->";
}

void XmlWriter::Text(std::string_view text) {
    CloseStartTag();
    Escaped(text, false);
}

void XmlWriter::EndElement() {
    if (depth_ == 0) return;
    const std::string& name = open_[--depth_];
    if (startTagOpen_) {
        out_ += "/>";
        startTagOpen_ = false;
    } else {
        out_ += "</";
        out_ += name;
        out_ += '>';
    }
}

void XmlWriter::Finish() {
    while (depth_ > 0) EndElement();
    if (flush_ && !out_.empty()) {
        flush_(out_);
        out_.clear();
    }
}

void XmlWriter::CloseStartTag() {
    if (!startTagOpen_) return;
    out_ += '>';
    startTagOpen_ = false;
}

void XmlWriter::Escaped(std::string_view text, bool inAttribute) {
    const unsigned char special = inAttribute ? kSpecialInValue : kSpecialInText;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const char* run = at;
        while (at < end && !(kSpecialBytes[static_cast<unsigned char>(*at)] & special)) ++at;
        out_.append(run, size_t(at - run));
        if (at == end) return;
        const auto c = static_cast<unsigned char>(*at++);
        switch (c) {
        case 0: return;
        case '&': out_ += "&amp;"; break;
        case '<': out_ += "&lt;"; break;
        case '>': out_ += "&gt;"; break;
        case '"': out_ += "&quot;"; break;
        default: {
            const char reference[] = {'&', '#', char('0' + c / 10), char('0' + c % 10), ';'};
            out_.append(reference, sizeof reference);
        }
        }
    }
}

FileWriteResult WriteXmlFile(const QString& path, const std::function<void(XmlWriter&)>& write, qint64 ceiling) {
    return ReplaceFile(
        path,
        [&write](const ByteSink& sink) {
            XmlWriter writer(sink);
            write(writer);
            writer.Finish();
        },
        ceiling);
}

QString XmlName(const pugi::xml_node& node) { return QString::fromUtf8(node.name()); }

QString XmlAttr(const pugi::xml_node& node, const char* name) {
    return QString::fromUtf8(node.attribute(name).value());
}

void SetXmlAttr(pugi::xml_node node, const char* name, const QString& value) {
    pugi::xml_attribute attr = node.attribute(name);
    if (!attr) attr = node.append_attribute(name);
    attr.set_value(value.toUtf8().constData());
}
