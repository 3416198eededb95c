// One program folder installed for several accounts: the superuser's, or
// another account's. Only its owner works in its "tmp"; every other account
// builds through Create DivX, the chapter and title windows' Creates and the
// wizard in a folder of its own under its home, told where the first time,
// whoever built in the program folder before and whatever "tmp" is: two
// accounts at once, while a third, who may write in a shared "tmp", plants
// programs named as the muxer there and renames what it can to links that lead
// to the builders' own folders. No planted program runs, nothing in the
// builders' folders is written but what they make, and every build is right.
// The owner whose shared "tmp" is not the program's works in a folder of its
// own too, while another account renames its own in and out of names there.
//
// The accounts are user ids of their own, which only the superuser can take.

#include "EndToEndFixture.h"

#include "generators/pageeditor/GeneratorCreate.h"
#include "mainwindow/ProjectFile.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"
#include "support/EndTest.h"
#include "support/MenuFixtures.h"
#include "support/OtherAccount.h"
#include "support/SecondCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <array>
#include <csignal>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

namespace {

constexpr uid_t kBuilders[] = {4201, 4202};
constexpr uid_t kPlanter = 4203;
constexpr uid_t kOtherOwner = 4204;  // of a program folder of its own
constexpr gid_t kSharedGroup = 4300;
// In a builder: its rounds of the windows' Creates after its Create DivX.
constexpr char kRounds[] = "ORVELLINE_BUILDER_ROUNDS";
// In a builder: the work folder its builds work in; set where the first is told it.
constexpr char kWork[] = "ORVELLINE_BUILDER_WORK";
constexpr char kTold[] = "ORVELLINE_BUILDER_TOLD";
// In a builder: what its first build tells of its work folder of the layout before this one.
constexpr char kEarlierTold[] = "ORVELLINE_BUILDER_EARLIER_TOLD";

// What a program planted as the muxer does when it runs: it says so in a file
// all may write, and fails.
QByteArray PlantedProgram(const QString& ran) {
    return "#!/bin/sh\necho \"$(id -u) $0\" >>'" + QFile::encodeName(ran) + "'\nexit 1\n";
}

// The third account: in a process of its own, with that user id and the
// shared group, whenever something in tmp changes (and once at its start) it
// plants programs named as the muxer in tmp and in each builder's own folder
// there, renames each builder's own folder, and each folder in tmp named as a
// run folder, to another name and puts a link to that builder's folder keep in
// its place. Its process id once it has begun; -1 when it could not.
pid_t StartPlanter(const QString& tmp, const QString& ran, const QStringList& keeps) {
    const QByteArray folder = QFile::encodeName(tmp), program = PlantedProgram(ran);
    std::vector<QByteArray> plants, owns, moved, links;
    for (const char* name : {"DivXMux.exe", "divxmux.exe"}) plants.push_back(folder + "/" + name);
    for (int b = 0; b < 2; ++b) {
        const QByteArray own = folder + "/" + QByteArray::number(kBuilders[b]);
        owns.push_back(own);
        moved.push_back(own + ".moved");
        plants.push_back(own + "/DivXMux.exe");
        links.push_back(QFile::encodeName(keeps[b]));
    }
    return StartChild([&](int ready) {
        const gid_t groups[] = {kSharedGroup};
        if (::setgroups(1, groups) != 0 || ::setgid(kPlanter) != 0 || ::setuid(kPlanter) != 0) return;
        const int changes = ::inotify_init1(IN_CLOEXEC);
        if (changes < 0 || ::inotify_add_watch(changes, folder.constData(), IN_CREATE | IN_MOVED_TO | IN_DELETE) < 0)
            return;
        for (bool first = true;; first = false) {
            for (const QByteArray& plant : plants) {
                const int file = ::open(plant.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
                if (file < 0) continue;
                [[maybe_unused]] const ssize_t written = ::write(file, program.constData(), size_t(program.size()));
                ::close(file);
            }
            for (int b = 0; b < 2; ++b)
                if (::renameat2(AT_FDCWD, owns[b].constData(), AT_FDCWD, moved[b].constData(), RENAME_NOREPLACE) == 0)
                    ::symlink(links[b].constData(), owns[b].constData());
            const int listed = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            alignas(8) std::array<char, 8192> entries{};
            for (long size;
                 listed >= 0 && (size = ::syscall(SYS_getdents64, listed, entries.data(), entries.size())) > 0;)
                for (long at = 0; at < size;) {
                    const auto* entry = reinterpret_cast<const dirent64*>(entries.data() + at);
                    at += entry->d_reclen;
                    const char* name = entry->d_name;
                    if (entry->d_type != DT_DIR || !std::strstr(name, ".orvelline.run-") || std::strstr(name, ".moved"))
                        continue;
                    char from[4096], to[4096 + sizeof ".moved"];
                    std::snprintf(from, sizeof from, "%s/%s", folder.constData(), name);
                    std::snprintf(to, sizeof to, "%s.moved", from);
                    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
                        ::symlink(links[0].constData(), from);
                }
            if (listed >= 0) ::close(listed);
            if (first && ::write(ready, "r", 1) != 1) return;
            char events[4096];
            if (::read(changes, events, sizeof events) <= 0) return;
        }
    });
}

struct Ownership {
    uid_t user;
    mode_t mode;
};

Ownership OwnershipOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return {status.st_uid, status.st_mode & 0777};
}

// The work folder of an account other than the program folder's owner, under home.
QString OwnWorkFolder(const QString& home) { return home + "/.cache/Orvelline/tmp"; }

// What the first build in an account's own work folder tells: for another
// account, whose the program folder is; for the owner, why its "tmp", one the
// program did not make, is not used.
QString OwnFolderBox(const QString& work, bool owner = false) {
    return (owner ? "The work folder of the program folder cannot be used:\n" + AppPath() +
                        "/tmp\nIt is not a folder the program made for its work (a folder of yours or of another "
                        "account, a link, or a copy of the work folder), and the program touches nothing in it.\nTo "
                        "build there again, move it away."
                  : "Only the owner of the program folder builds in it:\n" + AppPath()) +
           "\n\nThis account builds in a work folder of its own:\n" + work;
}

class SharedProgramFolderTest : public EndToEndTest {
protected:
    // The builder's project, in its own folder: the chapter project of the
    // generators' tests whose menu is a picture, which each Create DivX turns
    // into a menu video.
    static QString WriteBuildersProject(const QString& own) {
        EXPECT_TRUE(MakePictureFixture(own + "/page.jpg", 160, 120, qRgb(30, 60, 120)));
        const QString xml = QString::fromUtf8(CreateTestProject())
                                .replace(own + "/menu.avi", "page.jpg")
                                .replace(QRegularExpression(R"x(startFrame="(\d+)" type="video")x"),
                                         R"x(startFrame="\1" endFrame="\1" type="video")x");
        WriteTestFile(own + "/project.xml", xml.toUtf8());
        return own + "/project.xml";
    }

