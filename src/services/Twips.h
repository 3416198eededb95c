#pragma once
// Controls placed by the twips (TwipsPerPixel to a pixel) of the window designs.

class QWidget;

// Places a control by left, top, width and height in twips.
void PlaceInTwips(QWidget& control, int left, int top, int width, int height);
