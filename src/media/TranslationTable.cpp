/*
 * Finds or creates the project's table of names and appends entries to it. GetOrCreateTransNode
 * takes its number from the project's counter, while AddTranslation uses the number it is given
 * and the one after it, leaving the counter to the caller.
 */
#include "media/TranslationTable.h"

#include "project/ElementNodes.h"
#include "project/ProjectTree.h"

TreeNode* GetOrCreateTransNode() {
    TreeNode* root = ProjectRoot();
    if (!root) return nullptr;
    if (TreeNode* table = FirstChildNamed(root, QStringLiteral("translationtable"))) return table;
    int32_t& nextObjectID = Project().NextObjectID;
    TreeNode* table = AddElementNode(root, QStringLiteral("TranslationTable"), nextObjectID,
                                     QStringLiteral("transtable"), QStringLiteral("objectid"));
    // nextObjectID is a reference, so this advances the project's own counter past the number just
    // used.
    ++nextObjectID;
    return table;
}

TreeNode* AddTranslation(TreeNode* table, int32_t lookupID, const QString& languageCode, const QString& value,
                         const QString& objectIDImage) {
    TreeNode* lookup = AddElementNode(table, QStringLiteral("TranslationLookup"), lookupID,
                                      QStringLiteral("translookup"), objectIDImage);
    TreeNode* translation =
        AddElementNode(lookup, QStringLiteral("Translation"), lookupID + 1, QStringLiteral("trans"), objectIDImage);
    AddAttributeLeaf(translation, QStringLiteral("languageCode"), languageCode);
    AddAttributeLeaf(translation, QStringLiteral("value"), value);
    return lookup;
}