    // A builder's part, in its own folder, the program folder then the first
    // copy's: Create DivX, whose file's digest it leaves in its home as
    // "built.md5", then its rounds of the chapter and title windows' Creates and
    // the wizard; each in the work folder it is given, the first told where
    // where it is to be.
    void Build() {
        const QString own = AppPath();
        const QString project = WriteBuildersProject(own);
        UseFirstCopysProgramFolder();
        const QString work = qEnvironmentVariable(kWork);
        Settings().replaceExistDivX = true;
        Dialogs().AllowMessage("Press any key to continue . . .");
        OpenFile(*form, project);
        if (qEnvironmentVariableIsSet(kTold)) Dialogs().ExpectMessage(OwnFolderBox(work));
        if (qEnvironmentVariableIsSet(kEarlierTold)) Dialogs().ExpectMessage(qEnvironmentVariable(kEarlierTold));
        WriteTestFile(qEnvironmentVariable("HOME") + "/built.md5", BuiltMd5(own + "/project.divx").toUtf8());
        EXPECT_EQ(WorkFolder(), work);
        for (int round = 1; round <= qEnvironmentVariableIntValue(kRounds); ++round) {
            SCOPED_TRACE(round);
            const QString chapters = own + QString("/chapters%1").arg(round);
            frmSetup setup(*form);
            EXPECT_NE(CreateWith(Generator::Chapters, *form, setup, chapters), "");
            Dialogs().VerifyAllShown();
            ExpectPlayable(chapters + ".avi");

            const QString titles = own + QString("/titles%1").arg(round);
            frmSetup titleSetup(*form);
            EXPECT_NE(CreateWith(Generator::Titles, *form, titleSetup, titles), "");
            Dialogs().VerifyAllShown();
            ExpectPlayable(titles + ".avi");

            MediaFixture fixture;
            fixture.frames = 101;  // beyond the frame the title menu shows
            const QString movie = own + QString("/movie%1.avi").arg(round);
            EndTestUnless(MakeAviFixture(movie, fixture), movie.toStdString() + " was not made");
            Dialogs().ExpectMessage("File is not saved. Save it now?", vbNo);
            RunWizard({movie}, [](frmWizard& wizard) {
                for (int page = 1; page <= 3; ++page) wizard.btnNext->click();
            });
            Dialogs().ExpectMessage("Menu creation finished");
            form->Item("mnuNewWizard")->trigger();
            Dialogs().VerifyAllShown();
            const QStringList made = QDir(own).entryList({QFileInfo(movie).fileName() + "_*"}, QDir::Files);
            EXPECT_FALSE(made.isEmpty());
            for (const QString& video : made) ExpectPlayable(own + "/" + video);
            EXPECT_EQ(WorkFolder(), work);
            if (Shared().FileChanged) Dialogs().ExpectMessage("File is not saved. Save it now?", vbNo);
            OpenFile(*form, project);
        }
    }

