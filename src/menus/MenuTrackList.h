#pragma once
// An ordered list of texts under unique keys: items keep the order they were
// added in and are fetched by key or by position from 1. A key or position the
// list does not hold gives no item, never an error.

#include <optional>
#include <QHash>
#include <QString>
#include <vector>

class MenuTrackList {
public:
    // Appends item under key; false, with the list unchanged, when key is already listed.
    bool Add(const QString& key, const QString& item);
    std::optional<QString> Item(const QString& key) const;
    // position from 1 to Count().
    std::optional<QString> ItemAt(int position) const;
    int Count() const { return static_cast<int>(entries_.size()); }
    bool Contains(const QString& key) const { return positions_.contains(key); }
    // False when key is not listed.
    bool Remove(const QString& key);
    void Clear();
    // Makes room for count items in all.
    void Reserve(int count);

private:
    struct Entry {
        QString key;
        QString item;
    };
    std::vector<Entry> entries_;
    QHash<QString, qsizetype> positions_;  // key -> index in entries_
};
