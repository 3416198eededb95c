/*
 * Joins a page's buttons into one closed left and right ring, leaving out absent ones, and adds
 * the way down to Main.
 */
#include "generators/pageeditor/NavigationLink.h"

std::vector<NavigationLink> PageRingLinks(const PageRing& page) {
    QStringList ring = page.pictures;
    for (const QString& button : {page.previous, page.main, page.setup, page.next})
        if (!button.isEmpty()) ring << button;
    std::vector<NavigationLink> links;
    const qsizetype n = ring.size();
    for (qsizetype j = 0; j < n; ++j) {
        // Adding n keeps the index from going negative: with three buttons, the first leads left
        // to (0 + 3 - 1) % 3 = 2. A lone button leads to itself.
        links.push_back({ring[j], QStringLiteral("leftAction"), ring[(j + n - 1) % n]});
        links.push_back({ring[j], QStringLiteral("rightAction"), ring[(j + 1) % n]});
    }
    if (!page.main.isEmpty() && !page.pictures.isEmpty())
        links.push_back({page.pictures.last(), QStringLiteral("downAction"), page.main});
    return links;
}
