#pragma once
// The muxer "DivXMux.exe": the core that its main() and the tests call.
//
// Every run but --info leaves a log beside its output (the extension replaced
// by ".log", LogPathFor): empty on success, one line per reason on failure, and
// none when the disk refuses those lines, never an empty one; the reasons are
// also appended to "divxmux.log" in the work folder (-t, else the
// current folder) and written to the error output. Progress goes to the
// standard output as key=value lines. The muxer never asks or waits.

#include <ostream>
#include <QString>
#include <QStringList>

// Runs one command line (without the program's name); relative paths count from
// currentFolder. Returns the exit code: 0 on success, 1 on failure.
int RunDivXMux(const QStringList& arguments, const QString& currentFolder, std::ostream& out, std::ostream& errors);
