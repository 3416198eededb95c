// An encoder ends with the program that started it: a kill of the program
// during an encode ends the encoder at once, so that nothing it would have
// made comes into the user's folder afterwards; and a program the encoder
// started, which lives on, keeps the run's folder from the next Create's sweep
// until it ends.

#include "divxbuild/BuildFiles.h"
#include "divxbuild/MenuVideoBuilders.h"
#include "platform/app.h"
#include "services/ProgramSettings.h"
#include "support/DialogScript.h"
#include "support/MenuFixtures.h"
#include "support/ProcessSignal.h"
#include "support/ProgramWatch.h"
#include "support/SecondCopy.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <map>
#include <QDir>
#include <QFile>

namespace {

// With the encoder's command line run hidden, or from its visible batch.
class EncoderEndTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (IsSecondCopy()) return UseFirstCopysProgramFolder();
        for (const char* folder : {"tmp", "out", "tools"}) QDir(AppPath()).mkpath(folder);
        ASSERT_TRUE(MakePictureFixture(Picture(), 64, 48, qRgb(30, 200, 30)));
    }

    static QString Picture() { return AppPath() + "/menu.jpg"; }
    static QString Out(const QString& name) { return AppPath() + "/out/" + name; }
    static bool MakeVideo(const QString& encoder, const QString& name) {
        Settings().MethodForPicToMenu = 1;
        Settings().cliPath = encoder;
        Settings().ShowDOScli = GetParam();
        if (GetParam()) Dialogs().ExpectMessage("Press any key to continue . . .");
        return BuildAviFromPic(Out(name), Picture(), 25, "");
    }
    static QStringList RunFolders() {
        return QDir(WorkFolder()).entryList({"*.orvelline.run-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

}  // namespace

// The encoder, a script, tells its id and starts a helper that tells its own
// and lives on; then it works a long while before it writes the video.
TEST_P(EncoderEndTest, AKillOfTheProgramEndsTheEncoderAndWhatOfItsRunLivesKeepsItsFolder) {
    const QString encoder = AppPath() + "/tools/slow-cli";
    if (IsSecondCopy()) {
        MakeVideo(encoder, "menu.avi");
        ADD_FAILURE() << "the encode ended before the program was killed";
        return;
    }
    ToldLines told(AppPath() + "/told");
    const WaitingPipe work(AppPath() + "/work");
    WriteTestFile(encoder, "#!/bin/bash\nfolder='" + QFile::encodeName(AppPath()) + "'\n" +
                               R"(( echo "helper $BASHPID" >"$folder/told"; read -t 600 <>"$folder/work" ) &
echo "encoder $$" >"$folder/told"
read -t 600 <>"$folder/work"
exec ")" CLI_EXE R"(" "$@"
)");
    ASSERT_TRUE(QFile::setPermissions(encoder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    WriteTestFile(Out("notes.txt"), "the user's");

    const std::unique_ptr<QProcess> program = StartSecondCopy();
    std::map<QString, pid_t> ids;
    for (int i = 0; i < 2; ++i) {
        const QStringList line = told.Next().split(' ');
        ASSERT_EQ(line.size(), 2);
        ids[line[0]] = pid_t(line[1].toInt());
    }
    const WatchedProcess encoding(ids["encoder"]), helper(ids["helper"]);
    const QStringList running = RunFolders();
    ASSERT_EQ(running.size(), 1);

    EXPECT_TRUE(SendSignal(*program, SIGKILL));
    ASSERT_TRUE(program->waitForFinished(kProcessWaitMs));
    EXPECT_TRUE(encoding.EndsWithin(1000)) << "the encoder outlived the program";
    encoding.End();
    EXPECT_EQ(QDir(AppPath() + "/out").entryList(QDir::Files), QStringList{"notes.txt"});

    ASSERT_TRUE(MakeVideo(CLI_EXE, "next.avi"));
    EXPECT_EQ(RunFolders(), running) << "taken while the helper of its run lives";
    helper.End();
    ASSERT_TRUE(MakeVideo(CLI_EXE, "next.avi"));
    EXPECT_EQ(RunFolders(), QStringList()) << "taken once nothing of its run lives";
    EXPECT_EQ(ReadTestFile(Out("notes.txt")), "the user's");
}

INSTANTIATE_TEST_SUITE_P(ShowDOScli, EncoderEndTest, ::testing::Bool());
