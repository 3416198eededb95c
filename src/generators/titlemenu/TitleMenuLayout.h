#pragma once
// The pages of the title-menu window's picture buttons: 6 or 8 to a page in
// two rows, n = perPage / 2 to a row.

#include <cstdint>
#include <QList>
#include <QPointF>
#include <QSizeF>

// Pages for that many buttons, the last one partly filled.
int32_t TitlePageCount(int32_t buttons, int32_t perPage);

// The automatic place of every button (index 0 unused, 1 to buttons) with
// currentPage shown: margin x0 = (page width - n * w) / (n + 1), the first row
// at (page height - 2 * h) / 3 + 5, the second h + 35 below it. A row steps by
// w plus the left edge of button 1 (firstLeft), which the layout itself puts
// at x0 once button 1's page is the one shown; buttons of other pages are
// only recorded, so button 1 keeps its left edge while another page is shown.
QList<QPointF> AutoTitlePlaces(int32_t buttons, int32_t perPage, int32_t currentPage, const QSizeF& page,
                               const QSizeF& button, double firstLeft);
