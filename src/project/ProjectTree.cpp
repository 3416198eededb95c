/*
 * Answers questions about the project by scanning the direct children of a node, and changes
 * attributes by rewriting, adding or removing their leaves. The element queries give objectIDs,
 * which ElementOfID turns into nodes through the tree's keys. Attribute leaves are found by how
 * their text begins, and their values are read after the first "=". The functions at the end work
 * on the one ProjectTree that TheProject holds.
 */
#include "project/ProjectTree.h"

#include "platform/vbcompat.h"

#include <algorithm>
#include <array>
#include <QSet>
#include <string>
#include <utility>
#include <vector>

namespace {

// The text without the spaces at either end.
QString SpacesTrimmed(QStringView text) {
    qsizetype start = 0, end = text.size();
    while (start < end && text[start] == ' ') ++start;
    while (end > start && text[end - 1] == ' ') --end;
    return text.mid(start, end - start).toString();
}

const QString& ObjectIdName() {
    static const QString name = QStringLiteral("objectid");
    return name;
}

bool IsObjectIdLeaf(const TreeNode* leaf) { return leaf->TextStartsWith(ObjectIdName()); }

bool NameMatches(const TreeNode* child, const QString& elementName) { return child->TextEquals(elementName); }

// The value of a leaf, read from its UTF-8 text: the node's text is not made a QString.
QString ValueOfLeaf(const TreeNode* leaf) {
    // LeafValue copies the value into a QString, so the result outlives this buffer.
    std::string buffer;
    return LeafValue(leaf->Utf8Text(buffer));
}

// Visits node's direct children that match and adds each one's objectID once.
template <typename Matches>
QStringList ObjectIdsOfChildren(const TreeNode* node, Matches matches) {
    QStringList ids;
    // A null node has no children to offer, so callers may pass on the result of a failed lookup.
    if (!node) return ids;
    QSet<QString> seen;  // elements with thousands of children stay linear
    for (const TreeNode* child = node->Child(); child; child = child->Next()) {
        if (!matches(child)) continue;
        for (const TreeNode* leaf = child->Child(); leaf; leaf = leaf->Next()) {
            if (!IsObjectIdLeaf(leaf)) continue;
            QString id = ValueOfLeaf(leaf);
            // The IDs are compared as text: children with 5, 7 and 5 give "5", "7", while "7" and
            // "007" would count as two. An element without an objectID leaf adds nothing.
            if (!seen.contains(id)) {
                seen.insert(id);
                ids.append(std::move(id));
            }
        }
    }
    return ids;
}

// Only the beginning of the text is compared, so when the name also begins another child's text,
// the earlier child is the one found. Null for a null node, which lets the property functions be
// called on an element that was not found.
TreeNode* FirstChildStartingWith(const TreeNode* node, const QString& name) {
    if (!node) return nullptr;
    for (TreeNode* child = node->Child(); child; child = child->Next())
        if (child->TextStartsWith(name)) return child;
    return nullptr;
}

// Pictures by name, found without regard to (ASCII) case; the names known are
// lower-case letters, fewer than 32. Run for every element loaded: a name is
// compared only with the known names of its size.
class ImagesByName {
public:
    ImagesByName(std::initializer_list<std::pair<std::string_view, QString>> images, QString otherwise)
        : otherwise_(std::move(otherwise)) {
        // Files each name under its length. at() throws for a name of 32 letters or more, so an
        // entry that breaks the rule shows up at the first use of the table.
        for (const auto& known : images) bySize_.at(known.first.size()).push_back(known);
    }

    const QString& operator()(std::string_view name) const {
        // Longer names have no slot in the array and cannot be known ones.
        if (name.size() >= bySize_.size()) return otherwise_;
        // "Title" has five letters, so it is compared only with "media" and "title" and gives
        // "movie". The returned reference points into this object, which therefore has to outlive
        // its users.
        for (const auto& [known, image] : bySize_[name.size()])
            if (EqualsLowerLetters(name, known)) return image;
        return otherwise_;
    }

private:
    // The index is the length of the name, 0 to 31.
    std::array<std::vector<std::pair<std::string_view, QString>>, 32> bySize_;
    QString otherwise_;
};

std::unique_ptr<ProjectTree>& TheProject() {
    // Made at the first call, so code that runs during static initialisation finds it ready too.
    // The pointer itself is handed out by reference so that ResetProjectForTests can put a new
    // project in its place.
    static std::unique_ptr<ProjectTree> project = std::make_unique<ProjectTree>();
    return project;
}

}  // namespace

const QString& ImageOfElement(std::string_view utf8Name) {
    // Built once at the first call and kept until the program ends, so the references returned
    // stay valid.
    static const ImagesByName images({{"action", QStringLiteral("action")},
                                      {"divxmediamenu", QStringLiteral("menu")},
                                      {"buttonmenu", QStringLiteral("button")},
                                      {"media", QStringLiteral("media")},
                                      {"mediasource", QStringLiteral("movie")},
                                      {"title", QStringLiteral("movie")},
                                      {"menurectangle", QStringLiteral("menurect")},
                                      {"menutracks", QStringLiteral("menutracks")},
                                      {"languagemenus", QStringLiteral("menulang")},
                                      {"translationtable", QStringLiteral("transtable")},
                                      {"translationlookup", QStringLiteral("translookup")},
                                      {"translation", QStringLiteral("trans")},
                                      {"chapter", QStringLiteral("chapter")}},
                                     QStringLiteral("node"));
    return images(utf8Name);
}

