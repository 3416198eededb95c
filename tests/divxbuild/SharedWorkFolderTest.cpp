// The work folder is a folder the program made for it and knows by the mark it
// made in it. The program folder's owner works in "tmp" where the program made
// it, or makes it, and nobody else may write in it; any other account, and the
// owner where "tmp" cannot be made or is not the program's alone, in
// "Orvelline/tmp" in its cache folder, made the first time and told once,
// judged the account's own as its settings file is. A folder of the user's, the
// work folder the user kept under another name, or a copy of it is never the
// work folder, and nothing in it is touched. Where the account's own work
// folder, or the way to it, is one another account could change, or one the
// program did not make, the build is refused with what is wrong and what to
// do, and nothing is written there or where it leads.

#include "BuildFixture.h"

#include "divxbuild/CreateDivX.h"
#include "platform/files.h"
#include "platform/runfolder.h"
#include "support/FatStick.h"
#include "support/FileFaults.h"
#include "support/SecondCopy.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <iostream>
#include <optional>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <set>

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
    static QString Cache() { return TestCacheHome(); }
    static QString Own() { return Cache() + "/Orvelline/tmp"; }

    // Every path below folder but the folder work, what lies in it and the
    // folders on the way to it, links not followed, with what each file holds.
    static QStringList Below(const QString& folder, const QString& work = QString()) {
        const QString in = work.isEmpty() ? QString() : QFileInfo(work).canonicalFilePath();
        QStringList paths;
        QDirIterator below(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (below.hasNext()) {
            const QString path = below.next();
            const QString real = QFileInfo(below.fileInfo().path()).canonicalFilePath() + "/" + below.fileName();
            if (!in.isEmpty() && (real == in || real.startsWith(in + "/") || in.startsWith(real + "/"))) continue;
            paths << path + (below.fileInfo().isFile() && !below.fileInfo().isSymLink() ? " " + ReadTestFile(path)
                                                                                        : QByteArray());
        }
        paths.sort();
        return paths;
    }

    // A text with "{tmp}", "{cache}" and "{own}" standing for "tmp", the cache
    // folder and the account's own work folder.
    static QString Filled(QString text) {
        return text.replace("{tmp}", Tmp()).replace("{cache}", Cache()).replace("{own}", Own());
    }

    // The box the owner's first build in its own work folder shows: why "tmp"
    // is not used, and what to do.
    // Makes the account's work folder of the layout before this one in the
    // folder earlier, as that layout made it: its mark, its build's record and
    // the file a build kept there.
    static void MakeAsTheLayoutBefore(const QString& earlier) {
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(earlier).constData(), &status), 0);
        const QByteArray folderLine = QByteArray::number(quint64(status.st_ino)) + "\n";
        WriteTestFile(earlier + "/" + WorkFolderLockName(), QByteArray::number(::geteuid()) + "\n" + folderLine);
        WriteTestFile(earlier + "/.orvelline.build", folderLine + "FinalDivX.bat\n");
        WriteTestFile(earlier + "/FinalDivX.bat", "kept by its build");
    }

    static QString OwnFolderBox(const QString& whyNotTmp) {
        return "The work folder of the program folder cannot be used:\n" + Tmp() + "\n" + whyNotTmp +
               "\n\nThis account builds in a work folder of its own:\n" + Own();
    }

    // Why "tmp" is not used where something else bears its name: the system's
    // reason where it cannot be opened, and what to do.
    static QString Taken(int error) { return SystemErrorText(error) + "\n" + kMoveAway; }
    static inline const QString kMoveAway = "To build there again, move it away.";
    static inline const QString kShared =
        "It is the work folder that earlier versions of the program shared among the accounts, each working in a "
        "folder of its own there.\n";
    static inline const QString kNotMade =
        "It is not a folder the program made for its work (a folder of yours or of another account, a link, or a "
        "copy of the work folder), and the program touches nothing in it.\n" +
        kMoveAway;

    // Whether a folder can be given to another account here: as the superuser, where its user namespace maps it.
    static bool CanGiveToAnotherAccount() {
        const QString tried = AppPath() + "/given";
        const bool given =
            MakeTestFolder(tried) && ::chown(QFile::encodeName(tried).constData(), kOtherAccount, kOtherAccount) == 0;
        QDir(tried).removeRecursively();
        return given;
    }

    static mode_t ModeOf(const QString& path) {
        struct stat status {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
        return status.st_mode & 07777;
    }

    static void Folder(const QString& path, mode_t mode) {
        ASSERT_TRUE(MakeTestFolder(path));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }

    // A folder of the user's that holds files of the names a build gives its own.
    static void UsersFolder(const QString& path) {
        Folder(path, 0700);
        for (const char* name : {"DoOverlays.bat", "FinalDivX.bat", "project.xml", "linkerfile59.txt", "notes.txt"})
            WriteTestFile(path + "/" + name, "the user's");
    }

    // A copy of the work folder at path, with its mark, put in its place (cp -a).
    static void CopiedInItsPlace(const QString& path) {
        QProcess copy;
        copy.start("cp", {"-a", path, path + ".copy"});
        ASSERT_TRUE(copy.waitForFinished(60000) && copy.exitCode() == 0);
        ASSERT_TRUE(QDir().rename(path, path + ".kept") && QDir().rename(path + ".copy", path));
    }

    // A build that keeps its files.
    void BuildKeepingItsFiles() {
        Settings().deleteTemp = false;
        mnuCreateDivX_Click(*form);
        Settings().deleteTemp = true;
        runs.clear();
    }

    // Puts everything back as the fixture had it.
    static void CleanUp() {
        Folder(AppPath(), 0700);
        Settings().NewDivXSaveToFolder = ProgramSettings().NewDivXSaveToFolder;
        for (const QString& path : {Tmp(), Tmp() + ".2", Cache()}) {
            QFile::remove(path);
            ::chmod(QFile::encodeName(path).constData(), 0700);
            QDir(path).removeRecursively();
        }
        for (const char* folder : {"/users", "/shared", "/others", "/discs"})
            QDir(AppPath() + folder).removeRecursively();
        for (const QString& name : QDir(AppPath()).entryList({"tmp.*"}, QDir::AllEntries | QDir::Hidden))
            QDir(AppPath() + "/" + name).removeRecursively();
    }
};

