#pragma once
// The first stage of "Create DivX": for every button highlight (an overlay track
// under MenuTracks) one 16-colour bitmap of the menu's frame size in the work
// folder, holding the button's overlay in the menu's three highlight colours on
// the see-through colour, and its rectangle text in HighlightRects for the linker
// files. The overlays are drawn as the canvas draws them, by the overlay control
// and its generators, with a control of the stage's own that no window shows.

#include <QString>

class Form1;

// Writes the bitmaps and returns true. Returns false, with HighlightRects empty,
// while no project has been opened or created in this run, and false after
// telling the user why when it meets input it cannot draw from.
bool CreateOverlays(Form1& form);

// The objectID of the MenuRectangle of the button whose overlayID is the overlay
// track overlayID, looked for in the menus of every menu language; empty when no
// button has it.
QString FindRectForOverlayID(const QString& overlayID);

// The bitmap of one highlight: "Orvelline_", the background's file name, the
// menu's objectID, "_", the file id of the menu video, "_", the start frame and
// ".bmp" (there is no separator between the file name and the menu's objectID),
// the file name cut short where the whole would be longer than a name may be.
QString HighlightBitmapName(const QString& sourceFileName, const QString& menuID, const QString& fileID,
                            const QString& startFrame);
// The key of a highlight in HighlightRects: "menuID_fileID_startFrame".
QString HighlightRectKey(const QString& menuID, const QString& fileID, const QString& startFrame);
