#pragma once
// The chapter buttons' pages: 6 or 8 buttons to a page in two rows, spaced
// evenly across the page from the size of one button.

#include <cstdint>
#include <QList>
#include <QPointF>
#include <QSizeF>

// Pages for that many chapters, the last one partly filled.
int32_t ChapterPageCount(int32_t chapters, int32_t perPage);

// The automatic place of every chapter (index 0 unused, 1 to chapters) on its
// page: horizontal gap g = (page width - n * button width) / (n + 1) with n
// buttons a row, the first row at (page height - 2 * button height) / 3 - 5,
// the second one button height and 35 below it; every page starts at the top.
QList<QPointF> AutoChapterPlaces(int32_t chapters, int32_t perPage, const QSizeF& page, const QSizeF& button);