const QString& ImageOfElement(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    return ImageOfElement(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

const QString& ImageOfMediaTrackType(std::string_view utf8Type) {
    static const ImagesByName images({{"video", QStringLiteral("movielink")},
                                      {"audio", QStringLiteral("audiolink")},
                                      {"subtitle", QStringLiteral("sublink")}},
                                     QString());
    // A type outside the table gives the empty text, which a caller can test for, not a general
    // picture as ImageOfElement does.
    return images(utf8Type);
}

QString LeafName(const QString& text) {
    const qsizetype at = text.indexOf('=');
    return SpacesTrimmed(at < 0 ? QStringView(text) : QStringView(text).left(at));
}

QString LeafValue(const QString& text) {
    const qsizetype at = text.indexOf('=');
    // Without "=" the position is -1, so the cut starts at 0 and takes the whole text. Only the
    // first "=" divides: "a = b=c" gives "b=c".
    return SpacesTrimmed(QStringView(text).mid(at + 1));
}

QString LeafValue(std::string_view utf8Text) {
    // Searching and trimming by bytes cannot split a character, because "=" and the space never
    // occur inside a multi-byte UTF-8 sequence.
    const size_t at = utf8Text.find('=');
    std::string_view value = at == std::string_view::npos ? utf8Text : utf8Text.substr(at + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

pugi::xml_document& ProjectTree::TreeXmlDoc() {
    // Also makes a new document when ReplaceTreeXmlDoc was last given null. Replacing the document
    // ends the old one, and with it the nodes that were taken from it.
    if (!treeXmlDoc_) treeXmlDoc_ = std::make_unique<pugi::xml_document>();
    return *treeXmlDoc_;
}

QStringList ProjectTree::GetAllNodesInNode(const TreeNode* node, const QString& elementName) const {
    return ObjectIdsOfChildren(node, [&](const TreeNode* child) { return NameMatches(child, elementName); });
}

QStringList ProjectTree::GetAllNodesInNodeAll(const TreeNode* node) const {
    // Having children is what tells an element from an attribute leaf here.
    return ObjectIdsOfChildren(node, [](const TreeNode* child) { return child->Children() > 0; });
}

QString ProjectTree::Get1NodeInNode(const TreeNode* node, const QString& elementName) const {
    QString id;
    if (!node) return id;
    for (const TreeNode* child = node->Child(); child; child = child->Next()) {
        if (!NameMatches(child, elementName)) continue;
        // The loop goes on after a match, so the last one wins: two matching children with 4 and 9
        // give "9". If the second has no objectID, the "4" found before is kept.
        if (const TreeNode* leaf = FirstChildStartingWith(child, ObjectIdName())) id = ValueOfLeaf(leaf);
    }
    return id;
}

QString ProjectTree::GetPropertyInNode(const TreeNode* node, const QString& attributeName) const {
    const TreeNode* leaf = FirstChildStartingWith(node, attributeName);
    // A missing attribute and one with an empty value both give an empty text, so callers cannot
    // tell them apart by the result.
    return leaf ? ValueOfLeaf(leaf) : QString();
}

bool ProjectTree::UpdatePropertyInNode(TreeNode* node, const QString& attributeName, const QString& value,
                                       bool addIfMissing) {
    const bool remove = value == QLatin1String("<none>");
    const QString text = attributeName + QStringLiteral(" = ") + value;
    // Changes the leaf where it stands, so it keeps its place among its siblings. The name is
    // rewritten too, in the spelling passed in.
    if (TreeNode* leaf = FirstChildStartingWith(node, attributeName)) {
        // The leaf is gone after Remove, so it must not be used beyond this line.
        if (remove) leaf->Tree().Remove(leaf);
        else
            leaf->SetText(text);
        return true;
    }
    // Removing what is not there changes nothing and gives false. A node without children is
    // refused as well, since the search for the insertion place starts from its first child.
    if (!addIfMissing || remove || !node || node->Children() == 0) return false;
    // After the leading attribute leaves, or after the first child when that is an element.
    TreeNode* after = node->Child();
    while (after->Children() == 0 && after->Next() && after->Next()->Children() == 0) after = after->Next();
    // With the children objectID, type and an element, the new leaf goes between type and the
    // element, so the leading attributes stay together.
    node->Tree().Add(after, tvwNext, QString(), text, QStringLiteral("prop"));
    return true;
}

TreeNode* ProjectTree::GetParentNode() const {
    // Null when nothing is selected, and also when the selected node has neither children nor a
    // parent.
    TreeNode* node = tree_.SelectedItem();
    while (node && node->Children() == 0) node = node->Parent();
    return node;
}

ProjectTree& Project() { return *TheProject(); }

TreeNode* GetNodeByKey(const QString& key) { return Project().Tree().Find(key); }

// The ID has to be spelled as in the key: "7" finds "k7", "0007" does not. PlainId turns a
// four-digit form into the plain number.
TreeNode* ElementOfID(const QString& objectID) { return GetNodeByKey(QStringLiteral("k") + objectID); }

QList<TreeNode*> BranchesAddedSince(int count) {
    const TreeView& tree = Project().Tree();
    QList<TreeNode*> added;
    for (int i = count + 1; i <= tree.Count(); ++i) {
        TreeNode* node = tree.Item(i);
        // A node whose parent is also new belongs to a branch already listed. With a count of 10,
        // node 11 below node 4 is listed and node 12 below node 11 is not. The count must be taken
        // before the adding, with no node removed in between.
        if (!node->Parent() || node->Parent()->Index() <= count) added << node;
    }
    return added;
}

// The old project is destroyed, so references from Project() and node pointers obtained before
// must not be used afterwards.
void ResetProjectForTests() { TheProject() = std::make_unique<ProjectTree>(); }
