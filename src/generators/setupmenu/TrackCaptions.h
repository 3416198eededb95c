#pragma once
// The captions of the setup menu's track buttons, made from the stream names of
// the title's movie: "<text> - <language code>[;<type code>]", as
// "Audio - en;2" gives "ENGLISH - Normal".

#include <QString>

// The type text of a type code from 1 to 17; empty for any other value.
QString StreamTypeText(double code);

// The caption of audio (or subtitle) button n for its stream name: the
// language's name in capitals, "Unknown audio n" for a code no menu language
// has, "Audio n" for a name without " - "; then " - " and the type text when
// the name gives a type code from 1 to 17.
QString TrackCaption(const QString& streamName, bool audio, int n);
