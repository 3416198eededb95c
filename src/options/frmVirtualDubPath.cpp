#include "options/frmVirtualDubPath.h"

#include "services/ProgramSettings.h"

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
                      &ProgramSettings::virtualDubPath},
                     parent) {
    Label1->setText("File VirtualDubMod.exe not found. Please give the path to file VirtualDubMod.exe");
    PlaceInTwips(*Label1, 180, 120, 4365, 675);
    PlaceInTwips(*Text1, 90, 960, 3975, 315);
    PlaceInTwips(*Command1, 4140, 960, 375, 315);
    PlaceInTwips(*OKButton, 2070, 1440, 1215, 375);
    PlaceInTwips(*CancelButton, 3330, 1440, 1215, 375);
    setTabOrder(Command1, Text1);
    setTabOrder(Text1, CancelButton);
    setTabOrder(CancelButton, OKButton);
    Command1->setFocus();
    Form_Load();
}
