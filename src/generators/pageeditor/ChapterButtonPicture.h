#pragma once
// A picture button as the chapter and title pages show it: the thumbnail inside the border
// picture. Where the border is pure green the thumbnail shows; where the border
// is pure red the page shows through (the pixel is left see-through). The
// thumbnail's own pixels always show, pure red ones too: a movie's red is no key.

#include <QImage>
#include <QSize>

// The button of size from frame (any size, stretched without smoothing) and
// border (already of that size; null for none, which shows the whole frame).
QImage ChapterButtonPicture(const QImage& frame, const QImage& border, const QSize& size);
