#include "platform/treeview.h"

#include "platform/vbcompat.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <QAbstractItemModel>
#include <QStringEncoder>
#include <type_traits>
#include <vector>

namespace {

using ImageKeys = std::deque<QString>;

[[noreturn]] void RaiseTreeError(int number, const char* description) {
    throw VbError(number, QStringLiteral("TreeView"), QString::fromLatin1(description));
}

// The image keys in use in the program, each held once; nodes keep its number.
ImageKeys& Images() {
    static ImageKeys names{QString()};  // a deque keeps references to its texts valid
    return names;
}

// The nodes in all trees; the image keys may be forgotten only when there are none.
qint64 nodesInTrees = 0;

// The images come mostly from a few constant texts: one is found by where the
// characters of the name held lie, which stay put as long as it is held, so the
// same place and length are the same text; only other texts are compared.
struct RecentImage {
    const QChar* data = nullptr;
    qsizetype size = 0;
    quint32 number = 0;
};
std::array<RecentImage, 64> recentImages{};

// Constant texts lie close together: every bit of the place counts.
RecentImage& RecentSlot(const QString& image) {
    return recentImages[(reinterpret_cast<quintptr>(image.constData()) >> 1) % recentImages.size()];
}

quint32 SearchImageNumber(const QString& image) {
    ImageKeys& names = Images();
    auto it = std::find(names.begin(), names.end(), image);
    const auto number = static_cast<quint32>(it - names.begin());
    if (it == names.end()) names.push_back(image);
    const QString& held = names[number];
    if (held.constData() == image.constData()) RecentSlot(image) = {held.constData(), held.size(), number};
    return number;
}

quint32 ImageNumber(const QString& image) {
    const RecentImage& recent = RecentSlot(image);
    if (recent.data == image.constData() && recent.size == image.size()) return recent.number;
    return SearchImageNumber(image);
}

// New nodes start as copies of this one rather than being blanked in place:
// the compiler blanks a node with a string instruction whose slow start, and
// the wait of the reads that follow it, showed in every node added.
TreeNode blankNode;

// Values by a number from 1, in chunks that never move, so that references to
// them stay valid; found with a shift and a mask.
template <typename T>
class Slots {
public:
    T& operator[](quint32 number) const { return chunks_[(number - 1) >> kShift][(number - 1) & kMask]; }
    quint32 Add() {
        if ((count_ & kMask) == 0) chunks_.push_back(std::make_unique<T[]>(kMask + 1));
        return ++count_;
    }

private:
    static constexpr quint32 kShift = 10, kMask = (1u << kShift) - 1;
    std::vector<std::unique_ptr<T[]>> chunks_;
    quint32 count_ = 0;
};

// Memory of freed trees, kept for the trees made next: a program opens one
// project after another, and memory given back to the system must be faulted
// in again page by page. Node chunks, text chunks and pointer vectors are kept
// empty with their room, up to a modest amount (some 20 MB); what a larger
// project used beyond it goes back to the system when the project closes.
class SpareMemory {
public:
    static SpareMemory& Get() {
        static SpareMemory& spare = *new SpareMemory;  // never freed: trees may outlive other statics
        return spare;
    }

    std::vector<TreeNode> TakeNodeChunk(size_t size) {
        std::lock_guard lock(mutex_);
        std::vector<TreeNode> chunk;
        if (!nodeChunks_.empty()) {
            chunk = std::move(nodeChunks_.back());
            nodeChunks_.pop_back();
        }
        chunk.reserve(size);
        return chunk;
    }
    std::unique_ptr<char[]> TakeTextChunk() {
        std::lock_guard lock(mutex_);
        if (textChunks_.empty()) return std::make_unique_for_overwrite<char[]>(kTextChunk);
        std::unique_ptr<char[]> chunk = std::move(textChunks_.back());
        textChunks_.pop_back();
        return chunk;
    }
    // The smallest spare vector with room for size pointers, or a new one.
    std::vector<TreeNode*> TakeVector(size_t size) {
        std::lock_guard lock(mutex_);
        auto best = vectors_.end();
        for (auto it = vectors_.begin(); it != vectors_.end(); ++it)
            if (it->capacity() >= size && (best == vectors_.end() || it->capacity() < best->capacity())) best = it;
        std::vector<TreeNode*> vector;
        if (best != vectors_.end()) {
            vector = std::move(*best);
            vectors_.erase(best);
        }
        vector.reserve(size);
        return vector;
    }

