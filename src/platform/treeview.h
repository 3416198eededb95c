#pragma once
// The tree control: a plain model of nodes (text, key, image key, tag, parent,
// children, siblings, expanded and selected state) with a node collection in
// the order the nodes were added, and a Qt widget that shows such a model.
//
// Keys are unique over the whole tree and found in constant time. Adding a node
// with a key that is present, changing a key to one that is present, or asking
// for a key or an index that does not exist raises VbError, as the control does;
// Find() gives no node instead.
//
// A tree is used by one thread at a time, and trees on several threads may be
// made and used at once (a project file is read into a tree of its own on a
// thread of its own, while the window reads the open project's tree).

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QTreeView>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class TreeView;

// A node key. Most keys are a letter and a decimal number ("k7", "a12"): those
// are held and found as numbers, any other text as text. An empty key is none.
class TreeKey {
public:
    TreeKey() = default;
    TreeKey(const QString& text);  // implicit: keys are written as texts
    TreeKey(const char* text) : TreeKey(QString::fromUtf8(text)) {}
    // letter is an ASCII letter and number at least 0.
    TreeKey(char letter, qint64 number) : letter_(letter), number_(number) {}

    bool IsEmpty() const { return letter_ == 0 && text_.isEmpty(); }
    bool IsNumbered() const { return letter_ != 0; }
    char Letter() const { return letter_; }
    qint64 Number() const { return number_; }
    QString Text() const;
    bool operator==(const TreeKey& other) const = default;

private:
    char letter_ = 0;  // 0 for a key held as text
    qint64 number_ = 0;
    QString text_;
};

// Where a new node goes relative to an existing one.
enum TreeRelationship : int { tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

// The errors the control raises.
constexpr int tvwErrIndexOutOfBounds = 35600;
constexpr int tvwErrElementNotFound = 35601;
constexpr int tvwErrKeyNotUnique = 35602;

class TreeStore;
class TreeBulkPart;

// An image key as the trees hold it, found once to be given to many nodes.
// Valid until ResetTreeViewState forgets the image keys.
class TreeImage {
public:
    explicit TreeImage(const QString& image);

private:
    friend class TreeView;
    friend class TreeBulkPart;
    quint32 number_ = 0;
};

// Numbers of the keys that loading gives nodes: "n" (elements and processing
// instructions), "a" (attribute leaves), "t" (text nodes) and "c" (comments);
// each is counted up before its value is used. Kept with the tree, whose keys
// they keep apart.
struct LoadCounters {
    int32_t elements = 0;
    int32_t attributes = 0;
    int32_t texts = 0;
    int32_t comments = 0;

    // The counter of a load key's letter; none for other letters.
    static int32_t LoadCounters::*CounterOf(char letter);
};

// The nodes of one tree lie in a range of addresses of its own, aligned to its
// size: a node finds the other nodes by their numbers, and its tree, by
// arithmetic alone, so that its links are 32-bit numbers.
inline constexpr std::uintptr_t kTreeRegionBytes = std::uintptr_t(1) << 32;
// The image keys the program may hold at once, all trees together; more raise "Out of memory".
inline constexpr int kTreeImageBits = 22;

class TreeNode {
public:
    const QString& Text() const;
    void SetText(const QString& text);
    // The text in UTF-8: the bytes it was added with while it is unchanged, else
    // encoded into buffer.
    std::string_view Utf8Text(std::string& buffer) const;
    // Whether the text equals name, or begins with it, without regard to case
    // (as TextEquals and TextStartsWith compare). A text as added is read in its
    // UTF-8 where that decides: it is not made a QString, which a large tree's
    // queries would otherwise keep for each node they pass.
    bool TextEquals(const QString& name) const;
    bool TextStartsWith(const QString& name) const;
    QString Key() const { return KeyOf().Text(); }
    void SetKey(const TreeKey& key);
    const QString& Image() const;
    void SetImage(const QString& image);
    QString Tag() const { return hasTag_ ? StoredTag() : QString(); }
    bool HasTag() const { return hasTag_; }
    // The tag in UTF-8: the bytes it was set with in UTF-8 until it is first
    // asked for as a text, else encoded into buffer.
    std::string_view Utf8Tag(std::string& buffer) const;
    void SetTag(const QString& tag);
    // The same with the tag given in UTF-8; made a text when first asked for.
    void SetTagUtf8(std::string_view utf8);

