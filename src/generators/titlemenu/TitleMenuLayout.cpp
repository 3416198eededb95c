/*
 * Works out where each picture button of the title menu stands, page by page in two rows, from the
 * sizes of page and button alone.
 */
#include "generators/titlemenu/TitleMenuLayout.h"

#include "generators/pageeditor/PageTurns.h"
#include "platform/vbcompat.h"

#include <algorithm>

int32_t TitlePageCount(int32_t buttons, int32_t perPage) { return PageCount(buttons, perPage); }

QList<QPointF> AutoTitlePlaces(int32_t buttons, int32_t perPage, int32_t currentPage, const QSizeF& page,
                               const QSizeF& button, double firstLeft) {
    QList<QPointF> places(std::max(buttons, 0) + 1);
    const int32_t n = perPage / 2;
    // Fewer than 2 to a page leaves no row to divide by; the places stay at 0, 0.
    if (n <= 0) return places;
    // Single precision, as the places are kept.
    const float x0 = float((page.width() - n * button.width()) / (n + 1));
    const float y0 = float((page.height() - 2 * button.height()) / 3 + 5);
    const int32_t first = (currentPage - 1) * perPage + 1;
    const int32_t last = std::min(first + perPage - 1, buttons);
    // Three stretches, each starting at the page's first slot: before the
    // page shown, the page shown, after it.
    for (const auto& [from, to] : {std::pair{1, first - 1}, std::pair{first, last}, std::pair{last + 1, buttons}}) {
        float x = x0;
        float y = y0;
        for (int32_t i = std::max(from, 1); i <= to; ++i) {
            places[i] = QPointF(x, y);
            // This must precede the step below. With a page 720 wide, buttons 150 wide and n = 3,
            // x0 is 67.5, firstLeft becomes 68 (halves to even) and the second button stands at
            // 67.5 + 68 + 150 = 285.5.
            if (i == 1 && i >= first && i <= last) firstLeft = double(CLng(x));
            // The page end is tested first, since a multiple of perPage also ends a row when
            // perPage is even.
            if (i % perPage == 0) {
                x = x0;
                y = y0;
            } else if (i % n == 0) {
                x = x0;
                y += float(button.height() + 35);
            } else {
                x += float(firstLeft + button.width());
            }
        }
    }
    return places;
}