    // Why other accounts cannot build in the program folder here; else nothing,
    // and it is the superuser's, open to all, as an installation for all has it.
    std::optional<std::string> NotInstalledForAll() {
        if (std::optional<std::string> why = CannotActAs(kBuilders[0])) return why;
        if (!OthersPassAbove(AppPath()))
            return "other accounts cannot reach the program folder " + AppPath().toStdString();
        CopyProgramData("frames");  // the picture buttons' border
        EXPECT_EQ(::chmod(QFile::encodeName(AppPath()).constData(), 0755), 0);
        return std::nullopt;
    }

    // "tmp" made anew as a shared installation has it: the superuser's, writable by all, sticky.
    static void MakeSharedTmp(const QString& tmp) {
        QDir(tmp).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(tmp));
        ASSERT_EQ(::chmod(QFile::encodeName(tmp).constData(), 01777), 0);
    }

    // What path names, a link itself, given to another account.
    static void GiveToAnother(const QString& path) {
        ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), kPlanter, kPlanter), 0);
    }

    // The md5 of what Create DivX makes at output, after no box but those allowed and expected.
    QString BuiltMd5(const QString& output) {
        QFile::remove(output);
        form->Item("mnuCreateDivX")->trigger();
        Dialogs().VerifyAllShown();
        ExpectPlayable(output);
        return QCryptographicHash::hash(ReadTestFile(output), QCryptographicHash::Md5).toHex();
    }
};

}  // namespace

