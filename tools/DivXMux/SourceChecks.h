#pragma once
// What the menu structure says of an embedded AVI, held against the AVI: the
// frame ranges of chapters and menus lie within their video stream, buttons
// within the menu's picture, and each highlight number has its packet; and no
// stream of the AVI declares a rate the muxer's forms that copy streams refuse.

#include "MenuStructure.h"

#include <QString>
#include <QStringList>

class AviFile;

// False, with one reason per fault, when the AVI at path does not hold what the
// structure says of it.
bool CheckEmbeddedSource(const EmbeddedSource& source, const AviFile& avi, const QString& path, QStringList& reasons);
