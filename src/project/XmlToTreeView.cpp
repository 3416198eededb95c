#include "project/XmlToTreeView.h"

#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/regularfile.h"
#include "platform/vbcompat.h"
#include "project/ProjectReferences.h"
#include "project/ProjectTree.h"
#include "services/LangDoc.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <QFileInfo>
#include <QThread>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Why a load stops part way; the caller undoes what was built.
struct LoadRefused {
    QString message;
    // Where an element nested deeper than kXmlDepthLimit starts, in the text loaded.
    std::optional<ptrdiff_t> nestedTooDeepAt = {};
};

// The parser's name for a node of that type, as the tree shows it.
std::string_view NodeName(const pugi::xml_node& node, pugi::xml_node_type type) {
    return type == pugi::node_cdata ? "#cdata-section" : node.name();
}

bool IsProcessingInstruction(pugi::xml_node_type type) {
    return type == pugi::node_pi || type == pugi::node_declaration;
}

// The number of an objectID written plain: decimal digits without a leading
// zero, within 32 bits. None for any other.
std::optional<int32_t> PlainDecimal(std::string_view value) {
    const char* const end = value.data() + value.size();
    int32_t plain = 0;
    const auto [stop, error] = std::from_chars(value.data(), end, plain);
    if (error != std::errc() || stop != end || value[0] == '-' || (value[0] == '0' && value.size() > 1))
        return std::nullopt;
    return plain;
}

// The key "k" and an objectID as written, and the objectID's leading number
// taken to the nearest whole number; plain decimal IDs, the usual ones, are read
// without making texts.
std::pair<TreeKey, double> ObjectIdKeyAndNumber(std::string_view value) {
    if (const std::optional<int32_t> plain = PlainDecimal(value)) return {TreeKey('k', *plain), *plain};
    const QString text = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
    return {TreeKey(QStringLiteral("k") + text), RoundHalfEven(Val(text))};
}

bool ObjectIdInRange(double number) {
    return number >= std::numeric_limits<int32_t>::min() && number < std::numeric_limits<int32_t>::max();
}

QString ObjectIdTakenTwice(const QString& written) {
    return QStringLiteral("More than one element has the objectID ") + written +
           QStringLiteral(". Nothing was loaded.");
}

QString ObjectIdsOneOnceSaved(const QString& first, const QString& second) {
    return GetMsg(QStringLiteral("Form1"), 120,
                  QStringLiteral("These objectIDs differ only in blanks at their ends, which a saved project leaves "
                                 "out, so that both would become one. Nothing was loaded.")) +
           QStringLiteral("\n\"") + first + QStringLiteral("\"\n\"") + second + QLatin1Char('"');
}

// Keys elements by their objectID as written and raises NextObjectID past their numbers.
class ObjectIds {
public:
    ObjectIds(TreeView& tree, int32_t nextObjectID) : tree_(tree), nextObjectID_(nextObjectID) {}

    void Take(TreeNode* node, std::string_view utf8Value) {
        Settle(node);
        const auto [key, number] = ObjectIdKeyAndNumber(utf8Value);
        Take(node, key, number, [utf8Value] { return FromUtf8(utf8Value); });
        last_ = {node, std::string(utf8Value)};
    }
    // A plain objectID, read already.
    void Take(TreeNode* node, quint32 plain) {
        Settle(node);
        Take(node, TreeKey('k', plain), plain, [plain] { return QString::number(plain); });
        last_ = {node, std::to_string(plain)};
    }

    // Checks the blanks of the objectID the last element taken ends with;
    // next: the element taken next, whose next objectID replaces its last.
    // Called once more after the last element.
    void Settle(const TreeNode* next = nullptr) {
        if (!last_.node || last_.node == next) return;
        const Last settled = std::exchange(last_, {});
        TakeTrimmed(settled.node, TrimBlanks(settled.value), settled.value);
    }

    int32_t NextObjectID() const { return nextObjectID_; }

private:
    static QString FromUtf8(std::string_view utf8) {
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }

