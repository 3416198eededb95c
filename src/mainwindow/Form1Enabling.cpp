// Switching the project commands and the menu property window's controls as a whole.

#include "mainwindow/Form1.h"

#include "properties/frmPropMenu.h"
#include "properties/Properties.h"
#include "services/ProgramSettings.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

void Form1::EnableItems(const bool& Enable) {
    for (const char* name : {"mnuClose", "mnuSave", "mnuSaveAs", "mnuNormalize", "mnuCheck", "mnuAddTitle",
                             "mnuRefreshTitle", "mnuAddLang", "mnuAddMenu", "mnuAddButton", "mnuRemoveTitle",
                             "mnuRemoveLang", "mnuRemoveMenu", "mnuRemoveButton", "mnuCreateChapters", "mnuCreateDivX"})
        Item(name)->setEnabled(Enable);
    for (const char* key : {"addLang", "addMenu", "addTitle", "save", "saveAs", "DivX"})
        Toolbar1Button(key)->setEnabled(Enable);
    // With the work files deleted after every build there is nothing to reuse.
    Toolbar1Button("NoCreateOverlays")->setEnabled(Enable && !Settings().deleteTemp);
}

void Form1::EnableMenuProp(const bool& Enable) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             frmPropMenu->Properties1, frmPropMenu->Command1, frmPropMenu->Command2, frmPropMenu->cmdAddMenuAction,
             frmPropMenu->cmdRemoveMenuAction, frmPropMenu->lstEnter, frmPropMenu->lstExit, frmPropMenu->Label1,
             frmPropMenu->Label2})
        control->setEnabled(Enable);
}
