#pragma once
// The highlights and select actions of a created title menu's buttons, made
// as a user makes them: the action-list editor driven unseen, the text palette
// for a title's name. A picture button plays its own title (the title kept
// with its movie-list entry) and is highlighted by its border picture's
// bitmap in overlays/frames when there is one, else by its title's name
// under it; Main gets an oval; Next and Previous go to the neighbouring page.

#include "overlays/TextOverlays.h"

#include <cstdint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class Form1;
class Form2;

// How the window highlights its picture buttons.
struct TitleHighlightStyle {
    int32_t whatOverlay = 0;  // 0 the border picture's shape, 1 the title's name
    QString buttonPicture;    // full path of the border picture
    TextFont buttonFont;      // of the captions, with its character set
};

// The overlay path (below the overlays folder) of the border picture's bitmap,
// "frames\<name>.bmp"; empty when the style asks for text or there is no such bitmap.
QString FrameHighlightOf(const TitleHighlightStyle& style);

// Where the highlight of name lies under a picture button at button, measured
// as textSize in the button font: centred, 3 pixels below, 3 wider and 4 higher.
QRect TitleNameHighlightRect(const QRect& button, const QSize& textSize);

// The selected new button gets the oval highlight.
void GiveMainHighlight(Form1& form);

// The editor's lists filled and the play action chosen, once per page.
void PreparePlayActions(Form1& form, Form2& editor);

// A made picture button: its objectID, its place on the canvas (k-th of the
// page), its label's rectangle, its title and the title's name.
struct TitlePictureButton {
    QString objectID;
    int16_t canvasIndex;
    QRect rect;
    QString titleID;
    QString titleName;
};

// Its play action and highlight. False when the editor lists no such title.
bool GivePictureButtonItsAction(Form1& form, Form2& editor, const TitlePictureButton& button,
                                const TitleHighlightStyle& style);

// One button's select action going to a menu.
struct TitlePageLink {
    QString buttonID;
    QString menuID;
};

// The Next buttons to the following page's menu and the Previous buttons to
// the page before, given each page's menu and buttons (empty where a page has none).
QList<TitlePageLink> TitlePageLinks(const QStringList& menus, const QStringList& previous, const QStringList& next);

// Writes those links as menu transitions with a freshly filled editor.
void GiveTitlePageLinks(Form1& form, Form2& editor, const QList<TitlePageLink>& links);
