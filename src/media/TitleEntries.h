#pragma once
// The titles of the open project as the title lists show them (the chapter
// dialog and the generator windows): one entry per title whose media source
// exists, in the order of the titles, made of the title's objectID, "|" and
// the source's location. Empty without a "Media" element.

#include <QStringList>

QStringList TitleListEntries();
