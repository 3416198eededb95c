#include "menus/MenuLookups.h"

#include "platform/vbcompat.h"
#include "project/NewElements.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"

namespace {

const QString kLanguageMenus = QStringLiteral("LanguageMenus");

TreeNode* FirstChildNamed(const TreeNode* node, const QString& name) {
    for (TreeNode* child = node->Child(); child; child = child->Next())
        if (TextEquals(child->Text(), name)) return child;
    return nullptr;
}

TreeNode* FindLanguageMenus(const TreeNode* root, const QString& languageCode) {
    ProjectTree& project = Project();
    for (const QString& id : project.GetAllNodesInNode(root, kLanguageMenus)) {
        TreeNode* element = GetNodeByKey("k" + id);
        if (element && TextEquals(project.GetPropertyInNode(element, "languagecode"), languageCode)) return element;
    }
    return nullptr;
}

}  // namespace

TreeNode* RootElement() {
    const TreeView& tree = Project().Tree();
    return tree.Count() > 0 ? tree.Item(1) : nullptr;
}

std::optional<QStringList> LoadAllMenus(const QString& languageCode) {
    const TreeNode* root = RootElement();
    const TreeNode* element = root ? FindLanguageMenus(root, languageCode) : nullptr;
    if (!element) return std::nullopt;
    return Project().GetAllNodesInNode(element, QStringLiteral("DivXMediaMenu"));
}

TreeNode* IsLanguageMenusThere(const QString& languageCode) {
    const TreeNode* root = RootElement();
    return root ? FindLanguageMenus(root, languageCode) : nullptr;
}

TreeNode* CreateLanguageMenusNode(const QString& languageCode) {
    TreeNode* root = RootElement();
    if (!root) return nullptr;
    TreeNode* element = AppendNewElement(root, kLanguageMenus, QStringLiteral("menulang"));
    AppendAttribute(element, QStringLiteral("languageCode"), languageCode);
    AppendAttribute(element, QStringLiteral("startingMenuID"), QStringLiteral("none"));
    AppendAttribute(element, QStringLiteral("rootMenuID"), QStringLiteral("none"));
    return element;
}

TreeNode* FindMenuTracks() {
    const TreeNode* root = RootElement();
    const TreeNode* media = root ? FirstChildNamed(root, QStringLiteral("Media")) : nullptr;
    return media ? FirstChildNamed(media, QStringLiteral("MenuTracks")) : nullptr;
}

TreeNode* GetMenuTracksOrCreate() {
    if (TreeNode* menuTracks = FindMenuTracks()) return menuTracks;
    TreeNode* root = RootElement();
    if (!root) return nullptr;
    TreeNode* media = FirstChildNamed(root, QStringLiteral("Media"));
    if (!media) media = AppendNewElement(root, QStringLiteral("Media"), QStringLiteral("media"));
    return AppendNewElement(media, QStringLiteral("MenuTracks"), QStringLiteral("menutracks"));
}

TreeNode* LanguageMenusOfNode(TreeNode* node) {
    for (; node; node = node->Parent())
        if (TextEquals(node->Text(), kLanguageMenus)) return node;
    return nullptr;
}
