/*
 * Takes a menu out of the project tree together with the media that no other menu needs. It first
 * gathers the keys of the tracks and sources in use by the other menus of all languages, then the
 * keys that this menu names, and removes the second set less the first. The menu node goes last,
 * because its leaves and its parent are read until then.
 */
#include "menus/MenuRemoval.h"

#include "menus/MenusState.h"
#include "menus/NewButton.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"

#include <QSet>

namespace {

TreeNode* SourceOf(const TreeNode* track) {
    // Menus, buttons, tracks and sources are all found under "k" + objectID, so the element's name
    // is checked before the node is taken for a source.
    TreeNode* source = GetNodeByKey("k" + Project().GetPropertyInNode(track, QStringLiteral("mediaSourceID")));
    return IsElementNamed(source, "mediasource") ? source : nullptr;
}

QList<TreeNode*> BackgroundTracksOf(const TreeNode* menu) {
    QList<TreeNode*> tracks;
    for (const char* name : {"backgroundVideoID", "backgroundAudioID"})
        if (TreeNode* track = TrackNamed(Project().GetPropertyInNode(menu, QLatin1String(name)))) tracks << track;
    return tracks;
}

QList<TreeNode*> OverlayTracksOf(const TreeNode* menu) {
    const ProjectTree& project = Project();
    QList<TreeNode*> tracks;
    for (const QString& id : project.GetAllNodesInNode(menu, QStringLiteral("buttonmenu")))
        if (const TreeNode* button = GetNodeByKey("k" + id))
            if (TreeNode* track = TrackNamed(project.GetPropertyInNode(button, QStringLiteral("overlayID"))))
                tracks << track;
    return tracks;
}

// The keys of the tracks and sources that the other menus use.
QSet<QString> MediaOfOtherMenus(const TreeNode* menu) {
    QSet<QString> used;
    const ProjectTree& project = Project();
    for (const QString& languageID : project.GetAllNodesInNode(ProjectRoot(), QStringLiteral("languagemenus"))) {
        const TreeNode* language = GetNodeByKey("k" + languageID);
        for (const QString& menuID : project.GetAllNodesInNode(language, QStringLiteral("divxmediamenu"))) {
            const TreeNode* other = GetNodeByKey("k" + menuID);
            // The menu to be removed is left out by node identity; if it were counted, its own
            // media would seem to be in use and would stay.
            if (!other || other == menu) continue;
            for (const TreeNode* track : BackgroundTracksOf(other) + OverlayTracksOf(other)) {
                used.insert(track->Key());
                if (const TreeNode* source = SourceOf(track)) used.insert(source->Key());
            }
        }
    }
    return used;
}

void RemoveComment(TreeNode* menu) {
    if (TreeNode* comment = CommentLeafBefore(menu)) Project().Tree().Remove(comment);
}

void MoveStartingMenu(TreeNode* language, const QString& menuID) {
    ProjectTree& project = Project();
    const QString starting = project.GetPropertyInNode(language, QStringLiteral("startingMenuID"));
    const double id = Val(menuID);
    // Val compares the IDs as numbers. The word "none" counts as 0 and so matches no menu with a
    // positive ID.
    if (starting.isEmpty() || Val(starting) != id) return;
    // This list still holds the menu being removed. With menus 5, 8 and 9 and 5 as the starting
    // menu, removing 5 makes 8 the next one; with 5 alone, "none" stays.
    const QStringList menus = project.GetAllNodesInNode(language, QStringLiteral("divxmediamenu"));
    QString next = QStringLiteral("none");
    if (menus.size() > 1)
        for (const QString& other : menus)
            if (Val(other) != id) {
                next = other;
                break;
            }
    project.UpdatePropertyInNode(language, QStringLiteral("startingMenuID"), next, true);
}

}  // namespace

void RemoveMenu(TreeNode* menu) {
    ProjectTree& project = Project();
    TreeView& tree = project.Tree();
    // The key is "k" + objectID, so "k12" gives "12".
    const QString menuID = menu->Key().mid(1);
    const QSet<QString> used = MediaOfOtherMenus(menu);
    RemoveComment(menu);

    QStringList gone;  // keys: a track or source may be named twice
    // Overlay tracks are listed without their sources, while the background tracks below bring
    // theirs along.
    for (const TreeNode* track : OverlayTracksOf(menu)) gone << track->Key();
    for (const TreeNode* track : BackgroundTracksOf(menu)) {
        gone << track->Key();
        if (const TreeNode* source = SourceOf(track)) gone << source->Key();
    }
    for (const QString& id : project.GetAllNodesInNode(menu, QStringLiteral("buttonmenu")))
        if (const TreeNode* button = GetNodeByKey("k" + id)) {
            const QString overlayID = project.GetPropertyInNode(button, QStringLiteral("overlayID"));
            // The menu-track list is keyed by the bare objectID, without the "k" of the tree.
            // Working from the button's overlayID also clears an entry whose track element no
            // longer exists.
            if (!used.contains("k" + overlayID)) Menus().MenuTrackItems.Remove(overlayID);
        }
    gone.removeDuplicates();
    // Each key is looked up again just before its removal, so a node that has gone in the meantime
    // is skipped.
    for (const QString& key : gone)
        if (TreeNode* node = tree.Find(key); node && !used.contains(key)) tree.Remove(node);

    // Must run before the menu is removed: it needs the menu's parent, and MoveStartingMenu counts
    // on the menu still being listed there.
    MoveStartingMenu(menu->Parent(), menuID);
    tree.Remove(menu);
}
