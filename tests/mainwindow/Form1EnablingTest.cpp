/*
 * Checks that two switching calls of a started main window enable and disable the right controls.
 * Each test starts its own window through the fixture, makes the call, then reads the enabled
 * state back from the menu items, toolbar buttons or property controls.
 */
#include "Form1Fixture.h"

#include "properties/frmPropMenu.h"
#include "properties/Properties.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TEST_F(Form1Test, EnableItemsSwitchesTheProjectCommandsAndReadsDeleteTemp) {
    auto form = Start();
    const QStringList items = {"mnuClose",      "mnuSave",         "mnuSaveAs",         "mnuNormalize",
                               "mnuCheck",      "mnuAddTitle",     "mnuRefreshTitle",   "mnuAddLang",
                               "mnuAddMenu",    "mnuAddButton",    "mnuRemoveTitle",    "mnuRemoveLang",
                               "mnuRemoveMenu", "mnuRemoveButton", "mnuCreateChapters", "mnuCreateDivX"};
    for (bool deleteTemp : {true, false}) {
        // Set before the call, since EnableItems takes the setting into account as it runs.
        Settings().deleteTemp = deleteTemp;
        form->EnableItems(true);
        for (const QString& name : items) EXPECT_TRUE(form->Item(name)->isEnabled()) << qPrintable(name);
        for (const char* key : {"addLang", "addMenu", "addTitle", "save", "saveAs", "DivX"})
            EXPECT_TRUE(form->Toolbar1Button(key)->isEnabled()) << key;
        // The one button that also depends on the setting: deleteTemp true leaves it disabled even
        // after EnableItems(true), false enables it.
        EXPECT_EQ(form->Toolbar1Button("NoCreateOverlays")->isEnabled(), !deleteTemp);
        form->EnableItems(false);
        for (const QString& name : items) EXPECT_FALSE(form->Item(name)->isEnabled()) << qPrintable(name);
        // Only the second pass, with deleteTemp false, shows a real switch from enabled to
        // disabled here.
        EXPECT_FALSE(form->Toolbar1Button("NoCreateOverlays")->isEnabled());
        EXPECT_FALSE(form->Toolbar1Button("DivX")->isEnabled());
    }
    EXPECT_TRUE(form->Item("mnuNew")->isEnabled());  // the other commands are not touched
}

TEST_F(Form1Test, EnableMenuPropSwitchesTheMenuPropertyWindow) {
    auto form = Start();
    form->EnableMenuProp(true);
    // Handing the window out makes its inner controls if they are still unmade, so the state set
    // above must reach them too.
    const frmPropMenu& window = *form->frmPropMenu;
    // The list type is spelled out because pointers to different widget classes give no common
    // type to deduce.
    for (QWidget* control : std::initializer_list<QWidget*>{
             window.Properties1, window.Command1, window.Command2, window.cmdAddMenuAction, window.cmdRemoveMenuAction,
             window.lstEnter, window.lstExit, window.Label1, window.Label2})
        EXPECT_TRUE(control->isEnabled()) << qPrintable(control->objectName());
}
