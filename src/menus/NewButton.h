#pragma once
// The elements a new button writes into the project tree: its ButtonMenu with its
// MenuRectangle among the menu's children, its ExtraInfo, and its overlay track
// under MenuTracks; with the lookups that deleting buttons shares.

#include <cstdint>
#include <QString>

struct CanvasRect;
class TreeNode;

// Where a new ButtonMenu goes: after the last ButtonMenu that follows the menu's
// last childless node (normally its last attribute leaf), or after that node; as
// the first child when the menu has no childless child and no button.
struct ButtonPlace {
    TreeNode* after = nullptr;  // none: the menu's first child
    bool first = false;         // the menu had no ButtonMenu
};
ButtonPlace FindButtonPlace(const TreeNode* menu);

// Whether the node is an element of that name, without regard to case.
bool IsElementNamed(const TreeNode* node, const char* lowerName);
// The menu's last ButtonMenu child; none when it has no button.
TreeNode* LastButtonOf(const TreeNode* menu);
// The MediaTrack under MenuTracks whose objectID the text names; none when the
// text names no element or another kind of element.
TreeNode* TrackNamed(const QString& objectID);

// Inserts the ButtonMenu objectID at place with its leaves objectID, overlayID
// (objectID + 2, its overlay track's) and an empty selectAction.
TreeNode* InsertButtonMenu(TreeNode* menu, const ButtonPlace& place, int32_t objectID);
// Appends the MenuRectangle objectID with left, top, width and height of the rectangle.
void AppendMenuRectangle(TreeNode* button, int32_t objectID, const CanvasRect& rectangle);

// A button's ExtraInfo as written: <Orvelline Shape='shape' width='3' Position='position'/>.
QString ButtonExtraInfo(const QString& shape, const QString& position);

// The overlay track objectID of a button: a subtitle MediaTrack of the menu
// video's source at frame `frame` of the overlay stream trackID, its ExtraInfo
// naming the button's MenuRectangle.
TreeNode* AppendOverlayTrack(TreeNode* menuTracks, int32_t objectID, const QString& sourceID, const QString& trackID,
                             int32_t frame, int32_t rectangleID);

// Raises the menu video's button count (its ExtraInfo's Buttons) by delta. A
// record without Buttons keeps its attributes. When the tag does not parse, a
// rise starts from "<Orvelline Buttons='0' menuID='menuID'/>" and a fall leaves
// the tag as it is.
void CountMenuVideoButtons(TreeNode& videoTrack, int delta, const QString& menuID);
