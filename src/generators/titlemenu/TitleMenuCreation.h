#pragma once
// A designed title menu made into menus of the open project, one per page:
// each page painted, made into its menu video and added as a menu with one
// button per picture button and its Previous, Next and Main buttons, their
// highlights, actions and links, then the pages linked with each other. The
// title window lays its pages out; this does the rest through the main
// window's operations.

#include "generators/titlemenu/TitleHighlights.h"
#include "generators/titlemenu/TitlePagePicture.h"

#include <functional>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class Form1;
class GeneratorRun;
class PagePictures;
class QWidget;
struct ManyMoviesEntry;

// One page as the window laid it out.
struct TitleMenuPage {
    TitlePageScene scene;  // its buttons are the page's picture buttons
    QList<int> items;      // their item numbers from 1, in the same order
    // The labels' rectangles; Previous and Next are made where the page needs them.
    QRect previous;
    QRect next;
    QRect main;
    bool hasMain = false;
};

// Lays page out (from 1, of count pages) and describes it.
using TitleMenuLayout = std::function<TitleMenuPage(int page, int count)>;

struct TitleMenuRequest {
    QString video;     // page 1's menu video, ending in ".avi"
    QString menuName;  // followed by the page number
    QString sound;     // of the menu videos; empty for none
    int buttons = 0;
    int perPage = 6;
    TitleHighlightStyle style;
    // The window's message for a menu not added.
    QString failedMenuMessage;
};

struct TitleMenusMade {
    QStringList menus;  // each page's menu
    QStringList mains;  // each page's Main button, empty where none
};

// The movie of each item whose title is no longer a title of the project; empty when all are.
QString MovieWithoutTitle(const QList<ManyMoviesEntry>& movies, int buttons);

// Makes the menus. False when a menu video or a menu could not be made: the
// run is stopped (GeneratorRun::Stop), which takes the pages made before it
// back out of the project and tells why.
bool CreateTitleMenus(Form1& form, QWidget& owner, GeneratorRun& run, const TitleMenuRequest& request,
                      const TitleMenuLayout& layOut, const QList<ManyMoviesEntry>& movies, PagePictures& pictures,
                      TitleMenusMade& made);
