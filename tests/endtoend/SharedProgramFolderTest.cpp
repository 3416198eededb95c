// One program folder installed for several accounts, its "tmp" shared as such
// an installation has it: two accounts build at once through Create DivX, the
// chapter window's Create and the wizard, while a third account, who may write
// in "tmp", plants programs named as the muxer there and renames what it can
// of what is there to links that lead to the builders' own folders, whenever
// anything in "tmp" changes. No planted program runs, nothing in the builders'
// own folders is written but what they make, neither builder shuts out the
// other, and every build is right, or, where "tmp" lets the third account
// rename what it holds, refused with what to do.
//
// The accounts are user ids of their own, which only the superuser can take.

#include "EndToEndFixture.h"

#include "generators/pageeditor/GeneratorCreate.h"
#include "mainwindow/ProjectFile.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"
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
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

namespace {

constexpr uid_t kBuilders[] = {4201, 4202};
constexpr uid_t kPlanter = 4203;
constexpr gid_t kSharedGroup = 4300;
// In a builder: its rounds of Creates, or 0 where its builds are to be refused.
constexpr char kRounds[] = "ORVELLINE_BUILDER_ROUNDS";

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

// Every path below folder, links not followed, with the bytes of each file.
QStringList Below(const QString& folder) {
    QStringList paths;
    for (QDirIterator below(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
         below.hasNext();) {
        const QString path = below.next();
        paths << path + (below.fileInfo().isFile() && !below.fileInfo().isSymLink() ? " " + ReadTestFile(path)
                                                                                    : QByteArray());
    }
    paths.sort();
    return paths;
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

    // A builder's part, in its own folder, the program folder then the shared one.
    void Build() {
        const QString own = AppPath();
        const QString project = WriteBuildersProject(own);
        UseFirstCopysProgramFolder();
        Settings().replaceExistDivX = true;
        Dialogs().AllowMessage("Press any key to continue . . .");
        OpenFile(*form, project);
        const int rounds = qEnvironmentVariableIntValue(kRounds);
        if (rounds == 0) return ExpectRefused(own);
        for (int round = 1; round <= rounds; ++round) {
            SCOPED_TRACE(round);
            if (Shared().FileChanged) Dialogs().ExpectMessage("File is not saved. Save it now?", vbNo);
            OpenFile(*form, project);
            form->Item("mnuCreateDivX")->trigger();
            Dialogs().VerifyAllShown();
            ExpectPlayable(own + "/project.divx");

            const QString chapters = own + QString("/chapters%1").arg(round);
            frmSetup setup(*form);
            EXPECT_NE(CreateWith(Generator::Chapters, *form, setup, chapters), "");
            Dialogs().VerifyAllShown();
            ExpectPlayable(chapters + ".avi");

            MediaFixture fixture;
            fixture.frames = 101;  // beyond the frame the title menu shows
            const QString movie = own + QString("/movie%1.avi").arg(round);
            EXPECT_TRUE(MakeAviFixture(movie, fixture));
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
        }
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

    // The md5 of what Create DivX makes at output, after no box but those allowed.
    QString BuiltMd5(const QString& output) {
        QFile::remove(output);
        form->Item("mnuCreateDivX")->trigger();
        Dialogs().VerifyAllShown();
        return QCryptographicHash::hash(ReadTestFile(output), QCryptographicHash::Md5).toHex();
    }

    // Where the third account may rename what "tmp" holds, each build is
    // refused, saying so, and makes nothing.
    void ExpectRefused(const QString& own) {
        const QString tmp = AppPath() + "/tmp";
        const QString why = "Other accounts can rename what the folder " + tmp + " holds, " + WorkFolder() +
                            " among it, and so lead the program's files elsewhere";
        Dialogs().ExpectMessage("The DivX file was not created.\r\n" + why);
        form->Item("mnuCreateDivX")->trigger();
        Dialogs().ExpectMessage(why);
        frmSetup setup(*form);
        EXPECT_EQ(CreateWith(Generator::Chapters, *form, setup, own + "/chapters"), "");
        Dialogs().VerifyAllShown();
        EXPECT_TRUE(opened.isEmpty());
    }
};

}  // namespace

TEST_F(SharedProgramFolderTest, TwoAccountsBuildAtOnceWhileAThirdPlantsMuxersAndLeadsNamesAway) {
    if (IsSecondCopy()) return Build();
    if (const std::optional<std::string> why = CannotActAs(kBuilders[0])) GTEST_SKIP() << *why;
    const QString shared = AppPath();
    if (!OthersPassAbove(shared))
        GTEST_SKIP() << "other accounts cannot reach the program folder " << shared.toStdString();
    CopyProgramData("frames");  // the picture buttons' border
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0755), 0);
    const QString ran = shared + "/ran";  // where a planted program that runs says so
    ASSERT_TRUE(QDir().mkpath(ran));
    ASSERT_EQ(::chmod(QFile::encodeName(ran).constData(), 01777), 0);
    const QString tmp = shared + "/tmp";
    const struct {
        const char* what;
        mode_t mode;  // of tmp, the superuser's, of the shared group
        int rounds;   // of Creates each builder makes; 0: where its builds are refused
    } cases[] = {{"tmp writable by all, sticky", 01777, 7},
                 {"tmp of a shared group, sticky", 03775, 1},
                 {"tmp of a shared group, not sticky", 02775, 0}};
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
            ASSERT_TRUE(QDir().mkpath(keeps.last()));
            WriteTestFile(keeps.last() + "/notes.txt", "the builder's");
            for (const QString& folder : {home, keeps.last()})
                ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), builder, builder), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0700), 0);
        }
        const QStringList keptBefore = Below(keeps[0]) + Below(keeps[1]);
        const pid_t planter = StartPlanter(tmp, ran + "/log", keeps);
        ASSERT_GT(planter, 0) << "the third account could not begin";
        std::vector<std::unique_ptr<QProcess>> builders;
        for (int b = 0; b < 2; ++b) {
            const QString id = QString::number(kBuilders[b]), home = homes[b];
            builders.push_back(
                StartSecondCopy({"setpriv", "--reuid=" + id, "--regid=" + id, QString("--groups=%1").arg(kSharedGroup),
                                 "env", "HOME=" + home, "TMPDIR=" + home, "XDG_RUNTIME_DIR=" + home,
                                 QString("%1=%2").arg(kRounds).arg(c.rounds)}));
        }
        for (const std::unique_ptr<QProcess>& builder : builders)
            ExpectPassed(*builder, 600000);  // many Creates, beside the other's
        ::kill(planter, SIGKILL);
        WaitForChild(planter);

        EXPECT_FALSE(QFile::exists(ran + "/log")) << "ran: " << ReadTestFile(ran + "/log").toStdString();
        EXPECT_EQ(Below(keeps[0]) + Below(keeps[1]), keptBefore) << "nothing written where the links lead";
        for (const uid_t builder : kBuilders) {
            const QString own = tmp + "/" + QString::number(builder);
            if (c.rounds == 0) {
                EXPECT_FALSE(QFileInfo(own).isDir()) << "no folder made where it could be renamed";
                continue;
            }
            const Ownership ownership = OwnershipOf(own);
            EXPECT_EQ(ownership.user, builder);
            EXPECT_EQ(ownership.mode, 0700u);
            EXPECT_EQ(QDir(own).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{".lock"})
                << "every temporary file deleted";
        }
    }
}

