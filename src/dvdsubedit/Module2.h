#pragma once
// Copying a window into a picture box, and finding the buttons drawn on such a
// copy as one-pixel frames of one exact colour.

#include "dvdsubedit/ButtonSetStore.h"
#include "platform/capture.h"

#include <cstdint>
#include <QImage>

class PictureBox;

using ButtonRectTable = decltype(ButtonSetStore::ButtonSetRects);

// The frame colour of DVDSubEdit's buttons, pure green.
constexpr int32_t ButtonFrameColour = 0x00FF00;

// Makes the target's current image the box's picture, at the target's own size.
// A window that has vanished leaves the box blank.
void CaptureWindow(const CaptureTarget& target, PictureBox& box);

// Scans the picture for one-pixel frames of colour (blue*65536 + green*256 + red;
// the picture's alpha is not looked at), column by column from column 1 and row 1,
// and writes set `set` of rects: the header (width, scanned height, count) and one
// slot per frame found, 20 at most. With force, only the top width/ratio rows are
// scanned; a ratio that gives no height a 32-bit number can hold scans nothing.
// Returns the number of frames stored.
int32_t FindColourButtons(const QImage& picture, int32_t colour, ButtonRectTable& rects, int32_t set, bool force,
                          float ratio);
