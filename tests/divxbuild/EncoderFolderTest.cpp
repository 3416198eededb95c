// Where the encoders run and what they leave: an encoder that writes side
// files of fixed names where it runs, beside its input and beside its output,
// whichever folder the program was started from, leaves every file of the
// user's as it was and none of its own; and a file of the user's of such a
// name that comes beside the video during the encode stays.

#include "divxbuild/MenuVideoBuilders.h"
#include "platform/app.h"
#include "platform/avifile.h"
#include "services/ProgramSettings.h"
#include "support/DialogScript.h"
#include "support/MenuFixtures.h"
#include "support/QtPrinters.h"
#include "support/SideFileEncoder.h"
#include "support/StartedFrom.h"
#include "support/TestFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

class EncoderFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"out", "start", "tools", "pics"}) QDir(AppPath()).mkpath(folder);
        picture = AppPath() + "/pics/menu.jpg";
        ASSERT_TRUE(MakePictureFixture(picture, 64, 48, qRgb(200, 30, 30)));
    }

    static QString Out(const QString& name) { return AppPath() + "/out/" + name; }

    // An encoder of ours started by a script in tools/ with its arguments,
    // after the lines before and followed by the lines after it.
    static QString StandIn(const QString& name, const char* encoder, const QByteArray& before,
                           const QByteArray& after = "") {
        return WriteTestProgram(AppPath() + "/tools/" + name,
                                "#!/bin/sh\n" + before + '"' + encoder + "\" \"$@\" || exit\n" + after);
    }

    // The bytes of the user's file of a side file's name in folder: its own in each.
    static QByteArray UsersBytes(const QString& folder, const QString& name) {
        return "the user's " + name.toUtf8() + " in " + folder.toUtf8() + QByteArray("\0\x01\xff", 3);
    }
    // Bytes as a message shows them.
    static QString Shown(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

    // What folder holds: its files, or everything in the work folder.
    static QStringList Entries(const QString& folder) {
        const bool work = folder.endsWith("/tmp");
        QStringList names = QDir(folder).entryList(work ? QDir::AllEntries | QDir::NoDotAndDotDot : QDir::Files);
        names.sort();
        return names;
    }

    QString picture;
};

}  // namespace

// The stand-ins write the side files where they run, beside their input and
// beside their output, as an encoder the user chose may, over a file of that
// name that is there. The user's files of those names lie in the folder the
// program was started from, in the folder of the video and in the program folder.
TEST_F(EncoderFolderTest, AnEncodersSideFilesMeetNoFileOfTheUsersAndDoNotStay) {
    const QString cli = AppPath() + "/tools/side-cli";
    const QString virtualDub = AppPath() + "/tools/side-vdub";
    WriteSideFileEncoder(cli, CLI_EXE, EncoderKind::Cli);
    WriteSideFileEncoder(virtualDub, VIRTUALDUBMOD_EXE, EncoderKind::VirtualDub);
    const QString start = AppPath() + "/start";
    const QStringList folders{start, AppPath() + "/out", AppPath()};
    for (const QString& folder : folders)
        for (const QString& name : kSideFiles) WriteTestFile(folder + "/" + name, UsersBytes(folder, name));
    const struct {
        const char* encoder;
        int method;
        bool onlyVD, visibleCli;
        bool fromStart;  // the encoder and the video named from the start folder
    } cases[] = {
        {"cli.exe, hidden", 1, false, false, false},
        {"cli.exe in its visible batch", 1, false, true, false},
        {"VirtualDubMod re-encoding", 0, false, false, false},
        {"VirtualDubMod alone", 0, true, false, false},
        {"cli.exe named from the start folder", 1, false, false, true},
        {"VirtualDubMod named from the start folder", 0, false, false, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.encoder);
        Settings().cliPath = test.fromStart ? "../tools/side-cli" : cli;
        Settings().virtualDubPath = test.fromStart ? "../tools/side-vdub" : virtualDub;
        Settings().MethodForPicToMenu = test.method;
        Settings().UseOnlyVD = test.onlyVD;
        Settings().ShowDOScli = test.visibleCli;
        if (test.visibleCli) Dialogs().ExpectMessage("Press any key to continue . . .");
        {
            const StartedFrom started(start);
            ASSERT_TRUE(BuildAviFromPic(test.fromStart ? "../out/menu.avi" : Out("menu.avi"), picture, 25, ""));
        }
        Dialogs().VerifyAllShown();
        const auto video = AviFile::Open(Out("menu.avi"));
        ASSERT_TRUE(video);
        EXPECT_EQ(video->StreamInfo(0).length, test.onlyVD ? 125u : 126u);
        QFile::remove(Out("menu.avi"));
        for (const QString& folder : folders) {
            EXPECT_EQ(Entries(folder), kSideFiles) << folder.toStdString();
            for (const QString& name : kSideFiles)
                EXPECT_EQ(Shown(ReadTestFile(folder + "/" + name)), Shown(UsersBytes(folder, name)))
                    << folder.toStdString() << "/" << name.toStdString();
        }
        EXPECT_EQ(Entries(AppPath() + "/tmp"), QStringList()) << "the encoder's folder is gone with its side files";
    }
}

// The file comes while the encoder waits on a pipe; the encoder goes on once it is there.
TEST_F(EncoderFolderTest, AUsersFileCopiedBesideTheVideoDuringTheEncodeStays) {
    const QString copied = AppPath() + "/tools/copied";
    ASSERT_EQ(::mkfifo(QFile::encodeName(copied).constData(), 0600), 0);
    Settings().MethodForPicToMenu = 1;
    Settings().cliPath = StandIn("waiting-cli", CLI_EXE, "read line <\"" + QFile::encodeName(copied) + "\"\n");
    const QByteArray users = UsersBytes(AppPath() + "/out", "vid-0.avi");
    // Tied to the test, so that a build that returns before its wait leaves
    // nothing queued for a later test.
    const QObject whileItRuns;
    QTimer::singleShot(0, &whileItRuns, [&] {  // in the runner's wait, while the encoder runs
        WriteTestFile(Out("vid-0.avi"), users);
        const int pipe = ::open(QFile::encodeName(copied).constData(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(pipe, 0);
        EXPECT_EQ(::write(pipe, "copied\n", 7), 7);
        ::close(pipe);
    });
    ASSERT_TRUE(BuildAviFromPic(Out("menu.avi"), picture, 25, ""));
    EXPECT_EQ(Shown(ReadTestFile(Out("vid-0.avi"))), Shown(users));
    EXPECT_EQ(Entries(AppPath() + "/out"), QStringList({"menu.avi", "vid-0.avi"}));
}
