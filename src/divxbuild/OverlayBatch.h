#pragma once
// The overlay stage of "Create DivX": every menu video becomes a ".divx" menu
// file in the work folder through one muxer run in "DoOverlays.bat". A video
// without buttons keeps its own audio and subtitle streams (the first pass); a
// video with buttons gets the highlight stream its linker file lists and the
// menu's background audio (the second pass).

#include "divxbuild/BatchVerdict.h"

#include <QList>
#include <QString>
#include <QStringList>

class Form1;

// One menu video of the stage, with what the build makes of it.
struct OverlayEntry {
    QString trackID;  // the video MediaTrack's objectID
    QString menuID;
    int32_t buttons = 0;
    QString fileID;          // names its menu file and linker file (see MenuVideos.h)
    QString videoPath;       // the background video; for a ".jpg" background the video made of it
    QString sourceFileName;  // the background's file name, extension included
    QString outputName;      // its menu file in the work folder
    QString audioPath;       // second pass: the menu's background audio file; empty for none
    int audioStreams = 0;    // first pass: the streams of the video
    int subtitleStreams = 0;
};

// The first-pass command line: the video with its own k-th audio and subtitle streams.
QString FirstPassCommand(const OverlayEntry& entry);
// The second-pass command line: the linker file's highlights, the video and the background audio.
QString SecondPassCommand(const OverlayEntry& entry, const QString& linkerName);

// Writes the linker file "linkerfile<fileID>.txt" of a second-pass video into the
// work folder and returns its name: the menu's colours (which become the working
// colours MenuColor1 to 3; a colour the menu lacks keeps the working one) and one
// line per highlight bitmap of this build, n = 0, 1, ... while bitmap n was made
// and n is below the button count.
QString WriteLinkerFile(const OverlayEntry& entry);

// Writes "DoOverlays.bat" with the linker files it names, runs it and judges
// the run. False when the stage stopped or failed, after telling the user;
// shownLog then names the log shown, if any.
//
// A video track whose record lacks Buttons first takes a copy of its
// MediaSource's record; the copy stays in the tree once the batch is written.
// Before anything is written, the stage stops for a video whose source, menu or
// button count cannot be used, or whose files' paths cannot stand in a command line.
bool RunOverlayStage(Form1& form, QString& shownLog);
