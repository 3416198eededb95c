// The work folder is a folder the program made for it and knows by the mark it
// made in it: "tmp" where the program made it and nobody else may write in it,
// else a folder of the user's own in it, open to the user alone. A folder of
// the user's, the work folder the user kept under another name, or a copy of
// it is never the work folder, and nothing in it is touched. Where another
// account may write in "tmp", or it is another's, a folder in that place that
// another account could write in or rename is refused with what is wrong and
// what to do, and nothing is written there or where it leads.

#include "BuildFixture.h"

#include "divxbuild/CreateDivX.h"
#include "platform/files.h"
#include "support/OtherAccount.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <QDirIterator>
#include <QRegularExpression>

namespace {

// Another account's user id, for folders made its own.
constexpr uid_t kOtherAccount = 4301;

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

    // Whether path is a folder beside the user's name: the user's id, a dot and six letters or digits.
    static bool IsBeside(const QString& path) {
        return QRegularExpression(
                   QRegularExpression::anchoredPattern(QRegularExpression::escape(Own()) + "\\.[A-Za-z0-9]{6}"))
            .match(path)
            .hasMatch();
    }

    // Every path below folder but what lies in the folder work, links not
    // followed, with what each file holds.
    static QStringList Below(const QString& folder, const QString& work = QString()) {
        const QString in = work.isEmpty() ? QString() : QFileInfo(work).canonicalFilePath();
        QStringList paths;
        QDirIterator below(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (below.hasNext()) {
            const QString path = below.next();
            const QString real = QFileInfo(below.fileInfo().path()).canonicalFilePath() + "/" + below.fileName();
            if (!in.isEmpty() && (real == in || real.startsWith(in + "/"))) continue;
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

    static void Folder(const QString& path, mode_t mode) {
        ASSERT_TRUE(QDir().mkpath(path));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }

    // A folder of the user's that holds files of the names a build gives its own.
    static void UsersFolder(const QString& path) {
        Folder(path, 0700);
        for (const char* name : {"DoOverlays.bat", "FinalDivX.bat", "project.xml", "linkerfile59.txt", "notes.txt"})
            WriteTestFile(path + "/" + name, "the user's");
    }

    // The folder made as another copy of the program made it at the same
    // moment: bearing the mark the program makes in the folder it makes.
    static void MadeByTheProgram(const QString& path) {
        Folder(path, 0700);
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
        WriteTestFile(path + "/" + WorkFolderLockName(),
                      QFile::encodeName(QFileInfo(path).fileName()) + "\n" + QByteArray::number(status.st_ino) + "\n");
    }

    // A build that keeps its files, in a folder of its own in tmp writable by all.
    void BuildKeepingItsFiles() {
        Folder(Tmp(), 01777);
        Settings().deleteTemp = false;
        mnuCreateDivX_Click(*form);
        Settings().deleteTemp = true;
        runs.clear();
        ASSERT_EQ(WorkFolder(), Own());
    }
};

// The folder a build works in: a fixed one, relative to the program folder, or
// one it makes beside the user's name.
const QString kBeside = QStringLiteral("{beside}");

struct WorkFolderCase {
    const char* what;
    std::function<void()> make;
    QString folder;   // the work folder the build uses; empty where refused
    QString refusal;  // the start of the message (Filled)
};

}  // namespace

TEST_F(SharedWorkFolderTest, TheBuildWorksInAFolderOfItsOwnOnlyItsUserCanWriteInAndRename) {
    const QString users = AppPath() + "/users";  // a folder of the user's, where a link may lead
    const QString own = QString::number(::geteuid());
    const WorkFolderCase cases[] = {
        {"tmp not there yet", [] {}, "tmp", {}},
        {"tmp the user's alone, made by the user", [&] { UsersFolder(Tmp()); }, "tmp/" + own, {}},
        {"tmp a link to a folder of the user's",
         [&] {
             UsersFolder(users);
             ASSERT_TRUE(QFile::link(users, Tmp()));
         },
         "tmp/" + own,
         {}},
        {"tmp whose mark the user took away",
         [&] {
             HoldWorkFolder();
             ASSERT_TRUE(QFile::remove(Tmp() + "/" + WorkFolderLockName()));
             WriteTestFile(Tmp() + "/notes.txt", "the user's");
         },
         "tmp/" + own,
         {}},
        {"tmp of the user's, the program folder's group may write in it",
         [&] {
             Folder(AppPath(), 0775);  // as a umask of 002 leaves it; who may write there may replace the program
             Folder(Tmp(), 0755);
         },
         "tmp/" + own,
         {}},
        {"tmp writable by all, sticky", [&] { Folder(Tmp(), 01777); }, "tmp/" + own, {}},
        {"tmp writable by its group, sticky", [&] { Folder(Tmp(), 03775); }, "tmp/" + own, {}},
        {"a folder of the user's beside the name, the name free",
         [&] {
             Folder(Tmp(), 01777);
             UsersFolder(Own() + ".photos");
         },
         "tmp/" + own,
         {}},
        {"the work folder, its files kept, that the user kept under another name",
         [&] {
             BuildKeepingItsFiles();
             ASSERT_TRUE(QDir().rename(Own(), Own() + ".backup"));
         },
         "tmp/" + own,
         {}},
        {"the own folder a folder of the user's",
         [&] {
             Folder(Tmp(), 01777);
             UsersFolder(Own());
         },
         kBeside,
         {}},
        {"the own folder a link to a folder of the user's",
         [&] {
             Folder(Tmp(), 01777);
             UsersFolder(users);
             ASSERT_TRUE(QFile::link(users, Own()));
         },
         kBeside,
         {}},
        {"the own folder a file",
         [&] {
             Folder(Tmp(), 01777);
             WriteTestFile(Own(), "the user's");
         },
         kBeside,
         {}},
        {"tmp the user's, writable by all, not sticky",
         [&] { Folder(Tmp(), 0777); },
         {},
         "Other accounts can rename what the folder {tmp} holds, {own} among it, and so lead the program's files "
         "elsewhere: its group or everyone may write in it, and it has no sticky bit (its mode is 0777). Make it "
         "writable by you alone (chmod go-w \"{tmp}\") and try again."},
        {"tmp the user's, writable by its group (a umask of 002), not sticky",
         [&] { Folder(Tmp(), 0775); },
         {},
         "Other accounts can rename what the folder {tmp} holds, {own} among it, and so lead the program's files "
         "elsewhere: its group or everyone may write in it, and it has no sticky bit (its mode is 0775). Make it "
         "writable by you alone (chmod go-w \"{tmp}\") and try again."},
        {"tmp writable by its group, not sticky",
         [&] { Folder(Tmp(), 02775); },
         {},
         "Other accounts can rename what the folder {tmp} holds, {own} among it"},
        {"tmp a link that leads nowhere",
         [&] { ASSERT_TRUE(QFile::link(users + "/gone", Tmp())); },
         {},
         "The work folder cannot be made: {tmp}\r\n" + SystemErrorText(ENOENT)},
        {"tmp a link that leads round in a loop",
         [&] {
             ASSERT_TRUE(QFile::link(Tmp() + ".2", Tmp()));
             ASSERT_TRUE(QFile::link(Tmp(), Tmp() + ".2"));
         },
         {},
         "The work folder cannot be made: {tmp}\r\n" + SystemErrorText(ELOOP)},
        {"the own folder, made by the program, opened to its group by the user",
         [&] {
             Folder(Tmp(), 01777);
             HoldWorkFolder();
             Folder(Own(), 0770);
         },
         {},
         "Other accounts may write in the folder {own} (its mode is 0770): the program works only in a folder no other "
         "account can write in. Make it writable by you alone (chmod go-w \"{own}\") and try again."},
        {"a copy of a record of another folder's builds, with the files it names",
         [&] {
             BuildKeepingItsFiles();
             ASSERT_TRUE(QDir().rename(Own(), users));
             HoldWorkFolder();
             for (const QString& name : QDir(users).entryList(QDir::Files | QDir::Hidden))
                 if (name != WorkFolderLockName()) { ASSERT_TRUE(QFile::copy(users + "/" + name, Own() + "/" + name)); }
         },
         {},
         "The build's record of its files cannot be written: {own}/.orvelline.build\r\nIt names the files of another "
         "folder's builds. Move it out of the work folder and try again."},
    };
    for (const WorkFolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        if (HasFailure()) return;
        runs.clear();
        const QStringList before = Below(Tmp()) + Below(users);
        if (c.folder.isEmpty()) {
            Dialogs().ExpectMessage("The DivX file was not created.\r\n" + Filled(c.refusal));
            mnuCreateDivX_Click(*form);
            Dialogs().VerifyAllShown();
            EXPECT_TRUE(runs.isEmpty());
            EXPECT_EQ(Below(Tmp()) + Below(users), before) << "nothing made there or where it leads";
        } else {
            mnuCreateDivX_Click(*form);
            const QString work = WorkFolder();
            if (c.folder == kBeside) {
                EXPECT_TRUE(IsBeside(work)) << work.toStdString();
            } else {
                EXPECT_EQ(work, AppPath() + "/" + c.folder);
            }
            EXPECT_EQ(runs, QStringList({work + "/DoOverlays.bat", work + "/FinalDivX.bat"}));
            if (work != Tmp()) { EXPECT_EQ(ModeOf(work), 0700u) << "open to the user alone"; }
            EXPECT_EQ(Below(Tmp(), work) + Below(users, work), before) << "nothing touched but in its own folder";
        }
        Folder(AppPath(), 0700);
        QFile::remove(Tmp());
        QFile::remove(Tmp() + ".2");
        ASSERT_TRUE(QDir(Tmp()).removeRecursively() || !NameTaken(Tmp()));
        QDir(users).removeRecursively();
    }
}

// A "tmp" of another account, whose owner may rename what it holds, is
// refused. The superuser alone can give a folder to another account.
TEST_F(SharedWorkFolderTest, ATmpOfAnotherAccountIsRefused) {
    if (const std::optional<std::string> why = CannotActAs(kOtherAccount)) GTEST_SKIP() << *why;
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
// folder lies beside it: a folder the program made there, of the user's id, a
// dot and six letters, the first of them by name, and it stays the user's
// folder when that name is free again, so that every build finds the same
// one. The folder a build makes there is made so whatever the umask; a folder
// of that name that another account made, or the user, or one the program
// made that the user renamed, is passed over and left as it was.
TEST_F(SharedWorkFolderTest, TheFolderBesideATakenNameIsTheOneTheProgramMadeAndTheFirstByName) {
    if (const std::optional<std::string> why = CannotActAs(kOtherAccount)) GTEST_SKIP() << *why;
    const auto folder = [](const QString& path, mode_t mode, uid_t owner) {
        ASSERT_TRUE(QDir().mkpath(path));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, owner), 0);
    };
    const auto taken = [&] { folder(Own(), 0777, kOtherAccount); };  // the user's name, taken ahead
    QString made;                                                    // the folder a build made before the builds
    const auto build = [&] {
        mnuCreateDivX_Click(*form);
        made = WorkFolder();
    };
    const struct {
        const char* what;
        std::function<void(const QString& own)> make;  // what "tmp" holds before the builds
        std::function<QString()> chosen;               // the folder the builds work in; empty: one they make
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
        {"a folder of the user's of that kind, made by the user",
         [&](const QString& own) {
             taken();
             UsersFolder(own + ".000old");
         },
         {},
         022},
        {"the folder a build made, and a folder of the user's of that kind that comes first",
         [&](const QString& own) {
             taken();
             build();
             UsersFolder(own + ".000old");
         },
         [&] { return made; }, 022},
        {"the folder a build made, which the user renamed",
         [&](const QString& own) {
             taken();
             build();
             ASSERT_TRUE(QDir().rename(made, own + ".000old"));
         },
         {},
         022},
        {"several the program made at once, in no order of their names",
         [&](const QString& own) {
             taken();
             for (const char* name : {".Mmmmmm", ".Zzzzzz", ".Qqqqqq", ".Hhhhhh", ".Tttttt", ".Ffffff", ".Wwwwww",
                                      ".Bbbbbb", ".Kkkkkk", ".Rrrrrr"})
                 MadeByTheProgram(own + name);
         },
         [] { return Own() + ".Bbbbbb"; }, 022},
        {"the folder a build made, where the name is free again",
         [&](const QString& own) {
             taken();
             build();
             ASSERT_TRUE(QDir(own).removeRecursively());
         },
         [&] { return made; }, 022},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Tmp()).removeRecursively();
        folder(Tmp(), 01777, ::geteuid());
        c.make(Own());
        if (HasFailure()) return;
        const QString expected = c.chosen ? c.chosen() : QString();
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
        if (!expected.isEmpty()) { EXPECT_EQ(chosen.first(), expected); }
        EXPECT_TRUE(IsBeside(chosen.first())) << chosen.first().toStdString();
        EXPECT_EQ(ModeOf(chosen.first()), 0700u);
        // A folder there before holds as it did: the mark and the lock alone, its build's files taken.
        EXPECT_EQ(expected.isEmpty() ? Below(Tmp(), chosen.first()) : Below(Tmp()), before)
            << "one folder made at most, and nothing else touched";
    }
}

// The work folder is chosen once a build: a folder the program made beside it
// that comes while the build runs, first by name (another copy that made its
// own beside the taken name at the same moment), takes none of the build's
// files and changes none of its lines.
TEST_F(SharedWorkFolderTest, ABuildKeepsToTheFolderItChose) {
    if (const std::optional<std::string> why = CannotActAs(kOtherAccount)) GTEST_SKIP() << *why;
    ASSERT_TRUE(QDir().mkpath(Own()));
    ASSERT_EQ(::chmod(QFile::encodeName(Tmp()).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Own()).constData(), 0777), 0);
    ASSERT_EQ(::chown(QFile::encodeName(Own()).constData(), kOtherAccount, kOtherAccount), 0);
    const QString first = Own() + ".000000";  // no name of the random letters comes before it
    QStringList made;
    SetRunAndWaitRecorder([&](const QString& commandLine, WindowStyle) {
        if (runs.isEmpty()) {
            MadeByTheProgram(first);
            made = Below(first);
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
    EXPECT_EQ(Below(first), made);
    EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{WorkFolderLockName()})
        << "the build's files taken by its clean-up";
}