    // written() gives the objectID as written, for a refusal.
    template <typename Written>
    void Take(TreeNode* node, const TreeKey& key, double number, const Written& written) {
        if (const TreeNode* owner = tree_.Find(key); owner && owner != node)
            throw LoadRefused{ObjectIdTakenTwice(written())};
        if (!ObjectIdInRange(number))
            throw LoadRefused{QStringLiteral("The objectID ") + written() +
                              QStringLiteral(" is out of range. Nothing was loaded.")};
        node->SetKey(key);
        if (nextObjectID_ <= number) nextObjectID_ = static_cast<int32_t>(number) + 1;
    }

    // A saved project leaves out the blanks at a value's ends (TrimBlanks), so
    // two objectIDs that differ in them alone would be saved as one, which no
    // load takes: they are refused as two equal ones are. An element's last
    // objectID alone is saved, so it alone is checked.
    void TakeTrimmed(const TreeNode* node, std::string_view trimmed, std::string_view utf8Value) {
        const auto refuse = [&](const QString& first) {
            throw LoadRefused{ObjectIdsOneOnceSaved(first, FromUtf8(utf8Value))};
        };
        if (trimmed.size() == utf8Value.size()) {
            if (framed_.empty()) return;
            if (const auto framed = framed_.find(std::string(trimmed));
                framed != framed_.end() && framed->second.node != node)
                refuse(framed->second.written);
            return;
        }
        if (const TreeNode* owner = tree_.Find(ObjectIdKeyAndNumber(trimmed).first); owner && owner != node)
            refuse(FromUtf8(trimmed));
        const auto [framed, taken] = framed_.try_emplace(std::string(trimmed), Framed{node, FromUtf8(utf8Value)});
        if (!taken && framed->second.node != node) refuse(framed->second.written);
    }

    // An objectID written with blanks at its ends, by its text without them.
    struct Framed {
        const TreeNode* node;
        QString written;
    };
    // The objectID the last element taken ends with so far, as written.
    struct Last {
        const TreeNode* node = nullptr;
        std::string value;
    };

    TreeView& tree_;
    int32_t nextObjectID_;
    std::unordered_map<std::string, Framed> framed_;
    Last last_;
};

// What stands between an attribute's name and its value in its leaf's text.
constexpr std::string_view kAttributeEquals = " = ";

// Where a builder's nodes go when an XML text is loaded into a tree: straight
// in, top-level nodes in the given relationship to a node, with objectIDs
// taken at once.
class TreeSink {
public:
    TreeSink(TreeView& tree, TreeNode* relative, TreeRelationship relationship, int32_t nextObjectID)
        : tree_(tree),
          relative_(relative),
          relationship_(relationship),
          objectIds_(tree, nextObjectID),
          propImage_(QStringLiteral("prop")),
          objectIdImage_(QStringLiteral("objectid")) {}

    TreeNode* Add(TreeNode* parent, const TreeKey& key, std::initializer_list<std::string_view> text,
                  const QString& image) {
        if (parent) return tree_.AddUtf8(parent, tvwChild, key, text, image);
        TreeNode* node = tree_.AddUtf8(relative_, relationship_, key, text, image);
        added_.push_back(node);
        return node;
    }
    // The attribute leaf of the given number below an element.
    TreeNode* AddAttribute(TreeNode* element, int32_t number, std::string_view name, std::string_view value,
                           bool isObjectId) {
        return tree_.AddUtf8(element, tvwChild, TreeKey('a', number), {name, kAttributeEquals, value},
                             isObjectId ? objectIdImage_ : propImage_);
    }
    void SetImage(TreeNode* node, const QString& image) { node->SetImage(image); }
    void SetTagUtf8(TreeNode* node, std::string_view utf8) { node->SetTagUtf8(utf8); }
    void ObjectId(TreeNode* node, std::string_view utf8Value) { objectIds_.Take(node, utf8Value); }
    // Called once every node is built.
    void SettleObjectIds() { objectIds_.Settle(); }

    int32_t NextObjectID() const { return objectIds_.NextObjectID(); }

