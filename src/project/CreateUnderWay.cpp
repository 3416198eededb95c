/*
 * Keeps the project as the user has it recoverable while commands add to and rewrite the one
 * shared tree. Each CreateUnderWay notes the texts and tags it finds and joins a list whose first
 * entry stands for the user's project. UsersProjectInTree swaps that entry's texts into the tree
 * for a copy or a save and swaps the Create's back afterwards. A reported save clears or sets
 * flags here that decide whether the project counts as changed once the Creates end.
 */
#include "project/CreateUnderWay.h"

#include "project/ProjectTree.h"
#include "services/SharedState.h"

#include <algorithm>
#include <string_view>

namespace {

// The Creates under way, the outermost first.
std::vector<CreateUnderWay*>& Running() {
    static std::vector<CreateUnderWay*> creates;
    return creates;
}

}  // namespace

void NodeTexts::Add(const TreeNode& node) {
    std::string buffer;
    bytes_ += node.Utf8Text(buffer);
    // The tag begins where the text ends, and the next node where this tag ends: a first node with
    // text "ab" and tag "xyz" gets textEnd 2 and tagEnd 5.
    const size_t textEnd = bytes_.size();
    bytes_ += node.Utf8Tag(buffer);
    nodes_.push_back({node.Index(), textEnd, bytes_.size(), node.HasTag()});
}

NodeTexts NodeTexts::OfFirst(int nodes) {
    NodeTexts texts;
    const TreeView& tree = Project().Tree();
    texts.nodes_.reserve(size_t(std::max(nodes, 0)));
    for (int i = 1; i <= nodes; ++i) texts.Add(*tree.Item(i));
    return texts;
}

NodeTexts NodeTexts::OfUsersProject() {
    // The guard must outlive the reading: OfFirst copies the bytes while the user's texts stand in
    // the tree, and the Create's own return when it ends.
    const UsersProjectInTree project;
    return OfFirst(project.Nodes().value_or(Project().Tree().Count()));
}

template <typename Visit>
void NodeTexts::ForEach(const Visit& visit) const {
    size_t start = 0;
    for (const Noted& noted : nodes_) {
        visit(noted, std::string_view(bytes_.data() + start, noted.textEnd - start),
              std::string_view(bytes_.data() + noted.textEnd, noted.tagEnd - noted.textEnd));
        start = noted.tagEnd;
    }
}

namespace {

// The node at index, none where the tree holds fewer (emptied meanwhile).
TreeNode* NodeAt(int index) {
    const TreeView& tree = Project().Tree();
    return index <= tree.Count() ? tree.Item(index) : nullptr;
}

bool HoldsText(const TreeNode& node, std::string_view text, std::string& buffer) {
    return node.Utf8Text(buffer) == text;
}

bool HoldsTag(const TreeNode& node, bool hasTag, std::string_view tag, std::string& buffer) {
    return node.HasTag() == hasTag && node.Utf8Tag(buffer) == tag;
}

QString Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

}  // namespace

NodeTexts NodeTexts::PutBack() const {
    NodeTexts replaced;
    std::string buffer;
    ForEach([&](const Noted& noted, std::string_view text, std::string_view tag) {
        TreeNode* node = NodeAt(noted.index);
        if (!node) return;
        const bool textHeld = HoldsText(*node, text, buffer), tagHeld = HoldsTag(*node, noted.hasTag, tag, buffer);
        if (textHeld && tagHeld) return;
        // Text and tag are noted together before either is set, so PutBack on the result undoes
        // this call.
        replaced.Add(*node);
        if (!textHeld) node->SetText(Text(text));
        if (!tagHeld) node->SetTag(Text(tag));
    });
    return replaced;
}

bool NodeTexts::Held() const {
    bool held = true;
    std::string buffer;
    ForEach([&](const Noted& noted, std::string_view text, std::string_view tag) {
        const TreeNode* node = NodeAt(noted.index);
        held = held && node && HoldsText(*node, text, buffer) && HoldsTag(*node, noted.hasTag, tag, buffer);
    });
    return held;
}

void NodeTexts::Change(const NodeFilter& of, const TextChange& change) {
    NodeTexts changed;
    ForEach([&](const Noted& noted, std::string_view text, std::string_view tag) {
        const TreeNode* node = NodeAt(noted.index);
        // The filter sees the live node, but the change applies to the noted text, which may
        // differ from the tree's. A text growing from 2 to 4 bytes moves all later offsets by 2,
        // so they are rebuilt.
        const std::optional<QString> other = node && of(*node) ? change(Text(text)) : std::nullopt;
        changed.bytes_ += other ? other->toStdString() : std::string(text);
        const size_t textEnd = changed.bytes_.size();
        changed.bytes_ += tag;
        changed.nodes_.push_back({noted.index, textEnd, changed.bytes_.size(), noted.hasTag});
    });
    *this = std::move(changed);
}

CreateUnderWay::CreateUnderWay()
    : nodes_(Project().Tree().Count()), fileChanged_(Shared().FileChanged), texts_(NodeTexts::OfFirst(nodes_)) {
    std::vector<CreateUnderWay*>& running = Running();
    const CreateUnderWay* users = running.empty() ? nullptr : running.front();
    // An inner Create that finds the tree just as the outermost did also starts from the user's
    // project. It takes that one's flag, since Shared().FileChanged may have been set in between.
    asTheUserHasIt_ = !users || (users->nodes_ == nodes_ && users->texts_ == texts_);
    if (users && asTheUserHasIt_) fileChanged_ = users->fileChanged_;
    running.push_back(this);
}

CreateUnderWay::~CreateUnderWay() {
    std::vector<CreateUnderWay*>& running = Running();
    // Removed first, so that an empty list means no other Create runs. Held looks at noted nodes
    // only, so the count is compared too: 40 nodes at the start and 43 now mark a saved project
    // changed.
    std::erase(running, this);
    // What the Create made after a save wrote the project without it is unsaved.
    if (running.empty() && savedMeanwhile_ && (Project().Tree().Count() != nodes_ || !texts_.Held()))
        Shared().FileChanged = true;
}

void CreateUnderWay::GiveBack() const { texts_.PutBack(); }

const CreateUnderWay* UsersCreate() {
    const std::vector<CreateUnderWay*>& running = Running();
    return running.empty() ? nullptr : running.front();
}

// A guard inside another finds the user's texts already in place, so its creates_ stays empty and
// its end changes nothing.
UsersProjectInTree::UsersProjectInTree() {
    if (const CreateUnderWay* users = UsersCreate()) {
        nodes_ = users->Nodes();
        creates_ = users->texts_.PutBack();
    }
}

UsersProjectInTree::~UsersProjectInTree() { creates_.PutBack(); }

NotedTextsRebase::NotedTextsRebase(const NodeFilter& of, const TextChange& change) {
    for (CreateUnderWay* create : Running()) {
        // Inner Creates are rebased too, each copied first. The pointers require them to be alive
        // still when Undo runs.
        before_.emplace_back(create, create->texts_);
        create->texts_.Change(of, change);
    }
}

void NotedTextsRebase::Undo() {
    for (auto& [create, texts] : before_) create->texts_ = std::move(texts);
    before_.clear();
}

void NoteUsersProjectSaved() {
    std::vector<CreateUnderWay*>& running = Running();
    if (running.empty()) return;
    for (CreateUnderWay* create : running)
        if (create->asTheUserHasIt_) create->fileChanged_ = false;
    // Creates end in reverse order, so the outermost is the one whose destructor finds the list
    // empty and reads this mark.
    running.front()->savedMeanwhile_ = true;
}