// Where the work folder is: "tmp", the account's own, or none: the build is refused.
enum class Place { Tmp, Own, Refused };

struct WorkFolderCase {
    const char* what;
    std::function<void()> make;
    Place place;
    QString told = {};  // Own: why the box says "tmp" is not used (Filled); Refused: the start of the refusal (Filled)
    enum { Anyone, Superuser, NotTheSuperuser } who = Anyone;  // who can make it
};

}  // namespace

TEST_F(SharedWorkFolderTest, TheBuildWorksInAFolderTheProgramMadeThatOnlyItsUserCanWriteIn) {
    const QString users = AppPath() + "/users";    // a folder of the user's, where a link may lead
    const QString others = AppPath() + "/others";  // another account's, where a planted link leads
    // The DivX file going elsewhere.
    const auto readOnlyProgramFolder = [] {
        Folder(Cache(), 0700);
        Folder(AppPath() + "/discs", 0700);
        Settings().NewDivXSaveToFolder = AppPath() + "/discs";
        Folder(AppPath(), 0555);
    };
    const WorkFolderCase cases[] = {
        {"tmp not there yet", [] {}, Place::Tmp},
        {"tmp made by the program, the program folder's group may write in it",
         [&] {
             HoldWorkFolder();
             Folder(AppPath(), 0775);  // as a umask of 002 leaves it; who may write there may replace the program
         },
         Place::Tmp},
        {"the work folder, its files kept, that the user kept under another name",
         [&] {
             BuildKeepingItsFiles();
             ASSERT_TRUE(QDir().rename(Tmp(), Tmp() + ".backup"));
         },
         Place::Tmp},
        {"tmp the user's own", [&] { UsersFolder(Tmp()); }, Place::Own, kNotMade},
        {"tmp a link to a folder of the user's",
         [&] {
             UsersFolder(users);
             ASSERT_TRUE(QFile::link(users, Tmp()));
         },
         Place::Own, kNotMade},
        {"tmp whose mark the user took away",
         [&] {
             HoldWorkFolder();
             ASSERT_TRUE(QFile::remove(Tmp() + "/" + WorkFolderLockName()));
             WriteTestFile(Tmp() + "/notes.txt", "the user's");
         },
         Place::Own, kNotMade},
        {"tmp the program made, its files kept, copied in its place by the user",
         [&] {
             BuildKeepingItsFiles();
             CopiedInItsPlace(Tmp());
         },
         Place::Own, kNotMade},
        {"tmp the program made, opened to its group by the user",
         [&] {
             HoldWorkFolder();
             Folder(Tmp(), 0770);
         },
         Place::Own,
         "Other accounts may write in the folder {tmp} (its mode is 0770): the program works only in a folder no "
         "other account can write in. Make it writable by you alone (chmod go-w \"{tmp}\") and try again."},
        {"tmp writable by all, sticky", [&] { Folder(Tmp(), 01777); }, Place::Own, kNotMade},
        {"tmp writable by all, sticky, a folder there named by a user id not its owner's",
         [&] {
             Folder(Tmp(), 01777);
             Folder(Tmp() + "/" + QString::number(::geteuid() + 1), 0700);
         },
         Place::Own, kNotMade},
        {"tmp writable by all, not sticky", [&] { Folder(Tmp(), 0777); }, Place::Own, kNotMade},
        {"tmp another account's",
         [&] {
             Folder(Tmp(), 0755);
             ASSERT_EQ(::chown(QFile::encodeName(Tmp()).constData(), kOtherAccount, kOtherAccount), 0);
         },
         Place::Own, kNotMade, WorkFolderCase::Superuser},
        {"the program folder read-only, the DivX file going elsewhere", readOnlyProgramFolder, Place::Own,
         SystemErrorText(EACCES) + "\nTo build there again, make the program folder writable by you.",
         WorkFolderCase::NotTheSuperuser},
        {"the program folder read-only, tmp the work folder earlier versions shared",
         [&] {
             Folder(Tmp(), 01777);
             Folder(Tmp() + "/" + QString::number(::geteuid()), 0700);
             readOnlyProgramFolder();
         },
         Place::Own,
         kShared + "The program folder is read-only, so it can be neither moved away nor removed:\n" +
             SystemErrorText(EACCES),
         WorkFolderCase::NotTheSuperuser},
        {"tmp a file", [&] { WriteTestFile(Tmp(), "the user's"); }, Place::Own, Taken(ENOTDIR)},
        {"tmp a link that leads nowhere", [&] { ASSERT_TRUE(QFile::link(users + "/gone", Tmp())); }, Place::Own,
         Taken(ENOENT)},
        {"tmp a link that leads round in a loop",
         [&] {
             ASSERT_TRUE(QFile::link(Tmp() + ".2", Tmp()));
             ASSERT_TRUE(QFile::link(Tmp(), Tmp() + ".2"));
         },
         Place::Own, Taken(ELOOP)},
        {"the cache folder others may write in",
         [&] {
             WriteTestFile(Tmp(), "the user's");
             Folder(Cache(), 0777);
         },
         Place::Refused, "The work folder cannot be used: {own}\r\nOther accounts may change the folder:\n{cache}"},
        {"the cache folder a link that another account planted in a folder all may write in, not sticky",
         [&] {
             WriteTestFile(Tmp(), "the user's");
             Folder(AppPath() + "/shared", 0777);
             Folder(others, 0755);
             ASSERT_TRUE(QFile::link(others, AppPath() + "/shared/cache"));
             qputenv("XDG_CACHE_HOME", QFile::encodeName(AppPath() + "/shared/cache"));
         },
         Place::Refused,
         "The work folder cannot be used: " + AppPath() +
             "/shared/cache/Orvelline/tmp\r\nOther accounts may change the folder:\n" + AppPath() + "/shared"},
        {"the account's work folder, made by the program, opened to its group by the user",
         [&] {
             WriteTestFile(Tmp(), "the user's");
             Dialogs().ExpectMessage(OwnFolderBox(Taken(ENOTDIR)));
             HoldWorkFolder();
             Folder(Own(), 0770);
         },
         Place::Refused,
         "Other accounts may write in the folder {own} (its mode is 0770): the program works only in a folder no "
         "other account can write in. Make it writable by you alone (chmod go-w \"{own}\") and try again."},
        {"the account's work folder, already there, where tmp is no longer the program's",
         [&] {
             WriteTestFile(Tmp(), "the user's");
             Dialogs().ExpectMessage(OwnFolderBox(Taken(ENOTDIR)));
             HoldWorkFolder();
             ASSERT_TRUE(QFile::remove(Tmp()));
             UsersFolder(Tmp());
         },
         Place::Own, kNotMade},
        {"the account's work folder a link to a folder of the user's",
         [&] {
             WriteTestFile(Tmp(), "the user's");
             UsersFolder(users);
             Folder(Cache() + "/Orvelline", 0700);
             ASSERT_TRUE(QFile::link(users, Own()));
         },
         Place::Refused,
         "The folder {own} (it leads to " + users +
             ") is not one the program made for its work (it is a folder of yours, or a copy of the work folder), "
             "and the program touches nothing in it. Move it away and try again."},
        {"the account's work folder a folder of the user's",
         [&] {
             WriteTestFile(Tmp(), "the user's");
             UsersFolder(Own());
         },
         Place::Refused,
         "The folder {own} is not one the program made for its work (it is a folder of yours, or a copy of the work "
         "folder), and the program touches nothing in it. Move it away and try again."},
        {"the account's work folder, its files kept, copied in its place by the user",
         [&] {
             WriteTestFile(Tmp(), "the user's");
             Dialogs().ExpectMessage(OwnFolderBox(Taken(ENOTDIR)));
             BuildKeepingItsFiles();
             CopiedInItsPlace(Own());
         },
         Place::Refused, "The folder {own} is not one the program made for its work"},
        {"a copy of a record of another folder's builds, with the files it names",
         [&] {
             BuildKeepingItsFiles();
             ASSERT_TRUE(QDir().rename(Tmp(), users));
             HoldWorkFolder();
             for (const QString& name : QDir(users).entryList(QDir::Files | QDir::Hidden))
                 if (name != WorkFolderLockName()) { ASSERT_TRUE(QFile::copy(users + "/" + name, Tmp() + "/" + name)); }
         },
         Place::Refused,
         "The build's record of its files cannot be written: {tmp}/.orvelline.build\r\nIt names the files of another "
         "folder's builds. Move it out of the work folder and try again."},
    };
    for (const WorkFolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.who == WorkFolderCase::Superuser && !CanGiveToAnotherAccount()) {
            std::cout << "[  SKIPPED ] " << c.what << ": only the superuser can give a folder to another account\n";
            continue;
        }
        if (c.who == WorkFolderCase::NotTheSuperuser && ::geteuid() == 0) {
            std::cout << "[  SKIPPED ] " << c.what << ": a folder's mode does not stop the superuser\n";
            continue;
        }
        c.make();
        Dialogs().VerifyAllShown();
        if (HasFailure()) return;
        runs.clear();
        const QString work = c.place == Place::Tmp ? Tmp() : c.place == Place::Own ? Own() : QString();
        const auto around = [&] {
            QStringList paths;
            for (const QString& folder : {Tmp(), Tmp() + ".backup", Tmp() + ".kept", Cache(), users, others})
                paths << Below(folder, work);
            return paths;
        };
        const QStringList before = around();
        if (c.place == Place::Refused) {
            Dialogs().ExpectMessage("The DivX file was not created.\r\n" + Filled(c.told));
            mnuCreateDivX_Click(*form);
            Dialogs().VerifyAllShown();
            EXPECT_TRUE(runs.isEmpty());
            EXPECT_EQ(around(), before) << "nothing made there or where it leads";
        } else {
            if (c.place == Place::Own) Dialogs().ExpectMessage(OwnFolderBox(Filled(c.told)));
            for (const char* build : {"the first build", "the next build, which tells nothing"}) {
                SCOPED_TRACE(build);
                mnuCreateDivX_Click(*form);
                Dialogs().VerifyAllShown();
                EXPECT_EQ(WorkFolder(), work);
                EXPECT_EQ(runs, QStringList({work + "/DoOverlays.bat", work + "/FinalDivX.bat"}));
                runs.clear();
            }
            EXPECT_EQ(ModeOf(work), c.place == Place::Tmp ? 0755u : 0700u);
            if (c.place == Place::Own) {  // and so are the folders its first build made above it, whatever the umask
                for (const QString& above : {Cache(), Cache() + "/Orvelline"}) EXPECT_EQ(ModeOf(above), 0700u);
            }
            EXPECT_EQ(around(), before) << "nothing touched but in its own folder";
        }
        qputenv("XDG_CACHE_HOME", QFile::encodeName(Cache()));
        CleanUp();
    }
}