    // Takes out the top-level nodes added so far.
    void Undo() {
        for (auto it = added_.rbegin(); it != added_.rend(); ++it) tree_.Remove(*it);
        added_.clear();
    }

private:
    TreeView& tree_;
    TreeNode* relative_;
    TreeRelationship relationship_;
    ObjectIds objectIds_;
    std::vector<TreeNode*> added_;
    TreeImage propImage_, objectIdImage_;
};

// The objectIDs of one part of a tree built on several threads, in document
// order. Plain ones (a decimal number in range, the usual kind) are keyed all
// at once when none is taken twice; any other asks for one pass in document order.
// A plain objectID is written as its number is, so only the others are kept as
// written (apart from the parsed document, which goes once the parts are built):
// a large project has a hundred thousand of them.
struct alignas(64) PartObjectIds {                           // written by its part's thread alone
    std::vector<TreeBulkBuild::NumberedNode> plain;          // each with its number, up to the first other one
    std::vector<std::pair<TreeNode*, std::string>> written;  // from the first other one on, as written
    bool allPlain = true;
    quint32 largest = 0;  // of the plain ones
};

// The number of a plain objectID in range; none for any other.
std::optional<quint32> PlainObjectId(std::string_view utf8Value) {
    const std::optional<int32_t> number = PlainDecimal(utf8Value);
    if (!number || !ObjectIdInRange(*number)) return std::nullopt;
    return static_cast<quint32>(*number);
}

// Where the nodes of one part of a tree built on several threads go; its
// objectIDs are kept until every part is built.
class PartSink {
public:
    PartSink(TreeBulkPart& part, PartObjectIds& objectIds)
        : part_(part),
          objectIds_(objectIds),
          propImage_(QStringLiteral("prop")),
          objectIdImage_(QStringLiteral("objectid")) {}

    TreeNode* Add(TreeNode* parent, const TreeKey& key, std::initializer_list<std::string_view> text,
                  const QString& image) {
        return part_.AddUtf8(parent, key, text, image);
    }
    TreeNode* AddAttribute(TreeNode* element, int32_t number, std::string_view name, std::string_view value,
                           bool isObjectId) {
        const size_t size = name.size() + kAttributeEquals.size() + value.size();
        return part_.AddUtf8(element, 'a', static_cast<quint32>(number), size, isObjectId ? objectIdImage_ : propImage_,
                             [name, value](char* out) {
                                 std::memcpy(out, name.data(), name.size());
                                 out += name.size();
                                 std::memcpy(out, kAttributeEquals.data(), kAttributeEquals.size());
                                 std::memcpy(out + kAttributeEquals.size(), value.data(), value.size());
                             });
    }
    void SetImage(TreeNode* node, const QString& image) { part_.SetImage(node, image); }
    void SetTagUtf8(TreeNode* node, std::string_view utf8) { part_.SetTagUtf8(node, utf8); }
    void ObjectId(TreeNode* node, std::string_view utf8Value) {
        if (objectIds_.allPlain) {
            const std::optional<quint32> number = PlainObjectId(utf8Value);
            // An element's second objectID replaces its first: told apart in document order.
            const bool again = !objectIds_.plain.empty() && objectIds_.plain.back().node == node;
            if (number && !again) {
                objectIds_.plain.push_back({node, *number});
                objectIds_.largest = std::max(objectIds_.largest, *number);
                return;
            }
            objectIds_.allPlain = false;
        }
        objectIds_.written.emplace_back(node, utf8Value);
    }

private:
    TreeBulkPart& part_;
    PartObjectIds& objectIds_;
    TreeImage propImage_, objectIdImage_;
};

// Builds tree nodes from parsed XML into a sink, counting the load keys in
// counters. It goes down a level per call, and refuses an element nested
// deeper than kXmlDepthLimit before it goes there: a file is parsed without a
// walk of its own for that.
template <typename Sink>
class TreeBuilder {
public:
    // depth: that of the element whose children are added first; 0 for top-level nodes.
    TreeBuilder(Sink& sink, LoadCounters& counters, int depth = 0) : sink_(sink), counters_(counters), depth_(depth) {}

