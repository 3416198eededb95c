#include "project/XmlToTreeView.h"

#include "platform/dialogs.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Why a load stops part way; the caller undoes what was built.
struct LoadRefused {
    QString message;
};

// The parser's name for a node, as the tree shows it.
std::string_view NodeName(const pugi::xml_node& node) {
    return node.type() == pugi::node_cdata ? "#cdata-section" : node.name();
}

// Whether a parsed name is the given lower-case ASCII name, without regard to case.
bool NameIs(const char* name, std::string_view lower) {
    for (char c : lower) {
        const char at = *name++;  // the name's end stops the walk as a mismatch
        if ((at >= 'A' && at <= 'Z' ? at + ('a' - 'A') : at) != c) return false;
    }
    return *name == 0;
}

bool IsProcessingInstruction(const pugi::xml_node& node) {
    return node.type() == pugi::node_pi || node.type() == pugi::node_declaration;
}

// The key "k" and an objectID as written, and the objectID's leading number
// taken to the nearest whole number; plain decimal IDs, the usual ones, are read
// without making texts.
std::pair<TreeKey, double> ObjectIdKeyAndNumber(const char* value) {
    const char* end = value + std::strlen(value);
    int32_t plain = 0;
    const auto [stop, error] = std::from_chars(value, end, plain);
    if (error == std::errc() && stop == end && (value[0] != '0' || end - value == 1) && value[0] != '-')
        return {TreeKey('k', plain), plain};
    const QString text = QString::fromUtf8(value);
    return {TreeKey(QStringLiteral("k") + text), RoundHalfEven(Val(text))};
}

bool ObjectIdInRange(double number) {
    return number >= std::numeric_limits<int32_t>::min() && number < std::numeric_limits<int32_t>::max();
}

// Builds tree nodes from parsed XML with its own copies of the tree's load
// counters and NextObjectID, which are taken over only when the load succeeds.
class TreeBuilder {
public:
    TreeBuilder(TreeView& tree, int32_t nextObjectID)
        : tree_(tree), counters_(tree.Counters()), nextObjectID_(nextObjectID) {}

    // One node at the top of the input; an element comes with its whole subtree.
    void AddTopLevelNode(const pugi::xml_node& source, TreeNode* relative, TreeRelationship relationship,
                         const QString& elementImage) {
        TreeNode* node = nullptr;
        if (IsProcessingInstruction(source)) {
            node = tree_.AddUtf8(relative, relationship, TreeKey('n', ++counters_.elements), {source.name()},
                                 QStringLiteral("procinstr"));
        } else if (source.type() == pugi::node_comment) {
            node = tree_.AddUtf8(relative, relationship, TreeKey('c', ++counters_.comments), {source.value()},
                                 QStringLiteral("comment"));
        } else {
            const std::string_view name = NodeName(source);
            node = tree_.AddUtf8(relative, relationship, TreeKey('n', ++counters_.elements), {name},
                                 elementImage.isEmpty() ? ImageOfElement(name) : elementImage);
        }
        added_.push_back(node);
        if (source.type() == pugi::node_element) {
            AddXmlAttributesToTree(node, source);
            AddXmlChildrenToTree(node, source);
        }
    }

    void Commit(ProjectTree& project) const {
        tree_.Counters() = counters_;
        project.NextObjectID = nextObjectID_;
    }

