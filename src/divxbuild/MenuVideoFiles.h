#pragma once
// What the menu-video builders do with files and outside programs. Every
// failure is raised as a VbError (number 75, the program's title as source)
// whose description names the file or the program, so that the builder that
// catches it can say what went wrong.

#include "platform/batchrunner.h"

#include <cstdint>
#include <QByteArray>
#include <QString>
#include <QStringList>

constexpr int kMenuVideoError = 75;
// An encoder's run stopped as the program or the session ends: not a failure,
// and nothing tells of it (the run-time's number for an interruption).
constexpr int kMenuVideoInterrupted = 18;

[[noreturn]] void RaiseMenuVideoError(const QString& description);

// Refuses a path that holds a double quote or a control character: it would
// change the line of a batch file or a script it is written into.
void RequireQuotable(const QStringList& paths);

// Writes a file anew: an existing one is deleted first, and anything else of
// that name but a folder is replaced by the whole new file (ReplaceFile).
void WriteNewFile(const QString& path, const QByteArray& bytes);
// Deletes a file when one is there.
void DeleteIfPresent(const QString& path);
// Copies a file to a path where none is.
void CopyNewFile(const QString& from, const QString& to);

// A path as the program reads it, a relative one from the current folder, made
// whole for an encoder, which runs in a folder of its own; empty stays empty.
QString FromCurrentFolder(const QString& path);

// Runs an encoder's command line (or a batch file) in folder, the run's own,
// and waits for its end; a run that failed is raised with the runner's reason
// and the program's last words. A run that a signal to end stopped, or that
// ended once the program's end had begun, however it ended, is raised as
// kMenuVideoInterrupted: the session may end the encoder before the program's
// own signal is taken.
void RunEncoder(const QString& commandLine, WindowStyle style, const QString& folder);

// Checks the video made for output at path, before it takes output's place: a
// readable AVI whose first video stream holds the frames it should. A failure
// names output, the file the user knows.
void RequireMenuVideo(const QString& path, int64_t frames, const QString& output);