    // One node at the top of the input; an element comes with its attributes
    // and, unless alone, its children. The node made.
    TreeNode* AddTopLevelNode(const pugi::xml_node& source, const QString& elementImage, bool alone = false) {
        TreeNode* node = nullptr;
        const pugi::xml_node_type type = source.type();
        if (IsProcessingInstruction(type)) {
            node = sink_.Add(nullptr, TreeKey('n', ++counters_.elements), {source.name()}, QStringLiteral("procinstr"));
        } else if (type == pugi::node_comment) {
            node = sink_.Add(nullptr, TreeKey('c', ++counters_.comments), {source.value()}, QStringLiteral("comment"));
        } else {
            const std::string_view name = NodeName(source, type);
            node = sink_.Add(nullptr, TreeKey('n', ++counters_.elements), {name},
                             elementImage.isEmpty() ? ImageOfElement(name) : elementImage);
        }
        if (type == pugi::node_element) {
            const std::string_view name = source.name();
            AddXmlAttributesToTree(node, source, name);
            if (!alone) AddXmlChildrenToTree(node, source, IsAction(name));
        }
        return node;
    }

    // A child of an element, whose node is node, with its subtree; an element
    // alone comes with its attributes only. belowAction: the element is an
    // Action (IsAction). The node made, if any.
    TreeNode* AddChild(TreeNode* node, bool belowAction, const pugi::xml_node& child, bool alone = false) {
        switch (const pugi::xml_node_type type = child.type()) {
        case pugi::node_pcdata:
            return sink_.Add(node, TreeKey('t', ++counters_.texts), {child.value()}, QStringLiteral("text"));
        case pugi::node_comment: return AddComment(node, child);
        default: return AddElement(node, belowAction, child, type, alone);
        }
    }

    // Whether an element of this name is an Action.
    static bool IsAction(std::string_view name) { return EqualsLowerLetters(name, "action"); }

    // The attributes and children of element below node, which stands for it.
    void AddContent(TreeNode* node, const pugi::xml_node& element) {
        const std::string_view name = element.name();
        AddXmlAttributesToTree(node, element, name);
        AddXmlChildrenToTree(node, element, IsAction(name));
    }

private:
    // name: element's.
    void AddXmlAttributesToTree(TreeNode* node, const pugi::xml_node& element, std::string_view name) {
        pugi::xml_attribute attribute = element.first_attribute();
        if (!attribute) return;
        const bool isMediaTrack = EqualsLowerLetters(name, "mediatrack");
        do {
            const std::string_view attributeName = attribute.name(), value = attribute.value();
            const bool isObjectId = EqualsLowerLetters(attributeName, "objectid");
            if (isObjectId) sink_.ObjectId(node, value);
            if (isMediaTrack && EqualsLowerLetters(attributeName, "type")) {
                const QString& trackImage = ImageOfMediaTrackType(value);
                if (!trackImage.isEmpty()) sink_.SetImage(node, trackImage);
            }
            sink_.AddAttribute(node, ++counters_.attributes, attributeName, value, isObjectId);
            attribute = attribute.next_attribute();
        } while (attribute);
    }

    void AddXmlChildrenToTree(TreeNode* node, const pugi::xml_node& element, bool isAction) {
        pugi::xml_node child = element.first_child();
        if (!child) return;
        ++depth_;
        do {
            AddChild(node, isAction, child);
            child = child.next_sibling();
        } while (child);
        --depth_;
    }

    // A comment that parses as XML is its element's tag; any other is a leaf
    // that carries its text as its tag too.
    TreeNode* AddComment(TreeNode* node, const pugi::xml_node& comment) {
        ++counters_.comments;
        const char* text = comment.value();
        if (ParsesAsXml(text)) {
            sink_.SetTagUtf8(node, text);
            return nullptr;
        }
        TreeNode* leaf = sink_.Add(node, TreeKey('c', counters_.comments), {text}, QStringLiteral("comment"));
        sink_.SetTagUtf8(leaf, text);
        return leaf;
    }

