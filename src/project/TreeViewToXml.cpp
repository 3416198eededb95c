#include "project/TreeViewToXml.h"

#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/regularfile.h"
#include "platform/vbcompat.h"
#include "platform/xml.h"
#include "project/ProjectReferences.h"
#include "project/ProjectTree.h"
#include "services/LangDoc.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// How a tag is framed with blanks before it becomes a comment.
enum class TagRule { Element, Leaf, Snapshot };

// The tag (UTF-8, not empty) framed by rule into framed.
void FrameTag(std::string_view tag, TagRule rule, std::string& framed) {
    framed.assign(tag);
    const bool bothEnds = rule == TagRule::Leaf;
    auto frameFront = [&] {
        framed.insert(framed.begin(), ' ');
        if (bothEnds) framed += ' ';
    };
    if (framed.front() == '-') frameFront();
    if (rule == TagRule::Snapshot) return;
    if (framed.front() != ' ') frameFront();
    if (framed.back() != ' ') framed += ' ';
}

// A comment may hold no "--" and may not end with "-". In an XML text (ExtraInfo)
// a dash that follows a dash becomes a character reference, which its readers
// parse back to the same value; other text gets a blank between the dashes.
void MakeCommentSafe(std::string& text) {
    if (text.find("--") == std::string::npos && text.back() != '-') return;
    const bool isXml = ParsesAsXml(text.c_str());
    std::string safe;
    safe.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && text[i] == '-' && text[i - 1] == '-') safe += isXml ? "&#45;" : " -";
        else
            safe += text[i];
    }
    if (safe.back() == '-') safe += ' ';
    text.swap(safe);
}

// Writes node's tag as a comment framed by rule; the node keeps the text written.
template <typename Out>
void WriteTagComment(TreeNode* node, Out& out, TagRule rule) {
    static std::string buffer, framed;  // reused: one thread, and the writers copy what they are given
    const std::string_view tag = node->Utf8Tag(buffer);
    FrameTag(tag, rule, framed);
    MakeCommentSafe(framed);
    if (framed != tag) node->SetTagUtf8(framed);
    out.Comment(framed);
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
    if (kind != LeafKind::Other) return false;
    std::string buffer;
    const std::string_view text = node->Utf8Text(buffer);
    return text.find('=') == std::string_view::npos && IsXmlName(text);
}

bool IsElement(const TreeNode* node, LeafKind kind) { return node->Children() > 0 || IsEmptyElement(node, kind); }

// Starts the element named by node's text.
template <typename Out>
void StartElement(const TreeNode* node, Out& out) {
    static std::string buffer;
    const std::string_view name = node->Utf8Text(buffer);
    if (!IsXmlName(name))
        throw VbError(5, AppTitle(),
                      QStringLiteral("\"") + node->Text() + QStringLiteral("\" is not a valid element name"));
    out.StartElement(name);
}

// The attribute of a leaf whose text holds "=" (a later leaf of the same name
// wins; an invalid name is passed over). Comments have none, text leaves only
// when textsAreAttributes.
template <typename Out>
void WriteAttribute(const TreeNode* leaf, LeafKind kind, Out& out, bool textsAreAttributes) {
    static std::string buffer;
    if (kind == LeafKind::Comment || (kind == LeafKind::Text && !textsAreAttributes)) return;
    const std::string_view text = leaf->Utf8Text(buffer);
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) return;
    const std::string_view name = TrimBlanks(text.substr(0, equals));
    if (IsXmlName(name)) out.Attribute(name, TrimBlanks(text.substr(equals + 1)));
}

// Written nodes: every node, or the first of the tree's collection (those added
// before the rest) up to an index.
constexpr int kEveryNode = std::numeric_limits<int>::max();

bool Written(const TreeNode* node, int lastNode) { return lastNode == kEveryNode || node->Index() <= lastNode; }

// The attributes of node's element, from its leaves in tree order.
template <typename Out>
void WriteAttributes(const TreeNode* node, Out& out, int lastNode) {
    for (const TreeNode* child = node->Child(); child; child = child->Next())
        if (const LeafKind kind = KindOf(child); !IsElement(child, kind) && Written(child, lastNode))
            WriteAttribute(child, kind, out, false);
}

template <typename Out>
void WriteContent(TreeNode* node, Out& out, bool withExtraInfo, TagRule elementRule, bool leafTags, int lastNode);

// The element of node with its attributes, its tag framed by tagRule when
// ExtraInfo is written, and its content.
template <typename Out>
void WriteElement(TreeNode* node, Out& out, bool withExtraInfo, TagRule tagRule, int lastNode) {
    StartElement(node, out);
    WriteAttributes(node, out, lastNode);
    if (withExtraInfo && node->HasTag()) WriteTagComment(node, out, tagRule);
    WriteContent(node, out, withExtraInfo, TagRule::Element, true, lastNode);
    out.EndElement();
}