    void Give(std::vector<std::vector<TreeNode>>& chunks) {
        std::lock_guard lock(mutex_);
        for (auto& chunk : chunks) {
            if (nodeChunks_.size() >= kNodeChunks) break;
            chunk.clear();
            nodeChunks_.push_back(std::move(chunk));
        }
    }
    void Give(std::vector<std::unique_ptr<char[]>>& textChunks) {
        std::lock_guard lock(mutex_);
        for (auto& chunk : textChunks) {
            if (textChunks_.size() >= kTextChunks) break;
            textChunks_.push_back(std::move(chunk));
        }
    }
    // Keeps the largest vectors of the sizes worth keeping.
    void Give(std::vector<TreeNode*>&& vector) {
        if (vector.capacity() < kSmallestVector || vector.capacity() > kLargestVector) return;
        std::lock_guard lock(mutex_);
        vector.clear();
        vectors_.push_back(std::move(vector));
        std::sort(vectors_.begin(), vectors_.end(),
                  [](const auto& a, const auto& b) { return a.capacity() > b.capacity(); });
        if (vectors_.size() > kVectors) vectors_.pop_back();
    }

    // Gives everything back to the system.
    void Clear() {
        std::lock_guard lock(mutex_);
        nodeChunks_.clear();
        textChunks_.clear();
        vectors_.clear();
    }

    size_t Bytes() {
        std::lock_guard lock(mutex_);
        size_t bytes = textChunks_.size() * kTextChunk;
        for (const auto& chunk : nodeChunks_) bytes += chunk.capacity() * sizeof(TreeNode);
        for (const auto& vector : vectors_) bytes += vector.capacity() * sizeof(TreeNode*);
        return bytes;
    }

    static constexpr size_t kTextChunk = 1 << 20;

private:
    static constexpr size_t kNodeChunks = 32;  // some 130 000 nodes
    static constexpr size_t kTextChunks = 6;
    static constexpr size_t kVectors = 4;
    static constexpr size_t kSmallestVector = 1 << 14;
    static constexpr size_t kLargestVector = 1 << 19;

    std::mutex mutex_;
    std::vector<std::vector<TreeNode>> nodeChunks_;
    std::vector<std::unique_ptr<char[]>> textChunks_;
    std::vector<std::vector<TreeNode*>> vectors_;
};

void Grow(std::vector<TreeNode*>& vector, size_t size) {
    std::vector<TreeNode*> larger = SpareMemory::Get().TakeVector(std::max(size, 2 * vector.capacity()));
    larger.assign(vector.begin(), vector.end());
    SpareMemory::Get().Give(std::move(vector));
    vector = std::move(larger);
}

// Makes room for size pointers in vector, growing it twofold at least; asked
// for every node added, so only the growing is a call.
inline void Reserve(std::vector<TreeNode*>& vector, size_t size) {
    if (size > vector.capacity()) [[unlikely]]
        Grow(vector, size);
}

quint64 FarNumberKey(const TreeKey& key) { return (quint64(uchar(key.Letter())) << 56) | quint64(key.Number()); }

}  // namespace

// ---- TreeKey ----

TreeKey::TreeKey(const QString& text) {
    // A letter and up to 15 digits without leading zeros; anything else is kept as text.
    const qsizetype size = text.size();
    bool numbered =
        size >= 2 && size <= 16 && text[0].unicode() < 128 && text[0].isLetter() && (text[1] != '0' || size == 2);
    qint64 number = 0;
    for (qsizetype i = 1; numbered && i < size; ++i) {
        numbered = text[i] >= '0' && text[i] <= '9';
        number = number * 10 + (text[i].unicode() - '0');
    }
    if (numbered) {
        letter_ = static_cast<char>(text[0].unicode());
        number_ = number;
    } else {
        text_ = text;
    }
}

QString TreeKey::Text() const { return letter_ ? QLatin1Char(letter_) + QString::number(number_) : text_; }

// ---- TreeStore ----

