#include "project/TreeViewToXml.h"

#include "platform/app.h"
#include "platform/vbcompat.h"
#include "platform/xml.h"
#include "project/ProjectReferences.h"
#include "project/ProjectTree.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// How a tag is framed with blanks before it becomes a comment.
enum class TagRule { Element, Leaf, Snapshot };

QString FramedTag(QString tag, TagRule rule) {
    const QChar blank(' ');
    const bool bothEnds = rule == TagRule::Leaf;
    auto frameFront = [&] {
        tag.prepend(blank);
        if (bothEnds) tag.append(blank);
    };
    if (tag.startsWith('-')) frameFront();
    if (rule == TagRule::Snapshot) return tag;
    if (!tag.startsWith(blank)) frameFront();
    if (!tag.endsWith(blank)) tag.append(blank);
    return tag;
}

// A comment may hold no "--" and may not end with "-". In an XML text (ExtraInfo)
// a dash that follows a dash becomes a character reference, which its readers
// parse back to the same value; other text gets a blank between the dashes.
bool IsSecondDash(QStringView text, qsizetype i) { return text[i] == '-' && i > 0 && text[i - 1] == '-'; }

QString CommentSafe(const QString& text) {
    bool hasDoubleDash = false;  // looked for by hand: Qt's search for a text is slow on short ones
    for (qsizetype i = 1; i < text.size() && !hasDoubleDash; ++i) hasDoubleDash = IsSecondDash(text, i);
    if (!hasDoubleDash && !text.endsWith('-')) return text;
    const bool isXml = ParsesAsXml(text.toUtf8().constData());
    QString safe;
    safe.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsSecondDash(text, i)) safe += isXml ? QStringLiteral("&#45;") : QStringLiteral(" -");
        else
            safe += text[i];
    }
    if (safe.endsWith('-')) safe += ' ';
    return safe;
}

void AppendTagComment(TreeNode* node, pugi::xml_node into, TagRule rule) {
    const QString written = CommentSafe(FramedTag(node->Tag(), rule));
    node->SetTag(written);
    into.append_child(pugi::node_comment).set_value(written.toUtf8().constData());
}

// The kinds of leaf told apart by their pictures.
enum class LeafKind { Attribute, Comment, Text, ProcessingInstruction, Other };

LeafKind KindOf(const TreeNode* leaf) {
    static const std::pair<QLatin1StringView, LeafKind> kinds[] = {
        {QLatin1StringView("prop"), LeafKind::Attribute},
        {QLatin1StringView("objectid"), LeafKind::Attribute},
        {QLatin1StringView("comment"), LeafKind::Comment},
        {QLatin1StringView("text"), LeafKind::Text},
        {QLatin1StringView("procinstr"), LeafKind::ProcessingInstruction},
    };
    // The image keys held stay put, so kinds found are kept by where the
    // characters of their image key lie.
    struct Known {
        const QChar* image = nullptr;
        LeafKind kind = LeafKind::Other;
    };
    static std::array<Known, 16> known;
    const QString& image = leaf->Image();
    Known& slot = known[(reinterpret_cast<quintptr>(image.constData()) >> 1) % known.size()];
    if (slot.image == image.constData()) return slot.kind;
    slot = {image.constData(), LeafKind::Other};
    for (const auto& [picture, kind] : kinds)
        if (image == picture) slot.kind = kind;
    return slot.kind;
}

// A leaf that stands for an element with neither attributes nor children.
bool IsEmptyElement(const TreeNode* node, LeafKind kind) {
    return kind == LeafKind::Other && !node->Text().contains('=') && IsXmlName(node->Text());
}

bool IsElement(const TreeNode* node, LeafKind kind) { return node->Children() > 0 || IsEmptyElement(node, kind); }

// The element named by node's text.
pugi::xml_node AppendElement(pugi::xml_node parent, const TreeNode* node) {
    std::string buffer;
    const std::string name(node->Utf8Text(buffer));
    if (!IsXmlName(name))
        throw VbError(5, AppTitle(),
                      QStringLiteral("\"") + node->Text() + QStringLiteral("\" is not a valid element name"));
    return parent.append_child(name.c_str());
}

