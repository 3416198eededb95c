/*
 * Works out the page count and the button places of a chapter menu by arithmetic alone, touching
 * no window.
 */
#include "generators/chaptermenu/ChapterLayout.h"

#include "generators/pageeditor/PageTurns.h"

int32_t ChapterPageCount(int32_t chapters, int32_t perPage) { return PageCount(chapters, perPage); }

QList<QPointF> AutoChapterPlaces(int32_t chapters, int32_t perPage, const QSizeF& page, const QSizeF& button) {
    const int32_t n = perPage / 2;
    // Single precision, as the places are kept.
    const float gap = float((page.width() - n * button.width()) / (n + 1));
    const float top = float((page.height() - 2 * button.height()) / 3 - 5);
    QList<QPointF> places(chapters + 1);
    // With 6 a page, a 720 x 500 page and 150 x 100 buttons, gap is 67.5 and top 95; chapter 5 has
    // onPage 4, so it lies at (285, 230).
    for (int32_t k = 1; k <= chapters; ++k) {
        const int32_t onPage = (k - 1) % perPage;
        const float x = gap + float(onPage % n) * float(gap + button.width());
        const float y = top + float(onPage / n) * float(button.height() + 35);
        places[k] = QPointF(x, y);
    }
    return places;
}
