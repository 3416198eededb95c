#pragma once
// The project's TranslationTable, which holds the names of titles, tracks and
// chapters: one TranslationLookup per name with its Translation.

#include <cstdint>
#include <QString>

class TreeNode;

// The root's first child named TranslationTable (any case). When there is none,
// a new one is added as the root's last child with the next objectID. nullptr
// while the tree is empty.
TreeNode* GetOrCreateTransNode();

// Adds at the end of table a TranslationLookup keyed lookupID holding one
// Translation keyed lookupID + 1 with languageCode and value; their objectID
// leaves are pictured objectIDImage. Returns the TranslationLookup.
TreeNode* AddTranslation(TreeNode* table, int32_t lookupID, const QString& languageCode, const QString& value,
                         const QString& objectIDImage);
