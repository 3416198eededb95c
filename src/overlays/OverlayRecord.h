#pragma once
// A button's overlay record: the ExtraInfo of its ButtonMenu element, an
// "Orvelline" element whose attributes say which overlay the button shows
// (Shape), where it lies relative to the button (Position), the line width of a
// generated shape (width) and the text overlay's Text, Font, FontSize,
// FontCharset, Outline and Shadow. Every writer goes through WriteOverlayRecord;
// each reader fills missing attributes with defaults of its own, reading the
// values with the helpers below.

#include <cstdint>
#include <initializer_list>
#include <QRect>
#include <QString>
#include <utility>

class TreeNode;

// The generator of a Shape value: with one leading "*" and one trailing ".bmp"
// removed, exactly "Shape1", "Oval", "Rect" or "Text" give "CreateShape1",
// "CreateOval", "CreateRect" or "CreateText"; anything else an empty text (a
// bitmap, or no known kind).
QString GetFuncToCallFromSpecialOverlay(const QString& shape);

// The overlay bitmap a Shape value names ("Star", "frames\Gold"): the program
// folder's "overlays" folder, the value with "\" taken as a separator, ".bmp".
QString OverlayBitmapPath(const QString& shape);

// A whole number of the record (width, Outline, FontCharset, a Shadow's depth):
// the leading decimal number, a half going to the even neighbour; 0 when none.
int32_t RecordWhole(const QString& text);
// FontSize: the leading decimal number, "." its only separator ("10,5" is 10).
float RecordFontSize(const QString& text);
// The corner a Shadow falls towards: its last two characters when they are
// "LT", "RT" or "RB", else "LB".
QString ShadowCorner(const QString& shadow);

// Position: the overlay's rectangle relative to the button's, as the button's
// left, top, width and height minus the overlay's.
struct OverlayPosition {
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t dw = 0;
    int32_t dh = 0;
};
// The four numbers of a position text, cut at its blanks; a missing one is 0.
OverlayPosition ParseOverlayPosition(const QString& text);
// The overlay's rectangle beside a button; a width or height below 0 is 0.
QRect PlaceOverlay(const QRect& button, const OverlayPosition& position);

using OverlayAttributes = std::initializer_list<std::pair<const char*, QString>>;
// Writes attributes into the button's record, each replaced when present and
// appended when missing. A record that does not parse (an empty one included) is
// first started anew as an "Orvelline" element holding whenNew, in that order.
// A record whose text changes marks the project changed.
void WriteOverlayRecord(TreeNode& button, OverlayAttributes whenNew, OverlayAttributes changes);
