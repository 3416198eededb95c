#pragma once
// The remote-control links of a generated menu: one link leads a button's key
// to another button; a page of picture buttons (a title or chapter menu) closes
// its buttons in one ring.

#include <QString>
#include <QStringList>
#include <vector>

struct NavigationLink {
    QString button;     // objectID of the ButtonMenu written
    QString attribute;  // "upAction", "downAction", "leftAction" or "rightAction"
    QString target;     // objectID of the ButtonMenu the key leads to
    bool operator==(const NavigationLink&) const = default;
};

// The objectIDs of the buttons of one page of picture buttons; an empty text
// for a button the page lacks.
struct PageRing {
    QStringList pictures;  // the picture buttons in order, at least one
    QString previous;      // pages 2 to the last
    QString main;          // every page while the Main-menu item is shown
    QString setup;         // the first chapter page while its Setup item is shown
    QString next;          // pages 1 to the one before the last
};

// Left and right run one closed ring: the picture buttons in order, then
// Previous, Main, Setup and Next where the page has them, back to the first
// picture button; left runs it backwards. Down leads from the last picture
// button to Main. Nothing leaves the page and no button gets an upAction.
// Every button's left and right in ring order, then the last picture's down.
std::vector<NavigationLink> PageRingLinks(const PageRing& page);
