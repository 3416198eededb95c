#pragma once
// Renumbering every objectID of the open project to 1..N in the order of the old
// IDs, carrying along every reference (attributes, the rectID and menuID of
// ExtraInfo), the elements' keys, NextObjectID and the menu on the canvas. A
// reference to a missing element gets a fresh ID above N of its own.

#include <cstdint>

class Form1;
class IdList;
class TreeNode;

// The whole operation (File > Normalize). Refused with a message, with nothing
// changed, when an element's key disagrees with its objectID or two elements
// share an ID; after that check it cannot fail part way.
void NormalizeFile(Form1& form);

// Rewrites the references in node, the siblings after it and all their
// descendants: an ID in ids becomes its position there; a missing one counts
// NotFoundCount up and becomes ids.Count() + NotFoundCount, with a message.
void ParceToUpdate(Form1& form, TreeNode* node, int32_t& NotFoundCount, const IdList& ids);