// Everything a tree holds, apart from its observer, so that two trees swap their
// content by swapping one pointer. Nodes live in chunks and removed ones are
// used again; their texts as added live in UTF-8 chunks. Both kinds of chunk
// go to the spare memory with the store.
class TreeStore : public std::enable_shared_from_this<TreeStore> {
public:
    explicit TreeStore(TreeView* owner) : owner(owner) { top.store_ = this; }
    TreeStore(const TreeStore&) = delete;
    TreeStore& operator=(const TreeStore&) = delete;

    ~TreeStore() {
        nodesInTrees -= live;
        SpareMemory& spare = SpareMemory::Get();
        spare.Give(nodeChunks_);
        spare.Give(textChunks_);
        spare.Give(std::move(nodes));
        for (auto& numbers : byNumber_) spare.Give(std::move(numbers));
    }

    TreeView* owner;
    TreeNode top;  // the hidden parent of the top-level nodes
    TreeNode* selected = nullptr;

    // The collection in add order. A removed node leaves a gap (no node) that is
    // closed when an index is next asked for, so that removals cost nothing more
    // than their own nodes; until then a node's index is its place with the gaps.
    mutable std::vector<TreeNode*> nodes;
    int live = 0;
    mutable bool hasGaps = false;

    void CloseGaps() const {
        if (!hasGaps) return;
        nodes.erase(std::remove(nodes.begin(), nodes.end(), nullptr), nodes.end());
        for (size_t i = 0; i < nodes.size(); ++i) nodes[i]->index_ = static_cast<int>(i) + 1;
        hasGaps = false;
    }

    TreeViewObserver* Observer() const { return owner->Observer(); }

    // A blank node with the given key and image, not yet linked. Its fields are
    // written one by one and not read back, so that nothing waits on the writes.
    // This and the other steps of adding a node are forced into their callers:
    // a load adds half a million nodes, and the calls were some 8 % of its work.
    [[gnu::always_inline]] TreeNode* NewNode(const TreeKey& key, quint32 image) {
        TreeNode* node = nullptr;
        if (!freeNodes_.empty()) {
            node = freeNodes_.back();
            freeNodes_.pop_back();
            // Its slots are kept, emptied, for the node that takes its place.
            const quint32 textSlot = node->textSlot_, extra = node->extra_;
            if (textSlot) texts_[textSlot] = QString();
            if (extra) extras_[extra] = NodeExtra();
            *node = blankNode;
            node->textSlot_ = textSlot;
            node->extra_ = extra;
        } else {
            // A chunk never grows past its room, so nodes stay put.
            if (nodeChunks_.empty() || nodeChunks_.back().size() == kNodesPerChunk)
                nodeChunks_.push_back(SpareMemory::Get().TakeNodeChunk(kNodesPerChunk));
            node = &nodeChunks_.back().emplace_back(blankNode);
        }
        node->store_ = this;
        node->serial_ = ++lastSerial_;
        node->image_ = image;
        WriteKey(*node, key);
        if (!key.IsEmpty() && !key.IsNumbered()) Extra(node).textKey = key.Text();
        return node;
    }

    // Keeps a removed node for the next one added, which blanks it.
    void FreeNode(TreeNode* node) { freeNodes_.push_back(node); }

    // Gives node the key, holding a key that is not numbered as text.
    void SetKeyOf(TreeNode* node, const TreeKey& key) {
        if (node->hasTextKey_) Extra(node).textKey = QString();
        WriteKey(*node, key);
        if (node->hasTextKey_) Extra(node).textKey = key.Text();
    }

    static void WriteKey(TreeNode& node, const TreeKey& key) {
        node.keyLetter_ = key.Letter();
        node.keyNumber_ = key.Number();
        node.hasTextKey_ = !key.IsEmpty() && !key.IsNumbered();
    }

    // What few nodes hold apart from the nodes, made when first needed: the text
    // once it is asked for or set, and the tag and a key held as text.
    QString& Text(const TreeNode* node) const {
        if (!node->textSlot_) node->textSlot_ = texts_.Add();
        return texts_[node->textSlot_];
    }

    struct NodeExtra {
        QString tag;
        QString textKey;
    };

    NodeExtra& Extra(const TreeNode* node) const {
        if (!node->extra_) node->extra_ = extras_.Add();
        return extras_[node->extra_];
    }

