#pragma once
// A stack of texts and numbers that can also be read by position from the
// bottom. The viewer keeps its tokens on three of these.

#include <optional>
#include <QVariant>
#include <vector>

class clsStack {
public:
    // An entry, or nothing (std::nullopt) where the stack has no such entry.
    // Slot 0 exists on a non-empty stack and holds the empty value.
    using Entry = std::optional<QVariant>;

    clsStack();

    // Number of entries. Counted in 32 bits: a text may hold more than 32,767 tokens.
    int stackLevel() const { return static_cast<int>(items_.size()) - 1; }
    void Clear();
    void push(const QVariant& value);
    // The top entry, removed; nothing on an empty stack.
    Entry pop();
    // Entry n counted from the bottom (1-based), left in place; nothing outside 0..level
    // and nothing on an empty stack.
    Entry popNo(int n) const;

private:
    std::vector<QVariant> items_;  // slot 0 is never used
};