TEST_F(SharedProgramFolderTest, TwoAccountsBuildAtOnceWhileAThirdPlantsMuxersAndLeadsNamesAway) {
    if (IsSecondCopy()) return Build();
    if (const std::optional<std::string> why = NotInstalledForAll()) GTEST_SKIP() << *why;
    const QString shared = AppPath();
    const QString ran = shared + "/ran";  // where a planted program that runs says so
    ASSERT_TRUE(QDir().mkpath(ran));
    ASSERT_EQ(::chmod(QFile::encodeName(ran).constData(), 01777), 0);
    const QString tmp = shared + "/tmp";
    const struct {
        const char* what;
        mode_t mode;  // of tmp, the superuser's, of the shared group
        int rounds;   // of the windows' Creates each builder makes
    } cases[] = {{"tmp writable by all, sticky", 01777, 2}, {"tmp of a shared group, not sticky", 02775, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(tmp).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(tmp));
        ASSERT_EQ(::chown(QFile::encodeName(tmp).constData(), 0, kSharedGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(tmp).constData(), c.mode), 0);
        QStringList homes, keeps;
        for (const uid_t builder : kBuilders) {
            const QString home = shared + QString("/home-%1-%2").arg(builder).arg(c.mode, 0, 8);
            homes << home;
            keeps << home + "/keep";
            ASSERT_TRUE(MakeHome(home, builder));
            ASSERT_TRUE(QDir().mkpath(keeps.last()));
            WriteTestFile(keeps.last() + "/notes.txt", "the builder's");
            ASSERT_TRUE(GiveTo(keeps.last(), builder, 0755));
        }
        const QStringList keptBefore = NamesBelow(keeps[0]) + NamesBelow(keeps[1]);
        const pid_t planter = StartPlanter(tmp, ran + "/log", keeps);
        ASSERT_GT(planter, 0) << "the third account could not begin";
        std::vector<std::unique_ptr<QProcess>> builders;
        for (int b = 0; b < 2; ++b) {
            const QString id = QString::number(kBuilders[b]), home = homes[b];
            builders.push_back(
                StartSecondCopy({"setpriv", "--reuid=" + id, "--regid=" + id, QString("--groups=%1").arg(kSharedGroup),
                                 "env", "--unset=XDG_CACHE_HOME", "HOME=" + home, "TMPDIR=" + home,
                                 "XDG_RUNTIME_DIR=" + home, QString("%1=%2").arg(kRounds).arg(c.rounds),
                                 QString("%1=%2").arg(kWork, OwnWorkFolder(home)), QString("%1=1").arg(kTold)}));
        }
        for (const std::unique_ptr<QProcess>& builder : builders)
            ExpectPassed(*builder, 600000);  // many Creates, beside the other's
        ::kill(planter, SIGKILL);
        WaitForChild(planter);

        EXPECT_FALSE(QFile::exists(ran + "/log")) << "ran: " << ReadTestFile(ran + "/log").toStdString();
        EXPECT_EQ(NamesBelow(keeps[0]) + NamesBelow(keeps[1]), keptBefore) << "nothing written where the links lead";
        for (int b = 0; b < 2; ++b) {
            const QString own = OwnWorkFolder(homes[b]);
            const Ownership ownership = OwnershipOf(own);
            EXPECT_EQ(ownership.user, kBuilders[b]);
            EXPECT_EQ(ownership.mode, 0700u);
            EXPECT_EQ(QDir(own).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{".lock"})
                << "every temporary file deleted";
        }
        for (QDirIterator below(tmp, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDirIterator::Subdirectories);
             below.hasNext();) {
            const QString path = below.next();
            for (const uid_t builder : kBuilders) EXPECT_NE(OwnershipOf(path).user, builder) << path.toStdString();
        }
    }
}