// What node's element holds besides its attributes, in tree order: child
// elements (with ExtraInfo, their tags framed by elementRule), texts, and the
// tags of leaves when leafTags is set.
template <typename Out>
void WriteContent(TreeNode* node, Out& out, bool withExtraInfo, TagRule elementRule, bool leafTags, int lastNode) {
    static std::string buffer;
    for (TreeNode* child = node->Child(); child; child = child->Next()) {
        if (!Written(child, lastNode)) continue;
        const LeafKind kind = KindOf(child);
        if (IsElement(child, kind)) {
            WriteElement(child, out, withExtraInfo, elementRule, lastNode);
            continue;
        }
        if (withExtraInfo && leafTags && child->HasTag()) WriteTagComment(child, out, TagRule::Leaf);
        if (kind == LeafKind::Text) out.Text(child->Utf8Text(buffer));
    }
}

// Writes into an element of a pugixml document what the XML writer would write.
class DocumentOut {
public:
    explicit DocumentOut(pugi::xml_node element) : open_{element} {}

    void StartElement(std::string_view name) { open_.push_back(open_.back().append_child(std::string(name).c_str())); }
    void Attribute(std::string_view name, std::string_view value) {
        const std::string key(name);
        pugi::xml_attribute attribute = open_.back().attribute(key.c_str());
        if (!attribute) attribute = open_.back().append_attribute(key.c_str());
        attribute.set_value(value.data(), value.size());
    }
    void Comment(std::string_view text) {
        open_.back().append_child(pugi::node_comment).set_value(std::string(text).c_str());
    }
    void Text(std::string_view text) {
        open_.back().append_child(pugi::node_pcdata).set_value(text.data(), text.size());
    }
    void EndElement() { open_.pop_back(); }

private:
    std::vector<pugi::xml_node> open_;
};

}  // namespace

QString UnstorableLocationText(const QString& path) {
    return GetMsg(QStringLiteral("Form1"), 74,
                  QStringLiteral("A project file reads \"\\\" in a location as a separator of folders, so it cannot "
                                 "name this file, whose path holds that character:")) +
           QStringLiteral("\n") + path + QStringLiteral("\n") +
           GetMsg(QStringLiteral("Form1"), 75,
                  QStringLiteral("Rename the folder or the file to a name without \"\\\", or move the file, and "
                                 "try again."));
}

bool RefusedAsLocation(const QString& path, QWidget* owner) {
    if (!LocationCannotHold(path)) return false;
    MsgBox(UnstorableLocationText(path), vbExclamation, AppTitle(), owner);
    return true;
}

void AddTreeChildrenToXml(TreeNode* node, pugi::xml_node element, bool withExtraInfo) {
    DocumentOut out(element);
    WriteAttributes(node, out, kEveryNode);
    WriteContent(node, out, withExtraInfo, TagRule::Element, true, kEveryNode);
}

void SaveTreeToXmlFile(TreeView& tree, const QString& path, bool withExtraInfo) {
    SaveTreeToXmlFile(tree, path, withExtraInfo, kEveryNode);
}

void SaveTreeToXmlFile(TreeView& tree, const QString& path, bool withExtraInfo, int firstNodes) {
    TreeNode* root = tree.Item(1);
    // The root's children in the order they were added; their own tags are not written.
    std::vector<TreeNode*> children;
    for (TreeNode* child = root->Child(); child; child = child->Next())
        if (Written(child, firstNodes)) children.push_back(child);
    std::sort(children.begin(), children.end(),
              [](const TreeNode* a, const TreeNode* b) { return a->Index() < b->Index(); });
    const FileWriteResult written = WriteXmlFile(
        path,
        [&](XmlWriter& out) {
            StartElement(root, out);
            // Every leaf of the root whose text holds "=", a text node's too, is a root attribute.
            for (const TreeNode* node : children)
                if (const LeafKind kind = KindOf(node); !IsElement(node, kind)) WriteAttribute(node, kind, out, true);
            for (TreeNode* node : children) {
                if (!IsElement(node, KindOf(node))) continue;
                StartElement(node, out);
                WriteAttributes(node, out, firstNodes);
                WriteContent(node, out, withExtraInfo, TagRule::Element, true, firstNodes);
                out.EndElement();
            }
            out.EndElement();
        },
        kProjectFileCeiling);
    if (written) return;
    QString why = written.failure;
    if (written.tooLarge)
        why += QStringLiteral("\n\n") +
               GetMsg(QStringLiteral("Form1"), 76,
                      QStringLiteral("The program opens no project of that size. Make the project smaller, for example "
                                     "by moving some of its titles into a project of their own."));
    throw VbError(75, AppTitle(), why);
}

void AppendSnapshotTagComment(TreeNode* node, pugi::xml_node element) {
    DocumentOut out(element);
    WriteTagComment(node, out, TagRule::Snapshot);
}

QString TreeToXmlString(TreeNode* node) {
    XmlWriter out;
    StartElement(node, out);
    WriteAttributes(node, out, kEveryNode);
    if (node->HasTag()) WriteTagComment(node, out, TagRule::Snapshot);
    WriteContent(node, out, true, TagRule::Snapshot, false, kEveryNode);
    out.Finish();
    return QString::fromStdString(out.Written());
}
