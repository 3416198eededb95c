/*
 * Places controls given in twips; division drops the remainder: 100 twips become 6 pixels.
 */
#include "services/Twips.h"

#include "services/ProgramSettings.h"

#include <QWidget>

void PlaceInTwips(QWidget& control, int left, int top, int width, int height) {
    control.setGeometry(left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel, height / TwipsPerPixel);
}
