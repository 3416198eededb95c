// The main window's menu-adding operation and the command that runs it.

#include "canvas/Undo.h"
#include "divxbuild/frmNewMenu.h"
#include "mainwindow/Form1.h"
#include "menus/NewMenu.h"
#include "platform/dialogs.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"
#include "services/SharedState.h"

frmNewMenu& Form1::NewMenuDialog() {
    if (!newMenu_ || newMenu_->Unloaded()) newMenu_ = std::make_unique<frmNewMenu>(this);
    return *newMenu_;
}

frmNewMenu& Form1::FreshNewMenuDialog() {
    if (newMenu_) newMenu_->Unload();
    newMenu_.reset();
    return NewMenuDialog();
}

QString Form1::AddNewMenu(bool ShowDialog) {
    frmNewMenu& dialog = NewMenuDialog();
    const QList<LanguageEntry> languages = MenuLanguageEntries();
    dialog.SetLanguages(languages, PreselectedLanguageEntry(languages, Project().Tree().SelectedItem()));
    SharedState& shared = Shared();
    shared.DialogOK = !ShowDialog;
    if (ShowDialog) {
        CenterForm(dialog, *this);
        ShowModal(dialog, this);
    }
    QString menuID;
    if (shared.DialogOK) {
        // Adding a menu is no undo step of its own, and every older snapshot would
        // put back MenuTracks without the new menu's tracks: the stack goes.
        // Inside the step of a command that makes menus this does nothing.
        const MenusUndoStep noStep(*this, nullptr);
        menuID = CreateNewMenu(dialog.Choice());
    }
    // Every use starts from freshly loaded fields.
    dialog.Unload();
    newMenu_.reset();
    return menuID;
}

void Form1::mnuAddMenu_Click() {
    const QString menuID = AddNewMenu(true);
    if (menuID.isEmpty()) return;
    TreeNode* menu = GetNodeByKey("k" + menuID);
    if (!menu) return;
    Project().Tree().SetSelectedItem(menu);
    TreeView1_NodeClick(menu);
}
