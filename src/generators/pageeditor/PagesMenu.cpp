#include "generators/pageeditor/PagesMenu.h"

#include "generators/pageeditor/PageControls.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"

#include <QMenu>

QAction* AddMenuItem(QMenu& menu, const char* name, const char* text, const std::function<void()>& command) {
    QAction* action = Named(menu.addAction(QString::fromLatin1(text)), name);
    QObject::connect(action, &QAction::triggered, &menu, command);
    return action;
}

PagesMenu BuildPagesMenu(QWidget& window, PageEditor& editor, const PagesMenuCommands& commands) {
    PagesMenu items{};
    QMenu& menu = *Named(new QMenu(QStringLiteral("Menu"), &window), "mnuMenu");
    items.mnuMenu = &menu;
    items.mnu6 = AddMenuItem(menu, "mnu6", "6/page", commands.perPage6);
    items.mnu8 = AddMenuItem(menu, "mnu8", "8/page", commands.perPage8);
    items.mnu6->setCheckable(true);
    items.mnu8->setCheckable(true);
    items.mnu8->setChecked(true);
    menu.addSeparator();
    PageEditor* page = &editor;
    AddMenuItem(menu, "mnuBackground", "Select Background", [page] { page->mnuBackground_Click(); });
    items.mnuSetMotionInSecs = AddMenuItem(menu, "mnuSetMotionInSecs", "Set animation in secs", commands.motion);
    AddMenuItem(menu, "mnuSound", "Use sound for menu", [page] { page->mnuSound_Click(); });
    AddMenuItem(menu, "mnuClearSound", "Clear sound for menu", [page] { page->mnuClearSound_Click(); });
    menu.addSeparator();
    items.mnuPreviousPage = AddMenuItem(menu, "mnuPreviousPage", "Previous page", commands.previous);
    items.mnuNextPage = AddMenuItem(menu, "mnuNextPage", "Next page", commands.next);
    menu.addSeparator();
    AddMenuItem(menu, "mnuWidth", "Set menu width", [page] { page->mnuWidth_Click(); });
    AddMenuItem(menu, "mnuHeight", "Set menu height", [page] { page->mnuHeight_Click(); });
    menu.addSeparator();
    AddMenuItem(menu, "mnuName", "Set name for menu", [page] { page->mnuName_Click(); });
    menu.addSeparator();
    items.mnuSetSettings = AddMenuItem(menu, "mnuSetSettings", "Set these settings as default", commands.setSettings);
    AddMenuItem(menu, "mnuHelp", "Help", [page] { page->mnuHelp_Click(); });
    editor.SetPageMenu(&menu);
    return items;
}
