/*
 * Sets up the shared tool-path dialog for VirtualDubMod.exe: the base class receives the window
 * texts, the file filter and the ProgramSettings member that holds the path, and the body adds the
 * prompt, the layout and the tab order.
 */
#include "options/frmVirtualDubPath.h"

#include "services/LangDoc.h"
#include "services/ProgramSettings.h"
#include "services/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmVirtualDubPath::frmVirtualDubPath(QWidget* parent)
    : ToolPathDialog({"frmVirtualDubPath",
                      "Locate VirtualDubMod.exe",
                      {4620, 1920},
                      "Locate file VirtualDubMod.exe",
                      "VirtualDubMod.exe|VirtualDubMod.exe",
                      "virtualDubPath",
                      &ProgramSettings::virtualDubPath,
                      GetMsg("frmVirtualDubPath", 1, "The path is used until the program ends.")},
                     parent) {
    Label1->setText("File VirtualDubMod.exe not found. Please give the path to file VirtualDubMod.exe");
    PlaceInTwips(*Label1, 180, 120, 4365, 675);
    PlacePathAndButtons(960, 3975);
    SetTabOrder({Command1, Text1, CancelButton, OKButton});
    // Runs last, once the prompt, positions and tab order are set.
    Form_Load();
}