// A copy killed while it made the work folder, at its rename into place, left
// the folder half made under a name of its own beside it: the next build
// takes it away, in the program folder and in the account's cache folder. A
// folder of the user's of such a name, holding a file of the mark's name that
// is no mark of the program's, stays through every build.
TEST_F(SharedWorkFolderTest, AHalfMadeWorkFolderOfACopyKilledAtItsStartGoesWithTheNextBuild) {
    const struct {
        const char* what;
        bool tmpUsable;
        QString folder;
    } cases[] = {{"tmp", true, Tmp()}, {"the account's own", false, Own()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.tmpUsable) WriteTestFile(Tmp(), "the user's");
        const int status = StatusOfChild([] {
            if (!StopAtRename(SECCOMP_RET_KILL_PROCESS)) return 1;
            try {
                HoldWorkFolder();
            } catch (const VbError&) {}
            return 2;
        });
        if (WIFEXITED(status) && WEXITSTATUS(status) == 1) GTEST_SKIP() << "this system kills no process at its rename";
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        const QString parent = QFileInfo(c.folder).path();
        const QString making = QFileInfo(c.folder).fileName() + ".orvelline.new-*";
        ASSERT_EQ(QDir(parent).entryList({making}, QDir::Dirs | QDir::Hidden).size(), 1) << "left by the killed copy";
        const QString users = c.folder + ".orvelline.new-LOCK01";
        Folder(users, 0700);
        WriteTestFile(users + "/" + WorkFolderLockName(), "the user's words");
        if (!c.tmpUsable) Dialogs().ExpectMessage(OwnFolderBox(Taken(ENOTDIR)));
        for (int build = 1; build <= 2; ++build) {
            SCOPED_TRACE(build);
            mnuCreateDivX_Click(*form);
            Dialogs().VerifyAllShown();
            EXPECT_EQ(runs, QStringList({c.folder + "/DoOverlays.bat", c.folder + "/FinalDivX.bat"}));
            EXPECT_EQ(QDir(parent).entryList({making}, QDir::Dirs | QDir::Hidden),
                      QStringList{QFileInfo(users).fileName()});
            EXPECT_EQ(Below(users), QStringList{users + "/" + WorkFolderLockName() + " the user's words"});
            runs.clear();
        }
        CleanUp();
    }
}

