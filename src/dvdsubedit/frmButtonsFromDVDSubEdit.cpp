#include "dvdsubedit/frmButtonsFromDVDSubEdit.h"

#include "canvas/CanvasLayout.h"
#include "mainwindow/Form1.h"

void ShowButtonsFromDVDSubEdit(Form1& form) {
    // Closed at once: the main window comes back.
    form.show();
    PicCon_Resize(form);
}
