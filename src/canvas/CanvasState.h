#pragma once
// The program-wide state of the menu design canvas: the menu laid out on it,
// its selection, its background and the values the selection, drag and link
// handlers hand each other. The menu layout (ParceMenu) sets most of it afresh;
// the selection, moving, adding and deleting operations keep it in step.

#include "platform/rect.h"
#include "platform/treeview.h"

#include <cstdint>
#include <optional>
#include <QAction>
#include <QDateTime>
#include <QImage>
#include <QList>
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

// A copied button's rectangle in whole canvas pixels (right = left + width).
using CopiedRect = EdgeRect;

// A frame of a background video as the page showed it, with what tells its file apart.
struct ShownBackground {
    QString file;
    qint64 bytes = 0;
    QDateTime modified;
    int32_t frame = 0;
    QSize streamSize;  // the frame size of the stream's header, which the page took first
    QImage page;
};

// The buttons and the button size copied on the canvas. They belong to the
// program run, not to a menu or a project: a paste may go into another project.
struct CanvasCopies {
    // Each copied button's ExtraInfo (its overlay settings) and rectangle, in copy order.
    QStringList CopiedButtonTags;
    QList<CopiedRect> CopiedButtonRects;
    // A button size was copied; the paste-size commands are offered.
    bool SizeCopied = false;
    int32_t CopiedWidth = 0;
    int32_t CopiedHeight = 0;
};

struct CanvasState {
    // The objectID of the menu laid out on the canvas; 0 for none. Kept after that menu is removed.
    int32_t CurrentMenuID = 0;
    // The ButtonMenu elements of that menu, also those without a MenuRectangle.
    int32_t ButtonsCount = 0;
    // The index in Label1 of the selected button; 0 when none is.
    int32_t SelectedButtonIndex = 0;
    // The index in Shape1 of the overlay framed by a press on it; 0 for none.
    int32_t SelectedShapeIndex = 0;
    // The buttons of the multi-selection (Label1 elements with Appearance 1).
    int32_t SelectedCount = 0;
    // The multi-selection's reference button, which align and same size measure to.
    int32_t AnchorIndex = 0;
    // The overlay kind of the selected button or overlay: "*Rect", "*Oval",
    // "*Shape1", "*Text", or a bitmap's path below the overlays folder without ".bmp".
    QString CurrentShapeName;
    // Link mode: a click on a button makes it a navigation target of the selected one.
    bool PickButtonMode = false;
    // The highlight colours of the menu (blue*65536 + green*256 + red).
    int32_t MenuColor1 = 255;
    int32_t MenuColor2 = 65535;
    int32_t MenuColor3 = 16777215;
    // The menu's background-video MediaTrack (its ExtraInfo counts the buttons) and its MediaSource.
    TreeNodeRef MenuVideoTrackNode;
    TreeNodeRef MenuVideoSourceNode;
    // The streams of the background file the overlay tracks are numbered after, at most 2.
    int32_t MenuStreamCount = 2;
    // The background picture or video of the menu; empty when it has none.
    QString MenuBackgroundFile;
    // While a run that shows the menus it makes lasts (BackgroundMemory), the
    // video frames it showed; nothing otherwise.
    std::optional<QList<ShownBackground>> ShownBackgrounds;
    // The background movie is open for playing under the alias "menu".
    bool MenuMovieOpen = false;
    // The objectIDs of the buttons on the canvas, in layout order, each once.
    QStringList MenuButtonIDs;
    // Where the last press on a button (or the last press that started a rubber
    // band) was, in pixels from the pressed control's top-left corner.
    float PressX = 0;
    float PressY = 0;
    // The guide lines the dragged button was last snapped to; 0 for none. Kept between drags.
    int32_t SnapLineH = 0;
    int32_t SnapLineV = 0;
    // An undo snapshot was taken for the frame's change in progress, before its first write.
    bool ChangeSnapshotTaken = false;
    // The rubber band: the rectangle of the next button AddButtonToMenu makes.
    CanvasRect shB;
    // The band on the page was started by the press whose release is to come.
    bool BandStarted = false;
    // The toolbar's "buttonAdd" is down: the next band drawn on the page becomes a button.
    bool AddButtonMode = false;
    CanvasCopies Copies;
    // The overlay menu item that carries the check mark (none once it is removed).
    QPointer<QAction> CheckedOverlayItem;
};

CanvasState& Canvas();
// Back to the values of a fresh start.
void ResetCanvasState();