    // A CDATA section or a processing instruction is added like an element; a
    // processing instruction keeps its own picture, by which the writer leaves it out.
    TreeNode* AddElement(TreeNode* node, bool belowAction, const pugi::xml_node& element, pugi::xml_node_type type,
                         bool alone) {
        static const QString procinstrImage = QStringLiteral("procinstr"), actionImage = QStringLiteral("action");
        static const QString& otherImage = ImageOfElement(std::string_view());  // "node", for names outside the table
        if (depth_ >= kXmlDepthLimit && type == pugi::node_element)
            throw LoadRefused{QString(), element.offset_debug()};
        const std::string_view name = NodeName(element, type);
        const QString& image = IsProcessingInstruction(type) ? procinstrImage : ImageOfElement(name);
        TreeNode* child = sink_.Add(node, TreeKey('n', ++counters_.elements), {name},
                                    belowAction && &image == &otherImage ? actionImage : image);
        if (type == pugi::node_element) AddXmlAttributesToTree(child, element, name);
        if (!alone) AddXmlChildrenToTree(child, element, IsAction(name));
        return child;
    }

    Sink& sink_;
    LoadCounters& counters_;
    int depth_;  // of the element whose children are being added
};

// Runs the building of a load; why it stops part way, if it does.
template <typename Build>
std::optional<LoadRefused> Refusal(Build build) {
    try {
        build();
        return std::nullopt;
    } catch (const LoadRefused& refused) { return refused; } catch (const VbError& error) {
        return LoadRefused{error.Description()};
    }
}

