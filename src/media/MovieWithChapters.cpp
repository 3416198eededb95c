/*
 * Builds a project for one movie with chapters, started by an intro menu whose exit action plays
 * the movie. The menu command creates the project, has the chapters made, adds the menu from a
 * video beside the program, links it to the title and offers the build. The title's ID from the
 * first step is carried to the link, so the order matters. A step that fails or is declined ends
 * the command, and what earlier steps made is not undone here.
 */
#include "media/MovieWithChapters.h"

#include "divxbuild/frmNewMenu.h"
#include "mainwindow/Form1.h"
#include "mainwindow/NewProject.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/treeview.h"
#include "project/ProjectTree.h"
#include "services/LangDoc.h"
#include "services/Module1.h"

#include <QAction>

namespace {

QString FormMsg(int number, const QString& english) { return GetMsg(QStringLiteral("Form1"), number, english); }

// The transition element of the menu's exit Action, or nothing.
TreeNode* ExitTransition(const QString& menuID) {
    const ProjectTree& project = Project();
    const TreeNode* menu = ElementOfID(menuID);
    if (!menu) return nullptr;
    const TreeNode* action = ElementOfID(project.Get1NodeInNode(menu, QStringLiteral("action")));
    if (!action) return nullptr;
    // Whatever element comes first under the action counts as the transition, whatever its name,
    // so one already turned into a PlayAction is found again.
    const QStringList elements = project.GetAllNodesInNodeAll(action);
    return elements.isEmpty() ? nullptr : ElementOfID(elements.first());
}

}  // namespace

QString IntroVideoPath() { return JoinPath(AppPath(), QStringLiteral("black.avi")); }

bool ExitTransitionToPlayAction(const QString& menuID, const QString& titleID) {
    TreeNode* transition = ExitTransition(menuID);
    if (!transition) return false;
    // The element is changed in place: new name, old contents removed, then the title written to
    // both properties.
    transition->SetText(QStringLiteral("PlayAction"));
    TreeView& tree = Project().Tree();
    for (TreeNode* child = transition->Child(); child;) {
        // The next sibling is fetched first because Remove takes the child out of the tree.
        TreeNode* next = child->Next();
        // Only leaves such as "objectID = 12" stay, in any letter case, so the element keeps its
        // ID; other properties and child elements go, leaving nothing of the old transition beside
        // the new values.
        if (!child->Text().left(8).toLower().startsWith(QLatin1String("objectid"))) tree.Remove(child);
        child = next;
    }
    Project().UpdatePropertyInNode(transition, QStringLiteral("titleID"), titleID, true);
    Project().UpdatePropertyInNode(transition, QStringLiteral("mediaObjectID"), titleID, true);
    return true;
}

bool LinkIntroMenu(Form1& form, const QString& menuID, const QString& titleID) {
    const bool linked = ExitTransitionToPlayAction(menuID, titleID);
    // The menu is selected and shown even when the link failed, so the user has it in view when
    // the warning appears.
    if (TreeNode* menu = ElementOfID(menuID)) {
        Project().Tree().SetSelectedItem(menu);
        form.TreeView1_NodeClick(menu);
    }
    if (!linked)
        MsgBox(
            FormMsg(57, QStringLiteral("The intro menu could not be linked to the movie: its exit action still plays "
                                       "the menu again.")),
            vbExclamation, QString(), &form);
    return linked;
}

void Form1::mnuMovieWithChaps_Click() {
    const QString introVideo = IntroVideoPath();
    QString titleID;
    if (!CreateNewFile(*this, QString(), QStringLiteral("Select the movie you want to create chapters for it"), titleID,
                       true))
        return;

    bool allTitles = false, chaptersCreated = false;
    // The second true fixes the dialog to the first title and disables its all-titles box.
    CreateChaps(true, true, QString(), true, allTitles, chaptersCreated);
    // The flag tells how the dialog was left: it is false after a cancel, and only then is the
    // question asked.
    if (!chaptersCreated && MsgBox(FormMsg(49, QStringLiteral("You dont create the chapters. You want to continue?")),
                                   vbYesNo, QString(), this) == vbNo)
        return;

    if (!FileExists(introVideo)) {
        MsgBox(introVideo + QStringLiteral("\r\n") +
                   FormMsg(50, QStringLiteral("File not found. Is used as intro menu for one movie with chapters.")),
               vbOKOnly, QString(), this);
        return;
    }
    // AddNewMenu is given no movie, so the fresh dialog must hold the intro video before it runs.
    FreshNewMenuDialog().LoadMovieForMenu(introVideo);
    const QString menuID = AddNewMenu(false);
    if (menuID.isEmpty()) return;  // AddNewMenu has told why
    // LinkIntroMenu has already warned, and no build is offered for a menu that does not lead to
    // the movie.
    if (!LinkIntroMenu(*this, menuID, titleID)) return;

    const QString question =
        FormMsg(51, QStringLiteral("Movie with chapters is ready.")) + QStringLiteral("\r\n") +
        FormMsg(52, QStringLiteral("Use the menu Features - \"Create DivX\" or hit F12 or use the button at button "
                                   "bar, to create the new movie with chapters.")) +
        QStringLiteral("\r\n") + FormMsg(48, QStringLiteral("You want to create the movie now?"));
    // The build runs exactly as its menu item and F12 run it.
    if (MsgBox(question, vbYesNo, QString(), this) == vbYes) Item(QStringLiteral("mnuCreateDivX"))->trigger();
}
