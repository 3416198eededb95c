/*
 * Connects menus by writing button actions into the project tree, and walks the same actions to
 * find which menus can be reached. The linking functions all go through Link, which skips a pair
 * when either objectID has no element.
 */
#include "wizard/WizardLinks.h"

#include "mainwindow/Form1.h"
#include "project/ProjectTree.h"

namespace {

void Link(Form1& form, const QString& button, const QString& menu) {
    if (ElementOfID(button) && ElementOfID(menu)) form.ActionFromButtonToMenu(button, menu);
}

// A button that plays a title, or has no action yet, stands for a title.
bool StandsForTitle(const TreeNode& button) {
    const ProjectTree& project = Project();
    const QString action = project.Get1NodeInNode(&button, QStringLiteral("action"));
    if (action.isEmpty()) return true;
    // An action whose objectID finds no element does not count as a title, so such a button keeps
    // what it has.
    const TreeNode* node = ElementOfID(action);
    return node && !project.Get1NodeInNode(node, QStringLiteral("playaction")).isEmpty();
}

}  // namespace

void LinkSetupMenu(Form1& form, const QString& chapterSetupButton, const QString& setupMenu,
                   const QString& setupMainButton, const QString& chapterMenu) {
    Link(form, chapterSetupButton, setupMenu);
    Link(form, setupMainButton, chapterMenu);
}

void LinkChapterPagesToTitleMenu(Form1& form, const QStringList& chapterMainButtons, const QString& firstTitlePage) {
    for (const QString& button : chapterMainButtons) Link(form, button, firstTitlePage);
}

void LinkTitleButtonsToChapterMenus(Form1& form, const QStringList& titlePages, const QStringList& chapterMenus,
                                    int perPage) {
    const ProjectTree& project = Project();
    for (qsizetype p = 0; p < titlePages.size(); ++p) {
        const TreeNode* page = ElementOfID(titlePages[p]);
        if (!page) continue;
        const QStringList buttons = project.GetAllNodesInNode(page, QStringLiteral("ButtonMenu"));
        for (qsizetype k = 0; k < buttons.size(); ++k) {
            const TreeNode* button = ElementOfID(buttons[k]);
            // The position k counts all buttons of the page, so the title buttons have to come
            // first in the tree. With 6 titles a page, the third button of the second page stands
            // for title 1 * 6 + 2 = 8, counted from 0. Page buttons still use up a position but
            // fail StandsForTitle.
            const qsizetype title = p * perPage + k;
            if (button && StandsForTitle(*button) && title < chapterMenus.size())
                Link(form, buttons[k], chapterMenus[title]);
        }
    }
}

// Walks from menu to menu with a list of those still to visit. The result is empty when the given
// menu is unknown or has no parent.
QSet<QString> MenusReached(const QString& menu) {
    const ProjectTree& project = Project();
    const TreeNode* node = ElementOfID(menu);
    QStringList pending;
    if (node && node->Parent()) pending << project.GetPropertyInNode(node->Parent(), QStringLiteral("startingMenuID"));
    QSet<QString> reached;
    while (!pending.isEmpty()) {
        const QString id = pending.takeLast();
        const TreeNode* page = ElementOfID(id);
        // Menus usually lead back to each other; skipping those already reached is what ends the
        // loop.
        if (!page || reached.contains(id)) continue;
        reached.insert(id);
        for (const QString& button : project.GetAllNodesInNode(page, QStringLiteral("ButtonMenu"))) {
            const TreeNode* action =
                ElementOfID(project.GetPropertyInNode(ElementOfID(button), QStringLiteral("selectAction")));
            if (!action) continue;
            // One action can hold several transitions, and each target is queued; unknown ones
            // drop out when taken from the list.
            for (const QString& step : project.GetAllNodesInNode(action, QStringLiteral("MenuTransitionAction")))
                pending << project.GetPropertyInNode(ElementOfID(step), QStringLiteral("menuID"));
        }
    }
    return reached;
}
