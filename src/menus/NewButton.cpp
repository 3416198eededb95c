/*
 * Writes a button's elements into the project tree and keeps the menu video's count of buttons.
 * The object ids come from the caller, and the overlay track must get the button's id plus 2,
 * because InsertButtonMenu writes that number as overlayID before the track exists.
 * FindButtonPlace has to run before InsertButtonMenu, as its result also says whether the menu had
 * no button yet.
 */
#include "menus/NewButton.h"

#include "canvas/CanvasState.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ElementNodes.h"
#include "project/ExtraInfo.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"

bool IsElementNamed(const TreeNode* node, const char* lowerName) {
    return node && TextEquals(node->Text(), QLatin1String(lowerName));
}

// Walks back over children that have children of their own, such as an Action, and stops at a
// ButtonMenu or a leaf. With the children objectID, ButtonMenu, Action it passes Action and gives
// ButtonMenu.
ButtonPlace FindButtonPlace(const TreeNode* menu) {
    TreeNode* node = menu->LastChild();
    while (node && !IsElementNamed(node, "buttonmenu") && node->Children() > 0) node = node->Previous();
    return {node, LastButtonOf(menu) == nullptr};
}

TreeNode* LastButtonOf(const TreeNode* menu) {
    for (TreeNode* node = menu->LastChild(); node; node = node->Previous())
        if (IsElementNamed(node, "buttonmenu")) return node;
    return nullptr;
}

// An empty text is stopped here, so the bare key "k" is never looked up. The parent is read only
// once the node has proved to be a MediaTrack, so an unknown id gives none.
TreeNode* TrackNamed(const QString& objectID) {
    TreeNode* track = objectID.isEmpty() ? nullptr : GetNodeByKey("k" + objectID);
    return IsElementNamed(track, "mediatrack") && IsElementNamed(track->Parent(), "menutracks") ? track : nullptr;
}

TreeNode* InsertButtonMenu(TreeNode* menu, const ButtonPlace& place, int32_t objectID) {
    TreeView& tree = Project().Tree();
    const TreeKey key('k', objectID);
    const QString name = QStringLiteral("ButtonMenu"), image = QStringLiteral("button");
    // Without a node to follow, the button goes before the first child; a menu with no children at
    // all has no neighbour to name and takes it as its child.
    TreeNode* button = place.after     ? tree.Add(place.after, tvwNext, key, name, image)
                       : menu->Child() ? tree.Add(menu->Child(), tvwPrevious, key, name, image)
                                       : tree.Add(menu, tvwChild, key, name, image);
    AddAttributeLeaf(button, QStringLiteral("objectID"), QString::number(objectID), QStringLiteral("objectid"));
    AddAttributeLeaf(button, QStringLiteral("overlayID"), QString::number(objectID + 2));
    AddAttributeLeaf(button, QStringLiteral("selectAction"), QString());
    return button;
}

void AppendMenuRectangle(TreeNode* button, int32_t objectID, const CanvasRect& rectangle) {
    TreeNode* element = AddElementNode(button, QStringLiteral("MenuRectangle"), objectID, QStringLiteral("menurect"),
                                       QStringLiteral("objectid"));
    AddAttributeLeaf(element, QStringLiteral("left"), SingleText(rectangle.Left));
    AddAttributeLeaf(element, QStringLiteral("top"), SingleText(rectangle.Top));
    AddAttributeLeaf(element, QStringLiteral("width"), SingleText(rectangle.Width));
    AddAttributeLeaf(element, QStringLiteral("height"), SingleText(rectangle.Height));
}

// Both values go between single quotes as they are, so neither may contain one.
QString ButtonExtraInfo(const QString& shape, const QString& position) {
    return QStringLiteral("<Orvelline Shape='") + shape + QStringLiteral("' width='3' Position='") + position +
           QStringLiteral("'/>");
}

TreeNode* AppendOverlayTrack(TreeNode* menuTracks, int32_t objectID, const QString& sourceID, const QString& trackID,
                             int32_t frame, int32_t rectangleID) {
    TreeNode* track = AddElementNode(menuTracks, QStringLiteral("MediaTrack"), objectID, QStringLiteral("sublink"),
                                     QStringLiteral("objectid"));
    track->SetTag(QStringLiteral("<Orvelline rectID='") + QString::number(rectangleID) + QStringLiteral("'/>"));
    AddAttributeLeaf(track, QStringLiteral("mediaSourceID"), sourceID);
    AddAttributeLeaf(track, QStringLiteral("sourceTrackID"), QStringLiteral("none"));
    AddAttributeLeaf(track, QStringLiteral("trackID"), trackID);
    // Both ends are the same frame, so the track covers just that one.
    AddAttributeLeaf(track, QStringLiteral("startFrame"), QString::number(frame));
    AddAttributeLeaf(track, QStringLiteral("endFrame"), QString::number(frame));
    AddAttributeLeaf(track, QStringLiteral("type"), QStringLiteral("subtitle"));
    return track;
}

// With Buttons='2' a delta of -1 writes 1; with a tag that does not parse, a delta of 1 starts
// from 0 and writes 1.
void CountMenuVideoButtons(TreeNode& videoTrack, int delta, const QString& menuID) {
    QString tag = videoTrack.Tag();
    if (!ExtraInfo(tag).Parsed()) {
        if (delta < 0) return;
        tag = QStringLiteral("<Orvelline Buttons='0' menuID='") + menuID + QStringLiteral("'/>");
    }
    // Parsed anew, as the tag may just have been replaced by the starting record.
    ExtraInfo record(tag);
    if (record.Has("Buttons")) record.SetAttr("Buttons", NumberText(Val(record.Attr("Buttons")) + delta));
    videoTrack.SetTag(record.Text());
}
