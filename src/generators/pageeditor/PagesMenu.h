#pragma once
// The page menu "Menu" of the generator windows: the page editor's
// background, sound, size and name commands, the defaults and help; in the
// title and chapter windows, whose picture buttons run over pages, also the
// buttons per page, the motion length and the page turns. The window hands in
// what its own items do.

#include <functional>

class PageEditor;
class QAction;
class QMenu;
class QWidget;

struct PagesMenuCommands {
    std::function<void()> perPage6;
    std::function<void()> perPage8;
    std::function<void()> motion;
    std::function<void()> previous;
    std::function<void()> next;
    std::function<void()> setSettings;
};

struct PagesMenu {
    QMenu* mnuMenu = nullptr;
    QAction* mnu6 = nullptr;  // checkable, 8 checked
    QAction* mnu8 = nullptr;
    QAction* mnuSetMotionInSecs = nullptr;
    QAction* mnuPreviousPage = nullptr;
    QAction* mnuNextPage = nullptr;
    QAction* mnuSetSettings = nullptr;
};

// The menu, owned by window and opened by the editor's bare page.
PagesMenu BuildPagesMenu(QWidget& window, PageEditor& editor, const PagesMenuCommands& commands);
// The same without the items of pages.
PagesMenu BuildPageMenu(QWidget& window, PageEditor& editor, const std::function<void()>& setSettings);

// An item of menu named for the language routine, running command.
QAction* AddMenuItem(QMenu& menu, const char* name, const char* text, const std::function<void()>& command);