    // Joins the pieces in the current text chunk, in one pass: the pieces were
    // just written by the caller, and reading them twice, summed in wide reads
    // by the compiler, stalled on every node added.
    std::string_view StoreUtf8(std::initializer_list<std::string_view> pieces) {
        char* start = textChunks_.empty() ? nullptr : textChunks_.back().get() + textUsed_;
        const size_t room = textChunks_.empty() ? 0 : SpareMemory::kTextChunk - textUsed_;
        size_t size = 0;
        for (std::string_view piece : pieces) {
            if (size + piece.size() > room) return StoreUtf8Elsewhere(pieces);
            std::memcpy(start + size, piece.data(), piece.size());
            size += piece.size();
        }
        if (size == 0) return {};
        textUsed_ += size;
        return {start, size};
    }

    // Joins pieces that do not fit in the current chunk in a new one, or a long
    // text in memory of its own, so that chunks are all of one size.
    std::string_view StoreUtf8Elsewhere(std::initializer_list<std::string_view> pieces) {
        constexpr size_t chunkSize = SpareMemory::kTextChunk;
        size_t size = 0;
        for (std::string_view piece : pieces) size += piece.size();
        char* start = nullptr;
        if (size > chunkSize / 8) {
            largeTexts_.push_back(std::make_unique_for_overwrite<char[]>(size));
            start = largeTexts_.back().get();
        } else {
            textChunks_.push_back(SpareMemory::Get().TakeTextChunk());
            textUsed_ = size;
            start = textChunks_.back().get();
        }
        char* out = start;
        for (std::string_view piece : pieces) out = std::copy(piece.begin(), piece.end(), out);
        return {start, size};
    }

    // Links node into parent's children before `before` (at the end when none).
    void Link(TreeNode* node, TreeNode* parent, TreeNode* before) {
        node->parent_ = parent;
        node->next_ = before;
        node->previous_ = before ? before->previous_ : parent->lastChild_;
        (node->previous_ ? node->previous_->next_ : parent->firstChild_) = node;
        (before ? before->previous_ : parent->lastChild_) = node;
        node->row_ = parent->children_++;
        if (before) parent->rowsStale_ = true;  // renumbered when next asked for
        ForgetCursor();
    }

    void Unlink(TreeNode* node) {
        TreeNode* parent = node->parent_;
        (node->previous_ ? node->previous_->next_ : parent->firstChild_) = node->next_;
        (node->next_ ? node->next_->previous_ : parent->lastChild_) = node->previous_;
        --parent->children_;
        if (node->next_) parent->rowsStale_ = true;
        ForgetCursor();
    }

    // Numbers the rows of parent's children again after an insertion or removal
    // in their midst: one walk for any number of changes.
    void RenumberChildren(const TreeNode* parent) const {
        int row = 0;
        for (TreeNode* child = parent->firstChild_; child; child = child->next_) child->row_ = row++;
        parent->rowsStale_ = false;
    }

    // Children by row, walking from the nearest of the first, the last and the
    // child found last time, so that a view reading rows in order takes one step each.
    TreeNode* ChildAt(const TreeNode* parent, int row) const {
        if (row < 0 || row >= parent->children_) return nullptr;
        if (parent->rowsStale_) RenumberChildren(parent);
        TreeNode* from = parent->firstChild_;
        if (parent->children_ - 1 - row < row) from = parent->lastChild_;
        if (cursorParent_ == parent && std::abs(cursorNode_->row_ - row) < std::abs(from->row_ - row))
            from = cursorNode_;
        while (from->row_ < row) from = from->next_;
        while (from->row_ > row) from = from->previous_;
        cursorParent_ = parent;
        cursorNode_ = from;
        return from;
    }

    void ForgetCursor() { cursorParent_ = nullptr; }

    [[gnu::always_inline]] TreeNode* Find(const TreeKey& key) const {
        if (!key.IsNumbered()) return byText_.value(key.Text(), nullptr);
        const auto& numbers = byNumber_[uchar(key.Letter())];
        if (key.Number() < static_cast<qint64>(numbers.size()) && numbers[key.Number()]) return numbers[key.Number()];
        return byFarNumber_.value(FarNumberKey(key), nullptr);
    }

