/*
 * Finds the containers that menus live in by searching the project tree, and makes them on
 * request. The language functions share one search over the root's LanguageMenus elements, which
 * turns each objectID into a node through the key "k" + objectID. The track container is reached
 * step by step, from the root through Media to MenuTracks.
 */
#include "menus/MenuLookups.h"

#include "platform/vbcompat.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"

namespace {

const QString kLanguageMenus = QStringLiteral("LanguageMenus");

// The first LanguageMenus child of the root with the code; none also on an empty tree.
TreeNode* FindLanguageMenus(const QString& languageCode) {
    ProjectTree& project = Project();
    for (const QString& id : project.GetAllNodesInNode(ProjectRoot(), kLanguageMenus)) {
        TreeNode* element = GetNodeByKey("k" + id);
        // An ID that leads to no node is passed over and the search goes on with the next one.
        if (element && TextEquals(project.GetPropertyInNode(element, "languagecode"), languageCode)) return element;
    }
    return nullptr;
}

}  // namespace

std::optional<QStringList> LoadAllMenus(const QString& languageCode) {
    const TreeNode* element = FindLanguageMenus(languageCode);
    if (!element) return std::nullopt;
    return Project().GetAllNodesInNode(element, QStringLiteral("DivXMediaMenu"));
}

TreeNode* IsLanguageMenusThere(const QString& languageCode) { return FindLanguageMenus(languageCode); }

TreeNode* CreateLanguageMenusNode(const QString& languageCode) {
    TreeNode* root = ProjectRoot();
    if (!root) return nullptr;
    TreeNode* element = AddNewElementNode(root, kLanguageMenus, QStringLiteral("menulang"));
    AddAttributeLeaf(element, QStringLiteral("languageCode"), languageCode);
    // Both references start as the word "none", which is also what RemoveMenu writes to
    // startingMenuID when a language loses its last menu.
    AddAttributeLeaf(element, QStringLiteral("startingMenuID"), QStringLiteral("none"));
    AddAttributeLeaf(element, QStringLiteral("rootMenuID"), QStringLiteral("none"));
    return element;
}

TreeNode* FindMenuTracks() {
    return FirstChildNamed(FirstChildNamed(ProjectRoot(), QStringLiteral("Media")), QStringLiteral("MenuTracks"));
}

TreeNode* GetMenuTracksOrCreate() {
    // Looking first keeps a second MenuTracks from being made beside an existing one.
    if (TreeNode* menuTracks = FindMenuTracks()) return menuTracks;
    TreeNode* root = ProjectRoot();
    if (!root) return nullptr;
    TreeNode* media = FirstChildNamed(root, QStringLiteral("Media"));
    if (!media) media = AddNewElementNode(root, QStringLiteral("Media"), QStringLiteral("media"));
    return AddNewElementNode(media, QStringLiteral("MenuTracks"), QStringLiteral("menutracks"));
}

TreeNode* LanguageMenusOfNode(TreeNode* node) {
    // The node itself is tested before its parent, so a LanguageMenus element gives itself back; a
    // null node ends the loop at once.
    for (; node; node = node->Parent())
        if (TextEquals(node->Text(), kLanguageMenus)) return node;
    return nullptr;
}