// Tells why a load was refused: an element nested too deep as a parse error
// placed in what was loaded, anything else in a message.
void ShowRefusal(const LoadRefused& refused, const std::function<XmlParseError(ptrdiff_t)>& nestedTooDeep) {
    if (refused.nestedTooDeepAt) ShowXmlParseError(nestedTooDeep(*refused.nestedTooDeepAt));
    else
        MsgBox(refused.message, vbExclamation | vbOKOnly);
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

namespace {

// A file at least this large is built on several threads where there are
// several, into a tree in large pages.
constexpr qint64 kLargeLoadBytes = qint64(1) << 20;

int LoadThreads(qint64 bytes) {
    if (bytes < kLargeLoadBytes) return 1;
    const int cores = QThread::idealThreadCount();  // those the process may run on
    // More threads gain little once the parse and the steps in document order
    // are most of a load, and lose more when other programs hold the cores.
    return std::clamp(cores, 1, 4);
}

// A part of a document built on one thread: a run of siblings with their
// subtrees, or one element alone with its attributes, whose children are later parts.
struct LoadPart {
    pugi::xml_node element;  // whose children the part holds; none for top-level nodes
    pugi::xml_node first, last;
    size_t parentPart;  // the part that holds element alone
    bool alone;
    int depth;  // of element; 0 for top-level nodes
};

constexpr size_t kNoPart = std::numeric_limits<size_t>::max();

// Cuts a document into parts in document order, by the bytes of their text:
// an element larger than the target is taken alone and its children cut
// further, smaller siblings are joined into runs up to the target.
class LoadPlan {
public:
    LoadPlan(const pugi::xml_document& doc, qint64 bytes, size_t target) : target_(target) {
        const pugi::xml_node root = doc.first_child();
        parts.push_back({pugi::xml_node(), root, root, kNoPart, true, 0});
        CutChildren(0, root, root.next_sibling() ? root.next_sibling().offset_debug() : bytes, 1);
        if (root.next_sibling())
            parts.push_back({pugi::xml_node(), root.next_sibling(), doc.last_child(), kNoPart, false, 0});
    }

    std::vector<LoadPart> parts;

private:
    // An element nested too deep is left in a run, whose builder refuses it.
    void CutChildren(size_t parentPart, const pugi::xml_node& element, ptrdiff_t end, int depth) {
        std::optional<LoadPart> run;
        size_t runBytes = 0;
        auto endRun = [&] {
            if (run) parts.push_back(*run);
            run.reset();
            runBytes = 0;
        };
        ptrdiff_t childStart = element.first_child().offset_debug();
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            const pugi::xml_node next = child.next_sibling();
            const ptrdiff_t childEnd = next ? next.offset_debug() : end;
            const size_t bytes = static_cast<size_t>(std::max<ptrdiff_t>(childEnd - childStart, 0));
            childStart = childEnd;
            if (bytes > target_ && depth < kXmlDepthLimit && child.type() == pugi::node_element &&
                child.first_child()) {
                endRun();
                parts.push_back({element, child, child, parentPart, true, depth});
                CutChildren(parts.size() - 1, child, childEnd, depth + 1);
                continue;
            }
            if (!run) run = LoadPart{element, child, child, parentPart, false, depth};
            run->last = child;
            runBytes += bytes;
            if (runBytes >= target_) endRun();
        }
        endRun();
    }

    size_t target_;
};

// Plain objectIDs keyed at once are found through a table of their numbers
// from 0 as far as it may hold this many slots for each (64 bytes, less than
// the element's own two nodes) and some more; those beyond, through a hash.
constexpr quint64 kDenseKeysSpread = 16, kDenseKeysSlack = 1024;

// The largest number found through the table: the largest of all where the
// table up to it is full enough, else the last below the highest power of two
// under which it is.
quint32 DenseUpTo(const std::vector<PartObjectIds>& objectIds, quint32 largest, size_t count) {
    if (largest <= kDenseKeysSpread * count + kDenseKeysSlack) return largest;
    std::array<size_t, 33> byWidth{};  // the numbers by their width in bits
    for (const PartObjectIds& ids : objectIds)
        for (const auto& keyed : ids.plain) ++byWidth[std::bit_width(keyed.number)];
    quint32 upTo = 0;
    size_t below = 0;  // the numbers below 2^width
    for (int width = 0; width < 32; ++width) {
        below += byWidth[width];
        if ((quint64(1) << width) <= kDenseKeysSpread * below + kDenseKeysSlack) upTo = (quint32(1) << width) - 1;
    }
    return upTo;
}

// The keys of the elements of a tree built on several threads by their
// objectIDs, given all at once when each is plain; none when a pass in
// document order must take them. The lists are taken from objectIds.
std::optional<TreeBulkBuild::NumberedKeys> PlainObjectIdKeys(std::vector<PartObjectIds>& objectIds) {
    TreeBulkBuild::NumberedKeys keys{'k', {}, 0};
    size_t count = 0;
    quint32 largest = 0;
    for (const PartObjectIds& ids : objectIds) {
        if (!ids.allPlain) return std::nullopt;
        count += ids.plain.size();
        largest = std::max(largest, ids.largest);
    }
    if (count == 0) return keys;
    keys.denseUpTo = DenseUpTo(objectIds, largest, count);
    for (PartObjectIds& ids : objectIds) keys.byPart.push_back(std::move(ids.plain));
    return keys;
}

// The refusal of plain objectIDs of which some are taken twice: the first taken
// again in document order, which is the order of the nodes in the tree.
QString FirstPlainObjectIdTwice(const TreeBulkBuild::NumberedKeys& keys) {
    std::vector<std::pair<quint32, int>> taken;  // each number with its node's index
    for (const auto& list : keys.byPart)
        for (const auto& [node, number] : list) taken.emplace_back(number, node->Index());
    std::sort(taken.begin(), taken.end());
    std::optional<std::pair<int, quint32>> first;  // the index taken again first, and its number
    for (size_t i = 1; i < taken.size(); ++i)
        if (taken[i].first == taken[i - 1].first && (!first || taken[i].second < first->first))
            first = {taken[i].second, taken[i].first};
    return first ? ObjectIdTakenTwice(QString::number(first->second)) : QString();
}

// Builds a document's nodes into a fresh tree in parts, on threads threads (1:
// the caller's alone), and lets the document go as soon as every node is
// built. Why the load is refused: the first reason in document order.
std::optional<LoadRefused> BuildInParts(std::unique_ptr<pugi::xml_document> doc, qint64 bytes, int threads,
                                        TreeView& fresh, int32_t& nextObjectID) {
    // A small file built on one thread is cut no further than its root's
    // children: parts cost memory of their own, which its tree would not fill.
    const bool large = bytes >= kLargeLoadBytes;
    std::optional<LoadPlan> plan(std::in_place, *doc, bytes,
                                 large || threads > 1
                                     ? std::max<size_t>(static_cast<size_t>(bytes) / (16 * threads), 256)
                                     : static_cast<size_t>(bytes));
    const size_t count = plan->parts.size();
    TreeBulkBuild build(fresh, count, large ? TreeBulkBuild::Size::Large : TreeBulkBuild::Size::Small);
    std::vector<TreeNode*> partNodes(count, nullptr);  // of the parts alone
    std::vector<PartObjectIds> objectIds(count);
    std::vector<std::optional<LoadRefused>> refusals(count);
    std::vector<size_t> alone, runs;
    for (size_t p = 0; p < count; ++p) (plan->parts[p].alone ? alone : runs).push_back(p);

    static const QString divxImage = QStringLiteral("divx");
    auto write = [&](TreeBulkPart& part, size_t p) {
        const LoadPart& cut = plan->parts[p];
        TreeNode* parent = cut.parentPart == kNoPart ? nullptr : partNodes[cut.parentPart];
        if (cut.parentPart != kNoPart && !parent) return;  // its parent failed; the load is refused
        part.SetParent(parent);
        PartSink sink(part, objectIds[p]);
        TreeBuilder builder(sink, part.Counters(), cut.depth);
        const bool belowAction = cut.element && builder.IsAction(cut.element.name());
        refusals[p] = Refusal([&] {
            for (pugi::xml_node node = cut.first;; node = node.next_sibling()) {
                TreeNode* made = cut.element ? builder.AddChild(parent, belowAction, node, cut.alone)
                                             : builder.AddTopLevelNode(node, divxImage, cut.alone);
                if (cut.alone) partNodes[p] = made;
                if (node == cut.last) break;
            }
        });
    };
    build.WriteParts(alone, 1, write);  // first: they are the parents of the runs
    build.WriteParts(runs, threads, write);
    plan.reset();
    doc.reset();

    std::optional<TreeBulkBuild::NumberedKeys> keys;
    if (std::all_of(refusals.begin(), refusals.end(), [](const auto& refused) { return !refused; }))
        keys = PlainObjectIdKeys(objectIds);
    // Both sides of the choice name keys that are kept, so that neither is copied.
    static const TreeBulkBuild::NumberedKeys noKeys;
    const bool keysOnce = build.Finish(threads, keys ? *keys : noKeys);
    if (keys) {
        // Plain objectIDs can only be refused for being taken twice.
        if (!keysOnce) return LoadRefused{FirstPlainObjectIdTwice(*keys)};
        if (!keys->byPart.empty())
            for (const PartObjectIds& ids : objectIds)
                nextObjectID = std::max(nextObjectID, static_cast<int32_t>(ids.largest) + 1);
        return std::nullopt;
    }
    ObjectIds taken(fresh, nextObjectID);
    for (size_t p = 0; p < count; ++p) {
        if (auto refused = Refusal([&] {
                for (const auto& [node, number] : objectIds[p].plain) taken.Take(node, number);
                for (const auto& [node, value] : objectIds[p].written) taken.Take(node, value.c_str());
                taken.Settle();  // an element's objectIDs are all in its part
            }))
            return refused;
        if (refusals[p]) return refusals[p];
    }
    nextObjectID = taken.NextObjectID();
    return std::nullopt;
}

}  // namespace

