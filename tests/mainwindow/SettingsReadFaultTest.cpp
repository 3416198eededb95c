// The built program's start where its settings file cannot be looked at or
// read, as a failing disk or file server fails one call of the system on it:
// the start reads the file anyway where it can, or says in a box that it
// could not; it never starts with the default settings without a word, which
// its Exit would then write over the user's own.

#include "support/BuiltProgram.h"
#include "support/GuardFaults.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <csignal>
#include <QProcess>

// Each look at and read of the settings file in the start failing once, in
// turn (strace fails the call): the start either reads the file, which its
// Exit then keeps, or tells in a box why it could not, writing nothing.
TEST(SettingsReadFault, EachFailedLookOrReadOfTheSettingsAtTheStartIsToldOrGoneRound) {
    if (const std::optional<std::string> why = NoTracing()) GTEST_SKIP() << *why;
    const QByteArray users = "[General]\nLang=Other\nShowRulers=0\n[RecentFiles]\nFilesCount=1\nFile1=/p/kept.xml\n";
    const QString settings = WriteProgramFile("Orvelline.ini", users);
    CopyProgramData(QString());  // before the watch on the language file
    ASSERT_TRUE(QFile::copy(ProgramFilePath("English.Orvelline.exe.xml"), ProgramFilePath("Other.Orvelline.exe.xml")));
    const struct {
        const char* call;
        int at;     // which of its calls on the file fails
        bool told;  // whether the start cannot but tell it
    } faults[] = {
        {"newfstatat", 1, false}, {"newfstatat", 2, false}, {"newfstatat", 3, false}, {"newfstatat", 4, false},
        {"newfstatat", 5, false}, {"openat", 1, true},      {"pread64", 1, true},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(std::string(fault.call) + " " + std::to_string(fault.at));
        WriteTestFile(settings, users);
        QFile::remove(AppPath() + "/Orvelline");  // copied anew at each start
        FileEvents language(ProgramFilePath("English.Orvelline.exe.xml"));
        QProcess program;
        // Traced from a process of strace's own, so that the program keeps the process started.
        ASSERT_TRUE(LaunchBuiltProgram(program, std::nullopt,
                                       {Strace(), "-D", "-f", "-qq", "-o", "/dev/null", "-P", settings, "-e",
                                        QString("inject=%1:error=EIO:when=%2").arg(fault.call).arg(fault.at)}));
        const std::optional<bool> told = StopsAtAMessage(program, language);
        ASSERT_TRUE(told.has_value());
        if (fault.told) { EXPECT_TRUE(*told); }
        ::kill(pid_t(program.processId()), *told ? SIGKILL : SIGTERM);
        ASSERT_TRUE(program.waitForFinished(kProcessWaitMs));
        const QByteArray kept = ReadTestFile(settings);
        EXPECT_TRUE(kept.startsWith("[General]\nLang=Other\nShowRulers=0\n") && kept.contains("\nFile1=/p/kept.xml"))
            << kept.toStdString();
    }
}
