#include "platform/treeview.h"

#include "platform/vbcompat.h"

#include <QAbstractItemModel>
#include <algorithm>

namespace {

[[noreturn]] void RaiseTreeError(int number, const char* description) {
    throw VbError(number, QStringLiteral("TreeView"), QString::fromLatin1(description));
}

quint64 FarNumberKey(const TreeKey& key) { return (quint64(uchar(key.Letter())) << 56) | quint64(key.Number()); }

}  // namespace

// ---- TreeKey ----

TreeKey::TreeKey(const QString& text) {
    // A letter and up to 15 digits without leading zeros; anything else is kept as text.
    const qsizetype size = text.size();
    bool numbered = size >= 2 && size <= 16 && text[0].unicode() < 128 && text[0].isLetter() &&
                    (text[1] != '0' || size == 2);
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

// ---- TreeNode ----

void TreeNode::SetText(const QString& text) {
    text_ = text;
    tree_->NodeChanged(this);
}

void TreeNode::SetKey(const TreeKey& key) { tree_->Rekey(this, key); }

void TreeNode::SetImage(const QString& image) {
    image_ = image;
    tree_->NodeChanged(this);
}

TreeNode* TreeNode::Next() const {
    const auto& siblings = tree_->SiblingsOf(parent_);
    return row_ + 1 < static_cast<int>(siblings.size()) ? siblings[row_ + 1] : nullptr;
}

TreeNode* TreeNode::Previous() const { return row_ > 0 ? tree_->SiblingsOf(parent_)[row_ - 1] : nullptr; }

void TreeNode::SetExpanded(bool expanded) {
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    if (tree_->observer_) tree_->observer_->ExpandedChanged(this);
}

bool TreeNode::Selected() const { return tree_->selected_ == this; }

void TreeNode::SetSelected(bool selected) {
    if (selected) tree_->SetSelectedItem(this);
    else if (Selected()) tree_->SetSelectedItem(nullptr);
}

// ---- TreeView ----

TreeView::~TreeView() = default;

TreeNode* TreeView::Add(TreeNode* relative, TreeRelationship relationship, const TreeKey& key, const QString& text,
                        const QString& image) {
    TreeNode* parent = nullptr;
    int row = static_cast<int>(topNodes_.size());
    if (relative) {
        switch (relationship) {
        case tvwNext: parent = relative->parent_; row = relative->row_ + 1; break;
        case tvwPrevious: parent = relative->parent_; row = relative->row_; break;
        case tvwChild: parent = relative; row = relative->Children(); break;
        default: throw VbError(5, QStringLiteral("TreeView"), QStringLiteral("Invalid procedure call or argument"));
        }
    }
    if (!key.IsEmpty() && Find(key)) RaiseTreeError(tvwErrKeyNotUnique, "Key is not unique in collection");

    auto owned = std::make_unique<TreeNode>();
    TreeNode* node = owned.get();
    node->tree_ = this;
    node->text_ = text;
    node->key_ = key;
    node->image_ = image;
    nodes_.push_back(std::move(owned));
    node->index_ = Count();
    IndexKey(key, node);
    Insert(node, parent, row);
    return node;
}

void TreeView::Insert(TreeNode* node, TreeNode* parent, int row) {
    if (observer_) observer_->NodeAboutToBeInserted(parent, row);
    auto& siblings = SiblingsOf(parent);
    siblings.insert(siblings.begin() + row, node);
    node->parent_ = parent;
    for (int i = row; i < static_cast<int>(siblings.size()); ++i) siblings[i]->row_ = i;
    if (observer_) observer_->NodeInserted();
}

void TreeView::CollectSubtree(TreeNode* node, std::vector<TreeNode*>& out) {
    out.push_back(node);
    for (TreeNode* child : node->children_) CollectSubtree(child, out);
}

void TreeView::Remove(TreeNode* node) {
    TreeNode* parent = node->parent_;
    const int row = node->row_;
    if (observer_) observer_->NodeAboutToBeRemoved(parent, row);

    std::vector<TreeNode*> subtree;
    CollectSubtree(node, subtree);
    bool selectionGone = false;
    for (TreeNode* gone : subtree) {
        gone->removed_ = true;
        UnindexKey(gone->key_);
        if (gone == selected_) selectionGone = true;
    }
    if (selectionGone) selected_ = nullptr;

    auto& siblings = SiblingsOf(parent);
    siblings.erase(siblings.begin() + row);
    for (int i = row; i < static_cast<int>(siblings.size()); ++i) siblings[i]->row_ = i;

    // Descendants were added after their ancestor, so the gap starts at the node itself.
    const auto first = nodes_.begin() + (node->index_ - 1);
    nodes_.erase(std::remove_if(first, nodes_.end(), [](const std::unique_ptr<TreeNode>& n) { return n->removed_; }),
                 nodes_.end());
    for (auto it = first; it != nodes_.end(); ++it) (*it)->index_ = static_cast<int>(it - nodes_.begin()) + 1;

    if (observer_) {
        observer_->NodeRemoved();
        if (selectionGone) observer_->SelectionChanged(nullptr);
    }
}

void TreeView::Remove(int index) { Remove(Item(index)); }

void TreeView::Remove(const TreeKey& key) { Remove(Item(key)); }

void TreeView::Clear() {
    if (observer_) observer_->TreeAboutToBeReset();
    selected_ = nullptr;
    for (auto& numbers : byNumber_) numbers.clear();
    byFarNumber_.clear();
    byText_.clear();
    topNodes_.clear();
    nodes_.clear();
    if (observer_) observer_->TreeReset();
}

TreeNode* TreeView::Item(int index) const {
    if (index < 1 || index > Count()) RaiseTreeError(tvwErrIndexOutOfBounds, "Index out of bounds");
    return nodes_[index - 1].get();
}

TreeNode* TreeView::Item(const TreeKey& key) const {
    TreeNode* node = Find(key);
    if (!node) RaiseTreeError(tvwErrElementNotFound, "Element not found");
    return node;
}

TreeNode* TreeView::Find(const TreeKey& key) const {
    if (!key.IsNumbered()) return byText_.value(key.Text(), nullptr);
    const auto& numbers = byNumber_[uchar(key.Letter())];
    if (key.Number() < static_cast<qint64>(numbers.size()) && numbers[key.Number()]) return numbers[key.Number()];
    return byFarNumber_.value(FarNumberKey(key), nullptr);
}

void TreeView::IndexKey(const TreeKey& key, TreeNode* node) {
    if (key.IsEmpty()) return;
    if (!key.IsNumbered()) {
        byText_.insert(key.Text(), node);
        return;
    }
    // The vector grows only as far as keeps it at least about half full.
    auto& numbers = byNumber_[uchar(key.Letter())];
    const qint64 size = static_cast<qint64>(numbers.size());
    if (key.Number() >= size && key.Number() <= 2 * size + 1024) numbers.resize(key.Number() + 1);
    if (key.Number() < static_cast<qint64>(numbers.size())) numbers[key.Number()] = node;
    else byFarNumber_.insert(FarNumberKey(key), node);
}

void TreeView::UnindexKey(const TreeKey& key) {
    if (key.IsEmpty()) return;
    if (!key.IsNumbered()) {
        byText_.remove(key.Text());
        return;
    }
    auto& numbers = byNumber_[uchar(key.Letter())];
    if (key.Number() < static_cast<qint64>(numbers.size()) && numbers[key.Number()]) numbers[key.Number()] = nullptr;
    else byFarNumber_.remove(FarNumberKey(key));
}

void TreeView::SetSelectedItem(TreeNode* node) {
    if (selected_ == node) return;
    selected_ = node;
    if (observer_) observer_->SelectionChanged(node);
}

void TreeView::Rekey(TreeNode* node, const TreeKey& key) {
    if (node->key_ == key) return;
    if (!key.IsEmpty() && Find(key)) RaiseTreeError(tvwErrKeyNotUnique, "Key is not unique in collection");
    UnindexKey(node->key_);
    node->key_ = key;
    IndexKey(key, node);
}

void TreeView::NodeChanged(TreeNode* node) {
    if (observer_) observer_->NodeChanged(node);
}

void TreeView::Swap(TreeView& other) {
    if (observer_) observer_->TreeAboutToBeReset();
    if (other.observer_) other.observer_->TreeAboutToBeReset();
    nodes_.swap(other.nodes_);
    topNodes_.swap(other.topNodes_);
    byNumber_.swap(other.byNumber_);
    byFarNumber_.swap(other.byFarNumber_);
    byText_.swap(other.byText_);
    std::swap(selected_, other.selected_);
    for (auto& node : nodes_) node->tree_ = this;
    for (auto& node : other.nodes_) node->tree_ = &other;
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
        return createIndex(row, 0, parentNode ? parentNode->ChildAt(row) : tree_->TopNodes()[row]);
    }

    QModelIndex parent(const QModelIndex& child) const override {
        const TreeNode* node = NodeAt(child);
        return node ? IndexOf(node->Parent()) : QModelIndex();
    }

    int rowCount(const QModelIndex& parent) const override {
        if (!tree_ || parent.column() > 0) return 0;
        const TreeNode* node = NodeAt(parent);
        return node ? node->Children() : static_cast<int>(tree_->TopNodes().size());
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

void TreeViewWidget::ShowExpanded(TreeNode* node) {
    syncing_ = true;
    setExpanded(IndexOf(node), node->Expanded());
    syncing_ = false;
}

void TreeViewWidget::ShowSelected(TreeNode* node) {
    syncing_ = true;
    if (node) setCurrentIndex(IndexOf(node));
    else selectionModel()->clear();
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
