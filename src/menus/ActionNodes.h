#pragma once
// Action lists: a menu's enter and exit actions and a button's select action are
// each one "Action" element whose children are the concrete actions in the order
// they run, written from the rows of the action-list editor Form2.

#include <QString>
#include <span>

class Form1;

// An action kind: the element name as the editor's type list writes it, and the
// attributes its two values go to (id2 nullptr: the kind has no second value).
struct ActionKind {
    const char* name;
    const char* id1;
    const char* id2;
};
// The six kinds, in the order of the editor's type list.
std::span<const ActionKind> ActionKinds();
// The kind an element name stands for, without regard to case; nullptr for another name.
const ActionKind* ActionKindOf(const QString& elementName);

// Writes the rows of Form2.lstActions as the children of an "Action" element and
// returns its objectID. With NodeID empty a new element is appended to the
// selected canvas button (IsButton) or to the canvas menu; otherwise the element
// keyed by NodeID is rewritten: its first actions keep their objectIDs and take
// the rows' kinds and values, surplus ones are removed, and rows beyond them take
// new objectIDs. The owner's reference attribute is the caller's to set.
// Raises VbError, with nothing changed, when there is no node for NodeID, no
// selected canvas button or no canvas menu.
QString UpdateOrAddActionNode(Form1& form, const QString& NodeID, bool IsButton);
