#pragma once
// The objectIDs of a project as the checks and the ID normalisation see them: an
// ID's four-digit form, the sorted list of a project's IDs, the rule that tells
// which attributes refer to other elements, and the walk both make over the tree.
//
// Two IDs are the same when their four-digit forms are equal, so a reference
// written 007 names the element whose objectID is 7.

#include "platform/treeview.h"
#include "project/ProjectReferences.h"

#include <QString>
#include <string_view>
#include <vector>

// The four-digit form of an ID text: its leading number (blanks skipped, 0 when it
// has none) rounded to a whole number, halves to even, in decimal with at least
// four digits: "7" gives "0007", "10000" stays "10000", "-3" gives "-0003", "" and
// "abc" give "0000". A number beyond the 64-bit range keeps its exponent form
// ("1E+30"), which no whole number's form equals.
QString IdForm(const QString& text);
QString IdForm(std::string_view utf8Text);
// The ID a form stands for as a plain number: "0057" gives "57", "0000" gives "0".
QString PlainId(const QString& form);

// The four-digit forms of a project's objectIDs in ascending text order (so
// "10000" comes before "9999"), duplicates kept as entries of their own. Searched
// by binary search.
class IdList {
public:
    void Clear() { forms_.clear(); }
    // Adds a form at its place in the order.
    void Add(const QString& form);
    // Adds many forms at once, then orders the whole list.
    void AddAll(std::vector<QString> forms);

    qsizetype Count() const { return static_cast<qsizetype>(forms_.size()); }
    // The entry at a position counted from 1.
    const QString& At(qsizetype position) const { return forms_[static_cast<size_t>(position - 1)]; }
    bool Contains(const QString& form) const { return Position(form) > 0; }
    // The position, counted from 1, of the first entry equal to form; 0 when none is.
    qsizetype Position(const QString& form) const;

private:
    std::vector<QString> forms_;
};

// Visits node, the siblings that follow it and all their descendants, each node
// before its children and its children before its next sibling, without
// recursion. visit may change texts and tags, not the tree's shape.
template <typename Visit>
void WalkFrom(TreeNode* node, Visit visit);

// The name and the value of an attribute leaf's UTF-8 text (before and after its
// first "=", blanks trimmed); false for a text without "=".
bool SplitLeafText(std::string_view text, std::string_view& name, std::string_view& value);

// Adds to ids the four-digit form of every objectID leaf met by WalkFrom(node):
// a leaf whose text holds "=" and whose name is "objectid" in any case.
void LoadIDs(TreeNode* node, IdList& ids);

template <typename Visit>
void WalkFrom(TreeNode* node, Visit visit) {
    TreeNode* const stop = node ? node->Parent() : nullptr;
    while (node) {
        visit(node);
        if (node->Child()) {
            node = node->Child();
            continue;
        }
        while (node && !node->Next()) {
            node = node->Parent();
            if (node == stop) node = nullptr;
        }
        if (node) node = node->Next();
    }
}
