#pragma once
// One remote-control link of a generated menu: a button's key leads to another button.

#include <QString>

struct NavigationLink {
    QString button;     // objectID of the ButtonMenu written
    QString attribute;  // "upAction", "downAction", "leftAction" or "rightAction"
    QString target;     // objectID of the ButtonMenu the key leads to
    bool operator==(const NavigationLink&) const = default;
};
