// Switching the project commands and the menu property window's controls as a whole.

#include "mainwindow/Form1.h"

#include "properties/frmPropMenu.h"
#include "properties/Properties.h"
#include "services/ProgramSettings.h"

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
    frmPropMenu.Unmade()->Properties1->setEnabled(Enable);
    frmPropMenu.Unmade()->EnableActions(Enable);
}
