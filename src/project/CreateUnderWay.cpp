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

NodeTexts NodeTexts::PutBack() const {
    NodeTexts replaced;
    const TreeView& tree = Project().Tree();
    std::string buffer;
    size_t start = 0;
    for (const Noted& noted : nodes_) {
        const std::string_view text(bytes_.data() + start, noted.textEnd - start);
        const std::string_view tag(bytes_.data() + noted.textEnd, noted.tagEnd - noted.textEnd);
        start = noted.tagEnd;
        if (noted.index > tree.Count()) continue;  // a tree emptied meanwhile
        TreeNode& node = *tree.Item(noted.index);
        const bool textHeld = node.Utf8Text(buffer) == text;
        const bool tagHeld = node.HasTag() == noted.hasTag && node.Utf8Tag(buffer) == tag;
        if (textHeld && tagHeld) continue;
        replaced.Add(node);
        if (!textHeld) node.SetText(QString::fromUtf8(text.data(), qsizetype(text.size())));
        if (!tagHeld) node.SetTag(QString::fromUtf8(tag.data(), qsizetype(tag.size())));
    }
    return replaced;
}

bool NodeTexts::Held() const {
    const TreeView& tree = Project().Tree();
    std::string buffer;
    size_t start = 0;
    for (const Noted& noted : nodes_) {
        if (noted.index > tree.Count()) return false;
        const TreeNode& node = *tree.Item(noted.index);
        if (node.Utf8Text(buffer) != std::string_view(bytes_.data() + start, noted.textEnd - start) ||
            node.HasTag() != noted.hasTag ||
            node.Utf8Tag(buffer) != std::string_view(bytes_.data() + noted.textEnd, noted.tagEnd - noted.textEnd))
            return false;
        start = noted.tagEnd;
    }
    return true;
}

void NodeTexts::Change(const NodeFilter& of, const TextChange& change) {
    const TreeView& tree = Project().Tree();
    std::string bytes;
    size_t start = 0;
    for (Noted& noted : nodes_) {
        const std::string_view text(bytes_.data() + start, noted.textEnd - start);
        const std::string_view tag(bytes_.data() + noted.textEnd, noted.tagEnd - noted.textEnd);
        start = noted.tagEnd;
        const std::optional<QString> changed = noted.index <= tree.Count() && of(*tree.Item(noted.index))
                                                   ? change(QString::fromUtf8(text.data(), qsizetype(text.size())))
                                                   : std::nullopt;
        if (changed) bytes += changed->toStdString();
        else
            bytes += text;
        noted.textEnd = bytes.size();
        bytes += tag;
        noted.tagEnd = bytes.size();
    }
    bytes_ = std::move(bytes);
}

CreateUnderWay::CreateUnderWay()
    : nodes_(Project().Tree().Count()), fileChanged_(Shared().FileChanged), texts_(NodeTexts::OfFirst(nodes_)) {
    std::vector<CreateUnderWay*>& running = Running();
    const CreateUnderWay* users = running.empty() ? nullptr : running.front();
    asTheUserHasIt_ = !users || (users->nodes_ == nodes_ && users->texts_ == texts_);
    if (users && asTheUserHasIt_) fileChanged_ = users->fileChanged_;
    running.push_back(this);
}

CreateUnderWay::~CreateUnderWay() {
    std::vector<CreateUnderWay*>& running = Running();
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

UsersProjectInTree::UsersProjectInTree() {
    if (const CreateUnderWay* users = UsersCreate()) {
        nodes_ = users->Nodes();
        creates_ = users->texts_.PutBack();
    }
}

UsersProjectInTree::~UsersProjectInTree() { creates_.PutBack(); }

NotedTextsRebase::NotedTextsRebase(const NodeFilter& of, const TextChange& change) {
    for (CreateUnderWay* create : Running()) {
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
    running.front()->savedMeanwhile_ = true;
}
