/*
 * Builds the page menu in two forms from one routine. BuildPagesMenu passes its commands along and
 * gets the items for pages; BuildPageMenu passes null and gets the menu without them. Items common
 * to both forms call the page editor directly, except the defaults item, which runs the window's
 * command. The finished menu is handed to the editor.
 */
#include "generators/pageeditor/PagesMenu.h"

#include "generators/pageeditor/PageControls.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"

#include <QMenu>

QAction* AddMenuItem(QMenu& menu, const char* name, const char* text, const std::function<void()>& command) {
    QAction* action = Named(menu.addAction(QString::fromLatin1(text)), name);
    // The menu is the connection's context, so the command can no longer run once the menu is
    // gone.
    QObject::connect(action, &QAction::triggered, &menu, command);
    return action;
}

namespace {

// The items are made in the order they stand, which the language file follows.
PagesMenu BuildMenu(QWidget& window, PageEditor& editor, const std::function<void()>& setSettings,
                    const PagesMenuCommands* pages) {
    // Without pages, the pointers to the page items stay null, so callers of BuildPageMenu must
    // not use them.
    PagesMenu items{};
    QMenu& menu = *Named(new QMenu(QStringLiteral("Menu"), &window), "mnuMenu");
    items.mnuMenu = &menu;
    if (pages) {
        items.mnu6 = AddMenuItem(menu, "mnu6", "6/page", pages->perPage6);
        items.mnu8 = AddMenuItem(menu, "mnu8", "8/page", pages->perPage8);
        items.mnu6->setCheckable(true);
        items.mnu8->setCheckable(true);
        // Matches the window's starting value of 8 for ChaptersPerPage. setChecked sends no
        // triggered signal, so no command runs while the menu is being built.
        items.mnu8->setChecked(true);
        menu.addSeparator();
    }
    // The lambdas keep this pointer, so the editor has to live as long as the menu can be used.
    PageEditor* page = &editor;
    AddMenuItem(menu, "mnuBackground", "Select Background", [page] { page->mnuBackground_Click(); });
    if (pages)
        items.mnuSetMotionInSecs = AddMenuItem(menu, "mnuSetMotionInSecs", "Set animation in secs", pages->motion);
    AddMenuItem(menu, "mnuSound", "Use sound for menu", [page] { page->mnuSound_Click(); });
    AddMenuItem(menu, "mnuClearSound", "Clear sound for menu", [page] { page->mnuClearSound_Click(); });
    menu.addSeparator();
    if (pages) {
        items.mnuPreviousPage = AddMenuItem(menu, "mnuPreviousPage", "Previous page", pages->previous);
        items.mnuNextPage = AddMenuItem(menu, "mnuNextPage", "Next page", pages->next);
        menu.addSeparator();
    }
    AddMenuItem(menu, "mnuWidth", "Set menu width", [page] { page->mnuWidth_Click(); });
    AddMenuItem(menu, "mnuHeight", "Set menu height", [page] { page->mnuHeight_Click(); });
    menu.addSeparator();
    AddMenuItem(menu, "mnuName", "Set name for menu", [page] { page->mnuName_Click(); });
    menu.addSeparator();
    items.mnuSetSettings = AddMenuItem(menu, "mnuSetSettings", "Set these settings as default", setSettings);
    AddMenuItem(menu, "mnuHelp", "Help", [page] { page->mnuHelp_Click(); });
    editor.SetPageMenu(&menu);
    return items;
}

}  // namespace

PagesMenu BuildPagesMenu(QWidget& window, PageEditor& editor, const PagesMenuCommands& commands) {
    // The commands are copied into the connections; the struct itself is needed only during this
    // call.
    return BuildMenu(window, editor, commands.setSettings, &commands);
}

PagesMenu BuildPageMenu(QWidget& window, PageEditor& editor, const std::function<void()>& setSettings) {
    return BuildMenu(window, editor, setSettings, nullptr);
}