    [[gnu::always_inline]] void IndexKey(const TreeKey& key, TreeNode* node) {
        if (key.IsEmpty()) return;
        if (!key.IsNumbered()) {
            byText_.insert(key.Text(), node);
            return;
        }
        // A vector grows only as far as keeps it about half full at least.
        auto& numbers = byNumber_[uchar(key.Letter())];
        const qint64 size = static_cast<qint64>(numbers.size());
        if (key.Number() >= size && key.Number() <= 2 * size + 1024) {
            Reserve(numbers, key.Number() + 1);
            numbers.resize(numbers.capacity());  // all the room at once: numbers mostly come counted up
        }
        if (key.Number() < static_cast<qint64>(numbers.size())) numbers[key.Number()] = node;
        else
            byFarNumber_.insert(FarNumberKey(key), node);
    }

    void UnindexKey(const TreeKey& key) {
        if (key.IsEmpty()) return;
        if (!key.IsNumbered()) {
            byText_.remove(key.Text());
            return;
        }
        auto& numbers = byNumber_[uchar(key.Letter())];
        if (key.Number() < static_cast<qint64>(numbers.size()) && numbers[key.Number()])
            numbers[key.Number()] = nullptr;
        else
            byFarNumber_.remove(FarNumberKey(key));
    }

private:
    static constexpr size_t kNodesPerChunk = 4096;
    std::vector<std::vector<TreeNode>> nodeChunks_;
    std::vector<TreeNode*> freeNodes_;
    quint32 lastSerial_ = 0;
    mutable Slots<QString> texts_;
    mutable Slots<NodeExtra> extras_;
    std::vector<std::unique_ptr<char[]>> textChunks_;
    size_t textUsed_ = 0;
    std::vector<std::unique_ptr<char[]>> largeTexts_;

    // Numbered keys by letter in vectors indexed by the number while the numbers
    // are dense, far-off numbers by letter and number, other keys by text.
    std::array<std::vector<TreeNode*>, 128> byNumber_;
    QHash<quint64, TreeNode*> byFarNumber_;
    QHash<QString, TreeNode*> byText_;

    mutable const TreeNode* cursorParent_ = nullptr;
    mutable TreeNode* cursorNode_ = nullptr;
};

// ---- TreeNode ----

static_assert(std::is_trivially_destructible_v<TreeNode>, "node chunks are freed without visiting their nodes");

const QString& TreeNode::Text() const {
    static const QString none;
    if (!utf8_ && !textSlot_) return none;
    QString& text = store_->Text(this);
    if (utf8_ && text.isNull()) text = QString::fromUtf8(utf8_, utf8Size_);
    return text;
}

void TreeNode::SetText(const QString& text) {
    if (Removed()) return;
    store_->Text(this) = text;
    utf8_ = nullptr;
    if (auto* observer = store_->Observer()) observer->NodeChanged(this);
}

std::string_view TreeNode::Utf8Text(std::string& buffer) const {
    if (utf8_) return {utf8_, static_cast<size_t>(utf8Size_)};
    const QString& text = Text();
    QStringEncoder encoder(QStringEncoder::Utf8);
    buffer.resize(static_cast<size_t>(encoder.requiredSpace(text.size())));
    const char* end = encoder.appendToBuffer(buffer.data(), text);
    buffer.resize(static_cast<size_t>(end - buffer.data()));
    return buffer;
}

TreeKey TreeNode::KeyOf() const {
    if (hasTextKey_) return TreeKey(store_->Extra(this).textKey);
    return keyLetter_ ? TreeKey(keyLetter_, keyNumber_) : TreeKey();
}

void TreeNode::SetKey(const TreeKey& key) {
    if (Removed()) return;
    const TreeKey old = KeyOf();
    if (old == key) return;
    if (!key.IsEmpty() && store_->Find(key)) RaiseTreeError(tvwErrKeyNotUnique, "Key is not unique in collection");
    store_->UnindexKey(old);
    store_->SetKeyOf(this, key);
    store_->IndexKey(key, this);
}

const QString& TreeNode::Image() const { return Images()[image_]; }

void TreeNode::SetImage(const QString& image) {
    if (Removed()) return;
    image_ = ImageNumber(image);
    if (auto* observer = store_->Observer()) observer->NodeChanged(this);
}

QString TreeNode::StoredTag() const { return store_->Extra(this).tag; }

