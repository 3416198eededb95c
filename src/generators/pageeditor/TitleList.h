#pragma once
// The title list of the generator windows: one entry per title of the open
// project whose media source exists, in the order of the titles, made of the
// title's objectID, "|" and the source's location. Empty without a "Media"
// element.

#include <QStringList>

class QComboBox;

QStringList TitleListEntries();
// The entries in list, none chosen yet, its drop-down wide enough for long locations.
void FillTitleList(QComboBox& list);

// The movie of an entry: the location after the first "|", relative to the
// project's folder unless absolute; nothing for an entry without "|" or with
// an empty location.
QString MovieOfTitleEntry(const QString& entry);