    TreeNode* Parent() const;
    TreeNode* Child() const { return At(firstChild_); }
    TreeNode* LastChild() const { return At(lastChild_); }
    TreeNode* Next() const { return At(next_); }
    TreeNode* Previous() const { return At(previous_); }
    int Children() const { return children_; }
    // The child at a row from 0; walking on from the last row asked is one step.
    TreeNode* ChildAt(int row) const;
    // The node's place among its parent's children (or the top-level nodes), from 0.
    int Row() const;
    // The node's 1-based place in the node collection; 0 once it is removed (a
    // removed node's memory then serves a node added later: hold keys, not nodes).
    int Index() const;

    bool Expanded() const { return expanded_; }
    void SetExpanded(bool expanded);
    bool Selected() const;
    void SetSelected(bool selected);

    TreeView& Tree() const;

private:
    friend class TreeStore;
    friend class TreeView;
    friend class TreeNodeRef;
    friend class TreeBulkPart;
    friend class TreeBulkBuild;
    TreeKey KeyOf() const;
    QString StoredTag() const;
    // A removed node stays readable, but changes to it are passed over.
    bool Removed() const { return index_ == 0; }

    char* RegionStart() const {
        return reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(this) & ~(kTreeRegionBytes - 1));
    }
    TreeNode* At(quint32 number) const {
        return number ? reinterpret_cast<TreeNode*>(RegionStart() + std::uintptr_t(number) * sizeof(TreeNode))
                      : nullptr;
    }
    TreeStore* Store() const { return *reinterpret_cast<TreeStore**>(RegionStart()); }

    // Kept small and trivially destructible: a large tree holds hundreds of
    // thousands of nodes. Links are node numbers in the tree's region, 0 for none.
    quint32 parent_ = 0;  // top-level nodes hang below the store's hidden top node
    quint32 firstChild_ = 0;
    quint32 lastChild_ = 0;
    quint32 next_ = 0;
    quint32 previous_ = 0;
    quint32 utf8_ = 0;  // where the text as added lies in the region (its size, then its UTF-8), until it is changed
    quint32 keyNumber_ = 0;  // of a numbered key that fits; larger numbers are held apart
    // The small flags share the words of counts that never reach 2^30.
    int children_ : 31 = 0;
    bool expanded_ : 1 = false;
    mutable int row_ : 31 = 0;
    mutable bool rowsStale_ : 1 = false;  // the children's rows wait to be numbered again
    int index_ : 31 = 0;
    bool hasTag_ : 1 = false;
    // Number from 1 of what the store holds for few nodes (0: nothing yet): the
    // text once it is asked for or set, the tag and a key held apart.
    mutable quint32 side_ = 0;
    quint32 image_ : kTreeImageBits = 0;  // the image key's number among the image keys in use
    quint32 keyLetter_ : 8 = 0;           // of a numbered key; 0 for none or a key held as text
    bool hasTextKey_ : 1 = false;
    bool hasLargeNumber_ : 1 = false;
};

// A reference to a node that notices when the node is gone: removed from its
// tree, or its tree cleared or destroyed. A removed node's memory serves later
// nodes, so a plain pointer cannot tell.
class TreeNodeRef {
public:
    TreeNodeRef() = default;
    explicit TreeNodeRef(TreeNode* node);
    // The node while it is in a tree; none once it is gone or for an empty reference.
    TreeNode* Get() const;

private:
    std::weak_ptr<TreeStore> store_;
    TreeNode* node_ = nullptr;
    quint32 reuses_ = 0;  // of the node's memory when the reference was made
};

// What a view of the model is told; the model knows no widgets.
class TreeViewObserver {
public:
    virtual ~TreeViewObserver() = default;
    virtual void NodeAboutToBeInserted(TreeNode* parent, int row) = 0;
    virtual void NodeInserted() = 0;
    virtual void NodeAboutToBeRemoved(TreeNode* parent, int row) = 0;
    virtual void NodeRemoved() = 0;
    virtual void NodeChanged(TreeNode* node) = 0;
    virtual void TreeAboutToBeReset() = 0;
    virtual void TreeReset() = 0;
    virtual void ExpandedChanged(TreeNode* node) = 0;
    virtual void SelectionChanged(TreeNode* node) = 0;
};

