#pragma once
// Action lists: a menu's enter and exit actions and a button's select action are
// each one "Action" element whose children are the concrete actions in the order
// they run, written from the rows of the action-list editor Form2.

#include <QString>

class Form1;

// Writes the rows of Form2.lstActions as the children of an "Action" element and
// returns its objectID. With NodeID empty a new element is appended to the
// selected canvas button (IsButton) or to the canvas menu; otherwise the element
// keyed by NodeID is rewritten: its first actions keep their objectIDs and take
// the rows' kinds and values, surplus ones are removed, and rows beyond them take
// new objectIDs. The owner's reference attribute is the caller's to set.
// Raises VbError, with nothing changed, when there is no node for NodeID, no
// selected canvas button or no canvas menu.
QString UpdateOrAddActionNode(Form1& form, const QString& NodeID, bool IsButton);
