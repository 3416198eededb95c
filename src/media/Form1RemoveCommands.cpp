// Remove Title, Remove Language Menus and Remove Menu: whole parts of the
// project taken out, every menu through DeleteMenu.

#include "canvas/CanvasState.h"
#include "canvas/Undo.h"
#include "mainwindow/Form1.h"
#include "media/ChapterRemoval.h"
#include "media/FindInTree.h"
#include "menus/NewButton.h"
#include "platform/dialogs.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/SharedState.h"

namespace {

// The menus, below the root and in every language menu, that have a leaf
// naming the title: "titleID = " and its objectID.
QStringList MenusNamingTitle(const QString& titleID) {
    const ProjectTree& project = Project();
    const QString text = QStringLiteral("titleid = ") + titleID;
    const TreeNode* root = ProjectRoot();
    QStringList menus = project.GetAllNodesInNode(root, QStringLiteral("divxmediamenu"));
    for (const QString& languageMenu : project.GetAllNodesInNode(root, QStringLiteral("languagemenus")))
        menus += project.GetAllNodesInNode(GetNodeByKey(ElementKey(languageMenu)), QStringLiteral("divxmediamenu"));
    QStringList naming;
    for (const QString& menu : menus) {
        TreeNode* found = nullptr;
        if (FindInTree(GetNodeByKey(ElementKey(menu)), text, found)) naming << menu;
    }
    return naming;
}

void RemoveElement(const QString& objectID) {
    if (TreeNode* node = GetNodeByKey(ElementKey(objectID))) Project().Tree().Remove(node);
}

// Removes what is left of element (the selection went with it), then shows the
// element's parent in its place.
void RemoveAndShowParent(Form1& form, const QString& key, const TreeNodeRef& parent) {
    if (TreeNode* left = GetNodeByKey(key)) Project().Tree().Remove(left);
    TreeNode* shown = Project().Tree().SelectedItem();
    if (!shown && (shown = parent.Get())) shown->SetSelected(true);
    if (shown) form.TreeView1_NodeClick(shown);
}

}  // namespace

void Form1::mnuRemoveTitle_Click() {
    ProjectTree& project = Project();
    TreeNode* title = project.GetParentNode();
    if (!title) return;
    if (!IsElementNamed(title, "title")) {
        MsgBox(GetMsg(QStringLiteral("Form1"), 38, QStringLiteral("Please select a Title node")), vbOKOnly, QString(),
               this);
        return;
    }
    const QString question =
        GetMsg(QStringLiteral("Form1"), 39, QStringLiteral("Are you sure you want to delete the selected title?")) +
        QStringLiteral("\r\n") +
        GetMsg(QStringLiteral("Form1"), 40,
               QStringLiteral("Also will be deleted any menu that is related to this title."));
    if (MsgBox(question, vbYesNo, QString(), this) != vbYes) return;
    Shared().FileChanged = true;
    const QString titleKey = title->Key();
    const TreeNodeRef media(title->Parent());
    {
        // Undo cannot bring a title back, so the removal empties the stack below.
        const SuppressUndoGuard noSnapshots;
        const QStringList chapters = project.GetAllNodesInNode(title, QStringLiteral("chapter"));
        if (chapters.isEmpty()) RemoveMediaTracks(title);
        else
            RemoveChapters(chapters);  // the title's own tracks go with it, their lookups stay
        RemoveLookupOf(title);
        RemoveElement(project.Get1NodeInNode(title, QStringLiteral("mediasource")));
        for (const QString& menu : MenusNamingTitle(titleKey.mid(1))) DeleteMenu(menu);
    }
    EmptyUndoStack(*this);
    RemoveAndShowParent(*this, titleKey, media);
}

void Form1::mnuRemoveLang_Click() {
    ProjectTree& project = Project();
    if (!project.Tree().SelectedItem()) return;
    TreeNode* languageMenu = project.GetParentNode();
    if (!IsElementNamed(languageMenu, "languagemenus")) {
        MsgBox(GetMsg(QStringLiteral("Form1"), 36, QStringLiteral("Please select a Language Menu node")), vbOKOnly,
               QString(), this);
        return;
    }
    if (MsgBox(
            GetMsg(QStringLiteral("Form1"), 37, QStringLiteral("Are you sure you want to delete the Language Menu?")),
            vbYesNo, QString(), this) != vbYes)
        return;
    Shared().FileChanged = true;
    const QString key = languageMenu->Key();
    const TreeNodeRef root(languageMenu->Parent());
    {
        const SuppressUndoGuard noSnapshots;  // the stack is emptied below
        for (const QString& menu : project.GetAllNodesInNode(languageMenu, QStringLiteral("divxmediamenu")))
            DeleteMenu(menu);
    }
    EmptyUndoStack(*this);
    RemoveAndShowParent(*this, key, root);
}

void Form1::mnuRemoveMenu_Click() { DeleteMenu(QString::number(Canvas().CurrentMenuID)); }
