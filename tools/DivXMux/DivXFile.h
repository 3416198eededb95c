#pragma once
// The final ".divx" file (docs/divx-file-format.md): the first title's AVI as
// it stands, every other title and menu file as a complete AVI in chunks that
// plain readers skip, the menu structure, and a trailer that finds it.

#include "MenuStructure.h"

#include <optional>
#include <pugixml.hpp>
#include <QString>
#include <QStringList>

class Progress;

// The file of a source's location in the project copy, which counts from currentFolder.
QString SourcePath(const QString& currentFolder, const QString& location);

// Writes the file behind fd from the plan's sources, whose locations count from
// currentFolder, and completes the plan's structure with where each AVI lies,
// checking the sources while it copies them.
// False, with the reasons, when a source is missing, damaged or unreadable (the
// check's reasons alone when it fails) or the file cannot be written (named
// output in the reason, with the system's own); fd then holds a part of the file.
bool WriteDivXFile(int fd, const QString& output, MenuPlan& plan, const QString& currentFolder, Progress& progress,
                   QStringList& reasons);

// The menu structure of a final file; nothing, with the reason, when it has
// none or it places an AVI past the end of the file.
std::optional<QByteArray> ReadDivXStructure(const QString& path, QString& error);

// Writes the embedded AVI of a source as a file of its own, as it was before it
// was embedded.
bool ExtractEmbeddedAvi(const QString& path, long long source, const QString& outputPath, QString& error);