    // Takes out the top-level nodes added so far.
    void Undo() {
        for (auto it = added_.rbegin(); it != added_.rend(); ++it) tree_.Remove(*it);
        added_.clear();
    }

private:
    void AddXmlAttributesToTree(TreeNode* node, const pugi::xml_node& element) {
        static const QString propImage = QStringLiteral("prop"), objectIdImage = QStringLiteral("objectid");
        const bool isMediaTrack = NameIs(element.name(), "mediatrack");
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
             attribute = attribute.next_attribute()) {
            const TreeKey key('a', ++counters_.attributes);
            const char* name = attribute.name();
            const bool isObjectId = NameIs(name, "objectid");
            if (isObjectId) TakeObjectId(node, attribute.value());
            if (isMediaTrack && NameIs(name, "type")) {
                const QString& trackImage = ImageOfMediaTrackType(attribute.value());
                if (!trackImage.isEmpty()) node->SetImage(trackImage);
            }
            tree_.AddUtf8(node, tvwChild, key, {name, " = ", attribute.value()},
                          isObjectId ? objectIdImage : propImage);
        }
    }

    void AddXmlChildrenToTree(TreeNode* node, const pugi::xml_node& element) {
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            switch (child.type()) {
            case pugi::node_pcdata:
                tree_.AddUtf8(node, tvwChild, TreeKey('t', ++counters_.texts), {child.value()}, QStringLiteral("text"));
                break;
            case pugi::node_comment: AddComment(node, child); break;
            default: AddElement(node, element, child); break;
            }
        }
    }

    void AddComment(TreeNode* node, const pugi::xml_node& comment) {
        ++counters_.comments;
        if (ParsesAsXml(comment.value())) {
            node->SetTagUtf8(comment.value());
            return;
        }
        TreeNode* leaf = tree_.AddUtf8(node, tvwChild, TreeKey('c', counters_.comments), {comment.value()},
                                       QStringLiteral("comment"));
        leaf->SetTag(leaf->Text());
    }

    // A CDATA section or a processing instruction is added like an element; a
    // processing instruction keeps its own picture, by which the writer leaves it out.
    void AddElement(TreeNode* node, const pugi::xml_node& parent, const pugi::xml_node& element) {
        static const QString procinstrImage = QStringLiteral("procinstr"), actionImage = QStringLiteral("action");
        static const QString& otherImage = ImageOfElement(std::string_view());  // "node", for names outside the table
        const std::string_view name = NodeName(element);
        const QString& image = IsProcessingInstruction(element) ? procinstrImage : ImageOfElement(name);
        const bool belowAction = &image == &otherImage && NameIs(parent.name(), "action");
        TreeNode* child = tree_.AddUtf8(node, tvwChild, TreeKey('n', ++counters_.elements), {name},
                                        belowAction ? actionImage : image);
        if (element.type() == pugi::node_element) AddXmlAttributesToTree(child, element);
        AddXmlChildrenToTree(child, element);
    }

    // Keys the element by its objectID as written and raises NextObjectID past its number.
    void TakeObjectId(TreeNode* node, const char* utf8Value) {
        const auto [key, number] = ObjectIdKeyAndNumber(utf8Value);
        if (const TreeNode* owner = tree_.Find(key); owner && owner != node)
            throw LoadRefused{QStringLiteral("More than one element has the objectID ") + QString::fromUtf8(utf8Value) +
                              QStringLiteral(". Nothing was loaded.")};
        if (!ObjectIdInRange(number))
            throw LoadRefused{QStringLiteral("The objectID ") + QString::fromUtf8(utf8Value) +
                              QStringLiteral(" is out of range. Nothing was loaded.")};
        node->SetKey(key);
        if (nextObjectID_ <= number) nextObjectID_ = static_cast<int32_t>(number) + 1;
    }

    TreeView& tree_;
    LoadCounters counters_;
    int32_t nextObjectID_;
    std::vector<TreeNode*> added_;
};

// Runs the building of a load; the message when it stops part way.
template <typename Build>
std::optional<QString> Refusal(Build build) {
    try {
        build();
        return std::nullopt;
    } catch (const LoadRefused& refused) { return refused.message; } catch (const VbError& error) {
        return error.Description();
    }
}

}  // namespace

std::optional<TreeKey> ObjectIdLoadKey(const char* utf8Value) {
    const auto [key, number] = ObjectIdKeyAndNumber(utf8Value);
    if (!ObjectIdInRange(number)) return std::nullopt;
    return key;
}

void ShowXmlParseError(const XmlParseError& error) {
    const QString crlf = QStringLiteral("\r\n");
    const QString text = QStringLiteral("Error occured when parsing the XML file") + crlf + crlf +
                         QStringLiteral("Error Code: ") + QString::number(error.errorCode) + crlf +
                         QStringLiteral("Line Number: ") + QString::number(error.line) + crlf +
                         QStringLiteral("Line Position: ") + QString::number(error.linePos) + crlf +
                         QStringLiteral("Reason: ") + error.reason + crlf;
    MsgBox(text, vbExclamation | vbOKOnly, QStringLiteral("XML Parse Error"));
}

bool LoadXmlFileToTree(const QString& path, TreeView& tree) {
    auto doc = std::make_unique<pugi::xml_document>();
    if (auto error = LoadXmlFile(*doc, path)) {
        ShowXmlParseError(*error);
        return false;
    }
    const pugi::xml_node first = doc->first_child();
    if (first.type() != pugi::node_element || qstricmp(first.name(), "riduzazadodorezi") != 0) {
        MsgBox(QStringLiteral("Seems that this xml file is not a valid DivX xml file"), vbOKOnly);
        return false;
    }
    ProjectTree& project = Project();
    TreeView fresh;
    TreeBuilder builder(fresh, project.NextObjectID);
    const auto refusal = Refusal([&] {
        for (const pugi::xml_node& node : doc->children())
            builder.AddTopLevelNode(node, nullptr, tvwChild, QStringLiteral("divx"));
    });
    if (refusal) {
        MsgBox(*refusal, vbExclamation | vbOKOnly);
        return false;
    }
    builder.Commit(project);
    tree.Swap(fresh);
    project.ReplaceTreeXmlDoc(std::move(doc));
    return true;
}

bool LoadXmlStringToTree(const QString& text, TreeView& tree, TreeNode* relative, TreeRelationship relationship) {
    pugi::xml_document doc;
    if (auto error = LoadXmlText(doc, text)) {
        ShowXmlParseError(*error);
        return false;
    }
    ProjectTree& project = Project();
    TreeBuilder builder(tree, project.NextObjectID);
    const auto refusal = Refusal([&] {
        for (const pugi::xml_node& node : doc.children())
            builder.AddTopLevelNode(node, relative, relationship, QString());
    });
    if (refusal) {
        builder.Undo();
        MsgBox(*refusal, vbExclamation | vbOKOnly);
        return false;
    }
    builder.Commit(project);
    return true;
}
