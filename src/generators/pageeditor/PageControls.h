#pragma once
// Placing the named controls of the generator windows.

#include "platform/controls.h"

#include <QRect>

// A control of a window's toolbar at its place.
template <typename Control>
Control* Placed(Control* control, const char* name, const QRect& place) {
    Named(control, name)->setGeometry(place);
    return control;
}