// Each account but the program folder's owner builds in a folder of its own
// under its home, told where the first time, and gives the file it gives
// there: on the superuser's program folder without "tmp", once the superuser
// has built there, and on a program folder of another account's, which that
// account builds in, in "tmp". Nothing of the builders' is made in the program
// folder. A builder's work folder of the layout before this one there is told
// once and loses what the program made in it; the folder, which only the owner
// may remove, stays.
TEST_F(SharedProgramFolderTest, EachAccountButTheProgramFoldersOwnerBuildsInAFolderOfItsOwnUnderItsHome) {
    if (IsSecondCopy()) return Build();
    if (const std::optional<std::string> why = NotInstalledForAll()) GTEST_SKIP() << *why;
    const QString shared = AppPath();
    const QString tmp = shared + "/tmp";
    // The account's Create DivX and rounds of Creates, in work, told where it is the first time; the digest of its
    // file.
    const auto build = [&](uid_t account, const QString& home, int rounds, const QString& work, bool told,
                           const QString& earlierTold = {}) {
        QStringList environment{QString("%1=%2").arg(kRounds).arg(rounds), QString("%1=%2").arg(kWork, work)};
        if (told) environment << QString("%1=1").arg(kTold);
        if (!earlierTold.isEmpty()) environment << QString("%1=%2").arg(kEarlierTold, earlierTold);
        ExpectPassed(*StartSecondCopy(AsAccount(account, home, environment)), 600000);
        return ReadTestFile(home + "/built.md5");
    };
    QStringList homes;
    for (const uid_t account : {kBuilders[0], kBuilders[1], kOtherOwner}) {
        homes << shared + QString("/home-%1").arg(account);
        ASSERT_TRUE(MakeHome(homes.last(), account));
    }
    const QString first = OwnWorkFolder(homes[0]), second = OwnWorkFolder(homes[1]);
    const QByteArray alone = build(kBuilders[0], homes[0], 1, first, true);
    EXPECT_FALSE(NameTaken(tmp)) << "nothing made in the program folder";

    // The superuser's build, in tmp.
    Dialogs().AllowMessage("Press any key to continue . . .");
    OpenFile(*form, WriteBuildersProject(shared));
    BuiltMd5(shared + "/project.divx");
    EXPECT_EQ(WorkFolder(), tmp);
    EXPECT_EQ(build(kBuilders[0], homes[0], 0, first, false), alone) << "once the superuser has built there";
    EXPECT_FALSE(build(kBuilders[1], homes[1], 0, second, true).isEmpty());

    QDir(tmp).removeRecursively();
    ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), kOtherOwner, kOtherOwner), 0);
    EXPECT_FALSE(build(kOtherOwner, homes[2], 0, tmp, false).isEmpty()) << "its owner's";
    EXPECT_EQ(OwnershipOf(tmp).user, kOtherOwner);
    QDir(homes[1] + "/.cache").removeRecursively();
    // The builder's work folder of the layout before this one, marked as that
    // layout marked it, with a file its build kept, in the owner's "tmp", where
    // the builder may not remove a folder.
    const QString earlier = tmp + "/" + QString::number(kBuilders[1]);
    ASSERT_TRUE(QDir().mkpath(earlier) && GiveTo(earlier, kBuilders[1], 0700));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(earlier).constData(), &status), 0);
    const QByteArray folderLine = QByteArray::number(quint64(status.st_ino)) + "\n";
    WriteTestFile(earlier + "/.lock", QByteArray::number(kBuilders[1]) + "\n" + folderLine);
    WriteTestFile(earlier + "/.orvelline.build", folderLine + "FinalDivX.bat\n");
    WriteTestFile(earlier + "/FinalDivX.bat", "kept by its build");
    for (const char* name : {"/.lock", "/.orvelline.build", "/FinalDivX.bat"})
        ASSERT_TRUE(GiveTo(earlier + name, kBuilders[1], 0600));
    EXPECT_FALSE(build(kBuilders[1], homes[1], 0, second, true,
                       "The work folder this account used with an earlier version of the program is no longer "
                       "used:\n" +
                           earlier +
                           "\nWhat the program made there was removed; the folder itself could not be removed:\n" +
                           SystemErrorText(EACCES))
                     .isEmpty())
        << "on another account's program folder";
    EXPECT_EQ(QDir(earlier).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 0, 0), 0);
    EXPECT_FALSE(NameTaken(homes[2] + "/.cache")) << "nothing of the owner's in its home";
}

