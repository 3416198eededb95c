#pragma once
// Remote-control navigation between the buttons of one chapter-menu page. Left
// and right run one closed ring: the chapter buttons in order, then Previous,
// Main, Setup and Next where the page has them, back to the first chapter
// button; left runs it backwards. Down leads from the last chapter button to
// Main. Nothing leaves the page and no button gets an upAction.

#include "generators/pageeditor/NavigationLink.h"

#include <QString>
#include <QStringList>
#include <vector>

// The objectIDs of a page's buttons; an empty text for a button the page lacks.
struct ChapterPageButtons {
    QStringList chapters;  // at least one
    QString previous;      // pages 2 to the last
    QString main;          // every page while the Main-menu item is shown
    QString setup;         // the first page while the Setup item is shown
    QString next;          // pages 1 to the one before the last
};

// Every button's left and right, in ring order, then the last chapter button's down.
std::vector<NavigationLink> ChapterPageLinks(const ChapterPageButtons& page);