// The work folder is chosen once a build: the program's "tmp" made while the
// owner builds in its own folder, since "tmp" could not be used (another copy
// of the owner's makes it where the user removed the user's folder of that
// name), takes none of the build's files and changes none of its lines.
TEST_F(SharedWorkFolderTest, ABuildKeepsToTheFolderItChose) {
    UsersFolder(Tmp());
    SetRunAndWaitRecorder([&](const QString& commandLine, WindowStyle) {
        if (runs.isEmpty()) {
            QDir(Tmp()).removeRecursively();
            EXPECT_TRUE(HoldMarkedFolder(Tmp(), 0755).lock);
        }
        runs << commandLine;
        WriteOutputs(commandLine);
        return Succeeded();
    });
    Dialogs().ExpectMessage(OwnFolderBox(kNotMade));
    mnuCreateDivX_Click(*form);
    Dialogs().VerifyAllShown();
    EXPECT_EQ(runs, QStringList({Own() + "/DoOverlays.bat", Own() + "/FinalDivX.bat"}));
    EXPECT_TRUE(opened.value(0).endsWith(".divx")) << "built";
    EXPECT_EQ(QDir(Tmp()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{WorkFolderLockName()});
    EXPECT_EQ(QDir(Own()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{WorkFolderLockName()})
        << "the build's files taken by its clean-up";
}

// A record of another folder's builds put in the work folder while a build
// runs (a user's copy of a kept work folder's files) names nothing the
// clean-up takes: the user's file of a name it names stays.
TEST_F(SharedWorkFolderTest, ARecordCopiedInWhileTheBuildRunsNamesNothingToTheCleanUp) {
    SetRunAndWaitRecorder([&](const QString& commandLine, WindowStyle) {
        runs << commandLine;
        WriteOutputs(commandLine);
        if (commandLine.endsWith("/FinalDivX.bat")) {
            WriteTestFile(Tmp() + "/.orvelline.build", "1\nnotes.txt\n");
            WriteTestFile(Tmp() + "/notes.txt", "the user's");
        }
        return Succeeded();
    });
    mnuCreateDivX_Click(*form);
    EXPECT_EQ(runs, QStringList({Tmp() + "/DoOverlays.bat", Tmp() + "/FinalDivX.bat"}));
    EXPECT_EQ(ReadTestFile(Tmp() + "/notes.txt"), "the user's");
}

// The program folder on a FAT stick, which its file system (here through
// FUSE) gives new inode numbers at each mount: its work folder stays the one
// the program made across three replugs, with the files a build kept there,
// and no other is made.
TEST_F(SharedWorkFolderTest, TheWorkFolderOfAProgramFolderOnFatStaysTheProgramsAcrossReplugs) {
    const QString cache = Cache();
    FatStick stick(AppPath() + "/stick");
    if (stick.Failure()) GTEST_SKIP() << "no FAT file system mounted: " << stick.Failure()->toStdString();
    // The program folder is back before the stick is unplugged.
    struct ProgramFolderBack {
        QString folder;
        ~ProgramFolderBack() { SetAppPathForTests(folder); }
    } back{AppPath()};
    // The program folder alone on the stick; the project where it was.
    SetAppPathForTests(stick.Folder());
    WriteTestFile(AppPath() + "/DivXMux.exe", "the program's muxer");
    Settings().deleteTemp = false;
    std::set<ino_t> inodes;  // the work folder's, at each plug
    for (int plugged = 0; plugged <= 3; ++plugged) {
        SCOPED_TRACE(plugged);
        if (const std::optional<QString> failed = plugged > 0 ? stick.Replug() : std::nullopt)
            FAIL() << failed->toStdString();
        runs.clear();
        mnuCreateDivX_Click(*form);
        Dialogs().VerifyAllShown();
        EXPECT_EQ(runs, QStringList({Tmp() + "/DoOverlays.bat", Tmp() + "/FinalDivX.bat"}));
        EXPECT_EQ(QDir(AppPath()).entryList({"tmp*"}, QDir::AllEntries | QDir::Hidden), QStringList{"tmp"});
        EXPECT_FALSE(QFileInfo::exists(cache)) << "no folder of the account's own made";
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(Tmp()).constData(), &status), 0);
        inodes.insert(status.st_ino);
    }
    EXPECT_GT(inodes.size(), 1u) << "the file system kept the folder's inode number at every replug";
}

