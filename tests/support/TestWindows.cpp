/*
 * Drives widgets from tests and fills the test's program folder. Events are handled either in one
 * pass or by zero timers that look again from whichever loop is running. Pictures go to a folder
 * an environment variable can override, and copied data keeps its relative path.
 */
#include "TestWindows.h"

#include "platform/app.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

void ProcessPendingEvents() { QApplication::processEvents(); }

std::optional<Qt::CursorShape> PointerShape() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? std::optional(cursor->shape()) : std::nullopt;
}

void LookUntil(const std::function<bool()>& seen, const std::function<void()>& done, int tries) {
    QTimer::singleShot(0, [=] {
        const bool found = seen();
        // Each look is a new timer, so other events run in between. After the last look done runs
        // even on failure, so a loop that waits for it can still end.
        if (!found && tries > 1) return LookUntil(seen, done, tries - 1);
        if (!found) ADD_FAILURE() << "never seen";
        done();
    });
}

QString SaveWindowPicture(QWidget& widget, const QString& name) {
    QString folder = qEnvironmentVariable("ORVELLINE_SHOTS", ORVELLINE_SHOTS_DIR);
    QDir().mkpath(folder);
    QString path = folder + '/' + name + ".png";
    widget.grab().save(path);
    return path;
}

QString TestProgramFolder() { return AppPath(); }

void CopyProgramData(const QString& relativePath) {
    const QString source = QStringLiteral(ORVELLINE_SOURCE_DATA_DIR) + '/' + relativePath;
    const QString target = TestProgramFolder() + '/' + relativePath;
    if (QFileInfo(source).isFile()) {
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(source, target);
        return;
    }
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString file = it.next();
        QString copy = target + file.mid(source.size());
        QDir().mkpath(QFileInfo(copy).path());
        QFile::copy(file, copy);
    }
}
