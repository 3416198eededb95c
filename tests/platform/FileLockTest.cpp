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
// one that has ended may not, nor one that took its id since, nor one of an
// earlier boot; another host's cannot be looked at.
TEST(FileLock, AProcessIdentityTellsWhetherItsProcessMayStillRun) {
    const QString self = ProcessIdentity();
    const QStringList parts = self.split(' ');
    ASSERT_EQ(parts.size(), 4) << self.toStdString();
    const QString ended = AppPath() + "/ended";
    const int status = StatusOfChild([&] {
        WriteTestFile(ended, ProcessIdentity().toUtf8());
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    const auto with = [&parts](int part, const QString& text) {
        QStringList changed = parts;
        changed[part] = text;
        return changed.join(' ');
    };
    const struct {
        const char* what;
        QString identity;
        bool mayRun;
    } cases[] = {{"this process", self, true},
                 {"an ended process", QString::fromUtf8(ReadTestFile(ended)), false},
                 {"another process of this id", with(3, parts[3] + "0"), false},
                 {"an earlier boot", with(1, "00000000-0000-0000-0000-000000000000"), false},
                 {"another host", with(0, "another.host"), true},
                 {"no process", "", false}};
    for (const auto& c : cases) EXPECT_EQ(ProcessMayRun(c.identity), c.mayRun) << c.what;
}
