// The main window's action-list operations: the titles and menus the action-list
// editor offers, and a button linked to a menu without the editor.

#include "mainwindow/Form1.h"
#include "menus/Form2.h"
#include "platform/paths.h"
#include "platform/treeview.h"
#include "project/ElementNodes.h"
#include "project/MediaSources.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"
#include "services/SharedState.h"

namespace {

// Adds a row even when the title has no element or no usable source: the titleID is still shown,
// and the location and source columns stay blank.
void AddTitleRow(ListView& titles, const QString& titleID) {
    const ProjectTree& project = Project();
    const TreeNode* title = ElementOfID(titleID);
    QString sourceID = title ? project.Get1NodeInNode(title, QStringLiteral("MediaSource")) : QString();
    QString location;
    // A source ID without an element behind it is cleared as well, so the row never offers a
    // MediaSourceID that leads nowhere.
    if (const TreeNode* source = sourceID.isEmpty() ? nullptr : ElementOfID(sourceID))
        location = PathOfLocation(project.GetPropertyInNode(source, QStringLiteral("location")));
    else
        sourceID.clear();
    QTreeWidgetItem* row = titles.AddItem(location);
    row->setText(1, titleID);
    row->setText(2, sourceID);
}

void AddMenuRows(ListView& menus, const TreeNode* root) {
    const ProjectTree& project = Project();
    for (const QString& languageID : project.GetAllNodesInNode(root, QStringLiteral("LanguageMenus"))) {
        const TreeNode* language = ElementOfID(languageID);
        if (!language) continue;
        const QString code = project.GetPropertyInNode(language, QStringLiteral("languageCode"));
        for (const QString& menuID : project.GetAllNodesInNode(language, QStringLiteral("DivXMediaMenu"))) {
            const TreeNode* menu = ElementOfID(menuID);
            // The row's key is built like a tree key, "k" and the objectID. A menu without an
            // element still gets its row, with type and name blank.
            QTreeWidgetItem* row = menus.AddItem(
                menu ? project.GetPropertyInNode(menu, QStringLiteral("menuType")) : QString(), "k" + menuID);
            row->setText(1, menu ? project.GetPropertyInNode(menu, QStringLiteral("menuName")) : QString());
            row->setText(2, code);
            row->setText(3, menuID);
        }
    }
}

}  // namespace

void Form1::LoadTitlesInForm() {
    Form2& editor = LoadedForm2(*this);
    const TreeNode* root = ProjectRoot();
    const TreeNode* media = FirstChildNamed(root, QStringLiteral("media"));
    if (!media) return;
    for (const QString& titleID : Project().GetAllNodesInNode(media, QStringLiteral("Title")))
        AddTitleRow(*editor.lstTitles, titleID);
    editor.lstMenus->clear();
    AddMenuRows(*editor.lstMenus, root);
}

// Replaces the button's select action by a single transition to menuID; does nothing when butID
// has no element.
void Form1::ActionFromButtonToMenu(const QString& butID, const QString& menuID) {
    TreeNode* button = ElementOfID(butID);
    if (!button) return;
    ProjectTree& project = Project();
    const QString oldAction = project.Get1NodeInNode(button, QStringLiteral("Action"));
    // The old Action element goes first, so the button does not keep two of them.
    if (TreeNode* old = oldAction.isEmpty() ? nullptr : ElementOfID(oldAction)) project.Tree().Remove(old);
    // The ID has to be noted before AddNewElementNode uses it up: with NextObjectID at 40 the new
    // Action is 40, and selectAction must name 40, not a later number.
    const QString actionID = QString::number(project.NextObjectID);
    TreeNode* action = AddNewElementNode(button, QStringLiteral("Action"), QStringLiteral("action"));
    TreeNode* transition = AddNewElementNode(action, QStringLiteral("MenuTransitionAction"), QStringLiteral("action"));
    AddAttributeLeaf(transition, QStringLiteral("menuID"), menuID);
    // Set last, when the Action and its transition are in place; this reference is what ties the
    // button to the list.
    project.UpdatePropertyInNode(button, QStringLiteral("selectAction"), actionID, false);
}
