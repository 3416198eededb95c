#pragma once
// Overlays made from pictures: a ".bmp", ".jpg" or ".gif" picture reduced to an
// overlay picture, saved in the overlays folder and given at once to the
// selected button through its item of the Overlays menu.

#include <QString>

class Form1;

// With ShowDialog, the picture PicFile (or, when empty, one the user chooses)
// is reduced in the dialog "Create Overlay from picture" with the colour the user
// picks as see-through, and saved in the overlays folder under the name of the
// picture the dialog shows, with ".bmp"; an existing file of that name (found
// without regard to case) is replaced only when the user agrees. Without
// ShowDialog, PicFile, a bitmap below the overlays folder, is reduced in place
// with pure blue as see-through; any other path is refused.
//
// The saved picture's first four colours are blue, red, yellow and white; the
// overlay menus are rebuilt (keeping their check mark), and the selected button,
// else the overlay pressed last, records the new overlay and gets it through its
// menu item. Without either the overlay is only saved. A picture that is no
// picture, has too many pixels or cannot be saved is reported, and nothing is
// written.
void CreateOverlayFromPic(Form1& form, const QString& PicFile, bool ShowDialog);

// "* Create from picture *" of the Overlays menu.
void mnuOverlayFromPic_Click(Form1& form);
