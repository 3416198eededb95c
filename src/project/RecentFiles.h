#pragma once
// The recent-files list: the last project paths opened or saved under a new name,
// newest first, each path once, compared without regard to case.

#include <QString>
#include <QStringList>

// files after WhatFile was opened or saved under a new name: WhatFile on top, as
// written, its earlier entry gone, and the oldest dropped beyond ten entries.
QStringList RecentFilesWith(QStringList files, const QString& WhatFile);
