#pragma once
// The two command forms that make menu files: streams of AVI files copied
// into a new AVI (never re-encoded), with FFmpeg's AVI muxer.

#include "MuxCommand.h"

#include <QString>
#include <QStringList>

class Progress;

// Paths in the command count from currentFolder; the file is written at outputPath.
bool CopyStreams(const MuxCommand& command, const QString& currentFolder, const QString& outputPath, Progress& progress,
                 QStringList& reasons);
bool CopyStreamsWithHighlights(const MuxCommand& command, const QString& currentFolder, const QString& outputPath,
                               Progress& progress, QStringList& reasons);