// An element being written, with a note of the attribute names it may hold so
// that most attributes are appended without searching for one of the same name.
struct ElementWriter {
    pugi::xml_node element;
    quint64 namesSeen = 0;  // one bit per name by its hash

    void SetAttribute(const std::string& name, std::string_view value) {
        // Any spread of names over the bits will do: a shared bit only costs a search.
        const quint64 bit = quint64(1) << ((name.size() * 7 + uchar(name.front()) + 3 * uchar(name.back())) % 64);
        pugi::xml_attribute attribute;
        if (namesSeen & bit) attribute = element.attribute(name.c_str());
        if (!attribute) attribute = element.append_attribute(name.c_str());
        namesSeen |= bit;
        attribute.set_value(value.data(), value.size());
    }
};

// An attribute leaf sets its attribute (a later leaf of the same name wins; an
// invalid name is passed over), a text leaf becomes text; comments are tags.
void WriteLeaf(const TreeNode* leaf, LeafKind kind, ElementWriter& writer) {
    static std::string buffer, name;  // reused: one thread, and pugixml copies what it is given
    if (kind == LeafKind::Comment) return;
    const std::string_view text = leaf->Utf8Text(buffer);
    if (kind == LeafKind::Text) {
        writer.element.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
        return;
    }
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) return;
    name.assign(TrimBlanks(text.substr(0, equals)));
    if (IsXmlName(name)) writer.SetAttribute(name, TrimBlanks(text.substr(equals + 1)));
}

// Writes node's children into element. With ExtraInfo, tags of child elements
// are framed by elementRule, and leaves' tags are written when leafTags is set.
void WriteChildren(TreeNode* node, pugi::xml_node element, bool withExtraInfo, TagRule elementRule, bool leafTags) {
    ElementWriter writer{element};
    for (TreeNode* child = node->Child(); child; child = child->Next()) {
        const LeafKind kind = KindOf(child);
        if (IsElement(child, kind)) {
            pugi::xml_node childElement = AppendElement(element, child);
            if (withExtraInfo && !child->Tag().isEmpty()) AppendTagComment(child, childElement, elementRule);
            AddTreeChildrenToXml(child, childElement, withExtraInfo);
        } else {
            if (withExtraInfo && leafTags && !child->Tag().isEmpty()) AppendTagComment(child, element, TagRule::Leaf);
            WriteLeaf(child, kind, writer);
        }
    }
}

}  // namespace

void AddTreeChildrenToXml(TreeNode* node, pugi::xml_node element, bool withExtraInfo) {
    WriteChildren(node, element, withExtraInfo, TagRule::Element, true);
}

void SaveTreeToXmlFile(TreeView& tree, const QString& path, bool withExtraInfo) {
    pugi::xml_document doc;
    TreeNode* root = tree.Item(1);
    pugi::xml_node rootElement = AppendElement(doc, root);
    // The root's children in the order they were added; their own tags are not written.
    std::vector<TreeNode*> children;
    for (TreeNode* child = root->Child(); child; child = child->Next()) children.push_back(child);
    std::sort(children.begin(), children.end(),
              [](const TreeNode* a, const TreeNode* b) { return a->Index() < b->Index(); });
    ElementWriter writer{rootElement};
    // Every leaf of the root whose text holds "=", a text node's too, is a root attribute.
    for (TreeNode* node : children) {
        const LeafKind kind = KindOf(node);
        if (IsElement(node, kind)) AddTreeChildrenToXml(node, AppendElement(rootElement, node), withExtraInfo);
        else
            WriteLeaf(node, kind == LeafKind::Text ? LeafKind::Attribute : kind, writer);
    }
    if (!SaveXmlFile(doc, path)) throw VbError(75, AppTitle(), QStringLiteral("Path/File access error"));
}

void AppendSnapshotTagComment(TreeNode* node, pugi::xml_node element) {
    AppendTagComment(node, element, TagRule::Snapshot);
}

QString TreeToXmlString(TreeNode* node) {
    pugi::xml_document doc;
    pugi::xml_node top = AppendElement(doc, node);
    if (!node->Tag().isEmpty()) AppendSnapshotTagComment(node, top);
    WriteChildren(node, top, true, TagRule::Snapshot, false);
    return XmlText(doc);
}