class TreeView {
public:
    TreeView();
    TreeView(const TreeView&) = delete;
    TreeView& operator=(const TreeView&) = delete;
    ~TreeView();

    // Adds a node in the given relationship to relative; with no relative node it
    // becomes the last top-level node. An empty key means none.
    TreeNode* Add(TreeNode* relative, TreeRelationship relationship, const TreeKey& key, const QString& text,
                  const QString& image = QString());
    // The same with the text given as UTF-8 pieces joined; the text is made only
    // when first asked for, which keeps loading large trees fast.
    TreeNode* AddUtf8(TreeNode* relative, TreeRelationship relationship, const TreeKey& key,
                      std::initializer_list<std::string_view> text, const QString& image);
    TreeNode* AddUtf8(TreeNode* relative, TreeRelationship relationship, const TreeKey& key,
                      std::initializer_list<std::string_view> text, TreeImage image);
    // Removes a node with its whole subtree; the collection closes the gap.
    void Remove(TreeNode* node);
    void Remove(int index);
    void Remove(const TreeKey& key);
    void Clear();

    int Count() const;
    TreeNode* Item(int index) const;  // 1-based
    TreeNode* Item(const TreeKey& key) const;
    TreeNode* Find(const TreeKey& key) const;  // no node for a missing key

    int TopCount() const;
    TreeNode* TopNode(int row) const;  // row from 0

    TreeNode* SelectedItem() const;
    void SetSelectedItem(TreeNode* node);

    // Exchanges the whole content, load counters included, with another tree in
    // constant time; each observer sees a reset.
    void Swap(TreeView& other);

    // Clearing the tree leaves them as they are.
    LoadCounters& Counters() { return counters_; }
    const LoadCounters& Counters() const { return counters_; }

    void SetObserver(TreeViewObserver* observer) { observer_ = observer; }
    TreeViewObserver* Observer() const { return observer_; }

private:
    friend class TreeBulkBuild;
    // A new node for the given place, not yet in the tree; raises on a bad relationship or a taken key.
    TreeNode* NewNode(TreeNode* relative, TreeRelationship relationship, const TreeKey& key, quint32 image);
    TreeNode* Place(TreeNode* node, const TreeKey& key, TreeNode* relative, TreeRelationship relationship);

    std::shared_ptr<TreeStore> store_;  // shared only with the weak references of TreeNodeRef
    TreeViewObserver* observer_ = nullptr;
    LoadCounters counters_;
};

