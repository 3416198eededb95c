#pragma once
// The links between the menus the wizard made, as changes of the project tree
// by objectIDs: each makes the button's select action a move to the menu. A
// link whose button or menu is empty or unknown is passed over, so a menu that
// was not made leaves its buttons as they were.

#include <QSet>
#include <QString>
#include <QStringList>

class Form1;

// The Setup button of the chapter menu's first page opens the setup menu, and
// the setup menu's Main-menu button opens the chapter menu's first page.
void LinkSetupMenu(Form1& form, const QString& chapterSetupButton, const QString& setupMenu,
                   const QString& setupMainButton, const QString& chapterMenu);
// Every Main-menu button of a chapter menu's pages opens the first title page.
void LinkChapterPagesToTitleMenu(Form1& form, const QStringList& chapterMainButtons, const QString& firstTitlePage);
// On every title page, the button of each title (the buttons that play a
// title, or have no action) opens that title's chapter menu; the pages hold
// perPage titles each, in the order of chapterMenus. Page buttons keep theirs.
void LinkTitleButtonsToChapterMenus(Form1& form, const QStringList& titlePages, const QStringList& chapterMenus,
                                    int perPage);

// The menus a viewer reaches through the buttons' select actions from the
// starting menu of the LanguageMenus that holds menu, that one included.
QSet<QString> MenusReached(const QString& menu);
