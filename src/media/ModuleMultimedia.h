#pragma once
// Movie playback by alias. Stand-in until playback is built: does nothing.

#include <QString>

// Closes the movie open under alias, if any.
bool CloseMultimedia(const QString& alias);
