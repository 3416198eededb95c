// The locks that tell a file a stopped writer left from one still being written.

#include "platform/app.h"
#include "platform/filelock.h"
#include "support/FileFaults.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <optional>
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

// A lock file is made open to its maker alone, whatever the process's umask
// lets through: another account that could open it could hold its lock.
TEST(FileLock, ALockFileIsOpenToItsMakerAlone) {
    const QString path = TestProgramFolder() + "/.lock";
    const mode_t umaskBefore = ::umask(0);
    const FileLockAttempt attempt = TryLockFile(path);
    ::umask(umaskBefore);
    ASSERT_TRUE(attempt.lock) << attempt.error.toStdString();
    EXPECT_EQ(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

// Where no lock tells, a writer's process does: this process runs, one that
// has ended does not, whether its parent has taken its end yet or not, nor one
// that took its id since, nor one of an earlier boot; another host's cannot be
// looked at, nor one named in another process table.
TEST(FileLock, AProcessIdentityTellsWhetherItsProcessHasEnded) {
    const QString self = ProcessIdentity();
    const QStringList parts = self.split(' ');
    ASSERT_EQ(parts.size(), 5) << self.toStdString();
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
    const ProcessFate endedBeforeItsEndIsTaken = FateOfProcess(ended);
    ASSERT_EQ(WaitForChild(child), 0);
    const auto with = [&parts](int part, const QString& text) {
        QStringList changed = parts;
        changed[part] = text;
        return changed.join(' ');
    };
    const struct {
        const char* what;
        ProcessFate fate;
        ProcessFate expected;
    } cases[] = {
        {"this process", FateOfProcess(self), ProcessFate::Runs},
        {"an ended process, its end not taken yet", endedBeforeItsEndIsTaken, ProcessFate::Ended},
        {"an ended process", FateOfProcess(ended), ProcessFate::Ended},
        {"another process of this id", FateOfProcess(with(4, parts[4] + "0")), ProcessFate::Ended},
        {"an earlier boot", FateOfProcess(with(1, "00000000-0000-0000-0000-000000000000")), ProcessFate::Ended},
        {"another host", FateOfProcess(with(0, "another.host")), ProcessFate::Unseen},
        {"another process table", FateOfProcess(with(2, "1/time:[1]")), ProcessFate::Unseen},
        {"no process", FateOfProcess(""), ProcessFate::Unseen}};
    for (const auto& c : cases) EXPECT_EQ(c.fate, c.expected) << c.what;
}

namespace {

// Runs body in the first process of a pid namespace of its own, with a /proc of
// its own when ownProc (else it sees the /proc of this namespace, in which its
// id is another's), and gives the line it returns; whileItRuns is given that
// line here before body's process may end. Nothing where this system makes no
// such namespace.
std::optional<QByteArray> SaidInPidNamespace(bool ownProc, const std::function<QByteArray()>& body,
                                             const std::function<void(const QByteArray&)>& whileItRuns = {}) {
    int said[2], hold[2];
    if (::pipe2(said, O_CLOEXEC) != 0 || ::pipe2(hold, O_CLOEXEC) != 0) return std::nullopt;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(said[0]);
        ::close(hold[1]);
        if (!file_faults::OwnNamespaces(CLONE_NEWPID | CLONE_NEWNS)) ::_exit(1);
        const pid_t first = ::fork();
        if (first == 0) {
            if (ownProc && (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                            ::mount("proc", "/proc", "proc", 0, nullptr) != 0))
                ::_exit(1);
            const QByteArray line = body() + '\n';
            if (::write(said[1], line.constData(), size_t(line.size())) != line.size()) ::_exit(1);
            char until = 0;
            ::_exit(int(::read(hold[0], &until, 1)));  // until it is let go
        }
        ::_exit(first > 0 && WaitForChild(first) == 0 ? 0 : 1);
    }
    ::close(said[1]);
    ::close(hold[0]);
    QByteArray line;
    char c = 0;
    while (::read(said[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(said[0]);
    const bool ran = c == '\n';
    if (ran && whileItRuns) whileItRuns(line);
    ::close(hold[1]);
    const int status = WaitForChild(child);
    if (!ran) return std::nullopt;
    EXPECT_EQ(status, 0);
    return line;
}

}  // namespace

// A process in a pid namespace of its own is named so that no other namespace
// takes another process of its id for it: while it runs it is never taken
// for ended, and where it saw this namespace's /proc (none of its own), its
// run and its end are told here; where it had a /proc of its own, neither is.
TEST(FileLock, AProcessIdentityHoldsAcrossPidNamespaces) {
    const auto identity = [] { return ProcessIdentity().toLatin1(); };
    std::optional<ProcessFate> livingWithItsOwnProc, livingWithoutItsOwnProc;
    const std::optional<QByteArray> withItsOwnProc = SaidInPidNamespace(
        true, identity, [&](const QByteArray& named) { livingWithItsOwnProc = FateOfProcess(named); });
    const std::optional<QByteArray> withoutItsOwnProc = SaidInPidNamespace(
        false, identity, [&](const QByteArray& named) { livingWithoutItsOwnProc = FateOfProcess(named); });
    const QString self = ProcessIdentity();
    const std::optional<QByteArray> thisAskedFromThere =
        SaidInPidNamespace(true, [&self] { return FateOfProcess(self) == ProcessFate::Unseen ? "unseen" : "seen"; });
    if (!withItsOwnProc || !withoutItsOwnProc || !thisAskedFromThere)
        GTEST_SKIP() << "this system makes no pid namespace with a /proc of its own for this user";

    EXPECT_EQ(livingWithItsOwnProc, ProcessFate::Unseen) << "a living process, /proc its own";
    EXPECT_EQ(livingWithoutItsOwnProc, ProcessFate::Runs) << "a living process, /proc this namespace's";
    EXPECT_EQ(*thisAskedFromThere, "unseen") << "this process, asked from a namespace of its own";
    EXPECT_EQ(FateOfProcess(QString::fromLatin1(*withoutItsOwnProc)), ProcessFate::Ended)
        << "ended, /proc this namespace's";
    EXPECT_EQ(FateOfProcess(QString::fromLatin1(*withItsOwnProc)), ProcessFate::Unseen)
        << "ended, /proc its own: cannot be told";
}
