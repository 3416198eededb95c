// The subtitle converter the user starts is the user's: it starts in the
// folder it lies in, never in the folder the program was started from nor in a
// folder of the program's, and it lives on when the program ends, however it
// ends, with what it writes where it runs kept there.

#include "mainwindow/Form1Fixture.h"
#include "platform/app.h"
#include "services/clsIniFile.h"
#include "services/ProgramSettings.h"
#include "support/ProcessSignal.h"
#include "support/ProgramWatch.h"
#include "support/QtPrinters.h"
#include "support/SecondCopy.h"

#include <signal.h>
#include <ostream>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <vector>

namespace {

struct ProgramEnd {
    const char* name;
    std::vector<int> sent;  // signals sent one right after the other; none: the user's File > Exit
    bool storedPath;        // the converter found by the path kept in the settings, else in the program folder
};

void PrintTo(const ProgramEnd& end, std::ostream* out) { *out << end.name; }

class Sub2DivXRunTest : public Form1Test, public ::testing::WithParamInterface<ProgramEnd> {
protected:
    void SetUp() override {
        if (IsSecondCopy()) UseFirstCopysProgramFolder();
    }

    // Where the converter lies: the program folder, or a folder of the user's
    // whose path the settings keep.
    static QString ConverterFolder() { return GetParam().storedPath ? AppPath() + "/my tools" : AppPath(); }

    // The converter tells its id and where it runs, waits until it is let go,
    // then writes statistics.xml where it runs and tells that it did.
    static void InstallConverter() {
        ASSERT_TRUE(QDir().mkpath(ConverterFolder()));
        const QByteArray script = "#!/bin/bash\nfolder='" + QFile::encodeName(AppPath()) + "'\n" + R"sh(
exec 3<>"$folder/work"
echo "$$ $(pwd -P)" >"$folder/told"
read -t 600 <&3
echo "written by the converter" >statistics.xml
echo "written" >"$folder/told"
)sh";
        WriteTestProgram(ConverterFolder() + "/Sub2DivX.exe", script);
    }
};

}  // namespace

TEST_P(Sub2DivXRunTest, TheConverterStartsWhereItLiesAndOutlivesTheProgram) {
    const QString start = AppPath() + "/start";
    if (IsSecondCopy()) {
        ASSERT_TRUE(QDir::setCurrent(start));  // the folder the program was started from
        if (GetParam().storedPath) OpenSettings("Tools").PutString("Sub2DivX", ConverterFolder() + "/Sub2DivX.exe");
        const auto form = Start();
        form->ConnectEndRequests();
        form->mnuSrt2Divx_Click();
        if (GetParam().sent.empty())
            QMetaObject::invokeMethod(
                qApp, [&form] { form->Item("mnuExit")->trigger(); }, Qt::QueuedConnection);
        EXPECT_EQ(QApplication::exec(), 0);
        return;
    }
    ASSERT_TRUE(QDir().mkpath(start));
    WriteTestFile(start + "/statistics.xml", "the user's");
    ToldLines told(AppPath() + "/told");
    const WaitingPipe work(AppPath() + "/work");
    InstallConverter();

    const std::unique_ptr<QProcess> program = StartSecondCopy();
    const QString line = told.Next();
    const WatchedProcess converter(pid_t(line.section(' ', 0, 0).toInt()));
    EXPECT_EQ(line.section(' ', 1), QFileInfo(ConverterFolder()).canonicalFilePath()) << "where it runs";
    for (const int signal : GetParam().sent) EXPECT_TRUE(SendSignal(*program, signal));
    ASSERT_TRUE(program->waitForFinished(kProcessWaitMs));
    EXPECT_FALSE(converter.EndsWithin(0)) << "ended with the program";

    ASSERT_TRUE(work.LetGo());
    EXPECT_EQ(told.Next(), "written");
    EXPECT_TRUE(converter.EndsWithin(kProcessWaitMs));
    EXPECT_EQ(ReadTestFile(ConverterFolder() + "/statistics.xml"), "written by the converter\n");
    EXPECT_EQ(ReadTestFile(start + "/statistics.xml"), "the user's");
}

INSTANTIATE_TEST_SUITE_P(Ends, Sub2DivXRunTest,
                         ::testing::Values(ProgramEnd{"Exit", {}, false}, ProgramEnd{"Term", {SIGTERM}, true},
                                           ProgramEnd{"TermAndHangUp", {SIGTERM, SIGHUP}, false},
                                           ProgramEnd{"Kill", {SIGKILL}, true}),
                         [](const ::testing::TestParamInfo<ProgramEnd>& info) { return info.param.name; });
