#pragma once
// A desktop on which no program can open a file, for the length of a scope:
// the user's PATH names one folder of the test's, which holds no xdg-open, or
// one the system cannot start (a file that is no program). Requests take the
// desktop's road, not a recorder's.

#include "platform/files.h"
#include "platform/process.h"
#include "support/TestFiles.h"

#include <cerrno>
#include <QByteArray>
#include <QString>

class DesktopWithoutOpener {
public:
    enum Opener { kNone, kNotAProgram };

    explicit DesktopWithoutOpener(Opener opener) : opener_(opener), path_(qgetenv("PATH")) {
        const QString folder = AppPath() + "/no-opener";
        QDir(folder).removeRecursively();
        EXPECT_TRUE(MakeTestFolder(folder));
        if (opener == kNotAProgram) WriteTestProgram(OpenerPath(), "neither a script nor a program");
        qputenv("PATH", QFile::encodeName(folder));
        SetOpenRequestRecorder({});
    }
    ~DesktopWithoutOpener() { qputenv("PATH", path_); }
    DesktopWithoutOpener(const DesktopWithoutOpener&) = delete;
    DesktopWithoutOpener& operator=(const DesktopWithoutOpener&) = delete;

    // What the user is told where target is not opened.
    QString Told(const QString& target) const {
        return "This could not be opened:\n" + target + "\n" +
               (opener_ == kNone ? QStringLiteral("No program to open it with was found: the desktop's opener, "
                                                  "xdg-open, is not on the PATH. Install xdg-utils, or add the "
                                                  "folder that holds xdg-open to PATH.")
                                 : "The desktop's opener could not be started:\n" + OpenerPath() +
                                       "\nexecve: " + SystemErrorText(ENOEXEC));
    }

private:
    static QString OpenerPath() { return AppPath() + "/no-opener/xdg-open"; }

    Opener opener_;
    QByteArray path_;
};
