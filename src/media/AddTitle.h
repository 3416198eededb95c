#pragma once
// Adding a movie to the open project as a new title: the new-title dialog shows
// its streams, and on Ok the Title with its translation, its MediaSource and one
// MediaTrack per stream is written under Media.

#include "media/TitleElements.h"

#include <QList>
#include <QString>

class Form1;

// Shows frmNewTitle with the streams of the movie FileName (a full path) and,
// when the user confirms it, writes the title and sets FileChanged. True when the
// title was written; false when the dialog was cancelled or closed, or, after a
// message, when the movie cannot be read (no dialog opens) or the project has
// no Media element (nothing is then written).
bool AddTitle(Form1& form, const QString& FileName);

// Writes the title of the movie location as the last child of Media, with the
// next objectIDs: Title, its TranslationLookup and Translation, MediaSource, then
// one MediaTrack per row. A project without a TranslationTable gets one first.
// False, writing nothing, when the project has no Media element.
bool WriteTitle(const QString& location, const QList<StreamRow>& rows, const QString& defaultAudioTrack,
                const QString& defaultSubtitleTrack);