// The account's work folder of the layout before this one, "tmp/<user id>",
// which the program made and marked for the account alone (its mark names its
// name and the folder itself): the first build says that it is no longer used
// and takes what the program made there, the folder too where nothing else is
// left, in the program's own "tmp" and in one all may write in, which the
// owner's one box names as the work folder earlier versions shared, what then
// to do with it depending on whether other accounts still keep theirs there.
// A file of the user's in it stays. One without the program's mark, or whose
// mark names another folder (a copy) or is a file of the user's words, or that
// other accounts may write in, is left as it is and not told of; so is one
// another copy holds, until a later build. Each is told once.
TEST_F(SharedWorkFolderTest, TheAccountsWorkFolderOfTheLayoutBeforeGoesWithWhatTheProgramMadeThere) {
    const QString earlier = Tmp() + "/" + QString::number(::geteuid());
    const QString told =
        "The work folder this account used with an earlier version of the program is no longer used:\n" + earlier +
        "\n";
    const QString gone = told + "What the program made there was removed, and the folder with it.";
    const QString& shared = kShared;
    const QString mark = earlier + "/" + WorkFolderLockName();
    const auto MarkWith = [&](const QByteArray& words) {
        WriteTestFile(mark, words);
        Folder(earlier, 0700);
    };
    const struct {
        const char* what;
        mode_t tmp;                  // the mode of a tmp of the user's; 0: the program's
        std::function<void()> then;  // done to the earlier folder
        std::optional<QString> box;  // what the first build tells of it
        QString ownersBox;           // where the owner builds in its own folder: why tmp is not used, and more
        QStringList left;            // in it after, with what each holds; the folder gone where nothing is left
    } cases[] = {
        {"in a tmp all may write in", 01777, [] {}, std::nullopt, shared + kMoveAway + "\n" + gone, {}},
        {"in a tmp all may write in, another account's earlier folder beside it",
         01777,
         [&] {
             const QString theirs = Tmp() + QString("/%1.a1B2c3").arg(kOtherAccount);
             Folder(theirs, 0700);
             ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), kOtherAccount, kOtherAccount), 0);
         },
         std::nullopt,
         shared + "It can be removed once the other accounts no longer need theirs in it.\n" + gone,
         {}},
        {"in the program's tmp", 0, [] {}, gone, QString(), {}},
        {"with files of the user's in it, one of a work file's shape",
         0,
         [&] {
             WriteTestFile(earlier + "/notes.txt", "the user's");
             WriteTestFile(earlier + "/holiday\n.bmp", "the user's picture");
         },
         told + "What the program made there was removed; the folder stays with what else it holds.",
         QString(),
         {earlier + "/holiday\n.bmp the user's picture", earlier + "/notes.txt the user's"}},
        {"without the program's mark", 0, [&] { ASSERT_TRUE(QFile::remove(mark)); }, std::nullopt, QString(), {}},
        {"its mark a file of the user's words",
         0,
         [&] { MarkWith("the user's words\n"); },
         std::nullopt,
         QString(),
         {}},
        {"its mark naming another folder, as a copy's does",
         0,
         [&] { MarkWith(QByteArray::number(::geteuid()) + "\n1\n"); },
         std::nullopt,
         QString(),
         {}},
        {"other accounts may write in it", 0, [&] { Folder(earlier, 0777); }, std::nullopt, QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (QString(c.what).contains("another account's") && !CanGiveToAnotherAccount()) {
            std::cout << "[  SKIPPED ] " << c.what << ": only the superuser can give a folder to another account\n";
            continue;
        }
        ResetBuildState();  // a run of its own
        BuildKeepingItsFiles();
        const QString kept = AppPath() + "/earlier";
        ASSERT_TRUE(QDir().rename(Tmp(), kept));
        if (c.tmp == 0) HoldWorkFolder();
        else
            Folder(Tmp(), c.tmp);
        ASSERT_TRUE(QDir().rename(kept, earlier));
        Folder(earlier, 0700);
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(earlier).constData(), &status), 0);
        WriteTestFile(mark, QByteArray::number(::geteuid()) + "\n" + QByteArray::number(quint64(status.st_ino)) + "\n");
        ASSERT_GT(QDir(earlier).entryList(QDir::Files).size(), 5) << "the files a build kept there";
        c.then();
        const QStringList before = Below(earlier);
        if (c.tmp != 0) Dialogs().ExpectMessage(OwnFolderBox(c.ownersBox));
        if (c.box) Dialogs().ExpectMessage(*c.box);
        for (int build = 1; build <= 2; ++build) {
            SCOPED_TRACE(build == 1 ? "the first build" : "the next build, which tells nothing");
            const qsizetype shownBefore = Dialogs().Shown().size();
            mnuCreateDivX_Click(*form);
            Dialogs().VerifyAllShown();
            const int told = build == 1 ? int(c.tmp != 0) + int(c.box.has_value()) : 0;
            EXPECT_EQ(Dialogs().Shown().size(), shownBefore + told);
            EXPECT_EQ(runs, QStringList({WorkFolder() + "/DoOverlays.bat", WorkFolder() + "/FinalDivX.bat"}));
            runs.clear();
        }
        if (!c.box && c.tmp == 0) {
            EXPECT_EQ(Below(earlier), before) << "left as it was";
        } else {
            EXPECT_EQ(Below(earlier), c.left);
            EXPECT_EQ(NameTaken(earlier), !c.left.isEmpty());
        }
        CleanUp();
    }
}

