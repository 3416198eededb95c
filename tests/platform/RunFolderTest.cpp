// The folder of one run of an outside program: private, gone with all it holds
// (but never what its links lead to), and what a killed run left is taken by
// the next run folder made beside it, while a living run's folder, and the
// user's folders and links named like one, stay. The sweeps of the work folder
// remove nothing outside it, whatever another user puts in a marked folder's place.

#include "platform/app.h"
#include "platform/files.h"
#include "platform/replacedfiles.h"
#include "platform/runfolder.h"
#include "support/FatStick.h"
#include "support/FileFaults.h"
#include "support/OtherAccount.h"
#include "support/SecondCopy.h"
#include "support/TestFiles.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <string>
#include <thread>

namespace {

QStringList EntriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A folder of the user's, holding a file.
QString UsersFolder(const QString& path) {
    EXPECT_TRUE(MakeTestFolder(path));
    WriteTestFile(path + "/notes.txt", "the user's");
    return path;
}

// The user's folders, links and files in parent whose names look like a run
// folder's, or are one's exactly (a folder no run made, a link, a file): every
// path that must stay as it is, each holding, or being, the user's file.
QStringList PlantLookAlikes(const QString& parent) {
    // A link named as a run folder, to a folder that bears a run folder's very name elsewhere.
    const QString elsewhere = UsersFolder(QFileInfo(parent).path() + "/elsewhere/cli.exe.orvelline.run-lnk001");
    EXPECT_TRUE(QFile::link(elsewhere, parent + "/cli.exe.orvelline.run-lnk001"));
    WriteTestFile(parent + "/cli.exe.orvelline.run-file01", "the user's");
    return {UsersFolder(parent + "/cli.exe.orvelline.run-Usr123"),
            UsersFolder(parent + "/cli.exe.orvelline.run-abc1234"),
            UsersFolder(parent + "/cli.exe.orvelline.run-ab123"),
            UsersFolder(parent + "/cli.exe.orvelline.run-abc123.old"),
            UsersFolder(parent + "/notes"),
            elsewhere,
            parent + "/cli.exe.orvelline.run-file01"};
}

// The wait status of a run in parent killed with its folder full: a process of its own.
int KilledRunWithItsFolderFull(const QString& parent) {
    return StatusOfChild([&] {
        RunFolder run(parent, "cli.exe");
        QString why;
        if (!run.Make(why)) return 1;
        WriteTestFile(run.File("vid-0.avi"), "left by the encoder");
        UsersFolder(run.File("deeper"));
        ::raise(SIGKILL);
        return 2;
    });
}

// What of the look-alikes is no longer as planted.
QStringList LookAlikesChanged(const QStringList& lookAlikes) {
    QStringList changed;
    for (const QString& path : lookAlikes)
        if (ReadTestFile(QFileInfo(path).isDir() ? path + "/notes.txt" : path) != "the user's") changed << path;
    return changed;
}

}  // namespace

