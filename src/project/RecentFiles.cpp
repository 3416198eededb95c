/*
 * Moves or adds a path to the top of the recent list and cuts the list to its limit.
 */
#include "project/RecentFiles.h"

#include "platform/vbcompat.h"
#include "services/ProgramSettings.h"

#include <algorithm>

QStringList RecentFilesWith(QStringList files, const QString& WhatFile) {
    const auto earlier =
        std::find_if(files.begin(), files.end(), [&](const QString& file) { return TextEquals(file, WhatFile); });
    // Erasing one entry is enough while the list holds each path once.
    if (earlier != files.end()) files.erase(earlier);
    files.prepend(WhatFile);
    return files.mid(0, MaxRecentFiles);
}