// The account's work folder of the layout before this one where nothing of it
// can be changed (a read-only file system, or, for any account but the
// superuser, a folder it may not write in): the first build says so in the
// system's words, and that nothing was removed; no build after it tells it
// again, in that run or a later one, and the folder stays as it was, marked.
TEST_F(SharedWorkFolderTest, AnEarlierWorkFolderThatCannotBeChangedIsToldOnceAsItStands) {
    const QString earlier = Tmp() + "/" + QString::number(::geteuid());
    HoldWorkFolder();
    ASSERT_TRUE(MakeTestFolder(earlier));
    // The folder made as that layout made it, with the files a build kept there, then made unchangeable.
    const auto Make = [&] { MakeAsTheLayoutBefore(earlier); };
    const auto BuildTwice = [&](int error) {
        const QStringList before = Below(earlier);
        Dialogs().ExpectMessage(
            "The work folder this account used with an earlier version of the program is no longer used:\n" + earlier +
            "\nNothing the program made there could be removed; a later build tries again:\n" + SystemErrorText(error));
        for (int build = 1; build <= 3; ++build) {
            SCOPED_TRACE(build);
            if (build == 3) ResetBuildState();  // a later run
            mnuCreateDivX_Click(*form);
            Dialogs().VerifyAllShown();
            EXPECT_EQ(runs, QStringList({Tmp() + "/DoOverlays.bat", Tmp() + "/FinalDivX.bat"}));
            runs.clear();
        }
        EXPECT_EQ(Dialogs().Shown().size(), 1) << "told once";
        EXPECT_EQ(Below(earlier), before) << "as it was";
        return true;
    };
    if (::geteuid() != 0) {
        Folder(earlier, 0700);
        Make();
        Folder(earlier, 0500);
        BuildTwice(EACCES);
        Folder(earlier, 0700);
        return;
    }
    const std::optional<bool> tried = InSmallFileSystemOfThisThread(
        earlier,
        [&] {
            Make();
            return RemountReadOnly(earlier) && BuildTwice(EROFS);
        },
        "64k,mode=0700");
    if (!tried) GTEST_SKIP() << "no file system of the test's own can be made here";
}

