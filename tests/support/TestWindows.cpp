#include "TestWindows.h"

#include "platform/app.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

void ProcessPendingEvents() { QApplication::processEvents(); }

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
