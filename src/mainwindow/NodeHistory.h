#pragma once
// The nodes the main window has shown, oldest first, with the position of the
// current one, walked back and forward by "Previous node" and "Next node".
// Two entries are the same node when their indexes in the tree's node collection
// are equal; an entry whose node has left the tree is like no other node.

#include "platform/treeview.h"

#include <QList>

class NodeHistory {
public:
    static constexpr int kMaxEntries = 100;

    // A visit outside navigation: drops the entries after the current one, then
    // appends the node unless it is the last entry already (the oldest entry
    // making room at the cap); the position is then the last entry.
    void Record(TreeNode* node);
    // Moves to the entry before or after the current one and gives its node; an
    // entry whose node is gone is dropped on the way. None, with nothing moved,
    // when there is no such entry.
    TreeNode* Back();
    TreeNode* Forward();
    void Clear();

    int Count() const { return static_cast<int>(entries_.size()); }
    // 1-based position of the current entry; 0 when the history is empty.
    int Pos() const { return pos_; }
    // The node of entry i (1-based); none when it has left the tree.
    TreeNode* Entry(int i) const { return entries_.at(i - 1).Get(); }
    bool CanGoBack() const { return pos_ >= 2; }
    bool CanGoForward() const { return pos_ < Count(); }

    // True only while "Previous node" or "Next node" runs the dispatcher.
    bool NavigatingHistory = false;

private:
    QList<TreeNodeRef> entries_;
    int pos_ = 0;
};