TEST(RunFolder, IsPrivateAndGoesWithAllItHoldsButNotWhatItsLinksLeadTo) {
    const QString parent = AppPath() + "/tmp";
    ASSERT_TRUE(MakeTestFolder(parent));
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

// Another user swaps a run's folder, at its end, with what bears another run
// folder's name in the work folder: a link to a folder of the user's, or an
// empty folder of theirs. The end empties the run's folder through its
// descriptor and leaves what took its name; the folder, now of the other name,
// is taken by the next run folder made there.
TEST(RunFolder, AFolderSwappedAwayAtItsEndIsTakenByTheNextRun) {
    const QString parent = AppPath() + "/tmp";
    ASSERT_TRUE(MakeTestFolder(parent));
    const QString users = UsersFolder(AppPath() + "/users");
    const struct {
        const char* swappedIn;
        std::function<bool(const QString& path)> make;
    } cases[] = {{"a link to a folder of the user's", [&](const QString& path) { return QFile::link(users, path); }},
                 {"an empty folder", [](const QString& path) { return QDir().mkdir(path); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.swappedIn);
        const QString other = parent + "/cli.exe.orvelline.run-other1";
        ASSERT_TRUE(c.make(other));
        QString ran;
        {
            RunFolder run(parent, "cli.exe");
            QString why;
            ASSERT_TRUE(run.Make(why)) << why.toStdString();
            ran = run.Path();
            WriteTestFile(run.File("vid-0.avi"), "left by the encoder");
            ASSERT_EQ(::renameat2(AT_FDCWD, QFile::encodeName(ran).constData(), AT_FDCWD,
                                  QFile::encodeName(other).constData(), RENAME_EXCHANGE),
                      0)
                << std::strerror(errno);
        }
        EXPECT_FALSE(QFileInfo::exists(other + "/vid-0.avi")) << "emptied";
        EXPECT_TRUE(NameTaken(ran)) << "what took its name stays";
        {
            RunFolder next(parent, "cli.exe");
            QString why;
            ASSERT_TRUE(next.Make(why)) << why.toStdString();
            EXPECT_FALSE(NameTaken(other)) << "taken by the next run";
            EXPECT_TRUE(NameTaken(ran)) << "what took its name stays";
        }
        EXPECT_EQ(EntriesOf(users), QStringList{"notes.txt"});
        QFile::remove(ran);
        QDir().rmdir(ran);
        ASSERT_EQ(EntriesOf(parent), QStringList());
    }
}

// A run killed with its folder full, another copy's run still going, a folder
// an earlier version's killed run left (marked with its note, where the folder
// keeps notes), and the user's folders, links and files whose names look like
// a run folder's, one a folder of a run folder's exact name: the next run
// folder made there takes the killed run's folder and the earlier one, and
// only them.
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
    ASSERT_TRUE(MakeTestFolder(parent));

    const int killed = KilledRunWithItsFolderFull(parent);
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

    const QString earlier = parent + "/cli.exe.orvelline.run-abc123";
    ASSERT_TRUE(MakeTestFolder(earlier));
    WriteTestFile(earlier + "/vid-0.avi", "left by an earlier version's encoder");
    const QByteArray earlierName = QFile::encodeName(QFileInfo(earlier).fileName());
    const bool earlierMarked = ::setxattr(QFile::encodeName(earlier).constData(), "user.orvelline.run",
                                          earlierName.constData(), size_t(earlierName.size()), 0) == 0;
    const QStringList lookAlikes = PlantLookAlikes(parent);
    {
        RunFolder next(parent, "cli.exe");
        QString why;
        ASSERT_TRUE(next.Make(why)) << why.toStdString();
        EXPECT_FALSE(QFileInfo::exists(parent + "/" + left.first())) << "the killed run's folder is taken";
        if (earlierMarked) { EXPECT_FALSE(QFileInfo::exists(earlier)) << "the earlier version's is taken"; }
        EXPECT_EQ(LookAlikesChanged(lookAlikes), QStringList());
        EXPECT_TRUE(QFileInfo(parent + "/cli.exe.orvelline.run-lnk001").isSymLink());
        EXPECT_EQ(ReadTestFile(living + "/vDub.vcf"), "the living run's");
    }
    copy->closeWriteChannel();
    ExpectPassed(*copy);
    EXPECT_FALSE(QFileInfo::exists(living)) << "gone with its run";
}

namespace {

// In parent, a run killed with its folder full, another run still going and
// the user's look-alikes, each run a process of its own: what the next run
// folder made there did wrong, empty when nothing.
QString FaultsOfTheNextSweep(const QString& parent) {
    const int killed = KilledRunWithItsFolderFull(parent);
    const QStringList left = EntriesOf(parent);
    if (!WIFSIGNALED(killed) || left.size() != 1) return "the killed run left " + left.join(' ');

    int said[2], hold[2];
    if (::pipe2(said, O_CLOEXEC) != 0 || ::pipe2(hold, O_CLOEXEC) != 0) return "no pipe";
    std::fflush(nullptr);
    const pid_t living = ::fork();
    if (living == 0) {
        ::close(said[0]);
        ::close(hold[1]);
        {
            RunFolder run(parent, "VirtualDubMod.exe");
            QString why;
            if (!run.Make(why)) ::_exit(1);
            WriteTestFile(run.File("vDub.vcf"), "the living run's");
            const QByteArray line = QFile::encodeName(run.Path()) + '\n';
            char until = 0;
            if (::write(said[1], line.constData(), size_t(line.size())) != line.size() ||
                ::read(hold[0], &until, 1) != 0)
                ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(said[1]);
    ::close(hold[0]);
    QByteArray running;
    for (char c = 0; ::read(said[0], &c, 1) == 1 && c != '\n';) running += c;
    ::close(said[0]);
    const QString livingFolder = QFile::decodeName(running);

    const QStringList lookAlikes = PlantLookAlikes(parent);
    QStringList faults;
    {
        RunFolder next(parent, "cli.exe");
        QString why;
        if (!next.Make(why)) faults << "the next run folder was not made: " + why;
        if (QFileInfo::exists(parent + "/" + left.first())) faults << "the killed run's folder stayed";
        if (ReadTestFile(livingFolder + "/vDub.vcf") != "the living run's") faults << "the living run's folder went";
        for (const QString& changed : LookAlikesChanged(lookAlikes)) faults << "the user's " + changed + " went";
    }
    ::close(hold[1]);
    if (WaitForChild(living) != 0 || QFileInfo::exists(livingFolder)) faults << "the living run did not end its way";
    return faults.join('\n');
}

// The wait status of a child process that runs body where no lock can be had
// (every flock fails with ENOLCK), and exits with its result; 77 when this
// system cannot keep a process from its locks.
int StatusWithoutLocks(const std::function<int()>& body) {
    return StatusOfChild([&] {
        if (file_faults::InstallUnnamedFilesRefusal(SECCOMP_RET_ERRNO | ENOLCK, 0) != 0) return 77;
        return body();
    });
}

// The wait status of a process of its own that makes the work folder tmp and
// is killed at its rename into place; exited with 1 where this system kills no
// process there.
int KilledMakingItAtItsRename(const QString& tmp) {
    return StatusOfChild([&] {
        if (!StopAtRename(SECCOMP_RET_KILL_PROCESS)) return 1;
        HoldMarkedFolder(tmp, 0700);
        return 2;
    });
}

}  // namespace

// Where the work folder keeps no notes (ramfs here; vfat and exFAT sticks, some
// NFS) or no locks (NFS without its lock service), a killed run's folder is
// still taken by the next run, and a living run's and the user's look-alikes stay.
TEST(RunFolder, WhereTheWorkFolderKeepsNoNotesOrNoLocksAKilledRunsFolderIsStillTaken) {
    const QString parent = AppPath() + "/tmp";
    ASSERT_TRUE(MakeTestFolder(parent));
    const auto sweptAsItMust = [&parent] {
        const QString faults = FaultsOfTheNextSweep(parent);
        if (!faults.isEmpty()) std::cout << faults.toStdString() << std::endl;
        return faults.isEmpty();
    };
    const int withoutLocks = StatusWithoutLocks([&] { return sweptAsItMust() ? 0 : 1; });
    const struct {
        const char* system;
        std::optional<bool> asItMust;
    } cases[] = {{"ramfs", InFileSystem(parent, WithoutUserAttributes(), sweptAsItMust)},
                 {"no locks", withoutLocks == 77 ? std::nullopt : std::optional(withoutLocks == 0)}};
    for (const auto& c : cases) {
        if (!c.asItMust) std::cout << "[  SKIPPED ] " << c.system << ": this system cannot make it here\n";
        EXPECT_NE(c.asItMust, std::optional(false)) << c.system;
    }
}

namespace {

// Another user who may write in parent (the work folder of a program folder
// that several users share) swaps a folder named marked, which no run holds,
// and a link to a folder of the running user's, over and over, while sweep
// runs a thousand times: the files of that folder of the user's that stay as
// they were, of kUsersFiles. As root, where other users can reach the program
// folder, the other user is another uid, else another process of this one's;
// nothing when it could not begin.
constexpr int kUsersFiles = 105;

std::optional<int> UsersFilesKeptThroughSwaps(const QString& parent, const QString& marked,
                                              const std::function<void()>& sweep) {
    const QString users = UsersFolder(AppPath() + "/users of " + marked);
    for (int i = 1; i < kUsersFiles; ++i) WriteTestFile(users + QStringLiteral("/file-%1").arg(i), "the user's");
    // Open to the other user: the program folder to pass through, the work folder to write in.
    if (::chmod(QFile::encodeName(AppPath()).constData(), 0711) != 0 ||
        ::chmod(QFile::encodeName(parent).constData(), 0777) != 0)
        return std::nullopt;
    constexpr uid_t kNobody = 65534;
    const bool anotherUid = !CannotActAs(kNobody) && OthersPassAbove(AppPath());
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return std::nullopt;
    std::fflush(nullptr);
    const pid_t other = ::fork();
    if (other == 0) {
        ::close(ready[0]);
        if (anotherUid && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(1);
        const QByteArray folder = QFile::encodeName(parent + "/" + marked), name = QFile::encodeName(marked);
        const QByteArray link = QFile::encodeName(parent + "/" + marked + ".link");
        if (::symlink(QFile::encodeName(users).constData(), link.constData()) != 0) ::_exit(1);
        for (bool first = true;; first = false) {
            // Each folder a sweep took is made anew as a run's, with a run folder's
            // note and record, a kept folder's record, and a file.
            if (::mkdir(folder.constData(), 0777) == 0) {
                ::chmod(folder.constData(), 0777);
                ::setxattr(folder.constData(), "user.orvelline.run", name.constData(), size_t(name.size()), 0);
                ::close(::open((folder + "/.orvelline.process").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
                ::close(::open((folder + "/.orvelline.kept").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
                ::close(::open((folder + "/vid-0.avi").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
            }
            if (first && ::write(ready[1], "r", 1) != 1) ::_exit(1);
            ::renameat2(AT_FDCWD, folder.constData(), AT_FDCWD, link.constData(), RENAME_EXCHANGE);
        }
    }
    ::close(ready[1]);
    char said = 0;
    const bool swapping = ::read(ready[0], &said, 1) == 1;
    ::close(ready[0]);
    for (int time = 0; swapping && time < 1000; ++time) sweep();
    ::kill(other, SIGKILL);
    WaitForChild(other);
    if (!swapping) return std::nullopt;
    int kept = 0;
    for (const QString& name : QDir(users).entryList(QDir::Files))
        kept += ReadTestFile(users + "/" + name) == "the user's";
    return kept;
}

}  // namespace

// The sweeps of the work folder, of the run folders killed runs left and the
// build's of the folders that a killed Create kept files aside in, with another
// user swapping one of their marked folders for a link: nothing outside the
// work folder goes; and no run folder is made where another user may write.
TEST(WorkFolderSweep, AnotherUserSwappingAMarkedFolderForALinkDeletesNothingOutsideIt) {
    const QString parent = AppPath() + "/tmp";
    ASSERT_TRUE(MakeTestFolder(parent));
    const struct {
        const char* sweep;
        const char* marked;
        std::function<void()> run;
    } cases[] = {{"the run folders' (RemoveEndedRunFolders)", "cli.exe.orvelline.run-swap01",
                  [&parent] { RemoveEndedRunFolders(parent); }},
                 {"the next run folder's, which is refused there", "cli.exe.orvelline.run-swap02",
                  [&parent] {
                      RunFolder run(parent, "cli.exe");
                      QString why;
                      EXPECT_FALSE(run.Make(why));
                      EXPECT_TRUE(why.startsWith("Other accounts may write in the folder " + parent))
                          << why.toStdString();
                  }},
                 {"the build's of kept files' folders", "menu.avi.orvelline.kept-swap01",
                  [&parent] { RemoveLeftKeptFolders(parent); }}};
    for (const auto& c : cases) {
        const std::optional<int> kept = UsersFilesKeptThroughSwaps(parent, c.marked, c.run);
        ASSERT_TRUE(kept) << c.sweep << ": the other user could not begin";
        EXPECT_EQ(*kept, kUsersFiles) << c.sweep;
    }
}

// Where a run folder cannot be made, the first failure ends the attempt with
// its own reason, and what it made goes: out of descriptors, a folder is still
// made, but not opened.
TEST(RunFolder, AFolderThatCannotBeOpenedIsToldWithItsReasonAndLeavesNothing) {
    const QString parent = AppPath() + "/tmp";
    ASSERT_TRUE(MakeTestFolder(parent));
    RunFolder run(parent, "cli.exe");
    QString why;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // One descriptor more, for the parent's: the new folder's cannot be had.
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    rlimit one = saved;
    one.rlim_cur = rlim_t(lowestFree) + 1;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &one), 0);
    const bool made = run.Make(why);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_FALSE(made);
    EXPECT_EQ(why, SystemErrorText(EMFILE));
    EXPECT_EQ(EntriesOf(parent), QStringList());
}

namespace {

// The files below folder, with what each holds.
QStringList FilesBelow(const QString& folder) {
    QStringList files;
    for (const QString& name : EntriesOf(folder)) files << name + " " + ReadTestFile(folder + "/" + name);
    return files;
}

// The names in folder that begin with start.
QStringList EntriesStarting(const QString& folder, const QString& start) {
    return EntriesOf(folder).filter(QRegularExpression("^" + QRegularExpression::escape(start)));
}

}  // namespace

// The work folder is a folder the program made for its name, known by its mark,
// and found again by the next hold, open to its user alone whatever the umask;
// where the file system cannot rename a folder without replacing what bears the
// new name (a network file system), it is made and marked under the name. The
// folder the user renamed is left as it was, and the next hold makes one anew;
// a copy of it put in its place is not the program's: the hold says so, and
// leaves it as it was.
TEST(OwnFolder, IsTheFolderTheProgramMadeForItsNameAndNoOther) {
    const QString tmp = AppPath() + "/tmp";
    const struct {
        const char* what;
        bool renamesReplace;                 // the first hold where renames replace what is there
        mode_t umask;                        // of the first hold
        std::function<QString()> meanwhile;  // done to the folder made; the folder it left elsewhere
        bool marked;                         // what the next hold finds bears the mark
    } cases[] = {
        {"made", false, 022, [] { return QString(); }, true},
        {"made under a umask that takes the user's own writing", false, 0277, [] { return QString(); }, true},
        {"made where renames replace", true, 022, [] { return QString(); }, true},
        {"renamed by the user", false, 022,
         [&] {
             EXPECT_TRUE(QDir().rename(tmp, tmp + ".backup"));
             return tmp + ".backup";
         },
         true},
        {"copied by the user in its place", false, 022,
         [&] {
             QProcess copy;
             copy.start("cp", {"-a", tmp, tmp + ".copy"});
             EXPECT_TRUE(copy.waitForFinished(60000) && copy.exitCode() == 0);
             EXPECT_TRUE(QDir().rename(tmp, tmp + ".kept") && QDir().rename(tmp + ".copy", tmp));
             return tmp;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : EntriesStarting(AppPath(), "tmp")) QDir(AppPath() + "/" + name).removeRecursively();
        bool made = false;
        std::thread([&] {
            if (c.renamesReplace && !StopAtRename(SECCOMP_RET_ERRNO | EINVAL)) return;
            const mode_t umask = ::umask(c.umask);
            const OwnFolder own = HoldMarkedFolder(tmp, 0700);
            ::umask(umask);
            made = own.made && own.lock && own.path == tmp;
        }).join();
        if (c.renamesReplace && !made) {
            std::cout << "[  SKIPPED ] " << c.what << ": the system lets no thread fail its own renames\n";
            continue;
        }
        ASSERT_TRUE(made);
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(tmp).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0700u);
        WriteTestFile(tmp + "/notes.txt", "the user's");
        const QString left = c.meanwhile();
        const QStringList kept = left.isEmpty() ? QStringList() : FilesBelow(left);
        const OwnFolder next = HoldMarkedFolder(tmp, 0700);
        EXPECT_EQ(bool(next.lock), c.marked);
        EXPECT_EQ(next.notMarked, !c.marked);
        EXPECT_EQ(next.made, !left.isEmpty() && left != tmp) << "made anew where the user took it away";
        if (!left.isEmpty()) { EXPECT_EQ(FilesBelow(left), kept) << "left as it was"; }
        for (const QString& name : EntriesOf(AppPath()))
            EXPECT_FALSE(name.contains(".orvelline.")) << name.toStdString();
    }
}

// Another copy that makes the work folder while this one has made a folder for
// it but not marked it yet meets no folder of that name: it makes its own and
// holds it, and leaves this one's be while it is being made; this copy then
// finds the name taken and holds none, told that another copy holds the folder
// there, and what it made goes.
TEST(OwnFolder, AnotherCopyMeetsNoUnmarkedFolderOfItsNameAndLeavesOneBeingMadeBe) {
    const QString tmp = AppPath() + "/tmp";
    std::unique_ptr<FileLock> held;
    const std::optional<bool> refused = InChildStoppedAtItsFirstModeChange(
        [&] {
            const OwnFolder own = HoldMarkedFolder(tmp, 0700);
            return !own.lock && own.heldElsewhere && own.path == tmp;
        },
        [&] {
            OwnFolder own = HoldMarkedFolder(tmp, 0700);
            EXPECT_TRUE(own.made) << (own.cannotMake + own.refusal).toStdString() << " not marked: " << own.notMarked;
            held = std::move(own.lock);
        });
    if (!refused) GTEST_SKIP() << "this system cannot stop a process at a change of a mode";
    EXPECT_TRUE(held) << "the other copy holds the folder it made";
    EXPECT_TRUE(*refused) << "told that another copy holds the folder there";
    EXPECT_EQ(EntriesStarting(AppPath(), "tmp"), QStringList{"tmp"});
}

// A copy killed while it made the work folder, at its rename into place, left
// its folder half made, its mark in it: the next hold beside it takes that away,
// and one killed before its mark, or while it wrote it, too; a folder of such a
// name that holds anything else, or a file of the mark's name that is no mark
// of the program's, a name like it and a link are the user's and stay.
TEST(OwnFolder, WhatACopyKilledWhileMakingItLeftGoesWithTheNextHold) {
    const QString tmp = AppPath() + "/tmp";
    const int status = KilledMakingItAtItsRename(tmp);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1) GTEST_SKIP() << "this system kills no process at its rename";
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    const QStringList killed = EntriesStarting(AppPath(), "tmp.orvelline.new-");
    ASSERT_EQ(killed.size(), 1);
    EXPECT_EQ(EntriesOf(AppPath() + "/" + killed.first()), QStringList{OwnFolderMarkName()});
    ASSERT_TRUE(MakeTestFolder(tmp + ".orvelline.new-Empty1"));  // killed before its mark
    const QString cut = tmp + ".orvelline.new-Cut001";           // killed while it wrote its mark
    ASSERT_TRUE(MakeTestFolder(cut));
    struct stat cutStatus {};
    ASSERT_EQ(::stat(QFile::encodeName(cut).constData(), &cutStatus), 0);
    WriteTestFile(cut + "/" + OwnFolderMarkName(), "tmp\n" + QByteArray::number(quint64(cutStatus.st_ino)).left(2));
    const QString usersMark = tmp + ".orvelline.new-LOCK01";
    ASSERT_TRUE(MakeTestFolder(usersMark));
    WriteTestFile(usersMark + "/" + OwnFolderMarkName(), "the user's");
    const QStringList users = {UsersFolder(tmp + ".orvelline.new-Usr123"), UsersFolder(tmp + ".orvelline.new-abc1234"),
                               UsersFolder(tmp + ".orvelline.old-abc123")};
    ASSERT_TRUE(QFile::link(users.first(), tmp + ".orvelline.new-lnk001"));
    const OwnFolder own = HoldMarkedFolder(tmp, 0700);
    EXPECT_TRUE(own.made && own.lock);
    QStringList left = EntriesStarting(AppPath(), "tmp");
    left.sort();
    EXPECT_EQ(left, QStringList({"tmp", "tmp.orvelline.new-LOCK01", "tmp.orvelline.new-Usr123",
                                 "tmp.orvelline.new-abc1234", "tmp.orvelline.new-lnk001", "tmp.orvelline.old-abc123"}));
    for (const QString& folder : users) EXPECT_EQ(FilesBelow(folder), QStringList{"notes.txt the user's"});
    EXPECT_EQ(FilesBelow(usersMark), QStringList{OwnFolderMarkName() + " the user's"});
}

// A copy's sweep that met a folder being made, under the name it bears while
// it is made, and came to lock it only once its maker had renamed it into place
// leaves it as it is: it is the work folder then, its mark in it.
TEST(OwnFolder, ASweepThatMetAFolderBeingMadeLeavesItOnceItBearsItsName) {
    const QString tmp = AppPath() + "/tmp";
    const int status = KilledMakingItAtItsRename(tmp);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1) GTEST_SKIP() << "this system kills no process at its rename";
    const QStringList making = EntriesStarting(AppPath(), "tmp.orvelline.new-");
    ASSERT_EQ(making.size(), 1);
    const std::optional<bool> held = InChildStoppedAtItsFirstLock(
        [&] {
            const OwnFolder own = HoldMarkedFolder(tmp, 0700);
            return own.lock && !own.made;
        },
        // As its maker does once it has marked it.
        [&] { EXPECT_TRUE(QDir(AppPath()).rename(making.first(), "tmp")); });
    if (!held) GTEST_SKIP() << "this system cannot stop a process at its lock of a file";
    EXPECT_TRUE(*held) << "the folder made, its mark in it, held";
    EXPECT_EQ(EntriesOf(tmp), QStringList{OwnFolderMarkName()});
}

// On a file system in user space, the work folder is known by its name alone,
// a copy put in its place taken for it, only where that file system is known
// to number its files anew at each mount (FAT through fusefat), where no copy
// can be told from the folder. On any other (here the same one mounted under
// another name, as ntfs-3g's or sshfs's mounts bear theirs), the folder is known
// by its inode number, and the copy is not the program's.
TEST(OwnFolder, OnAFileSystemInUserSpaceOnlyOneThatRenumbersItsFilesTakesACopyByItsName) {
    const struct {
        const char* subtype;
        bool copyTaken;
    } cases[] = {{"fusefat", true}, {"keeper", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subtype);
        const QString stick = AppPath() + "/" + c.subtype;
        const FatStick mount(stick, c.subtype);
        if (mount.Failure()) GTEST_SKIP() << "no FAT file system mounted: " << mount.Failure()->toStdString();
        const QString tmp = stick + "/tmp";
        ASSERT_TRUE(HoldMarkedFolder(tmp, 0700).made);
        // A copy put in its place: made aside and copied back, as a rename of a
        // folder loses what it holds on fusefat.
        const auto copied = [](const QString& from, const QString& to) {
            QProcess copy;
            copy.start("cp", {"-r", from, to});
            return copy.waitForFinished(60000) && copy.exitCode() == 0;
        };
        ASSERT_TRUE(copied(tmp, tmp + ".kept"));
        ASSERT_TRUE(QDir(tmp).removeRecursively());
        ASSERT_TRUE(copied(tmp + ".kept", tmp));
        const OwnFolder copy = HoldMarkedFolder(tmp, 0700);
        EXPECT_EQ(bool(copy.lock), c.copyTaken);
        EXPECT_EQ(copy.notMarked, !c.copyTaken);
    }
}

namespace {

// What a copy holding the work folder told: "ready", "held PATH" or "not held PATH".
QString ToldBy(QProcess& copy) {
    for (;;) {
        while (copy.canReadLine()) {
            const QString line = QString::fromUtf8(copy.readLine()).trimmed();
            if (line == "ready" || line.startsWith("held ") || line.startsWith("not held ")) return line;
        }
        if (!copy.waitForReadyRead(kProcessWaitMs)) return "nothing told: " + QString::fromUtf8(copy.readAll());
    }
}

}  // namespace

// Two copies of the program make the work folder at one instant, round after
// round: one holds it, the other is refused as where another copy holds it,
// naming that folder, and one folder is made. Each copy, told a round is
// coming, says it is ready and watches a word both share until it names the
// round: so they begin within the same microsecond.
TEST(OwnFolder, TwoCopiesMakingItAtOneInstantHoldOne) {
    const QString folder = IsSecondCopy() ? qEnvironmentVariable(kSharedProgramFolder) : AppPath();
    const QString tmp = folder + "/tmp";
    QFile startFile(folder + "/start");
    if (!IsSecondCopy()) WriteTestFile(startFile.fileName(), QByteArray(sizeof(int), '\0'));
    ASSERT_TRUE(startFile.open(QIODevice::ReadWrite));
    uchar* const shared = startFile.map(0, sizeof(int));
    ASSERT_TRUE(shared);
    std::atomic_ref<int> start(*reinterpret_cast<int*>(shared));
    if (IsSecondCopy()) {
        for (int round = 1;; ++round) {
            std::string line;
            if (!std::getline(std::cin, line) || line != "go") return;
            std::cout << "ready" << std::endl;
            while (start.load() != round) {}
            const OwnFolder own = HoldMarkedFolder(tmp, 0700);
            std::cout << (own.lock ? "held " : "not held ") << own.path.toStdString() << std::endl;
            std::getline(std::cin, line);  // until both have told
        }
    }
    const std::unique_ptr<QProcess> copies[] = {StartSecondCopy(), StartSecondCopy()};
    QStringList apart, folders;
    for (int round = 1; round <= 250; ++round) {
        for (const auto& copy : copies) copy->write("go\n");
        for (const auto& copy : copies) ASSERT_EQ(ToldBy(*copy), "ready");
        start.store(round);
        const QStringList told{ToldBy(*copies[0]), ToldBy(*copies[1])};
        if (told.filter(QRegularExpression("^held ")).size() != 1 || told.filter(" " + tmp).size() != 2)
            apart << told.join(", ");
        for (const auto& copy : copies) copy->write("let\n");
        if (const QStringList made = EntriesStarting(folder, "tmp"); made != QStringList{"tmp"})
            folders << made.join(' ');
        QDir(tmp).removeRecursively();
    }
    for (const auto& copy : copies) {
        copy->closeWriteChannel();
        ExpectPassed(*copy);
    }
    EXPECT_EQ(apart, QStringList()) << "not one of the two holding the folder, the other refused, naming it";
    EXPECT_EQ(folders, QStringList()) << "other than the one folder made";
}
