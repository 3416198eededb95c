// The locks that tell a file a stopped writer left from one still being written.

#include "platform/app.h"
#include "platform/filelock.h"
#include "support/FileFaults.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <QFile>

// Another copy deletes the file a stopped writer left and makes a new file of
// its name, which it writes and holds, while this copy is about to lock the old
// one: this copy's delete takes nothing, and the new file stays.
TEST(FileLock, ADeleteTakesOnlyTheFileItLockedNeverANewOneOfItsName) {
    const QString path = WriteProgramFile("project.xml.orvelline.1.part", "left by a killed writer");
    FileLockAttempt living;
    const std::optional<bool> deleted = InChildStoppedAtItsFirstLock([&] { return DeleteUnlessLocked(path); },
                                                                     [&] {
                                                                         QFile::remove(path);
                                                                         living = TryLockFile(path);
                                                                         WriteTestFile(path, "being written");
                                                                     });
    if (!deleted) GTEST_SKIP() << "no process can be stopped at its lock here";
    ASSERT_TRUE(living.lock);
    EXPECT_EQ(deleted, std::optional(false));
    EXPECT_EQ(ReadTestFile(path), "being written");
}

// Where no lock tells, a writer's process does: this process may still run,
// one that has ended may not, whether its parent has taken its end yet or not,
// nor one that took its id since, nor one of an earlier boot; another host's
// cannot be looked at.
TEST(FileLock, AProcessIdentityTellsWhetherItsProcessMayStillRun) {
    const QString self = ProcessIdentity();
    const QStringList parts = self.split(' ');
    ASSERT_EQ(parts.size(), 4) << self.toStdString();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        WriteTestFile(AppPath() + "/ended", ProcessIdentity().toUtf8());
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    siginfo_t end{};
    ASSERT_EQ(::waitid(P_PID, id_t(child), &end, WEXITED | WNOWAIT), 0);  // its end not taken yet
    const QString ended = QString::fromUtf8(ReadTestFile(AppPath() + "/ended"));
    const bool mayRunBeforeItsEndIsTaken = ProcessMayRun(ended);
    ASSERT_EQ(WaitForChild(child), 0);
    const auto with = [&parts](int part, const QString& text) {
        QStringList changed = parts;
        changed[part] = text;
        return changed.join(' ');
    };
    const struct {
        const char* what;
        bool mayRun;
        bool expected;
    } cases[] = {{"this process", ProcessMayRun(self), true},
                 {"an ended process, its end not taken yet", mayRunBeforeItsEndIsTaken, false},
                 {"an ended process", ProcessMayRun(ended), false},
                 {"another process of this id", ProcessMayRun(with(3, parts[3] + "0")), false},
                 {"an earlier boot", ProcessMayRun(with(1, "00000000-0000-0000-0000-000000000000")), false},
                 {"another host", ProcessMayRun(with(0, "another.host")), true},
                 {"no process", ProcessMayRun(""), false}};
    for (const auto& c : cases) EXPECT_EQ(c.mayRun, c.expected) << c.what;
}
