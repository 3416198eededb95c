#pragma once
// Giving canvas buttons an overlay bitmap of the Overlays menu. Each command takes
// an undo snapshot (unless undo is suppressed) and then, for every target button,
// loads the bitmap into its overlay control, moves the menus' check mark to the
// bitmap's item, records the Shape value in the button's overlay record and
// disables the line-width button of the canvas toolbar.

#include <cstdint>
#include <QList>
#include <QString>

class Form1;
class QAction;

// The canvas buttons an overlay command works on: the multi-selection (labels
// with Appearance 1) while SelectedCount is above 0, else the selected button,
// else the overlay control pressed last, else none.
QList<int32_t> OverlayTargets(const Form1& form);

// A click on item Index of the root list.
void mnuOverlay_Click(Form1& form, int16_t Index);
// A click on item Index of the list of folder sub-menu FolderNumber (1 to 7).
void mnuOverlaysInFolder_Click(Form1& form, int32_t FolderNumber, int16_t Index);
// Applies an item of the list of folder sub-menu FolderNumber; any other number changes nothing.
void SetOverlayInFolder(Form1& form, int32_t FolderNumber, QAction* Item);
// Applies the bitmap at Path below the overlays folder ("Star.bmp", "frames\Gold.bmp"),
// found by its item without regard to case; the check mark moves to the item even
// with no button selected. A path no item lists changes nothing.
void SetThisOverlay(Form1& form, const QString& Path);
// Applies root item ItemIndex to canvas button ButtonIndex alone, whatever the
// selection, taking no undo snapshot: a new button gets its default bitmap so,
// within the adding's own undo step.
void SetOverlayOfOneButton(Form1& form, int32_t ItemIndex, int32_t ButtonIndex);