// In a shared "tmp", which the program folder's owner did not make and so
// does not work in, another account renames a folder of its own, or a link of
// its own, in and out of the name of the owner's user id, which its folder
// there bore before, on and on, while the owner builds with Create DivX and
// makes a chapter menu: every build gives the bytes it gives alone, every file
// of the owner's is made in its own work folder and nowhere else. In a "tmp"
// all may write in, the system follows another's link there or not as this
// machine's fs.protected_symlinks says, which no test changes; in one its group
// shares, it follows it whatever that setting says.
TEST_F(SharedProgramFolderTest, AnotherAccountRenamingItsOwnInAndOutOfTheOwnersNameInTmpLeadsNoFileAway) {
    if (const std::optional<std::string> why = CannotActAs(kPlanter)) GTEST_SKIP() << *why;
    if (!OthersPassAbove(AppPath()))
        GTEST_SKIP() << "other accounts cannot reach the program folder " << AppPath().toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(AppPath()).constData(), 0755), 0);
    const QString tmp = AppPath() + "/tmp";
    const QString named = tmp + "/" + QString::number(::geteuid());
    const QString away = tmp + "/away";            // the other account's name for what it renames out
    const QString others = AppPath() + "/others";  // the other account's folder, where its link leads
    const QString output = AppPath() + "/project.divx";
    const QString work = TestCacheHome() + "/Orvelline/tmp";
    CopyProgramData("frames");  // the picture buttons' border
    const QString project = WriteBuildersProject(AppPath());
    Settings().replaceExistDivX = true;
    Dialogs().AllowMessage("Press any key to continue . . .");
    MakeSharedTmp(tmp);
    OpenFile(*form, project);
    Dialogs().ExpectMessage(OwnFolderBox(work, true));
    const QString alone = BuiltMd5(output);
    const auto OthersFolder = [](const QString& folder) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        GiveToAnother(folder);
    };
    const QByteArray followed = ReadTestFile("/proc/sys/fs/protected_symlinks").trimmed();
    if (followed != "1")
        std::cout << "[  SKIPPED ] a link the system does not follow in a folder all may write in: "
                     "fs.protected_symlinks is "
                  << followed.toStdString() << " here, and no test changes a setting of the machine\n";
    const QString byTheSetting = "tmp writable by all, sticky, fs.protected_symlinks " + followed;
    const QString ofAGroup = "tmp of a shared group, sticky, another's link followed";
    const struct {
        const char* what;
        bool link;
        QString tmp;
        mode_t mode;  // of tmp, the superuser's, of the shared group
    } cases[] = {{"a folder", false, byTheSetting, 01777},
                 {"a link", true, byTheSetting, 01777},
                 {"a folder", false, ofAGroup, 03775},
                 {"a link", true, ofAGroup, 03775}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 in %2").arg(c.what, c.tmp).toStdString());
        MakeSharedTmp(tmp);
        ASSERT_EQ(::chown(QFile::encodeName(tmp).constData(), 0, kSharedGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(tmp).constData(), c.mode), 0);
        QDir(others).removeRecursively();
        if (c.link) {
            OthersFolder(others);
            ASSERT_TRUE(QFile::link(others, named));
            GiveToAnother(named);
        } else {
            OthersFolder(named);
        }
        if (Shared().FileChanged) Dialogs().ExpectMessage("File is not saved. Save it now?", vbNo);
        OpenFile(*form, project);
        const pid_t renamer = StartRenamer(kPlanter, {kSharedGroup}, named, away);
        ASSERT_GT(renamer, 0) << "the other account could not begin";
        for (int build = 1; build <= 3; ++build) {
            SCOPED_TRACE(build);
            EXPECT_EQ(BuiltMd5(output), alone);
            EXPECT_EQ(WorkFolder(), work);
        }
        const QString chapters = AppPath() + QString("/chapters%1").arg(++round);
        frmSetup setup(*form);
        EXPECT_NE(CreateWith(Generator::Chapters, *form, setup, chapters), "");
        Dialogs().VerifyAllShown();
        ::kill(renamer, SIGKILL);
        WaitForChild(renamer);
        ExpectPlayable(chapters + ".avi");

        QStringList misplaced;
        for (const QString& folder : {tmp, others})
            for (QDirIterator below(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                    QDirIterator::Subdirectories);
                 below.hasNext();)
                if (const QString path = below.next(); OwnershipOf(path).user == ::geteuid()) misplaced << path;
        EXPECT_EQ(misplaced, QStringList())
            << "every file of the owner's in its own work folder, " << work.toStdString();
    }
}
