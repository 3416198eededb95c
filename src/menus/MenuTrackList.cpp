/*
 * Keeps the items in a vector, in the order they were added, beside a hash from key to index, so
 * that a fetch by key needs no search. The two must change together: the fetches use a stored
 * index without checking it against the vector.
 */
#include "menus/MenuTrackList.h"

bool MenuTrackList::Add(const QString& key, const QString& item) {
    if (positions_.contains(key)) return false;
    // Taken before push_back, when the size is the index the new entry will get.
    positions_.insert(key, static_cast<qsizetype>(entries_.size()));
    entries_.push_back({key, item});
    return true;
}

std::optional<QString> MenuTrackList::Item(const QString& key) const {
    const auto found = positions_.constFind(key);
    if (found == positions_.constEnd()) return std::nullopt;
    return entries_[static_cast<size_t>(*found)].item;
}

std::optional<QString> MenuTrackList::ItemAt(int position) const {
    if (position < 1 || position > Count()) return std::nullopt;
    return entries_[static_cast<size_t>(position - 1)].item;
}

bool MenuTrackList::Remove(const QString& key) {
    const auto found = positions_.constFind(key);
    if (found == positions_.constEnd()) return false;
    // Copied out because erasing ends the iterator. Removing index 1 of three entries moves the
    // last from 2 to 1, and its stored index must follow.
    const auto at = static_cast<size_t>(*found);
    positions_.erase(found);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    // The items behind the removed one move up by one.
    for (size_t i = at; i < entries_.size(); ++i) positions_[entries_[i].key] = static_cast<qsizetype>(i);
    return true;
}

void MenuTrackList::Clear() {
    entries_.clear();
    positions_.clear();
}

void MenuTrackList::Reserve(int count) {
    entries_.reserve(static_cast<size_t>(count));
    positions_.reserve(count);
}
