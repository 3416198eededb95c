#pragma once
// The containers every menu lives in: the LanguageMenus element of a menu
// language below the root, and the single MenuTracks element below Media.
// Element names and language codes are matched whole, without regard to case;
// among elements of the same code the first in tree order is the one found.

#include <optional>
#include <QString>
#include <QStringList>

class TreeNode;

// The objectIDs of the menus of the language's LanguageMenus element, in child
// order; nothing (kept apart from an empty list) when no element has the code.
std::optional<QStringList> LoadAllMenus(const QString& languageCode);

// The LanguageMenus element of the language; none when there is none or the tree is empty.
TreeNode* IsLanguageMenusThere(const QString& languageCode);

// Appends an empty LanguageMenus element of the code, as given, to the root;
// none on an empty tree. It does not look for one of the same code first.
TreeNode* CreateLanguageMenusNode(const QString& languageCode);

// The first MenuTracks child of the root's first Media child; none when either is missing.
TreeNode* FindMenuTracks();
// The MenuTracks element, made (with Media when that is missing) when there is
// none; none on an empty tree.
TreeNode* GetMenuTracksOrCreate();

// The LanguageMenus element that node is, or lies in; none when it is outside every one.
TreeNode* LanguageMenusOfNode(TreeNode* node);
