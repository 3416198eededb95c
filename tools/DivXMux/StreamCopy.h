#pragma once
// The two command forms that make menu files: streams of AVI files copied
// into a new AVI (never re-encoded), with FFmpeg's AVI muxer.

#include "MuxCommand.h"

#include <QString>
#include <QStringList>

class OutputFile;
class Progress;

// Paths in the command count from currentFolder; the file is written under the
// output's temporary name.
bool CopyStreams(const MuxCommand& command, const QString& currentFolder, const OutputFile& output, Progress& progress,
                 QStringList& reasons);
bool CopyStreamsWithHighlights(const MuxCommand& command, const QString& currentFolder, const OutputFile& output,
                               Progress& progress, QStringList& reasons);
