#pragma once
// The viewer as the help box shows it.

#include "helpviewer/TextFormat.h"
#include "services/PropertyBag.h"
#include "support/TestWindows.h"

#include <memory>
#include <QString>

// What the help box puts before its text: margins, a border and the back colour.
inline const QString kHelpBoxPrefix = QStringLiteral("[am2][amt2][ab3x1][abc16744576]");

// A shown viewer of the size that has read the stored properties.
inline std::unique_ptr<TextFormat> MakeViewer(int width = 300, int height = 200,
                                              const PropertyBag& bag = PropertyBag()) {
    auto viewer = MakeShownWindow<TextFormat>(width, height);
    viewer->ReadProperties(bag);
    return viewer;
}