// One part of a tree built by TreeBulkBuild: a run of nodes in add order,
// written by one thread. Its nodes are added as last children of a node of the
// part, or as the part's top nodes below the part's parent (a node of an
// earlier part, or none for top-level nodes). Keys are load keys (the letters
// of LoadCounters) numbered within the part: the counters count from 0 in
// each part and Counters() says how far they went.
class alignas(64) TreeBulkPart {  // apart from its neighbours' cache lines: each is written by its own thread
public:
    void SetParent(TreeNode* parent) { parent_ = parent; }
    TreeNode* AddUtf8(TreeNode* parent, const TreeKey& key, std::initializer_list<std::string_view> text,
                      const QString& image);
    // The same with the key given by its letter and number, the image found
    // before, and the text, size bytes of UTF-8, written in place by
    // write(char* out): what a load does for each attribute, in few steps.
    template <typename Write>
    TreeNode* AddUtf8(TreeNode* parent, char letter, quint32 number, size_t size, TreeImage image, const Write& write) {
        quint32 at = 0;
        if (size) {
            char* out = ShortTextRoom(size, at);
            write(out ? out : TextRoom(size, at));
        }
        return NewNode(parent, letter, number, at, image.number_);
    }
    void SetImage(TreeNode* node, const QString& image);
    // Also on the part's parent; the tags take effect in add order when the build finishes.
    void SetTagUtf8(TreeNode* node, std::string_view utf8);
    LoadCounters& Counters() { return counters_; }

private:
    friend class TreeBulkBuild;
    struct Run {
        quint32 first, count;
    };
    struct Tag {
        TreeNode* node;
        quint32 at;  // where the tag lies in the region; 0 for an empty one
    };
    struct RecentImage {
        const QChar* data = nullptr;
        qsizetype size = 0;
        quint32 number = 0;
    };
    // What a thread took from the tree and has not used yet, handed from part to part.
    struct Room {
        quint32 nextNode = 0, nodesEnd = 0;
        size_t textStart = 0, textEnd = 0;
        std::array<RecentImage, 64> images{};
    };
    TreeNode* NodeAt(quint32 number) const {
        return reinterpret_cast<TreeNode*>(regionStart_ + std::uintptr_t(number) * sizeof(TreeNode));
    }
    quint32 NumberOf(const TreeNode* node) const {
        return static_cast<quint32>((reinterpret_cast<const char*>(node) - regionStart_) / sizeof(TreeNode));
    }
    quint32 NewNodeNumber() {
        if (room_.nextNode == room_.nodesEnd) [[unlikely]]
            TakeNodes();
        if (room_.nextNode != runNext_) [[unlikely]]
            StartRun();
        runNext_ = room_.nextNode + 1;
        return room_.nextNode++;
    }
    void TakeNodes();
    void StartRun();
    // Room for a text of size bytes with its size before it: where the text
    // goes, and where in the region the room starts (at). For a text that
    // ShortTextRoom gives none.
    char* TextRoom(size_t size, quint32& at);
    // The same for a short text that the room left takes, as most do; none for another.
    char* ShortTextRoom(size_t size, quint32& at) {
        if (size >= 0x80 || room_.textEnd - room_.textStart <= size) [[unlikely]]
            return nullptr;
        at = static_cast<quint32>(room_.textStart);
        char* out = regionStart_ + room_.textStart;
        room_.textStart += size + 1;
        *out = static_cast<char>(size);  // its size in one byte
        return out + 1;
    }
    quint32 PutUtf8(std::initializer_list<std::string_view> pieces, size_t size);
    quint32 ImageNumberOf(const QString& image);
    // The node is made whole before it is written: its fields share words, and
    // writing them one by one into the node read and wrote each word again.
    TreeNode* NewNode(TreeNode* parent, char letter, quint32 number, quint32 utf8, quint32 image) {
        const quint32 nodeNumber = NewNodeNumber();
        TreeNode made;
        made.image_ = image;
        made.keyLetter_ = static_cast<quint8>(letter);
        made.keyNumber_ = number;
        made.utf8_ = utf8;
        if (parent == parent_) {
            topNodes_.push_back(nodeNumber);
        } else {  // the last child of parent
            made.parent_ = NumberOf(parent);
            made.previous_ = parent->lastChild_;
            made.row_ = parent->children_++;
            (made.previous_ ? NodeAt(made.previous_)->next_ : parent->firstChild_) = nodeNumber;
            parent->lastChild_ = nodeNumber;
        }
        TreeNode* node = NodeAt(nodeNumber);
        *node = made;
        return node;
    }

    TreeStore* store_ = nullptr;
    char* regionStart_ = nullptr;  // of the tree's region
    quint32 nodeChunk_ = 0;        // the node numbers taken at a time
    TreeNode* parent_ = nullptr;
    LoadCounters counters_;
    std::vector<Run> runs_;          // the part's nodes in add order; the last one's count is set by Finish
    quint32 runNext_ = 0;            // the number that continues the last run
    std::vector<quint32> topNodes_;  // linked below the parent when the build finishes
    std::vector<Tag> tags_;          // of the part's own nodes
    std::vector<Tag> parentTags_;    // of the part's parent, placed after every part's own
    Room room_;
};

// Runs worker() on up to threads threads at once, the caller's among them, and
// returns when each has returned. The other threads are kept from call to call.
void RunOnThreads(int threads, const std::function<void()>& worker);

