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
