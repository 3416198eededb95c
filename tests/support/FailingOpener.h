#pragma once
// A desktop whose opener starts and then fails, for the length of a scope: the
// user's PATH names one folder of the test's alone, whose xdg-open runs the
// given lines of the shell (its own commands only), as xdg-utils' opener ends
// with an exit status and its words on its error output. Requests take the
// desktop's road, not a recorder's.

#include "platform/process.h"
#include "support/DialogScript.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QTimer>

class DesktopWithFailingOpener {
public:
    explicit DesktopWithFailingOpener(const QByteArray& lines) : path_(qgetenv("PATH")) {
        const QString folder = AppPath() + "/failing-opener";
        EXPECT_TRUE(MakeTestFolder(folder));
        WriteTestProgram(Opener(), "#!/bin/sh\n" + lines + "\n");
        qputenv("PATH", QFile::encodeName(folder));
        SetOpenRequestRecorder({});
    }
    ~DesktopWithFailingOpener() { qputenv("PATH", path_); }
    DesktopWithFailingOpener(const DesktopWithFailingOpener&) = delete;
    DesktopWithFailingOpener& operator=(const DesktopWithFailingOpener&) = delete;

    static QString Opener() { return AppPath() + "/failing-opener/xdg-open"; }

    // What the user is told where target was not opened, the opener's end told as how.
    static QString Told(const QString& target, const QString& how) {
        return "This could not be opened:\n" + target + "\nThe desktop's opener did not open it:\n" + Opener() + "\n" +
               how +
               "\n\nSet a program to open this kind of file or address with in the desktop's settings (or with "
               "xdg-mime default), then try again.";
    }

private:
    QByteArray path_;
};

// Runs the application's events until the dialog script has shown count
// dialogs; a failure where it has not within the bound.
inline ::testing::AssertionResult ShownOnceTheEventsRun(qsizetype count) {
    const QDeadlineTimer deadline(120000);
    QTimer bound;  // wakes the wait to look at the bound
    bound.start(1000);
    while (Dialogs().Shown().size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (Dialogs().Shown().size() >= count) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Dialogs().Shown().size() << " shown, not " << count;
}
