// The subtitle converter the user starts is the user's: it starts in the
// folder it lies in, never in the folder the program was started from nor in a
// folder of the program's, and it lives on when the program ends, however it
// ends, with what it writes where it runs kept there. Like the player the
// desktop opens a finished file with, it gets the environment the user started
// the program with, entry by entry, whatever folders the program's start gave
// itself.

#include "mainwindow/Form1Fixture.h"
#include "platform/app.h"
#include "platform/ownfiles.h"
#include "platform/process.h"
#include "services/clsIniFile.h"
#include "services/ProgramSettings.h"
#include "support/ProcessSignal.h"
#include "support/ProgramWatch.h"
#include "support/QtPrinters.h"
#include "support/SecondCopy.h"

#include <signal.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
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

namespace {

class UsersProgramsTest : public Form1Test {
protected:
    void SetUp() override {
        if (IsSecondCopy()) UseFirstCopysProgramFolder();
    }

    // A program of the user's at path that keeps the environment it was
    // started with beside itself ("path.environ"), then tells its name; by paths
    // alone, as a shell takes the last of two PATHs.
    static void InstallEnvironmentKeeper(const QString& path) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        WriteTestProgram(path, "#!/bin/sh\n/bin/cat /proc/$$/environ >\"$0.environ\"\necho \"${0##*/}\" >'" +
                                   QFile::encodeName(AppPath()) + "/told'\n");
    }
};

// Starts the second copy in environment, entry by entry, as a program started
// so gets it: a variable named twice and an entry without "=" among them, in
// their order, where a QProcess would give each variable one value, sorted.
std::unique_ptr<QProcess> StartSecondCopyIn(QByteArrayList environment) {
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    QByteArrayList command{QFile::encodeName(QCoreApplication::applicationFilePath()),
                           QStringLiteral("--gtest_filter=%1.%2").arg(test.test_suite_name(), test.name()).toUtf8()};
    // Made before the fork: the child only starts the copy.
    std::vector<char*> arguments, entries;
    for (QByteArray& word : command) arguments.push_back(word.data());
    for (QByteArray& entry : environment) entries.push_back(entry.data());
    arguments.push_back(nullptr);
    entries.push_back(nullptr);
    auto copy = std::make_unique<QProcess>();
    copy->setChildProcessModifier([&arguments, &entries] {
        for (const int signal : {SIGXFSZ, SIGTERM, SIGHUP, SIGINT}) std::signal(signal, SIG_DFL);
        ::execve(arguments[0], arguments.data(), entries.data());
    });
    copy->setProcessChannelMode(QProcess::MergedChannels);
    copy->start(QFile::decodeName(command[0]), {QString::fromUtf8(command[1])});
    EXPECT_TRUE(copy->waitForStarted());
    return copy;
}

}  // namespace

// The program's start gives itself the account's home and drops the folders
// of $XDG_CONFIG_DIRS and $XDG_DATA_DIRS that all may write, telling so once:
// the subtitle converter and the desktop's opener of a finished file, found on
// the first of two PATHs as a shell finds it, still get the environment the
// program was started with, byte for byte: a variable named twice, an entry
// without "=" and the order of all as they came.
TEST_F(UsersProgramsTest, ProgramsTheUserStartsGetTheEnvironmentTheProgramWasStartedWith) {
    const QString open = AppPath() + "/open";
    if (IsSecondCopy()) {
        WriteTestFile(AppPath() + "/copy.environ", ReadTestFile("/proc/self/environ"));
        GiveTheProcessTheAccountsFolders(AppPath());  // as the program's start does
        EXPECT_EQ(qEnvironmentVariable("HOME"), AccountHome());
        EXPECT_EQ(qEnvironmentVariable("XDG_CONFIG_DIRS"), "/etc/xdg");
        const QString refused = "The program and the libraries it uses neither read nor write in the folder:\n" + open +
                                "\n\nOther accounts may change the folder:\n" + open;
        Dialogs().ExpectMessage(refused + "\n\n" + refused +
                                "\n\nMake it writable by this account alone:\nchmod go-w '" + open + "'");
        const auto form = Start();
        Dialogs().VerifyAllShown();
        form->mnuSrt2Divx_Click();
        OpenWithDefaultHandler(AppPath() + "/finished.divx");
        return;
    }
    ASSERT_TRUE(QDir().mkpath(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    ToldLines told(AppPath() + "/told");
    const QString converter = AppPath() + "/Sub2DivX.exe", opener = AppPath() + "/bin/xdg-open";
    InstallEnvironmentKeeper(converter);
    InstallEnvironmentKeeper(opener);
    const QByteArray folder = QFile::encodeName(AppPath()), shared = QFile::encodeName(open);
    const QByteArrayList set{QByteArray(kSharedProgramFolder) + "=" + folder,
                             "TMPDIR=" + folder,
                             "HOME=" + folder + "/elsewhere",
                             "XDG_CONFIG_HOME=" + folder + "/config",
                             "XDG_DATA_HOME=" + folder + "/data",
                             "XDG_STATE_HOME=" + folder + "/state",
                             "XDG_RUNTIME_DIR=" + folder,
                             "XDG_CONFIG_DIRS=" + shared + ":/etc/xdg",
                             "XDG_DATA_DIRS=" + shared + ":/usr/share"};
    QByteArrayList environment{"ORVELLINE_TWICE=first", "PATH=" + folder + "/bin:" + qgetenv("PATH")};
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray name = QByteArray(*entry).split('=').first() + '=';
        if (name != "PATH=" &&
            std::none_of(set.begin(), set.end(), [&](const QByteArray& e) { return e.startsWith(name); }))
            environment << *entry;
    }
    environment << set << "ORVELLINE_WITHOUT_VALUE"
                << "ORVELLINE_TWICE=second"
                << "PATH=/nowhere";
    ExpectPassed(*StartSecondCopyIn(environment));
    const QStringList started{told.Next(), told.Next()};
    EXPECT_TRUE(started.contains("Sub2DivX.exe") && started.contains("xdg-open")) << started.join(' ').toStdString();
    const QByteArray given = ReadTestFile(AppPath() + "/copy.environ");
    EXPECT_EQ(given, environment.join('\0') + '\0') << "the copy started as it was asked";
    EXPECT_EQ(ReadTestFile(converter + ".environ"), given);
    EXPECT_EQ(ReadTestFile(opener + ".environ"), given);
}
