#pragma once
// The title list of the generator windows: the project's titles as the title
// lists show them (TitleListEntries), and the movie an entry names.

#include "media/TitleEntries.h"

class QComboBox;

// The entries in list, none chosen yet, its drop-down wide enough for long locations.
void FillTitleList(QComboBox& list);

// The movie of an entry: the location after the first "|", relative to the
// project's folder unless absolute; nothing for an entry without "|" or with
// an empty location.
QString MovieOfTitleEntry(const QString& entry);
