// The work folder where the program folder's "tmp" is shared: where another
// account may write in "tmp", or it is another's, the build works in a folder
// of the user's own in it, open to the user alone; a folder in that place that
// another account could write in or rename, or that leads elsewhere, is
// refused with what is wrong and what to do, and nothing is written there or
// where it leads. A "tmp" that is the user's and nobody else's is the work
// folder itself, as it always was.

#include "BuildFixture.h"

#include "divxbuild/CreateDivX.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <QDirIterator>

namespace {

// Another account's user id, for folders made its own.
constexpr uid_t kOtherAccount = 4242;

class SharedWorkFolderTest : public BuildTest {
protected:
    void SetUp() override {
        BuildTest::SetUp();
        WriteTestFile(AppPath() + "/DivXMux.exe", "the program's muxer");
        OpenBuildProject();
        QDir(Tmp()).removeRecursively();
    }

    static QString Tmp() { return AppPath() + "/tmp"; }
    static QString Own() { return Tmp() + "/" + QString::number(::geteuid()); }

    // Every path below folder, links not followed, with what each file holds.
    static QStringList Below(const QString& folder) {
        QStringList paths;
        QDirIterator below(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (below.hasNext()) {
            const QString path = below.next();
            paths << path + (below.fileInfo().isFile() && !below.fileInfo().isSymLink() ? " " + ReadTestFile(path)
                                                                                        : QByteArray());
        }
        paths.sort();
        return paths;
    }

    // A message with "{tmp}" and "{own}" standing for "tmp" and the own folder.
    static QString Filled(QString text) { return text.replace("{tmp}", Tmp()).replace("{own}", Own()); }

    static mode_t ModeOf(const QString& path) {
        struct stat status {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
        return status.st_mode & 07777;
    }
};

struct WorkFolderCase {
    const char* what;
    std::function<void(const QString& tmp, const QString& own)> make;
    QString folder;   // the work folder the build uses, relative to the program folder; empty where refused
    QString refusal;  // the start of the message (Filled)
};

}  // namespace

TEST_F(SharedWorkFolderTest, TheBuildWorksInAFolderOnlyItsUserCanWriteInAndRename) {
    const QString users = AppPath() + "/users";  // a folder of the user's, where a link may lead
    const auto folder = [](const QString& path, mode_t mode) {
        ASSERT_TRUE(QDir().mkpath(path));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    };
    const QString own = QString::number(::geteuid());
    const WorkFolderCase cases[] = {
        {"tmp the user's alone", [&](const QString& tmp, const QString&) { folder(tmp, 0700); }, "tmp", {}},
        {"tmp a link to a folder of the user's",
         [&](const QString& tmp, const QString&) {
             folder(users, 0755);
             ASSERT_TRUE(QFile::link(users, tmp));
         },
         "tmp",
         {}},
        {"tmp not there yet", [](const QString&, const QString&) {}, "tmp", {}},
        {"tmp the user's alone, the program folder's group may write in it",
         [&](const QString& tmp, const QString&) {
             folder(AppPath(), 0775);  // as a umask of 002 leaves it; who may write there may replace the program
             folder(tmp, 0755);
         },
         "tmp",
         {}},
        {"tmp writable by all, sticky",
         [&](const QString& tmp, const QString&) { folder(tmp, 01777); },
         "tmp/" + own,
         {}},
        {"tmp writable by its group, sticky",
         [&](const QString& tmp, const QString&) { folder(tmp, 03775); },
         "tmp/" + own,
         {}},
        {"tmp the user's, writable by all, not sticky",
         [&](const QString& tmp, const QString&) { folder(tmp, 0777); },
         {},
         "Other accounts can rename what the folder {tmp} holds, {own} among it, and so lead the program's files "
         "elsewhere: its group or everyone may write in it, and it has no sticky bit (its mode is 0777). Make it "
         "writable by you alone (chmod go-w \"{tmp}\") and try again."},
        {"tmp the user's, writable by its group (a umask of 002), not sticky",
         [&](const QString& tmp, const QString&) { folder(tmp, 0775); },
         {},
         "Other accounts can rename what the folder {tmp} holds, {own} among it, and so lead the program's files "
         "elsewhere: its group or everyone may write in it, and it has no sticky bit (its mode is 0775). Make it "
         "writable by you alone (chmod go-w \"{tmp}\") and try again."},
        {"tmp writable by its group, not sticky",
         [&](const QString& tmp, const QString&) { folder(tmp, 02775); },
         {},
         "Other accounts can rename what the folder {tmp} holds, {own} among it"},
        {"tmp a link that leads nowhere",
         [&](const QString& tmp, const QString&) { ASSERT_TRUE(QFile::link(users + "/gone", tmp)); },
         {},
         "The work folder cannot be made: {tmp}\r\nNo such file or directory"},
        {"tmp a link that leads round in a loop",
         [&](const QString& tmp, const QString&) {
             ASSERT_TRUE(QFile::link(tmp + ".2", tmp));
             ASSERT_TRUE(QFile::link(tmp, tmp + ".2"));
         },
         {},
         "The work folder cannot be made: {tmp}\r\nToo many levels of symbolic links"},
        {"the own folder a link to a folder of the user's",
         [&](const QString& tmp, const QString& own) {
             folder(tmp, 01777);
             folder(users, 0700);
             ASSERT_TRUE(QFile::link(users, own));
         },
         {},
         "{own} is a link, where the program works only in a folder of your own. Remove the link and try again."},
        {"the own folder writable by its group",
         [&](const QString& tmp, const QString& own) {
             folder(tmp, 01777);
             folder(own, 0770);
         },
         {},
         "Other accounts may write in the folder {own} (its mode is 0770): the program works only in a folder no other "
         "account can write in. Make it writable by you alone (chmod go-w \"{own}\") and try again."},
        {"the own folder a file",
         [&](const QString& tmp, const QString& own) {
             folder(tmp, 01777);
             WriteTestFile(own, "the user's");
         },
         {},
         "The folder {own} cannot be opened: Not a directory"},
    };
    for (const WorkFolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(Tmp(), Own());
        if (HasFailure()) return;
        runs.clear();
        if (c.folder.isEmpty()) {
            const QStringList before = Below(Tmp()) + Below(users);
            Dialogs().ExpectMessage("The DivX file was not created.\r\n" + Filled(c.refusal));
            mnuCreateDivX_Click(*form);
            Dialogs().VerifyAllShown();
            EXPECT_TRUE(runs.isEmpty());
            EXPECT_EQ(Below(Tmp()) + Below(users), before) << "nothing made there or where it leads";
        } else {
            const QString work = AppPath() + "/" + c.folder;
            mnuCreateDivX_Click(*form);
            EXPECT_EQ(WorkFolder(), work);
            EXPECT_EQ(runs, QStringList({work + "/DoOverlays.bat", work + "/FinalDivX.bat"}));
            if (work != Tmp()) {
                EXPECT_EQ(ModeOf(work) & 0777, 0700u) << "open to the user alone";
                EXPECT_EQ(QDir(Tmp()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                          QStringList{own});
            }
        }
        QFile::remove(Tmp());
        QFile::remove(Tmp() + ".2");
        ASSERT_TRUE(QDir(Tmp()).removeRecursively() || !NameTaken(Tmp()));
        QDir(users).removeRecursively();
    }
}

// A "tmp" of another account, whose owner may rename what it holds, is
// refused. The superuser alone can give a folder to another account.
TEST_F(SharedWorkFolderTest, ATmpOfAnotherAccountIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a folder to another account";
    ASSERT_TRUE(QDir().mkpath(Own()));
    ASSERT_EQ(::chmod(QFile::encodeName(Tmp()).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Own()).constData(), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(Tmp()).constData(), kOtherAccount, kOtherAccount), 0);
    Dialogs().ExpectMessage("The DivX file was not created.\r\n" +
                            Filled("The folder {tmp} belongs to another account (user id " +
                                   QString::number(kOtherAccount) +
                                   "), which can rename what it holds, {own} among it, and so lead the program's files "
                                   "elsewhere. Have it given to the superuser (root) and try again."));
    mnuCreateDivX_Click(*form);
    Dialogs().VerifyAllShown();
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(QDir(Own()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}
