#pragma once
// The picture of a setup page as the menu video shows it: what the renderer
// drew on the canvas (background, item pictures, shadows) with the texts of the
// captions, track buttons and free items printed over it.

#include <QImage>
#include <QSize>

class frmSetup;

// The canvas size lowered to multiples of 4 in both directions, as the encoders want.
QSize SetupPictureSize(const QSize& canvas);
// The canvas image stretched to that size, the texts printed at their canvas
// places. Hidden or empty track buttons and the templates are not printed.
QImage SetupPagePicture(const frmSetup& window);
