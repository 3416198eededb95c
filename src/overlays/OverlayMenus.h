#pragma once
// The overlay menus of the main window: the Overlays menu lists the overlay
// bitmaps of the program folder's "overlays" folder in its root list (mnuOverlay)
// and those of up to seven of its sub-folders in the folder sub-menus
// mnuoverlaysFolder1 to 7 (lists mnuOverlaysInFolder1 to 7). An item's caption is
// its file name without ".bmp"; an overlay's Shape value names its item.

#include <QString>

class Form1;
class QAction;

// The folder of the overlay pictures, "overlays" in the program folder; its
// sub-folders make the overlay sub-menus.
QString OverlaysFolder();

// Builds the folder sub-menus and the eight item lists from the disk, folders and
// files sorted by name without regard to case, and makes item 0 of the root list
// CheckedOverlayItem. More than seven sub-folders: message 46, the first seven
// are listed. A folder without bitmaps shows the disabled "No overlays".
void LoadOverlaysToMenu(Form1& form);
// Its two halves: message 46 when there are more than seven sub-folders, and
// the menus built without it.
void WarnOfUnlistedOverlayFolders();
void FillOverlayMenus(Form1& form);

// The item of a bitmap: in the root list when folder is empty, else in the list
// of the first shown folder sub-menu captioned folder; captions and names
// compared without regard to case. None when nothing matches.
QAction* OverlayFileItem(const Form1& form, const QString& folder, const QString& name);
// The item a Shape value names: "*Shape1", "*Oval", "*Rect" and "*Text" the
// generated kinds; "folder\name" a folder's item; any other name a root item.
QAction* OverlayMenuItem(const Form1& form, const QString& shape);
// The number of the folder sub-menu whose list holds item; 0 for the root list.
int OverlayFolderNumberOf(const QAction& item);
// The Shape value of a bitmap item: its caption, or for a folder's item the
// folder sub-menu's caption, "\" and its caption.
QString OverlayShapeOf(const Form1& form, const QAction& item);
// Moves the check mark from CheckedOverlayItem to item, which takes its place.
void CheckOverlayItem(QAction& item);