// Builds the nodes of a tree that holds none in parts written on several
// threads at once, one thread to a part. Finish then makes the tree what adding
// the parts' nodes one by one, part after part, would have made it: the
// collection order, load keys and counters, links of the parts' top nodes and tags.
class TreeBulkBuild {
public:
    // A large tree (megabytes of nodes) takes large pages from its first node on.
    enum class Size { Small, Large };
    TreeBulkBuild(TreeView& tree, size_t parts, Size size = Size::Large);
    TreeBulkPart& Part(size_t index) { return parts_[index]; }
    // Writes the parts of the given numbers, each by write(part, number), on up
    // to threads threads. write must not throw.
    template <typename Write>
    void WriteParts(const std::vector<size_t>& numbers, int threads, const Write& write) {
        std::atomic<size_t> next{0};
        RunOnThreads(threads, [&] {
            TreeBulkPart* last = nullptr;
            for (size_t i = next++; i < numbers.size(); i = next++) {
                TreeBulkPart& part = parts_[numbers[i]];
                if (last) std::swap(part.room_, last->room_);
                write(part, numbers[i]);
                last = &part;
            }
        });
    }
    struct NumberedNode {
        TreeNode* node;
        quint32 number;
    };
    // Keys of a letter other than the load keys' that nodes take in place of
    // their load keys, as SetKey would give them, by the part that wrote the
    // nodes. Numbers up to denseUpTo are found through a table indexed by the
    // number, made at once; those beyond through the tree's far keys, a hash
    // grown once for all of them.
    struct NumberedKeys {
        char letter = 0;
        std::vector<std::vector<NumberedNode>> byPart;  // empty or one list for each part
        quint32 denseUpTo = 0;
    };
    // After every part is written; the numbering, the keys and the tags of the
    // parts' own nodes are done on up to threads threads. False when two nodes
    // were given keys of one number: the tree is then only fit to be thrown away.
    bool Finish(int threads, const NumberedKeys& keys);
    void Finish(int threads);

private:
    // Where the top nodes of a part go: after the children their parent has
    // from the parts before, followed by those of the parts after.
    struct TopChain {
        quint32 parent = 0, previous = 0, next = 0;
        int firstRow = 0;
    };
    // Links the parents to their first and last top nodes, and tells each part where its top nodes go.
    std::vector<TopChain> ChainTopNodes();
    void GiveBackUnusedNumbers();

    TreeView& tree_;
    std::vector<TreeBulkPart> parts_;
};

// The bytes of freed trees' memory kept for the trees made next.
size_t SpareTreeMemory();
// Gives the memory of freed trees back to the system and, when no tree holds
// nodes, forgets the image keys the trees used (program-wide state: tests).
void ResetTreeViewState();

class TreeItemModel;

// When a TreeViewWidget takes its model: a view hidden at start may take it
// when first shown, as setting a model is most of what making a view costs.
enum class ViewModel { AtOnce, WhenShown };

// Shows a TreeView with the pictures of an image list found by the nodes' image
// keys. Expanding, collapsing and selecting in the widget update the model and
// the other way round; a click on a node is reported by NodeClick only when the
// user makes it.
class TreeViewWidget : public QTreeView {
    Q_OBJECT

public:
    explicit TreeViewWidget(QWidget* parent = nullptr, ViewModel when = ViewModel::AtOnce);
    ~TreeViewWidget() override;

    void SetTree(TreeView* tree);
    TreeView* Tree() const { return tree_; }
    // The pictures by image key.
    QHash<QString, QIcon>& ImageList() { return images_; }
    const QHash<QString, QIcon>& ImageList() const { return images_; }

    QModelIndex IndexOf(const TreeNode* node) const;
    TreeNode* NodeAt(const QModelIndex& index) const;
    // Expands the node's ancestors and scrolls the view to it.
    void EnsureVisible(TreeNode* node);
    // With it set, moving to another node with the keyboard (arrow and page
    // keys, typing a node's first letters) reports that node by NodeClick, as a
    // click does. Off at first.
    void SetKeyboardClicks(bool on) { keyboardClicks_ = on; }

signals:
    void NodeClick(TreeNode* node);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class TreeItemModel;
    // Sets the model once, showing the tree's expanded nodes and selection.
    void TakeModel();
    void ShowExpanded(TreeNode* node);
    void ShowSelected(TreeNode* node);
    void ShowAllExpanded();

    TreeView* tree_ = nullptr;
    TreeItemModel* model_ = nullptr;
    QHash<QString, QIcon> images_;
    bool syncing_ = false;
    bool keyboardClicks_ = false;
};
