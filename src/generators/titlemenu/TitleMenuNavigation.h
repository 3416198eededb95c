#pragma once
// Remote-control navigation between the buttons of one title-menu page. Left and
// right run one closed ring: the picture buttons in item order, then Previous,
// Main and Next where the page has them, back to the first picture button. Down
// leads from the last picture button to Main. Nothing ever leaves the page and no
// button gets an upAction.

#include <QList>
#include <QString>
#include <QStringList>

// The objectIDs of a page's buttons; an empty text for a page button the page lacks.
struct TitlePageButtons {
    QStringList pictures;  // b1 ... bK, at least one
    QString previous;      // pages 2 to the last
    QString main;          // every page while the Main-menu label is shown
    QString next;          // pages 1 to the one before the last
};

// What one button's ButtonMenu element gets; downAction empty means none is written.
struct TitleButtonLinks {
    QString objectID;
    QString leftAction;
    QString rightAction;
    QString downAction;
};

// The links of every button of the page, in ring order.
QList<TitleButtonLinks> TitlePageNavigation(const TitlePageButtons& page);

// Writes the links onto the buttons' nodes (keyed "k" and the objectID), adding
// the attributes the buttons do not have yet.
void WriteTitlePageNavigation(const QList<TitleButtonLinks>& links);
