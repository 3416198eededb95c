#pragma once
// Naming the controls of the generator windows as the language routine finds them.

#include <QObject>
#include <QRect>

template <typename Control>
Control* Named(Control* control, const char* name) {
    control->setObjectName(name);
    return control;
}

// A control of a window's toolbar at its place.
template <typename Control>
Control* Placed(Control* control, const char* name, const QRect& place) {
    Named(control, name)->setGeometry(place);
    return control;
}

// A member of a control array: the array's name and its index.
template <typename Control>
Control* Indexed(Control* control, const char* name, int index) {
    control->setObjectName(name);
    control->setProperty("Index", index);
    return control;
}
