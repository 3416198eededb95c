/*
 * Answers what the program is called, which version it is and where its folder lies. Resource
 * paths are built on that folder, so an override set for tests moves them too.
 */
#include "platform/app.h"

#include "platform/ownfiles.h"

#include <QCoreApplication>

namespace {
// Empty means no override. As a function's static it is made on first use, so start-up code may
// ask early.
QString& AppPathOverride() {
    static QString path;
    return path;
}
}  // namespace

QString AppTitle() { return QStringLiteral("Orvelline"); }
QString AppExeName() { return QStringLiteral("Orvelline"); }
int AppMajor() { return ORVELLINE_VERSION_MAJOR; }
int AppMinor() { return ORVELLINE_VERSION_MINOR; }
int AppRevision() { return ORVELLINE_VERSION_PATCH; }

QString AppVersionText() { return QStringLiteral("%1.%2.%3").arg(AppMajor()).arg(AppMinor()).arg(AppRevision()); }

QString AppPath() {
    if (!AppPathOverride().isEmpty()) return AppPathOverride();
    // Before the application is made (words the start tells on the terminal), as the system names it.
    if (!QCoreApplication::instance()) return RunningProgramFolder();
    return QCoreApplication::applicationDirPath();
}

QString ResourceFilePath(int number, const QString& extension) {
    return AppPath() + QStringLiteral("/resources/%1.%2").arg(number).arg(extension);
}

void SetAppPathForTests(const QString& folder) { AppPathOverride() = folder; }
