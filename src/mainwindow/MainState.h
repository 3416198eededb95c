#pragma once
// Program-wide values of the main window and its canvas.

#include "platform/treeview.h"

#include <cstdint>
#include <QAction>
#include <QPointer>
#include <QString>
#include <QStringList>

// A rectangle of the canvas in canvas pixels.
struct CanvasRect {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
};

struct MainWindowState {
    // The highlight colours of the menu on the canvas (blue*65536 + green*256 + red).
    int32_t MenuColor1 = 255;
    int32_t MenuColor2 = 65535;
    int32_t MenuColor3 = 16777215;
    // The objectID of the menu laid out on the canvas; kept after that menu is removed.
    int32_t CurrentMenuID = 0;
    // The index in Label1 of the selected canvas button; 0 when none is.
    int32_t SelectedButtonIndex = 0;
    // The overlay Shape of the selected button; "*Text" for a text button.
    QString CurrentShapeName;

    // The rest is kept for the menu laid out on the canvas.
    // The index in Shape1 of the overlay last pressed; 0 for none.
    int32_t SelectedShapeIndex = 0;
    // The number of buttons in the multi-selection (labels with Appearance 1).
    int32_t SelectedCount = 0;
    // The number of buttons of the menu.
    int32_t ButtonsCount = 0;
    // The streams of the menu's background file, at most 2.
    int32_t MenuStreamCount = 2;
    // The menu's background-video MediaTrack (its ExtraInfo counts the buttons) and its MediaSource.
    TreeNodeRef MenuVideoTrackNode;
    TreeNodeRef MenuVideoSourceNode;
    // The objectIDs of the menu's buttons, in the order they were added.
    QStringList MenuButtonIDs;
    // Link mode: a click on a button makes it a navigation target of the selected one.
    bool PickButtonMode = false;
    // The rubber band: the rectangle of the next button AddButtonToMenu makes.
    CanvasRect shB;
    // The overlay menu item that carries the check mark (none once it is removed).
    QPointer<QAction> CheckedOverlayItem;
};

MainWindowState& MainState();
// Back to the values of a fresh start.
void ResetMainState();