void TreeNode::SetTag(const QString& tag) {
    if (Removed()) return;
    if (!hasTag_ && tag.isEmpty()) return;
    hasTag_ = !tag.isEmpty();
    store_->Extra(this).tag = tag;
}

TreeNode* TreeNode::Parent() const { return parent_ == &store_->top ? nullptr : parent_; }

TreeNode* TreeNode::ChildAt(int row) const { return store_->ChildAt(this, row); }

int TreeNode::Index() const {
    if (index_ > 0) store_->CloseGaps();
    return index_;
}

int TreeNode::Row() const {
    if (parent_->rowsStale_) store_->RenumberChildren(parent_);
    return row_;
}

void TreeNode::SetExpanded(bool expanded) {
    if (Removed()) return;
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    if (auto* observer = store_->Observer()) observer->ExpandedChanged(this);
}

bool TreeNode::Selected() const { return store_->selected == this; }

void TreeNode::SetSelected(bool selected) {
    if (Removed()) return;
    if (selected) Tree().SetSelectedItem(this);
    else if (Selected())
        Tree().SetSelectedItem(nullptr);
}

TreeView& TreeNode::Tree() const { return *store_->owner; }

// ---- TreeNodeRef ----

TreeNodeRef::TreeNodeRef(TreeNode* node)
    : store_(node ? node->store_->weak_from_this() : std::weak_ptr<TreeStore>()),
      node_(node),
      serial_(node ? node->serial_ : 0) {}

TreeNode* TreeNodeRef::Get() const {
    if (!node_ || store_.expired()) return nullptr;
    return node_->serial_ == serial_ && !node_->Removed() ? node_ : nullptr;
}

// ---- TreeView ----

TreeView::TreeView() : store_(std::make_shared<TreeStore>(this)) {}

TreeView::~TreeView() = default;

TreeNode* TreeView::Add(TreeNode* relative, TreeRelationship relationship, const TreeKey& key, const QString& text,
                        const QString& image) {
    TreeNode* node = NewNode(relative, relationship, key, image);
    if (!text.isNull()) store_->Text(node) = text;
    return Place(node, key, relative, relationship);
}

TreeNode* TreeView::AddUtf8(TreeNode* relative, TreeRelationship relationship, const TreeKey& key,
                            std::initializer_list<std::string_view> text, const QString& image) {
    TreeNode* node = NewNode(relative, relationship, key, image);
    const std::string_view utf8 = store_->StoreUtf8(text);
    node->utf8_ = utf8.data();
    node->utf8Size_ = static_cast<int>(utf8.size());
    return Place(node, key, relative, relationship);
}

[[gnu::always_inline]] inline TreeNode* TreeView::NewNode(TreeNode* relative, TreeRelationship relationship,
                                                          const TreeKey& key, const QString& image) {
    if (relative && relationship != tvwNext && relationship != tvwPrevious && relationship != tvwChild)
        throw VbError(5, QStringLiteral("TreeView"), QStringLiteral("Invalid procedure call or argument"));
    if (!key.IsEmpty() && store_->Find(key)) RaiseTreeError(tvwErrKeyNotUnique, "Key is not unique in collection");
    return store_->NewNode(key, ImageNumber(image));
}

[[gnu::always_inline]] inline TreeNode* TreeView::Place(TreeNode* node, const TreeKey& key, TreeNode* relative,
                                                        TreeRelationship relationship) {
    TreeNode* parent = &store_->top;
    TreeNode* before = nullptr;
    if (relative) {
        parent = relationship == tvwChild ? relative : relative->parent_;
        before = relationship == tvwNext ? relative->next_ : relationship == tvwPrevious ? relative : nullptr;
    }
    Reserve(store_->nodes, store_->nodes.size() + 1);
    store_->nodes.push_back(node);
    node->index_ = static_cast<int>(store_->nodes.size());
    ++store_->live;
    ++nodesInTrees;
    store_->IndexKey(key, node);

    if (observer_)
        observer_->NodeAboutToBeInserted(parent == &store_->top ? nullptr : parent,
                                         before ? before->Row() : parent->children_);
    store_->Link(node, parent, before);
    if (observer_) observer_->NodeInserted();
    return node;
}

