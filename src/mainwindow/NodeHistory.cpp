/*
 * Visited nodes lie in one list with a 1-based position: index pos_ - 1 is the current entry, pos_
 * - 2 the one behind it and pos_ the one ahead.
 */
#include "mainwindow/NodeHistory.h"

namespace {

bool SameNode(const TreeNodeRef& entry, const TreeNode* node) {
    const TreeNode* held = entry.Get();
    return held && held->Index() == node->Index();
}

}  // namespace

void NodeHistory::Record(TreeNode* node) {
    entries_.resize(pos_);
    if (entries_.isEmpty() || !SameNode(entries_.back(), node)) {
        if (entries_.size() == kMaxEntries) entries_.removeFirst();
        entries_.append(TreeNodeRef(node));
    }
    pos_ = Count();
}

TreeNode* NodeHistory::Back() {
    while (CanGoBack()) {
        if (TreeNode* node = entries_.at(pos_ - 2).Get()) {
            --pos_;
            return node;
        }
        // Dropping an entry below the current one shifts that down, so the position follows: at 3
        // with entry 2 gone, it becomes 2.
        entries_.removeAt(pos_ - 2);
        --pos_;
    }
    return nullptr;
}

TreeNode* NodeHistory::Forward() {
    while (CanGoForward()) {
        if (TreeNode* node = entries_.at(pos_).Get()) {
            ++pos_;
            return node;
        }
        entries_.removeAt(pos_);
    }
    return nullptr;
}

void NodeHistory::Clear() {
    entries_.clear();
    pos_ = 0;
}
