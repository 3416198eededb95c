// The parts a file is written into before it takes its name: what a writer
// killed part way leaves is removed by the next write of that file, on either
// road a part is made by (unnamed and locked before it is named, or made under
// its name where the file system makes no unnamed file), and nothing else is:
// not another copy's part, still being written, nor a user's file whose name
// looks like a part's. The program's own folders are swept by the parts'
// names, also where no note can be kept on them.

#include "platform/app.h"
#include "platform/files.h"
#include "platform/outputfile.h"
#include "platform/wholefile.h"
#include "support/BuiltProgram.h"
#include "support/FileFaults.h"
#include "support/ProcessSignal.h"
#include "support/SecondCopy.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <iostream>
#include <QDir>
#include <QFileInfo>
#include <string>

namespace {

enum class Road { Unnamed, Named };

// Runs write in a child process that makes its parts by road; its exit code.
int InChildOnRoad(Road road, const std::function<int()>& write) {
    const int status = StatusOfChild([&] { return road == Road::Named && !RefuseUnnamedFiles() ? 77 : write(); });
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

FileWriteResult Replace(const QString& path, std::string_view bytes) {
    return ReplaceFile(path, [bytes](const ByteSink& sink) { sink(bytes); });
}

QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

QStringList Sorted(QStringList names) {
    names.sort();
    return names;
}

}  // namespace

// A write of a file beside the part of another copy writing it, the parts two
// writers killed as they took its name left (one on each road), and the
// user's files of names like a part's: each write takes away the killed
// writer's part, and only that.
TEST(OutputFile, AWriteRemovesWhatKilledWritersLeftOfItsFileAndNothingElse) {
    if (IsSecondCopy()) {
        UseFirstCopysProgramFolder();
        OutputFile writing(AppPath() + "/project.xml");
        QString why;
        ASSERT_TRUE(writing.Open(why)) << why.toStdString();
        std::cout << "writing" << std::endl;
        std::string line;
        std::getline(std::cin, line);  // until the first copy has written
        return;
    }
    const QString file = WriteProgramFile("project.xml", "earlier");
    const QStringList users{"project.xml.backup.part",
                            "project.xml.part",
                            "project.xml.orvelline.part",
                            "project.xml.orvelline.10.part",
                            "project.xml.orvelline.1.part.old",
                            "project.xml.avi.avi",
                            "Family.Summer.avi.avi",
                            "other.xml.orvelline.1.part"};  // another file's
    for (const QString& name : users) WriteProgramFile(name, "the user's");
    const std::unique_ptr<QProcess> copy = StartSecondCopy();
    QByteArray said;
    while (!said.contains("writing\n") && copy->waitForReadyRead(60000)) said += copy->readAll();
    const QStringList before = FilesIn(AppPath());
    ASSERT_EQ(before.size(), users.size() + 2) << said.toStdString();  // the file and the living part

    for (const Road road : {Road::Unnamed, Road::Named}) {
        SCOPED_TRACE(road == Road::Named ? "made under its name" : "made unnamed");
        const int killed = InChildOnRoad(road, [&] {
            StopAtRename(SECCOMP_RET_KILL_PROCESS);
            return Replace(file, "killed as it took the file's name") ? 0 : 1;
        });
        ASSERT_EQ(killed, -1);
        ASSERT_EQ(FilesIn(AppPath()).size(), before.size() + 1) << "the killed writer's part";

        const std::string bytes = road == Road::Named ? "written under its name" : "written unnamed";
        EXPECT_EQ(InChildOnRoad(road, [&] { return Replace(file, bytes) ? 0 : 1; }), 0);
        EXPECT_EQ(ReadTestFile(file), QByteArray::fromStdString(bytes));
        EXPECT_EQ(FilesIn(AppPath()), before);
        for (const QString& name : users)
            EXPECT_EQ(ReadTestFile(AppPath() + "/" + name), "the user's") << name.toStdString();
    }
    copy->closeWriteChannel();
    ExpectPassed(*copy);
}

// Where a file system makes no unnamed file, a part is made under its name
// and only then locked; another copy's sweep that meets it in between, still
// unlocked, takes it away. Its writer then makes it anew, and the file is written.
TEST(OutputFile, APartASweepTookBeforeItsLockIsMadeAgain) {
    const QString file = WriteProgramFile("project.xml", "earlier");
    QStringList met;
    const std::optional<bool> written = InChildStoppedAtItsFirstLock([&] { return bool(Replace(file, "replaced")); },
                                                                     [&] {
                                                                         met = FilesIn(AppPath());
                                                                         DeleteStaleParts(file);
                                                                     });
    if (!written) GTEST_SKIP() << "no process can be stopped at its lock here";
    EXPECT_EQ(met.size(), 2) << "the sweep met the part: " << met.join(' ').toStdString();
    EXPECT_EQ(written, std::optional(true));
    EXPECT_EQ(ReadTestFile(file), "replaced");
    EXPECT_EQ(FilesIn(AppPath()), QStringList{"project.xml"});
}

// Where the file system keeps no locks (a lock is refused with ENOLCK) and
// makes no unnamed file, the part a killed write left cannot be told from a
// living writer's, and stays. Once nine killed writes have taken every name a
// part can bear, a write is refused with words that name those parts and what
// the user can do; done as they say, the file is written.
TEST(OutputFile, WhereNoLocksAreKeptARefusalNamesThePartsInTheWayAndWhatToDo) {
    const QString file = WriteProgramFile("project.xml", "earlier");
    const auto WithoutLocks = [](const std::function<bool()>& write) {
        const int status = StatusOfChild([&] {
            if (file_faults::InstallUnnamedFilesRefusal(SECCOMP_RET_ERRNO | ENOLCK, 0) != 0) return 77;
            return write() ? 0 : 1;
        });
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    for (int write = 1; write <= 9; ++write) {
        const int killed = WithoutLocks([&] {
            StopAtRename(SECCOMP_RET_KILL_PROCESS);
            return bool(Replace(file, "killed as it took the file's name"));
        });
        if (killed == 77) GTEST_SKIP() << "no process can be kept from its locks here";
        ASSERT_EQ(killed, -1);
        ASSERT_EQ(FilesIn(AppPath()).size(), write + 1) << "the killed writes' parts stay";
    }
    const QStringList inTheWay = FilesIn(AppPath()).filter(".orvelline.");
    EXPECT_EQ(WithoutLocks([&] {
                  const FileWriteResult refused = Replace(file, "refused");
                  std::cout << refused.failure.toStdString() << std::endl;
                  return !refused &&
                         refused.failure.contains(
                             "project.xml.orvelline.1.part to "
                             "project.xml.orvelline.9.part") &&
                         refused.failure.contains("keeps no locks") &&
                         refused.failure.contains("delete those files and try again");
              }),
              0);
    EXPECT_EQ(ReadTestFile(file), "earlier");

    for (const QString& part : inTheWay) QFile::remove(AppPath() + "/" + part);
    EXPECT_EQ(WithoutLocks([&] { return bool(Replace(file, "written")); }), 0);
    EXPECT_EQ(ReadTestFile(file), "written");
    EXPECT_EQ(FilesIn(AppPath()), QStringList{"project.xml"});
}

// Where the file system keeps no extended attributes of users (ramfs here;
// vfat and exFAT sticks, NFSv3), a part bears no note of its writer. In the
// program's own folders what killed writers left, on either road a part is
// made by, still goes by its marked name; in a folder of the user's nothing
// goes, for a killed writer's part there cannot be told from a copy of the
// user's. The user's files of names like a part's stay either way.
TEST(OutputFile, WithoutExtendedAttributesOwnFoldersAreSweptByNameAndTheUsersNotAtAll) {
    const QString folder = AppPath() + "/stick";
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::optional<bool> asItMust = InFileSystem(folder, WithoutUserAttributes(), [&] {
        const QStringList users{".orvelline.1.part", "menu.avi.orvelline.part", "menu.avi.orvelline.1.part.old",
                                "menu.avi.ORVELLINE.1.part", "menu.avi.orvelline.10.part"};
        for (const QString& name : users) WriteTestFile(folder + "/" + name, "the user's");
        for (const auto& [road, output] : {std::pair{Road::Unnamed, "project.xml"}, {Road::Named, "menu.avi"}}) {
            const int killed = InChildOnRoad(road, [&] {
                StopAtRename(SECCOMP_RET_KILL_PROCESS);
                return Replace(folder + "/" + output, "killed as it took its name") ? 0 : 1;
            });
            if (killed != -1) return false;
        }
        const QStringList left = FilesIn(folder);
        DeleteNotedStalePartsIn(folder);  // as in a folder of the user's
        const QStringList usersSwept = FilesIn(folder);
        DeleteStalePartsInOwnFolder(folder);  // as in the work folder
        const QStringList ownSwept = FilesIn(folder);
        if (left.size() == users.size() + 2 && usersSwept == left && Sorted(ownSwept) == Sorted(users)) return true;
        std::cout << "left: " << left.join(' ').toStdString()
                  << "\nafter the sweep of a user's folder: " << usersSwept.join(' ').toStdString()
                  << "\nafter the sweep of an own folder: " << ownSwept.join(' ').toStdString() << std::endl;
        return false;
    });
    if (!asItMust) GTEST_SKIP() << "no file system of a test's own can be made here";
    EXPECT_EQ(asItMust, std::optional(true));
}

// The program folder on such a file system: a run killed as it wrote its list
// of auto-save copies left the list's part, which the built program's next
// start removes; the user's files there of names like a part's stay.
TEST(OutputFile, WithoutExtendedAttributesTheNextStartRemovesWhatAKilledListWriteLeft) {
    const std::optional<bool> asItMust = InFileSystem(AppPath(), WithoutUserAttributes(), [&] {
        const int killed = StatusOfChild([] {
            StopAtRename(SECCOMP_RET_KILL_PROCESS);
            return ReplaceLockedFile(AppPath() + "/_tmpFileList_7_7.txt", "_tmpFile_1_21.02.2007_14.01.09.xml\n").lock
                       ? 0
                       : 1;
        });
        const QStringList users{"_tmpFileList_7_7.txt.orvelline.1.part.old", "notes.txt.orvelline.1.part"};
        for (const QString& name : users) WriteProgramFile(name, "the user's");
        const QStringList left = FilesIn(AppPath()).filter(".orvelline.");
        QProcess program;
        const bool started = StartBuiltProgram(program);
        if (started) SendSignal(program, SIGTERM);
        const bool ended = started && program.waitForFinished(kProcessWaitMs);
        const QStringList after = FilesIn(AppPath()).filter(".orvelline.");
        if (WIFSIGNALED(killed) && left.size() == users.size() + 1 && started && ended &&
            Sorted(after) == Sorted(users))
            return true;
        std::cout << "left: " << left.join(' ').toStdString() << "\nafter the start: " << after.join(' ').toStdString()
                  << "\n"
                  << program.readAll().toStdString() << std::endl;
        return false;
    });
    if (!asItMust) GTEST_SKIP() << "no file system of a test's own can be made here";
    EXPECT_EQ(asItMust, std::optional(true));
}

// A part of the file that a writer killed in another folder left, copied here
// with all it bears (cp -a), is the user's, though it bears a part's very
// name: a write of the file here leaves it as it is, and takes the part that
// its own killed writer left.
TEST(OutputFile, AWriteLeavesAPartOfItsNameCopiedFromAnotherFolder) {
    const QString desk = AppPath() + "/desk";
    ASSERT_TRUE(QDir().mkpath(desk));
    const auto KilledWrite = [](const QString& file) {
        return InChildOnRoad(Road::Unnamed, [&] {
            StopAtRename(SECCOMP_RET_KILL_PROCESS);
            return Replace(file, "killed as it took the file's name") ? 0 : 1;
        });
    };
    ASSERT_EQ(KilledWrite(desk + "/project.xml"), -1);
    const QStringList elsewhere = FilesIn(desk);
    ASSERT_EQ(elsewhere.size(), 1);
    QProcess copy;
    copy.start("cp", {"-a", desk + "/" + elsewhere.first(), AppPath()});
    ASSERT_TRUE(copy.waitForFinished(60000) && copy.exitCode() == 0) << copy.readAll().toStdString();
    const QString copied = AppPath() + "/" + elsewhere.first();
    ASSERT_FALSE(ReadNote(copied, "user.orvelline.output").isEmpty()) << "the copy bears its writer's note";
    const QString file = WriteProgramFile("project.xml", "earlier");
    ASSERT_EQ(KilledWrite(file), -1);
    ASSERT_EQ(FilesIn(AppPath()).size(), 3) << "the copy, the file and the killed writer's part";

    ASSERT_TRUE(Replace(file, "written"));
    EXPECT_EQ(ReadTestFile(file), "written");
    EXPECT_EQ(ReadTestFile(copied), "killed as it took the file's name");
    EXPECT_EQ(Sorted(FilesIn(AppPath())), Sorted({"project.xml", elsewhere.first()}));
}

// A file moved onto another file system is copied beside its new name and
// takes that name in one step: whole, or, where that disk is full, not at all,
// the earlier file there as it was, nothing beside it, and the file moved
// still where it was.
TEST(OutputFile, AMoveOntoAnotherFileSystemIsWholeOrNothing) {
    const QString disk = AppPath() + "/disk";
    ASSERT_TRUE(QDir().mkpath(disk));
    const QByteArray small(1000, 's');
    const QString smallFile = WriteProgramFile("small.avi", small);
    const QString largeFile = WriteProgramFile("large.avi", QByteArray(256 * 1024, 'l'));
    const std::optional<bool> asItMust = InSmallFileSystem(disk, [&] {  // 64 KB
        const QString video = disk + "/menu.avi";
        WriteTestFile(video, "the earlier video");
        const FileWriteResult full = MoveFile(largeFile, video);
        const QStringList afterFull = FilesIn(disk);
        const QByteArray earlier = ReadTestFile(video);
        const FileWriteResult moved = MoveFile(smallFile, video);
        if (!full && full.failure == SystemErrorText(ENOSPC) && afterFull == QStringList{"menu.avi"} &&
            earlier == "the earlier video" && QFileInfo(largeFile).size() == 256 * 1024 && moved &&
            ReadTestFile(video) == small && !QFile::exists(smallFile) && FilesIn(disk) == QStringList{"menu.avi"})
            return true;
        std::cout << "full: " << full.failure.toStdString() << ", then " << afterFull.join(' ').toStdString()
                  << "\nmoved: " << moved.failure.toStdString() << ", then " << FilesIn(disk).join(' ').toStdString()
                  << std::endl;
        return false;
    });
    if (!asItMust) GTEST_SKIP() << "no file system of a test's own can be made here";
    EXPECT_EQ(asItMust, std::optional(true));
}