ProjectFileRead ReadProjectFile(const QString& path, int32_t nextObjectID, int threads) {
    ProjectFileRead read;
    const qint64 bytes = QFileInfo(path).size();
    threads = threads < 0 ? LoadThreads(bytes) : std::max(threads, 1);
    auto doc = std::make_unique<pugi::xml_document>();
    if (auto error = LoadXmlFile(*doc, path, kProjectFileCeiling, XmlNesting::CheckedByCaller)) {
        read.parseError = *error;
        return read;
    }
    const pugi::xml_node first = doc->first_child();
    if (first.type() != pugi::node_element || qstricmp(first.name(), "riduzazadodorezi") != 0) {
        read.refusal = QStringLiteral("Seems that this xml file is not a valid DivX xml file");
        return read;
    }
    auto fresh = std::make_unique<TreeView>();
    const std::optional<LoadRefused> refusal = BuildInParts(std::move(doc), bytes, threads, *fresh, nextObjectID);
    if (refusal && refusal->nestedTooDeepAt) {
        read.parseError = NestedTooDeepErrorInFile(path, *refusal->nestedTooDeepAt);
    } else if (refusal) {
        read.refusal = refusal->message;
        read.refusalButtons = vbExclamation | vbOKOnly;
    } else {
        read.tree = std::move(fresh);
        read.nextObjectID = nextObjectID;
    }
    return read;
}