// Another account took the user's name in a sticky "tmp" of the superuser's
// ahead of the user, with a folder, a link or a file of its own, which the user
// cannot remove there: the user builds all the same, in a folder of the user's
// own beside it that every later build finds again, the very file a build
// makes where nobody took the name; nothing of the other account's is touched
// and no program of its runs.
TEST_F(SharedProgramFolderTest, ANameAnotherAccountMadeAheadLeavesTheUsersBuildAsItWas) {
    if (const std::optional<std::string> why = CannotActAs(kPlanter)) GTEST_SKIP() << *why;
    const QString tmp = AppPath() + "/tmp";
    const QString own = tmp + "/" + QString::number(::geteuid());
    const QString others = AppPath() + "/others";  // the other account's folder, where its link leads
    const QString output = AppPath() + "/project.divx";
    const QString ran = AppPath() + "/ran";
    Settings().replaceExistDivX = true;
    Dialogs().AllowMessage("Press any key to continue . . .");
    OpenFile(*form, WriteBuildersProject(AppPath()));
    const auto Plant = [&](const QString& folder) {
        ASSERT_TRUE(QDir().mkpath(folder));
        WriteTestProgram(folder + "/DivXMux.exe", PlantedProgram(ran));
        GiveToAnother(folder + "/DivXMux.exe");
        GiveToAnother(folder);
    };
    MakeSharedTmp(tmp);
    const QString alone = BuiltMd5(output);
    ExpectPlayable(output);
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a folder", [&] { Plant(own); }},
        {"a link to a folder of its own",
         [&] {
             Plant(others);
             ASSERT_TRUE(QFile::link(others, own));
             GiveToAnother(own);
         }},
        {"a file",
         [&] {
             WriteTestFile(own, "another's");
             GiveToAnother(own);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeSharedTmp(tmp);
        c.make();
        const QStringList before = Below(own) + Below(others);
        QString work;
        for (const char* build : {"first build", "next build"}) {
            SCOPED_TRACE(build);
            EXPECT_EQ(BuiltMd5(output), alone);
            if (work.isEmpty()) work = WorkFolder();
            EXPECT_EQ(WorkFolder(), work) << "found again";
        }
        EXPECT_TRUE(work.startsWith(own + ".")) << work.toStdString();
        const Ownership ownership = OwnershipOf(work);
        EXPECT_EQ(ownership.user, ::geteuid());
        EXPECT_EQ(ownership.mode, 0700u);
        EXPECT_EQ(Below(own) + Below(others), before) << "nothing of the other account's touched";
        EXPECT_FALSE(QFile::exists(ran)) << "no program of the other account's ran";
        QFile::remove(own);
        QDir(others).removeRecursively();
    }
}

// Another account renames a folder of its own, or a link of its own, in and
// out of the user's name in a shared "tmp", on and on, once the user's folder
// beside that name is made (or while the user's first build makes one), while
// the user builds with Create DivX and makes a chapter menu: every build gives
// the bytes it gives alone, every file of the user's is made in that one folder
// of the user's and nowhere else, and no other folder of the user's is made.
// In a "tmp" all may write in, the system follows another's link there or not
// as this machine's fs.protected_symlinks says, which no test changes; in one
// its group shares, it follows it whatever that setting says.
TEST_F(SharedProgramFolderTest, AnotherAccountRenamingItsOwnInAndOutOfTheUsersNameLeadsNoFileAway) {
    if (const std::optional<std::string> why = CannotActAs(kPlanter)) GTEST_SKIP() << *why;
    if (!OthersPassAbove(AppPath()))
        GTEST_SKIP() << "other accounts cannot reach the program folder " << AppPath().toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(AppPath()).constData(), 0755), 0);
    const QString tmp = AppPath() + "/tmp";
    const QString own = tmp + "/" + QString::number(::geteuid());
    const QString away = tmp + "/away";            // the other account's name for what it renames out
    const QString others = AppPath() + "/others";  // the other account's folder, where its link leads
    const QString output = AppPath() + "/project.divx";
    CopyProgramData("frames");  // the picture buttons' border
    const QString project = WriteBuildersProject(AppPath());
    Settings().replaceExistDivX = true;
    Dialogs().AllowMessage("Press any key to continue . . .");
    MakeSharedTmp(tmp);
    OpenFile(*form, project);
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
        mode_t mode;             // of tmp, the superuser's, of the shared group
        bool fromTheFirstBuild;  // renamed while the user's folder is made, not only once it is
    } cases[] = {{"a folder", false, byTheSetting, 01777, false},
                 {"a link", true, byTheSetting, 01777, false},
                 {"a folder", false, ofAGroup, 03775, false},
                 {"a link", true, ofAGroup, 03775, false},
                 {"a folder, from the user's first build on", false, byTheSetting, 01777, true}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 in %2").arg(c.what, c.tmp).toStdString());
        MakeSharedTmp(tmp);
        ASSERT_EQ(::chown(QFile::encodeName(tmp).constData(), 0, kSharedGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(tmp).constData(), c.mode), 0);
        QDir(others).removeRecursively();
        if (c.link) {
            OthersFolder(others);
            ASSERT_TRUE(QFile::link(others, own));
            GiveToAnother(own);
        } else {
            OthersFolder(own);
        }
        if (Shared().FileChanged) Dialogs().ExpectMessage("File is not saved. Save it now?", vbNo);
        OpenFile(*form, project);
        const auto renaming = [&] { return StartRenamer(kPlanter, {kSharedGroup}, own, away); };
        pid_t renamer = c.fromTheFirstBuild ? renaming() : 0;
        EXPECT_EQ(BuiltMd5(output), alone) << "the first build";
        const QString work = WorkFolder();
        if (c.fromTheFirstBuild) {
            EXPECT_TRUE(work == own || work.startsWith(own + ".")) << work.toStdString();
        } else {
            EXPECT_TRUE(work.startsWith(own + ".")) << work.toStdString();
            renamer = renaming();
        }
        ASSERT_GT(renamer, 0) << "the other account could not begin";
        for (int build = 1; build <= 3; ++build) {
            SCOPED_TRACE(build);
            EXPECT_EQ(BuiltMd5(output), alone);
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
                 below.hasNext();) {
                const QString path = below.next();
                if (OwnershipOf(path).user == ::geteuid() && path != work && !path.startsWith(work + "/"))
                    misplaced << path;
            }
        EXPECT_EQ(misplaced, QStringList()) << "every file of the user's in its one folder, " << work.toStdString();
        EXPECT_EQ(WorkFolder(), work) << "found again";
    }
}
