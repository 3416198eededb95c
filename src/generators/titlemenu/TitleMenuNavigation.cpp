/*
 * Works out the remote-control links between one page's buttons as plain data, then writes them as
 * attributes of the buttons' project nodes.
 */
#include "generators/titlemenu/TitleMenuNavigation.h"

#include "project/ProjectTree.h"
#include "services/Module1.h"

QList<TitleButtonLinks> TitlePageNavigation(const TitlePageButtons& page) {
    QStringList ring = page.pictures;
    for (const QString* button : {&page.previous, &page.main, &page.next})
        if (!button->isEmpty()) ring << *button;
    const qsizetype count = ring.size();
    QList<TitleButtonLinks> links;
    // Adding count before the remainder keeps the left index from going negative: of 4 buttons,
    // the first gets the fourth as left and the second as right. A lone button links to itself.
    for (qsizetype i = 0; i < count; ++i)
        links.append({ring[i], ring[(i + count - 1) % count], ring[(i + 1) % count], QString()});
    // Without Main this stays empty, and the writer then adds no downAction.
    if (!page.pictures.isEmpty()) links[page.pictures.size() - 1].downAction = page.main;
    return links;
}

void WriteTitlePageNavigation(const QList<TitleButtonLinks>& links) {
    ProjectTree& project = Project();
    for (const TitleButtonLinks& button : links) {
        TreeNode* node = GetNodeByKey(QStringLiteral("k") + button.objectID);
        if (!node) continue;
        project.UpdatePropertyInNode(node, QStringLiteral("leftAction"), button.leftAction, true);
        project.UpdatePropertyInNode(node, QStringLiteral("rightAction"), button.rightAction, true);
        if (!button.downAction.isEmpty())
            project.UpdatePropertyInNode(node, QStringLiteral("downAction"), button.downAction, true);
    }
}
