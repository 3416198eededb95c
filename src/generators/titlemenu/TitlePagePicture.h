#pragma once
// The picture of one title-menu page as its menu video shows it, painted from
// what the title window holds for that page: the background (picture or corner
// gradient), the captions under the picture buttons, the navigation texts'
// shadows, the title with its two shadow copies, Main, Previous and Next, the
// free texts and pictures, and last the framed thumbnails. A later element
// covers an earlier one. Element pictures let their pure blue show the page;
// the frame picture lets its pure green show the thumbnail, and the framed
// thumbnail its pure red show the page.

#include "generators/pageeditor/PageState.h"

#include <cstdint>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class PagePictures;

// A text or picture element of the page: a text while its caption is not
// empty, else the picture its file names (nothing when that is empty or missing).
struct TitlePageItem {
    QRect rect;
    QString caption;
    QString picture;
    int32_t color = 0;  // blue*65536 + green*256 + red
    bool visible = true;
};

// A picture button of the page being painted, in item order.
struct TitlePageButton {
    QRect rect;
    QString caption;  // drawn centred 5 pixels below the button
    QImage thumbnail;
};

// Everything the painting reads of the window, for the page laid out.
struct TitlePageScene {
    QSize canvas;
    PageBackground background;
    QList<TitlePageButton> buttons;
    QFont captionFont;
    int32_t captionColor = 0;
    QImage frame;     // the picture buttons' border picture
    QFont titleFont;  // the title's, and the navigation texts'
    TitlePageItem title;
    TitlePageItem titleShadowUp;    // 2 pixels left of and above the title
    TitlePageItem titleShadowDown;  // 2 pixels right of and below
    TitlePageItem main;
    TitlePageItem previous;
    TitlePageItem next;
    TextShadow navigationShadow;
    QFont freeFont;
    QList<TitlePageItem> freeItems;
    TextShadow freeShadow;
};

// The page-th of count pages (from 1), the size of the canvas lowered to
// multiples of 4. Element pictures that do not load are left out; a
// background picture that does not load gives the gradient.
QImage DrawTitleMenuPage(const TitlePageScene& scene, int page, int count, PagePictures& pictures);
