/*
 * A placeholder in slot 0 makes each entry's 1-based position its vector index; Clear keeps that
 * slot, and pop stops before it.
 */
#include "helpviewer/clsStack.h"

clsStack::clsStack() : items_(1) {}

void clsStack::Clear() { items_.resize(1); }

void clsStack::push(const QVariant& value) { items_.push_back(value); }

clsStack::Entry clsStack::pop() {
    if (stackLevel() == 0) return std::nullopt;
    QVariant top = std::move(items_.back());
    items_.pop_back();
    return top;
}

clsStack::Entry clsStack::popNo(int n) const {
    if (stackLevel() == 0 || n < 0 || n > stackLevel()) return std::nullopt;
    return items_[n];
}
