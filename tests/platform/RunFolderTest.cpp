// The folder of one run of an outside program: private, gone with all it holds
// (but never what its links lead to), and what a killed run left is taken by
// the next run folder made beside it, while a living run's folder, and the
// user's folders and links named like one, stay.

#include "platform/app.h"
#include "platform/runfolder.h"
#include "support/FileFaults.h"
#include "support/SecondCopy.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <iostream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>

namespace {

QStringList EntriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A folder of the user's, holding a file.
QString UsersFolder(const QString& path) {
    EXPECT_TRUE(QDir().mkpath(path));
    WriteTestFile(path + "/notes.txt", "the user's");
    return path;
}

// Puts the note a run folder bears on a folder; false where the file system keeps none.
bool Note(const QString& path, const QByteArray& name) {
    return ::setxattr(QFile::encodeName(path).constData(), "user.orvelline.run", name.constData(), size_t(name.size()),
                      0) == 0;
}

}  // namespace

TEST(RunFolder, IsPrivateAndGoesWithAllItHoldsButNotWhatItsLinksLeadTo) {
    const QString parent = AppPath() + "/tmp";
    ASSERT_TRUE(QDir().mkpath(parent));
    const QString outside = UsersFolder(AppPath() + "/outside");
    QString path;
    {
        RunFolder run(parent, "cli.exe");
        QString why;
        ASSERT_TRUE(run.Make(why)) << why.toStdString();
        path = run.Path();
        EXPECT_EQ(QFileInfo(path).path(), parent);
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith("cli.exe.orvelline.run-")) << path.toStdString();
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u) << "open to this user alone";
        WriteTestFile(run.File("vid-0.avi"), "left by the encoder");
        UsersFolder(run.File("deeper"));
        ASSERT_TRUE(QFile::link(outside, run.File("to a folder")));
        ASSERT_TRUE(QFile::link(outside + "/notes.txt", run.File("to a file")));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(EntriesOf(parent), QStringList());
    EXPECT_EQ(EntriesOf(outside), QStringList{"notes.txt"});
    EXPECT_EQ(ReadTestFile(outside + "/notes.txt"), "the user's");
}

// A run killed with its folder full, another copy's run still going, and the
// user's folders, links and files whose names or notes look like a run
// folder's: the next run folder made there takes the killed run's folder, and
// only it.
TEST(RunFolder, TheNextRunFolderTakesWhatAKilledRunLeftAndNothingElse) {
    if (IsSecondCopy()) UseFirstCopysProgramFolder();
    const QString parent = AppPath() + "/tmp";
    if (IsSecondCopy()) {
        RunFolder living(parent, "VirtualDubMod.exe");
        QString why;
        ASSERT_TRUE(living.Make(why)) << why.toStdString();
        WriteTestFile(living.File("vDub.vcf"), "the living run's");
        std::cout << "running in " << living.Path().toStdString() << std::endl;
        std::string line;
        std::getline(std::cin, line);  // until the first copy has looked
        EXPECT_EQ(ReadTestFile(living.File("vDub.vcf")), "the living run's");
        return;
    }
    ASSERT_TRUE(QDir().mkpath(parent));
    if (!Note(parent, "tmp")) GTEST_SKIP() << "this file system keeps no notes";
    ::removexattr(QFile::encodeName(parent).constData(), "user.orvelline.run");

    const int killed = StatusOfChild([&] {
        RunFolder run(parent, "cli.exe");
        QString why;
        if (!run.Make(why)) return 1;
        WriteTestFile(run.File("vid-0.avi"), "left by the encoder");
        UsersFolder(run.File("deeper"));
        ::raise(SIGKILL);
        return 2;
    });
    ASSERT_TRUE(WIFSIGNALED(killed)) << killed;
    const QStringList left = EntriesOf(parent);
    ASSERT_EQ(left.size(), 1) << "the killed run's folder";

    const std::unique_ptr<QProcess> copy = StartSecondCopy();
    QByteArray said;
    QString living;  // the folder the copy's run is in, once it has said it
    while (living.isEmpty() && copy->waitForReadyRead(60000)) {
        said += copy->readAll();
        const qsizetype at = said.indexOf("running in ");
        const qsizetype end = at < 0 ? -1 : said.indexOf('\n', at);
        if (end > 0) living = QString::fromUtf8(said.mid(at, end - at)).mid(11);
    }
    ASSERT_TRUE(QFileInfo(living).isDir()) << said.toStdString();

    const QStringList kept{
        UsersFolder(parent + "/cli.exe.orvelline.run-abc123"),   // the name alone
        UsersFolder(parent + "/cli.exe.orvelline.run-abc1234"),  // a name like it, noted
        UsersFolder(parent + "/notes"),                          // a note alone
        UsersFolder(parent + "/cli.exe.orvelline.run-xyz789"),   // noted with another's name
    };
    Note(parent + "/cli.exe.orvelline.run-abc1234", "cli.exe.orvelline.run-abc1234");
    Note(parent + "/notes", "notes");
    Note(parent + "/cli.exe.orvelline.run-xyz789", "cli.exe.orvelline.run-xyz780");
    // A link named as a run folder, to a folder that bears a run folder's very name and note elsewhere.
    const QString elsewhere = UsersFolder(AppPath() + "/elsewhere/cli.exe.orvelline.run-lnk001");
    ASSERT_TRUE(Note(elsewhere, "cli.exe.orvelline.run-lnk001"));
    ASSERT_TRUE(QFile::link(elsewhere, parent + "/cli.exe.orvelline.run-lnk001"));
    WriteTestFile(parent + "/cli.exe.orvelline.run-file01", "the user's");

    {
        RunFolder next(parent, "cli.exe");
        QString why;
        ASSERT_TRUE(next.Make(why)) << why.toStdString();
        EXPECT_FALSE(QFileInfo::exists(parent + "/" + left.first())) << "the killed run's folder is taken";
        for (const QString& folder : kept)
            EXPECT_EQ(ReadTestFile(folder + "/notes.txt"), "the user's") << folder.toStdString();
        EXPECT_TRUE(QFileInfo(parent + "/cli.exe.orvelline.run-lnk001").isSymLink());
        EXPECT_EQ(ReadTestFile(elsewhere + "/notes.txt"), "the user's");
        EXPECT_EQ(ReadTestFile(parent + "/cli.exe.orvelline.run-file01"), "the user's");
        EXPECT_EQ(ReadTestFile(living + "/vDub.vcf"), "the living run's");
    }
    copy->closeWriteChannel();
    ExpectPassed(*copy);
    EXPECT_FALSE(QFileInfo::exists(living)) << "gone with its run";
}
