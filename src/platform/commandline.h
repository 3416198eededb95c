#pragma once
// Command lines as the build's batch files write them, read without a shell:
// nothing on a line is expanded or redirected, so no file name can change what a
// command does.

#include <optional>
#include <QString>
#include <QStringList>

// Splits a command line into its program and arguments. Blanks and tabs separate
// arguments; double quotes group text with blanks and are removed, also inside an
// argument (-s"a b" is the one argument "-sa b"); "" alone is an empty argument.
// Every other character, "%", "$", "&", ">" and "\" included, is plain text.
QStringList SplitCommandLine(const QString& line);

// Whether a text can stand between double quotes on a command line, in a batch
// or in a script: no double quote, which would end the quotes, and no control
// character, which would end or change the line.
bool QuotableText(const QString& text);

// The file a program name stands for: a bare name in currentFolder only (never on
// the PATH), a name with a folder in that folder (a relative one below
// currentFolder). The file name is matched without regard to case, an exact match
// first. Nothing when no such file exists.
std::optional<QString> FindProgramFile(const QString& program, const QString& currentFolder);
