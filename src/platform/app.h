#pragma once
// What the program knows of itself: its name, version and program folder.

#include <QString>

// The program's title and executable name.
QString AppTitle();
QString AppExeName();
int AppMajor();
int AppMinor();
int AppRevision();
// Major, minor and revision joined by ".", e.g. "4.2.0".
QString AppVersionText();

// The program folder: the folder of the executable, without a trailing separator.
// It holds the settings, the language files, the data and the work folder "tmp".
QString AppPath();

// The program's resource of that number and kind: the file "resources/<number>.<extension>"
// in the program folder.
QString ResourceFilePath(int number, const QString& extension);

// Tests give every case a fresh program folder; an empty text restores the real one.
void SetAppPathForTests(const QString& folder);
