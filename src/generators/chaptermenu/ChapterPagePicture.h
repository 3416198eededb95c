#pragma once
// The picture of a chapter-menu page that becomes its menu video: drawn afresh
// from the window's page items, in the order a later item covers an earlier
// one: the background, the chapter captions, the navigation shadows, Setup, the
// title over its two shadow copies, Main, the free items, Previous, Next. The
// chapter buttons are laid over it afterwards, once for a still page and once
// per frame for a moving one.

#include <functional>
#include <QImage>
#include <QList>
#include <QRect>

class frmVisualMenuForChapters;
struct PageGradient;

// Page page of pages, laid out on the window already; the canvas's size
// lowered to multiples of 4. A background picture is stretched over the whole
// canvas and cut there; the gradient fills the page picture, its corners in the
// picture's corners. The gradient is drawn into gradient, which the pages
// share with the window's own drawing of the canvas: it is drawn again only
// for another size or other colours.
QImage ChapterPagePicture(frmVisualMenuForChapters& window, int page, int pages, PageGradient& gradient);

// Where a visible chapter button lies on the page, with its border picture at
// its size: all that laying it needs, taken from the window once.
struct ChapterButtonPlace {
    int chapter = 0;
    QRect place;
    QImage border;
};
QList<ChapterButtonPlace> ChapterButtonPlaces(frmVisualMenuForChapters& window);

// The buttons laid over picture: chapter i's thumbnail from thumbnail(i),
// inside the border picture. Touches no window, so any thread may lay them.
void LayChapterButtons(QImage& picture, const QList<ChapterButtonPlace>& buttons,
                       const std::function<QImage(int chapter)>& thumbnail);
