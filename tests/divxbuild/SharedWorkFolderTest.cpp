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

// Where another account took the user's name in a shared "tmp", the user's
// folder beside it is known by what no other account can make: a folder of the
// user's id, a dot and six letters, the user's and open to the user alone, the
// first of them by name, and it stays the user's folder when that name is free
// again, so that every build finds the same one. The folder a build makes there
// is made so whatever the umask; a folder of that name that another account
// made, or the user made open to others, is passed over and left as it was.
TEST_F(SharedWorkFolderTest, TheFolderBesideATakenNameIsTheUsersOwnAndTheFirstByName) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can make a name another account's";
    const auto folder = [](const QString& path, mode_t mode, uid_t owner) {
        ASSERT_TRUE(QDir().mkpath(path));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, owner), 0);
    };
    const uid_t user = ::geteuid();
    const auto taken = [&] { folder(Own(), 0777, kOtherAccount); };  // the user's name, taken ahead
    const struct {
        const char* what;
        std::function<void(const QString& own)> make;  // what "tmp" holds before the builds
        QString chosen;                                // the folder the builds work in; empty: one they make
        mode_t umask;
    } cases[] = {
        {"none yet, a umask that takes the user's own writing", [&](const QString&) { taken(); }, {}, 0277},
        {"another account's folder of that kind",
         [&](const QString& own) {
             taken();
             folder(own + ".Aaaaaa", 0700, kOtherAccount);
         },
         {},
         022},
        {"a folder of the user's of that name that others may read",
         [&](const QString& own) {
             taken();
             folder(own + ".Aaaaaa", 0755, user);
         },
         {},
         022},
        {"several of the user's, made in no order of their names",
         [&](const QString& own) {
             taken();
             for (const char* name : {".Mmmmmm", ".Zzzzzz", ".Qqqqqq", ".Hhhhhh", ".Tttttt", ".Ffffff", ".Wwwwww",
                                      ".Bbbbbb", ".Kkkkkk", ".Rrrrrr"})
                 folder(own + name, 0700, user);
         },
         ".Bbbbbb", 022},
        {"the user's, where the name is free again", [&](const QString& own) { folder(own + ".Kkkkkk", 0700, user); },
         ".Kkkkkk", 022},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Tmp()).removeRecursively();
        folder(Tmp(), 01777, user);
        c.make(Own());
        if (HasFailure()) return;
        const QStringList before = Below(Tmp());
        const mode_t umask = ::umask(c.umask);
        QStringList chosen;
        for (int build = 1; build <= 2; ++build) {
            runs.clear();
            mnuCreateDivX_Click(*form);
            chosen << WorkFolder();
            EXPECT_EQ(runs, QStringList({chosen.last() + "/DoOverlays.bat", chosen.last() + "/FinalDivX.bat"}));
        }
        ::umask(umask);
        EXPECT_EQ(chosen.last(), chosen.first()) << "found again";
        if (!c.chosen.isEmpty()) { EXPECT_EQ(chosen.first(), Own() + c.chosen); }
        EXPECT_TRUE(chosen.first().startsWith(Own() + ".")) << chosen.first().toStdString();
        EXPECT_EQ(ModeOf(chosen.first()), 0700u);
        QStringList after = Below(Tmp());
        after.removeIf([&](const QString& path) { return path.startsWith(chosen.first() + "/"); });
        if (c.chosen.isEmpty()) after.removeOne(chosen.first());
        EXPECT_EQ(after, before) << "one folder made, and nothing else touched";
    }
}

// The work folder is chosen once a build: a folder of the user's that comes
// beside it while the build runs, first by name (another copy that made its
// own beside the taken name at the same moment), takes none of the build's
// files and changes none of its lines.
TEST_F(SharedWorkFolderTest, ABuildKeepsToTheFolderItChose) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can make a name another account's";
    ASSERT_TRUE(QDir().mkpath(Own()));
    ASSERT_EQ(::chmod(QFile::encodeName(Tmp()).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Own()).constData(), 0777), 0);
    ASSERT_EQ(::chown(QFile::encodeName(Own()).constData(), kOtherAccount, kOtherAccount), 0);
    const QString first = Own() + ".000000";  // no name of the random letters comes before it
    SetRunAndWaitRecorder([&](const QString& commandLine, WindowStyle) {
        if (runs.isEmpty()) {
            EXPECT_TRUE(QDir().mkpath(first));
            EXPECT_EQ(::chmod(QFile::encodeName(first).constData(), 0700), 0);
        }
        runs << commandLine;
        WriteOutputs(commandLine);
        return Succeeded();
    });
    mnuCreateDivX_Click(*form);
    const QString work = QFileInfo(runs.value(0)).path();
    EXPECT_NE(work, first);
    EXPECT_EQ(runs, QStringList({work + "/DoOverlays.bat", work + "/FinalDivX.bat"}));
    EXPECT_TRUE(opened.value(0).endsWith(".divx")) << "built";
    EXPECT_EQ(Below(first), QStringList());
    EXPECT_EQ(Below(work), QStringList({work + "/.lock "})) << "the build's files taken by its clean-up";
}
