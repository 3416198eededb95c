// An encoder ends with the program that started it, all of it: a script of the
// user's that wraps the real encoder, which runs as the script's child, and
// what they started in a session of their own. Told to end or killed, the
// program takes them all with it, so that nothing they would have made comes
// into the user's folder afterwards, and the next Create takes their run's
// folder.

#include "divxbuild/BuildFiles.h"
#include "divxbuild/MenuVideoBuilders.h"
#include "platform/app.h"
#include "platform/endsignals.h"
#include "services/ProgramSettings.h"
#include "support/DialogScript.h"
#include "support/MenuFixtures.h"
#include "support/ProcessSignal.h"
#include "support/ProgramWatch.h"
#include "support/SecondCopy.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <cstring>
#include <iostream>
#include <map>
#include <QDir>
#include <QFile>

namespace {

// With the encoder's command line run hidden, or from its visible batch; the
// program ended by SIGTERM, as a session's end ends it, or killed.
class EncoderEndTest : public ::testing::TestWithParam<std::tuple<bool, int>> {
protected:
    void SetUp() override {
        if (IsSecondCopy()) return UseFirstCopysProgramFolder();
        for (const char* folder : {"out", "tools"}) QDir(AppPath()).mkpath(folder);
        ASSERT_TRUE(MakePictureFixture(Picture(), 64, 48, qRgb(30, 200, 30)));
    }

    static bool Visible() { return std::get<0>(GetParam()); }
    static int EndSignal() { return std::get<1>(GetParam()); }
    static QString Picture() { return AppPath() + "/menu.jpg"; }
    static QString Out(const QString& name) { return AppPath() + "/out/" + name; }
    static bool MakeVideo(const QString& encoder, const QString& name) {
        Settings().MethodForPicToMenu = 1;
        Settings().cliPath = encoder;
        Settings().ShowDOScli = Visible();
        if (Visible()) Dialogs().ExpectMessage("Press any key to continue . . .");
        return BuildAviFromPic(Out(name), Picture(), 25, "");
    }
    static QStringList RunFolders() {
        return QDir(WorkFolder()).entryList({"*.orvelline.run-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

}  // namespace

// The encoder, a script, tells its id, starts a helper in a session of its own
// that tells its id and lives on, and runs the real encoder as its child,
// which tells its id and works a long while before it encodes.
TEST_P(EncoderEndTest, EveryPartOfAnEncodeEndsWithTheProgram) {
    const QString encoder = AppPath() + "/tools/wrapped-cli";
    if (IsSecondCopy()) {
        // As the program takes a signal to end: its loops end, and so does the Create's wait.
        const EndSignals ends([](int) { QCoreApplication::exit(0); });
        Dialogs().AllowMessage("");  // what the stopped encode tells
        if (MakeVideo(encoder, "menu.avi")) std::cout << "the encode ended before the program" << std::endl;
        return;
    }
    ToldLines told(AppPath() + "/told");
    const WaitingPipe work(AppPath() + "/work");
    WriteTestProgram(encoder, "#!/bin/bash\nfolder='" + QFile::encodeName(AppPath()) + "'\n" + R"(
echo "wrapper $$" >"$folder/told"
setsid bash -c 'echo "helper $$" >"$0/told"; read -t 600 <>"$0/work"' "$folder" &
bash -c 'echo "encoder $$" >"$0/told"; read -t 600 <>"$0/work"; exec "$@"' "$folder" ")" CLI_EXE R"(" "$@"
)");
    WriteTestFile(Out("notes.txt"), "the user's");

    const std::unique_ptr<QProcess> program = StartSecondCopy();
    std::map<QString, pid_t> ids;
    for (int i = 0; i < 3; ++i) {
        const QStringList line = told.Next().split(' ');
        ASSERT_EQ(line.size(), 2);
        ids[line[0]] = pid_t(line[1].toInt());
    }
    const WatchedProcess wrapper(ids["wrapper"]), encoding(ids["encoder"]), helper(ids["helper"]);
    ASSERT_EQ(ParentOf(ids["encoder"]), ids["wrapper"]);
    ASSERT_EQ(::getsid(ids["helper"]), ids["helper"]) << "the helper leads a session of its own";
    const WatchedProcess guard(ParentOf(ids["wrapper"]));
    ASSERT_EQ(RunFolders().size(), 1);

    EXPECT_TRUE(SendSignal(*program, EndSignal()));
    ASSERT_TRUE(program->waitForFinished(kProcessWaitMs));
    EXPECT_FALSE(program->readAll().contains("the encode ended before the program"));
    EXPECT_TRUE(wrapper.EndsWithin(1000)) << "the wrapper outlived the program";
    EXPECT_TRUE(encoding.EndsWithin(1000)) << "the real encoder outlived the program";
    EXPECT_TRUE(helper.EndsWithin(1000)) << "the helper in a session of its own outlived the program";
    EXPECT_TRUE(guard.EndsWithin(kProcessWaitMs));
    EXPECT_EQ(QDir(AppPath() + "/out").entryList(QDir::Files), QStringList{"notes.txt"});

    ASSERT_TRUE(MakeVideo(CLI_EXE, "next.avi"));
    EXPECT_EQ(RunFolders(), QStringList()) << "the run's folder taken";
    EXPECT_EQ(ReadTestFile(Out("notes.txt")), "the user's");
}

INSTANTIATE_TEST_SUITE_P(Ends, EncoderEndTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(SIGTERM, SIGKILL)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
                             return std::string(std::get<0>(info.param) ? "Visible" : "Hidden") +
                                    (std::get<1>(info.param) == SIGTERM ? "Term" : "Kill");
                         });
