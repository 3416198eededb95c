/*
 * Removes chapters with what belongs to them and then repairs the references to them. Elements are
 * found by objectID through their keys, and an ID that no longer leads to a node is skipped.
 * RelinkChapterActions pairs old and new chapters purely by position, so both lists must be in the
 * same order.
 */
#include "media/ChapterRemoval.h"

#include "media/FindInTree.h"
#include "platform/dialogs.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"
#include "services/LangDoc.h"
#include "services/Module1.h"

namespace {

// The action leaf's button, when the leaf lies in an action of a button of a menu.
TreeNode* ButtonOfAction(const TreeNode* leaf) {
    // The button is expected three levels above the leaf and the menu one above that; a shallower
    // leaf gives null.
    TreeNode* button = leaf->Parent() && leaf->Parent()->Parent() ? leaf->Parent()->Parent()->Parent() : nullptr;
    if (!button || !button->Parent()) return nullptr;
    return TextEquals(button->Parent()->Text(), QStringLiteral("divxmediamenu")) ? button : nullptr;
}

// A key is one leading character followed by the objectID.
QString ObjectIDOfKey(const TreeNode* node) { return node->Key().mid(1); }

void ReportButton(const QString& oldChapter, TreeNode* button, const std::function<void(TreeNode*)>& showButton,
                  QWidget* parent) {
    button->SetExpanded(true);
    showButton(button);
    const TreeNode* menu = button->Parent();
    QString menuName = Project().GetPropertyInNode(menu, QStringLiteral("menuname"));
    // A menu without a name is reported by its objectID.
    if (menuName.isEmpty()) menuName = ObjectIDOfKey(menu);
    const QString form = QStringLiteral("Form1");
    MsgBox(GetMsg(form, 6, QStringLiteral("Chapter with ID ")) + oldChapter +
               GetMsg(form, 7, QStringLiteral(" deleted, but was in use at action in button ")) +
               ObjectIDOfKey(button) + GetMsg(form, 8, QStringLiteral(" in menu ")) + menuName,
           vbOKOnly, QString(), parent);
}

}  // namespace

void RemoveLookupOf(const TreeNode* element) {
    const QString lookupID = Project().GetPropertyInNode(element, QStringLiteral("translationLookupID"));
    if (lookupID.isEmpty()) return;
    TreeNode* lookup = GetNodeByKey(ElementKey(lookupID));
    if (lookup && TextEquals(lookup->Text(), QStringLiteral("translationlookup"))) Project().Tree().Remove(lookup);
}

void RemoveMediaTracks(TreeNode* element) {
    // The IDs are collected before the loop, so removing tracks does not disturb the walk.
    for (const QString& id : Project().GetAllNodesInNode(element, QStringLiteral("MediaTrack"))) {
        TreeNode* track = GetNodeByKey(ElementKey(id));
        if (!track) continue;
        // The lookup's ID is read from a leaf of the track, so this must come before the track is
        // removed.
        RemoveLookupOf(track);
        Project().Tree().Remove(track);
    }
}

void RemoveChapters(const QStringList& oldChapters) {
    for (const QString& id : oldChapters) {
        TreeNode* chapter = GetNodeByKey(ElementKey(id));
        if (!chapter) continue;
        // The node before a chapter may be any other child of the title, so it goes only when it
        // is pictured as a comment.
        if (TreeNode* before = chapter->Previous(); before && before->Image() == QLatin1String("comment"))
            Project().Tree().Remove(before);
        RemoveLookupOf(chapter);
        RemoveMediaTracks(chapter);
        // Last, because the steps above still read the chapter's leaves and its place among its
        // siblings.
        Project().Tree().Remove(chapter);
    }
}

void RelinkChapterActions(const QStringList& oldChapters, const QList<int32_t>& newChapters,
                          const std::function<void(TreeNode* button)>& showButton, QWidget* parent) {
    const TreeNode* root = ProjectRoot();
    for (qsizetype i = 0; i < oldChapters.size(); ++i) {
        // The matches are gathered before any text changes. A new ID must not equal a later old
        // one: with old 10, 11 and new 11, 20 a leaf naming 10 would become 11 and then 20.
        const QList<TreeNode*> references = FindAllInTree(root, QStringLiteral("mediaobjectid = ") + oldChapters[i]);
        for (TreeNode* reference : references) {
            // With old chapters 10, 11, 12 and new ones 50, 51, leaves naming 12 keep their text,
            // and only those in a button's action are reported.
            if (i < newChapters.size()) {
                reference->SetText(QStringLiteral("mediaObjectID = ") + QString::number(newChapters[i]));
            } else if (TreeNode* button = ButtonOfAction(reference)) {
                ReportButton(oldChapters[i], button, showButton, parent);
            }
        }
    }
}