void TreeView::Remove(TreeNode* node) {
    if (observer_) observer_->NodeAboutToBeRemoved(node->Parent(), node->Row());

    std::vector<TreeNode*> subtree{node};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (TreeNode* child = subtree[i]->firstChild_; child; child = child->next_) subtree.push_back(child);
    bool selectionGone = false;
    for (TreeNode* gone : subtree) {
        store_->UnindexKey(gone->KeyOf());
        store_->nodes[gone->index_ - 1] = nullptr;
        gone->index_ = 0;
        selectionGone = selectionGone || gone == store_->selected;
    }
    if (selectionGone) store_->selected = nullptr;
    store_->Unlink(node);

    store_->live -= static_cast<int>(subtree.size());
    nodesInTrees -= static_cast<qint64>(subtree.size());
    store_->hasGaps = true;
    if (store_->nodes.size() > 2 * static_cast<size_t>(store_->live) + 1024) store_->CloseGaps();  // bounds the gaps
    for (TreeNode* gone : subtree) store_->FreeNode(gone);

    if (observer_) {
        observer_->NodeRemoved();
        if (selectionGone) observer_->SelectionChanged(nullptr);
    }
}

void TreeView::Remove(int index) { Remove(Item(index)); }

void TreeView::Remove(const TreeKey& key) { Remove(Item(key)); }

void TreeView::Clear() {
    if (observer_) observer_->TreeAboutToBeReset();
    store_ = std::make_shared<TreeStore>(this);
    if (observer_) observer_->TreeReset();
}

int TreeView::Count() const { return store_->live; }

TreeNode* TreeView::Item(int index) const {
    if (index < 1 || index > Count()) RaiseTreeError(tvwErrIndexOutOfBounds, "Index out of bounds");
    store_->CloseGaps();
    return store_->nodes[index - 1];
}

TreeNode* TreeView::Item(const TreeKey& key) const {
    TreeNode* node = Find(key);
    if (!node) RaiseTreeError(tvwErrElementNotFound, "Element not found");
    return node;
}

TreeNode* TreeView::Find(const TreeKey& key) const { return store_->Find(key); }

int TreeView::TopCount() const { return store_->top.children_; }

TreeNode* TreeView::TopNode(int row) const { return store_->ChildAt(&store_->top, row); }

TreeNode* TreeView::SelectedItem() const { return store_->selected; }

void TreeView::SetSelectedItem(TreeNode* node) {
    if (store_->selected == node) return;
    store_->selected = node;
    if (observer_) observer_->SelectionChanged(node);
}

void TreeView::Swap(TreeView& other) {
    if (observer_) observer_->TreeAboutToBeReset();
    if (other.observer_) other.observer_->TreeAboutToBeReset();
    store_.swap(other.store_);
    std::swap(counters_, other.counters_);
    store_->owner = this;
    other.store_->owner = &other;
    if (observer_) observer_->TreeReset();
    if (other.observer_) other.observer_->TreeReset();
}

// ---- The widget ----

class TreeItemModel : public QAbstractItemModel, public TreeViewObserver {
public:
    explicit TreeItemModel(TreeViewWidget& widget) : QAbstractItemModel(&widget), widget_(widget) {}

    void SetTree(TreeView* tree) {
        beginResetModel();
        if (tree_) tree_->SetObserver(nullptr);
        tree_ = tree;
        if (tree_) tree_->SetObserver(this);
        endResetModel();
    }

    QModelIndex IndexOf(const TreeNode* node) const {
        return node ? createIndex(node->Row(), 0, const_cast<TreeNode*>(node)) : QModelIndex();
    }

    static TreeNode* NodeAt(const QModelIndex& index) {
        return index.isValid() ? static_cast<TreeNode*>(index.internalPointer()) : nullptr;
    }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override {
        if (!tree_ || column != 0 || row < 0 || row >= rowCount(parent)) return {};
        const TreeNode* parentNode = NodeAt(parent);
        return createIndex(row, 0, parentNode ? parentNode->ChildAt(row) : tree_->TopNode(row));
    }

    QModelIndex parent(const QModelIndex& child) const override {
        const TreeNode* node = NodeAt(child);
        return node ? IndexOf(node->Parent()) : QModelIndex();
    }

    int rowCount(const QModelIndex& parent) const override {
        if (!tree_ || parent.column() > 0) return 0;
        const TreeNode* node = NodeAt(parent);
        return node ? node->Children() : tree_->TopCount();
    }