bool TakeProjectFile(ProjectFileRead& read, TreeView& tree) {
    if (read.parseError) ShowXmlParseError(*read.parseError);
    else if (!read.tree)
        MsgBox(read.refusal, read.refusalButtons);
    if (!read.tree) return false;
    ProjectTree& project = Project();
    project.NextObjectID = read.nextObjectID;
    tree.Swap(*read.tree);
    // Nothing reads the parse once the tree is built: the open project's is let go with it.
    project.ReplaceTreeXmlDoc(nullptr);
    return true;
}

bool LoadXmlFileToTree(const QString& path, TreeView& tree) {
    ProjectFileRead read = ReadProjectFile(path, Project().NextObjectID);
    return TakeProjectFile(read, tree);
}

bool LoadXmlFileToTree(const QString& path, TreeView& tree, int threads) {
    ProjectFileRead read = ReadProjectFile(path, Project().NextObjectID, threads);
    return TakeProjectFile(read, tree);
}

namespace {

// Builds into the tree with build, through a sink that adds at relative; the
// counters and NextObjectID go on from the load. False, after a message, when
// the load of text is refused part way, once takeBack has taken out what was built.
bool BuildIntoTree(const QString& text, TreeView& tree, TreeNode* relative, TreeRelationship relationship,
                   const std::function<void(TreeBuilder<TreeSink>&)>& build,
                   const std::function<void(TreeSink&)>& takeBack) {
    ProjectTree& project = Project();
    TreeSink sink(tree, relative, relationship, project.NextObjectID);
    LoadCounters counters = tree.Counters();
    TreeBuilder builder(sink, counters);
    if (const auto refusal = Refusal([&] {
            build(builder);
            sink.SettleObjectIds();
        })) {
        takeBack(sink);
        ShowRefusal(*refusal, [&text](ptrdiff_t at) { return NestedTooDeepError(text.toUtf8(), at); });
        return false;
    }
    tree.Counters() = counters;
    project.NextObjectID = sink.NextObjectID();
    return true;
}

}  // namespace

bool LoadXmlStringToTree(const QString& text, TreeView& tree, TreeNode* relative, TreeRelationship relationship) {
    pugi::xml_document doc;
    if (auto error = LoadXmlText(doc, text)) {
        ShowXmlParseError(*error);
        return false;
    }
    return BuildIntoTree(
        text, tree, relative, relationship,
        [&doc](TreeBuilder<TreeSink>& builder) {
            for (const pugi::xml_node& node : doc.children()) builder.AddTopLevelNode(node, QString());
        },
        [](TreeSink& sink) { sink.Undo(); });
}

bool LoadXmlContentToNode(const QString& text, TreeView& tree, TreeNode* node) {
    pugi::xml_document doc;
    if (auto error = LoadXmlText(doc, text)) {
        ShowXmlParseError(*error);
        return false;
    }
    const auto removeChildren = [&tree, node] {
        while (TreeNode* child = node->Child()) tree.Remove(child);
    };
    removeChildren();
    node->SetTag(QString());
    return BuildIntoTree(
        text, tree, node, tvwChild,
        [&doc, node](TreeBuilder<TreeSink>& builder) { builder.AddContent(node, doc.document_element()); },
        [&removeChildren](TreeSink&) { removeChildren(); });
}
