#include "platform/process.h"
#include "support/QtPrinters.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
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