    int columnCount(const QModelIndex&) const override { return 1; }

    QVariant data(const QModelIndex& index, int role) const override {
        const TreeNode* node = NodeAt(index);
        if (!node) return {};
        if (role == Qt::DisplayRole) return node->Text();
        if (role == Qt::DecorationRole) return widget_.images_.value(node->Image());
        return {};
    }

    void NodeAboutToBeInserted(TreeNode* parent, int row) override { beginInsertRows(IndexOf(parent), row, row); }
    void NodeInserted() override { endInsertRows(); }
    // Qt moves the current item off removed rows by itself; the model decides the selection.
    void NodeAboutToBeRemoved(TreeNode* parent, int row) override {
        widget_.syncing_ = true;
        beginRemoveRows(IndexOf(parent), row, row);
    }
    void NodeRemoved() override {
        endRemoveRows();
        widget_.syncing_ = false;
    }
    void NodeChanged(TreeNode* node) override {
        const QModelIndex at = IndexOf(node);
        emit dataChanged(at, at);
    }
    void TreeAboutToBeReset() override {
        widget_.syncing_ = true;
        beginResetModel();
    }
    void TreeReset() override {
        endResetModel();
        widget_.syncing_ = false;
        widget_.ShowAllExpanded();
    }
    void ExpandedChanged(TreeNode* node) override { widget_.ShowExpanded(node); }
    void SelectionChanged(TreeNode* node) override { widget_.ShowSelected(node); }

private:
    TreeViewWidget& widget_;
    TreeView* tree_ = nullptr;
};

TreeViewWidget::TreeViewWidget(QWidget* parent) : QTreeView(parent), model_(new TreeItemModel(*this)) {
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setModel(model_);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (TreeNode* node = NodeAt(index); node && !syncing_) node->SetExpanded(true);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (TreeNode* node = NodeAt(index); node && !syncing_) node->SetExpanded(false);
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (tree_ && !syncing_) tree_->SetSelectedItem(NodeAt(current));
    });
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        if (TreeNode* node = NodeAt(index)) emit NodeClick(node);
    });
}

TreeViewWidget::~TreeViewWidget() {
    if (tree_) tree_->SetObserver(nullptr);
}

void TreeViewWidget::SetTree(TreeView* tree) {
    tree_ = tree;
    model_->SetTree(tree);
    ShowAllExpanded();
}

QModelIndex TreeViewWidget::IndexOf(const TreeNode* node) const { return model_->IndexOf(node); }

TreeNode* TreeViewWidget::NodeAt(const QModelIndex& index) const { return TreeItemModel::NodeAt(index); }

void TreeViewWidget::EnsureVisible(TreeNode* node) {
    if (!node) return;
    for (TreeNode* up = node->Parent(); up; up = up->Parent()) up->SetExpanded(true);
    scrollTo(IndexOf(node));
}

void TreeViewWidget::keyPressEvent(QKeyEvent* event) {
    const TreeNode* before = NodeAt(currentIndex());
    QTreeView::keyPressEvent(event);
    if (!keyboardClicks_) return;
    if (TreeNode* after = NodeAt(currentIndex()); after && after != before) emit NodeClick(after);
}

void TreeViewWidget::ShowExpanded(TreeNode* node) {
    syncing_ = true;
    setExpanded(IndexOf(node), node->Expanded());
    syncing_ = false;
}

void TreeViewWidget::ShowSelected(TreeNode* node) {
    syncing_ = true;
    if (node) setCurrentIndex(IndexOf(node));
    else
        selectionModel()->clear();
    syncing_ = false;
}

void TreeViewWidget::ShowAllExpanded() {
    if (!tree_) return;
    for (int i = 1; i <= tree_->Count(); ++i) {
        TreeNode* node = tree_->Item(i);
        if (node->Expanded()) ShowExpanded(node);
    }
    ShowSelected(tree_->SelectedItem());
}

size_t SpareTreeMemory() { return SpareMemory::Get().Bytes(); }

void ResetTreeViewState() {
    SpareMemory::Get().Clear();
    if (nodesInTrees > 0) return;  // the image keys are in use
    Images().assign(1, QString());
    recentImages = {};
}
