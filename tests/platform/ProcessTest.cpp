#include "platform/endsignals.h"
#include "platform/process.h"
#include "support/QtPrinters.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <csignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>

TEST(Process, DefaultHandlerGetsAddressesAsTheyStandAndPathsAsFiles) {
    EXPECT_EQ(DefaultHandlerUrl("https://example.org/a?b=1").toString(), "https://example.org/a?b=1");
    EXPECT_EQ(DefaultHandlerUrl("mailto:someone@example.org").toString(), "mailto:someone@example.org");
    EXPECT_EQ(DefaultHandlerUrl("/tmp/a b;rm x.pdf").toLocalFile(), "/tmp/a b;rm x.pdf");
    EXPECT_EQ(DefaultHandlerUrl("docs\\help.html").toLocalFile(), QDir::current().absoluteFilePath("docs\\help.html"));
    // A file beside a linked folder's target, named through the link and "..".
    const QString root = TestProgramFolder();
    ASSERT_TRUE(QDir().mkpath(root + "/discs/deep") && QDir().mkpath(root + "/desk"));
    ASSERT_TRUE(QFile::link(root + "/discs/deep", root + "/desk/lnk"));
    EXPECT_EQ(DefaultHandlerUrl(root + "/desk/lnk/../disc.divx").toLocalFile(),
              QFileInfo(root + "/discs").canonicalFilePath() + "/disc.divx");
}

TEST(Process, RecorderReceivesRequestsInPlaceOfTheDesktop) {
    QStringList requests;
    SetOpenRequestRecorder([&](const QString& target) { requests << target; });
    OpenWithDefaultHandler("/tmp/x.txt");
    SetOpenRequestRecorder({});
    EXPECT_EQ(requests, QStringList{"/tmp/x.txt"});
}

TEST(Process, StartProgramHandsTheArgumentsOverAsTheyStand) {
    QList<QPair<QString, QStringList>> starts;
    SetStartProgramRecorder([&](const QString& program, const QStringList& arguments) {
        starts << qMakePair(program, arguments);
        return false;
    });
    EXPECT_FALSE(StartProgram("/opt/a b/Sub2DivX.exe"));
    EXPECT_FALSE(StartProgram("/usr/bin/notepad", {"x;rm y.log"}));
    SetStartProgramRecorder({});
    EXPECT_EQ(starts, (QList<QPair<QString, QStringList>>{{"/opt/a b/Sub2DivX.exe", {}},
                                                          {"/usr/bin/notepad", {"x;rm y.log"}}}));
}

TEST(Process, StartProgramReportsWhetherTheProgramStarted) {
    EXPECT_TRUE(StartProgram("/bin/true", {"a b"}));
    // No shell splits the name, so this is one missing file, not two commands.
    EXPECT_FALSE(StartProgram(QDir::tempPath() + "/missing program; true"));
}

// Once the program's end has begun, by a signal to end that its loop has not
// taken yet or by the run's own end, the desktop opens nothing and no program
// of the user's starts.
TEST(Process, NothingIsOpenedOrStartedOnceTheEndHasBegun) {
    QStringList requests;
    SetOpenRequestRecorder([&](const QString& target) { requests << target; });
    SetStartProgramRecorder([&](const QString& program, const QStringList&) {
        requests << program;
        return true;
    });
    for (const bool bySignal : {true, false}) {
        SCOPED_TRACE(bySignal ? "a signal not yet taken" : "the run's own end");
        const EndSignals ends([](int) { ADD_FAILURE() << "taken by a loop that does not run"; });
        if (bySignal) {
            ASSERT_EQ(std::raise(SIGTERM), 0);
        } else {
            EndSignals::EndAtOnceFromNow();
        }
        OpenWithDefaultHandler("/tmp/DoOverlays.log");
        EXPECT_FALSE(StartProgram("/opt/tools/Sub2DivX.exe"));
    }
    OpenWithDefaultHandler("/tmp/x.divx");
    SetOpenRequestRecorder({});
    EXPECT_EQ(requests, QStringList{"/tmp/x.divx"}) << "and from a new start on as before";
}
