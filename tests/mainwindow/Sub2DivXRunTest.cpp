// The subtitle converter the user starts runs in a folder of the program's own,
// never in the folder the program was started from, and ends with the program:
// what it writes where it runs meets no file of the user's and goes with its
// folder when it ends.

#include "divxbuild/BuildFiles.h"
#include "mainwindow/Form1Fixture.h"
#include "platform/app.h"
#include "platform/runfolder.h"
#include "support/ProcessSignal.h"
#include "support/ProgramWatch.h"
#include "support/QtPrinters.h"
#include "support/SecondCopy.h"

#include <signal.h>
#include <cstring>
#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

class Sub2DivXRunTest : public Form1Test {
protected:
    void SetUp() override {
        if (IsSecondCopy()) UseFirstCopysProgramFolder();
    }

    // The converter in the program folder: it writes statistics.xml where it
    // runs, tells its id and that folder, and waits until it is let go.
    static void InstallConverter() {
        const QByteArray script = "#!/bin/bash\nfolder='" + QFile::encodeName(AppPath()) + "'\n" + R"sh(
echo "written by the converter" >statistics.xml
exec 3<>"$folder/work"
echo "$$ $(pwd -P)" >"$folder/told"
read -t 600 <&3
)sh";
        const QString converter = WriteProgramFile("Sub2DivX.exe", script);
        ASSERT_TRUE(QFile::setPermissions(converter, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }

    struct Started {
        pid_t id = 0;
        QString folder;  // where it runs
    };
    static Started Converter(ToldLines& told) {
        const QString line = told.Next();
        return {pid_t(line.section(' ', 0, 0).toInt()), line.section(' ', 1)};
    }
    static QString Text(const QString& path) { return QString::fromUtf8(ReadTestFile(path)); }
    static bool InWorkFolder(const QString& folder) {
        return QFileInfo(QFileInfo(folder).path()).canonicalFilePath() == QFileInfo(WorkFolder()).canonicalFilePath() &&
               QFileInfo(folder).fileName().startsWith("Sub2DivX.exe.orvelline.run-");
    }
};

}  // namespace

TEST_F(Sub2DivXRunTest, TheConverterRunsInAFolderOfItsOwnThatGoesWhenItEnds) {
    ToldLines told(AppPath() + "/told");
    const WaitingPipe work(AppPath() + "/work");
    InstallConverter();
    const auto form = Start();
    form->mnuSrt2Divx_Click();
    const Started converter = Converter(told);
    ASSERT_GT(converter.id, 0);
    const WatchedProcess running(converter.id);
    ASSERT_TRUE(InWorkFolder(converter.folder)) << converter.folder.toStdString();
    EXPECT_EQ(Text(converter.folder + "/statistics.xml"), "written by the converter\n");

    ASSERT_TRUE(work.LetGo());
    ASSERT_TRUE(running.EndsWithin(kProcessWaitMs));
    const QDeadlineTimer deadline(kProcessWaitMs);  // until the event loop has taken its end
    while (QFileInfo::exists(converter.folder) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_FALSE(QFileInfo::exists(converter.folder));
}

// A normal end (SIGTERM) and a kill: the converter ends either way; its folder
// goes with the program's end, or, after a kill, with the next run folder made
// beside it.
TEST_F(Sub2DivXRunTest, TheConverterStartedFromAUsersFolderLeavesItAsItWasAndEndsWithTheProgram) {
    const QString start = AppPath() + "/start";
    if (IsSecondCopy()) {
        ASSERT_TRUE(QDir::setCurrent(start));  // the folder the program was started from
        const auto form = Start();
        form->ConnectEndRequests();
        form->mnuSrt2Divx_Click();
        EXPECT_EQ(QApplication::exec(), 0);
        return;
    }
    ASSERT_TRUE(QDir().mkpath(start));
    WriteTestFile(start + "/statistics.xml", "the user's");
    ToldLines told(AppPath() + "/told");
    const WaitingPipe work(AppPath() + "/work");
    InstallConverter();
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        const std::unique_ptr<QProcess> program = StartSecondCopy();
        const Started converter = Converter(told);
        ASSERT_GT(converter.id, 0);
        const WatchedProcess running(converter.id);
        EXPECT_TRUE(InWorkFolder(converter.folder)) << converter.folder.toStdString();
        EXPECT_EQ(Text(start + "/statistics.xml"), "the user's");

        EXPECT_TRUE(SendSignal(*program, signal));
        ASSERT_TRUE(program->waitForFinished(kProcessWaitMs));
        EXPECT_TRUE(running.EndsWithin(1000)) << "the converter outlived the program";
        if (signal == SIGKILL) {
            running.End();
            RunFolder next(WorkFolder(), "cli.exe");
            QString why;
            EXPECT_TRUE(next.Make(why)) << why.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(converter.folder));
        EXPECT_EQ(Text(start + "/statistics.xml"), "the user's");
    }
}
