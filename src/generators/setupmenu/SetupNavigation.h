#pragma once
// The remote's links of a setup menu: within each column up to the button
// above and down to the one below, the ends of both columns to the Main-menu
// button; sideways between the buttons of the same row in the two columns; and
// the Main-menu button's four keys. Plain objectIDs in, the writes out.

#include "generators/pageeditor/NavigationLink.h"

#include <QString>
#include <QStringList>
#include <vector>

// The writes in the order they are made, so that attributes a button does not
// have yet are added in that order. audio and subtitles hold the objectIDs of
// the column's buttons from the top; main the Main-menu button's.
std::vector<NavigationLink> SetupMenuLinks(const QStringList& audio, const QStringList& subtitles, const QString& main);