// The account's work folder of the layout before this one where a file the
// program made there stays (one the system holds in place: the point another
// file is mounted on): the first build takes what it can, says that not all
// could be removed, and leaves the folder's mark, for a later build to take
// the rest by it.
TEST_F(SharedWorkFolderTest, AnEarlierWorkFolderWithAFileThatStaysKeepsItsMark) {
    const QString earlier = Tmp() + "/" + QString::number(::geteuid()), held = AppPath() + "/held";
    HoldWorkFolder();
    ASSERT_TRUE(MakeTestFolder(earlier));
    WriteTestFile(held, "a file mounted on the kept one");
    const std::optional<bool> tried = InSmallFileSystemOfThisThread(
        earlier,
        [&] {
            MakeAsTheLayoutBefore(earlier);
            if (::mount(QFile::encodeName(held).constData(), QFile::encodeName(earlier + "/FinalDivX.bat").constData(),
                        nullptr, MS_BIND, nullptr) != 0)
                return false;
            Dialogs().ExpectMessage(
                "The work folder this account used with an earlier version of the program is no longer used:\n" +
                earlier + "\nNot all the program made there could be removed; a later build tries again:\n" +
                SystemErrorText(EBUSY));
            mnuCreateDivX_Click(*form);
            Dialogs().VerifyAllShown();
            EXPECT_TRUE(QFile::exists(earlier + "/" + WorkFolderLockName())) << "the mark stays";
            EXPECT_FALSE(QFile::exists(earlier + "/.orvelline.build")) << "the record goes";
            return true;
        },
        "64k,mode=0700");
    if (!tried.value_or(false))
        GTEST_SKIP() << "no file system of the test's own, or no mount on a file in it, can be made here";
}

// The account's work folder of the layout before this one that another copy
// holds (an earlier version building in it) is left as it is; the first build
// after that copy has let it go takes it back.
TEST_F(SharedWorkFolderTest, TheAccountsWorkFolderOfTheLayoutBeforeThatAnotherCopyHoldsWaits) {
    const QString earlier = Tmp() + "/" + QString::number(::geteuid());
    HoldWorkFolder();
    OwnFolder otherCopys = HoldMarkedFolder(earlier, 0700);  // marked as that layout marked it
    ASSERT_TRUE(otherCopys.lock);
    const QStringList before = Below(earlier);
    mnuCreateDivX_Click(*form);
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Below(earlier), before);
    otherCopys.lock.reset();
    Dialogs().ExpectMessage(
        "The work folder this account used with an earlier version of the program is no longer used:\n" + earlier +
        "\nWhat the program made there was removed, and the folder with it.");
    mnuCreateDivX_Click(*form);
    Dialogs().VerifyAllShown();
    EXPECT_FALSE(NameTaken(earlier));
}
