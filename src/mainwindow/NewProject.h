#pragma once
// A new project from one movie, its main title: the skeleton document with a
// translation table, Media and the Title of the movie with one MediaTrack per
// stream, open in the main window as an untitled, unsaved project.

#include "media/TitleElements.h"

#include <optional>
#include <QList>
#include <QString>

class Form1;

// Replaces the open project after AskToSave by a new one whose main title is the
// movie UseThisMovieName, or the movie chosen in an open dialog titled
// UseThisDialogTitle ("Select the main title" when empty) when no movie is named.
// With ShowfrmNewTitle the user names the streams and chooses the default tracks
// in frmNewTitle first. IDforCreatedTitle receives "6". True when the project was
// created; false, with the open project, ProjectFPS and the auto-save timer as
// they were, when the user cancelled at any step.
bool CreateNewFile(Form1& form, const QString& UseThisMovieName, const QString& UseThisDialogTitle,
                   QString& IDforCreatedTitle, bool ShowfrmNewTitle);

// Replaces the tree by the new project's document: objectIDs 1 to 7 for its
// skeleton, then the tracks of rows from 8. A default that is not given is the
// first audio row's track (defaultAudioTrack) or "none". Sets NextObjectID.
void WriteNewProject(const QString& location, const QList<StreamRow>& rows,
                     const std::optional<QString>& defaultAudioTrack,
                     const std::optional<QString>& defaultSubtitleTrack);
