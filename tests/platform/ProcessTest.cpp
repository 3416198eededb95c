#include "divxbuild/BuildFiles.h"
#include "platform/batchrunner.h"
#include "platform/endsignals.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/runfolder.h"
#include "support/FileFaults.h"
#include "support/GuardFaults.h"
#include "support/ProcessSignal.h"
#include "support/ProgramWatch.h"
#include "support/QtPrinters.h"
#include "support/SecondCopy.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <array>
#include <csignal>
#include <map>
#include <memory>
#include <optional>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <thread>

TEST(Process, DefaultHandlerGetsAddressesAsTheyStandAndPathsAsFiles) {
    EXPECT_EQ(DefaultHandlerUrl("https://example.org/a?b=1").toString(), "https://example.org/a?b=1");
    EXPECT_EQ(DefaultHandlerUrl("mailto:someone@example.org").toString(), "mailto:someone@example.org");
    EXPECT_EQ(DefaultHandlerUrl("/tmp/a b;rm x.pdf").toLocalFile(), "/tmp/a b;rm x.pdf");
    EXPECT_EQ(DefaultHandlerUrl("docs\\help.html").toLocalFile(), QDir::current().absoluteFilePath("docs\\help.html"));
    // A file beside a linked folder's target, named through the link and "..".
    const QString root = TestProgramFolder();
    ASSERT_TRUE(QDir().mkpath(root + "/discs/deep") && QDir().mkpath(root + "/desk"));
    ASSERT_TRUE(QFile::link(root + "/discs/deep", root + "/desk/lnk"));
    EXPECT_EQ(DefaultHandlerUrl(root + "/desk/lnk/../disc.divx").toLocalFile(),
              QFileInfo(root + "/discs").canonicalFilePath() + "/disc.divx");
}

TEST(Process, RecorderReceivesRequestsInPlaceOfTheDesktop) {
    QStringList requests;
    SetOpenRequestRecorder([&](const QString& target) { requests << target; });
    OpenWithDefaultHandler("/tmp/x.txt");
    SetOpenRequestRecorder({});
    EXPECT_EQ(requests, QStringList{"/tmp/x.txt"});
}

TEST(Process, StartProgramHandsTheArgumentsOverAsTheyStand) {
    QList<QPair<QString, QStringList>> starts;
    SetStartProgramRecorder([&](const QString& program, const QStringList& arguments) {
        starts << qMakePair(program, arguments);
        return false;
    });
    EXPECT_FALSE(StartProgram("/opt/a b/Sub2DivX.exe"));
    EXPECT_FALSE(StartProgram("/usr/bin/notepad", {"x;rm y.log"}));
    SetStartProgramRecorder({});
    EXPECT_EQ(starts, (QList<QPair<QString, QStringList>>{{"/opt/a b/Sub2DivX.exe", {}},
                                                          {"/usr/bin/notepad", {"x;rm y.log"}}}));
}

TEST(Process, StartProgramReportsWhetherTheProgramStarted) {
    EXPECT_TRUE(StartProgram("/bin/true", {"a b"}));
    // No shell splits the name, so this is one missing file, not two commands.
    EXPECT_FALSE(StartProgram(QDir::tempPath() + "/missing program; true"));
}

// Once the program's end has begun, by a signal to end that its loop has not
// taken yet or by the run's own end, the desktop opens nothing and no program
// of the user's starts.
TEST(Process, NothingIsOpenedOrStartedOnceTheEndHasBegun) {
    QStringList requests;
    SetOpenRequestRecorder([&](const QString& target) { requests << target; });
    SetStartProgramRecorder([&](const QString& program, const QStringList&) {
        requests << program;
        return true;
    });
    for (const bool bySignal : {true, false}) {
        SCOPED_TRACE(bySignal ? "a signal not yet taken" : "the run's own end");
        const EndSignals ends([](int) { ADD_FAILURE() << "taken by a loop that does not run"; });
        if (bySignal) {
            ASSERT_EQ(std::raise(SIGTERM), 0);
        } else {
            EndSignals::EndAtOnceFromNow();
        }
        OpenWithDefaultHandler("/tmp/DoOverlays.log");
        EXPECT_FALSE(StartProgram("/opt/tools/Sub2DivX.exe"));
    }
    OpenWithDefaultHandler("/tmp/x.divx");
    SetOpenRequestRecorder({});
    EXPECT_EQ(requests, QStringList{"/tmp/x.divx"}) << "and from a new start on as before";
}

namespace {

// A script of bash at path that knows the test's program folder as $folder.
QString WriteRunScript(const QString& path, const QByteArray& body) {
    return WriteTestProgram(path, "#!/bin/bash\nfolder='" + QFile::encodeName(TestProgramFolder()) + "'\n" + body);
}

// In the program of a run, started by a script: a child in its group, and a
// helper that leaves the group for a session of its own and tells its id once
// it has; both wait.
const QByteArray kChildAndHelper = R"(
bash -c 'read -t 600 <>"$0/work"' "$folder" &
echo "child $!" >"$folder/told"
setsid bash -c 'echo "helper $$" >"$0/told"; read -t 600 <>"$0/work"' "$folder" &
)";

// Waits until the process has come to reaper (this one unless said), its parent having ended.
void WaitUntilItCameHere(pid_t process, pid_t reaper = ::getpid()) {
    const QDeadlineTimer deadline(kProcessWaitMs);
    // Nothing to wait on but the parent's own steps.
    while (ParentOf(process) != reaper && !deadline.hasExpired()) QThread::yieldCurrentThread();
    ASSERT_EQ(ParentOf(process), reaper);
}

}  // namespace

// A program of a run that ends by itself takes with it what it left running,
// in its group and out of it: nothing of the run outlives the run.
TEST(Process, WhatAProgramOfARunLeftRunningEndsWithIt) {
    const QString folder = TestProgramFolder();
    ToldProcesses told(folder + "/told");
    const WaitingPipe work(folder + "/work"), go(folder + "/go");
    const QString program =
        WriteRunScript(folder + "/leaves.sh", "exec 3<>\"$folder/go\"\n" + kChildAndHelper + "read -t 600 <&3\n");
    // Queued with the test's locals and dropped with them, where the test
    // returns before its run's loop has taken it.
    const QObject whileItRuns;
    QTimer::singleShot(0, &whileItRuns, [&] {  // as the run goes on
        told.Take(2);
        EXPECT_TRUE(go.LetGo());
        // A run that waits for what it left ends once that is killed.
        if (!told.AllEndWithin(kProcessWaitMs)) told.EndAll();
    });

    const RunResult result = RunAndWait(Quoted(program), WindowStyle::Hidden, folder);

    EXPECT_TRUE(result.ok) << result.error.toStdString();
}

// A program of the user's, started while a guard lives, comes to this process,
// its starter ending at once; a child of it that it left (the tool's own
// helper, started in the background by a shell that ended) comes here unseen.
// The guard killed alone, while the program goes on: the program ends the
// run's group, what left it, and a helper that took a group of its own and was
// left to the guard, tells that the run failed, and leaves the user's program
// and what it left running, which it gathers once they end.
TEST(Process, AGuardKilledAloneLeavesNothingOfItsRunAndTheUsersProgramAlone) {
    const QString folder = TestProgramFolder();
    ToldProcesses told(folder + "/told");
    ToldLines users(folder + "/users");
    const WaitingPipe work(folder + "/work"), keep(folder + "/keep"), kept(folder + "/kept");
    // The shell with job control puts its job in a group of its own, and ends.
    const QString program =
        WriteRunScript(folder + "/wrapper.sh", "echo \"wrapper $$\" >\"$folder/told\"\n" + kChildAndHelper + R"(
bash -c 'set -m; bash -c '"'"'echo "grouped $$" >"$0/told"; read -t 600 <>"$0/work"'"'"' "$0" &' "$folder"
read -t 600 <>"$folder/work"
)");
    const QString tool = WriteRunScript(folder + "/tool.sh", R"(exec 3<>"$folder/keep"
echo $$ >"$folder/users"
bash -c 'bash -c '"'"'echo $$ >"$0/users"; read -t 600 <>"$0/kept"'"'"' "$0" &' "$folder"
read -t 600 <&3
)");
    pid_t toolId = 0, leftId = 0;
    std::unique_ptr<WatchedProcess> usersTool, left;
    std::thread runsEnd;
    const QObject whileItRuns;
    QTimer::singleShot(0, &whileItRuns, [&] {
        told.Take(4);
        const pid_t guard = ParentOf(told.Id("wrapper"));
        ASSERT_GT(guard, 1);
        ASSERT_EQ(ReadTestFile(QStringLiteral("/proc/%1/comm").arg(guard)), "OrvellineGuard\n");
        WaitUntilItCameHere(told.Id("grouped"), guard);
        ASSERT_NE(::getpgid(told.Id("grouped")), told.Id("wrapper"));
        ASSERT_TRUE(StartProgram(tool));
        toolId = pid_t(users.Next().toInt());
        usersTool = std::make_unique<WatchedProcess>(toolId);
        EXPECT_EQ(ParentOf(toolId), ::getpid()) << "not taken in";
        leftId = pid_t(users.Next().toInt());
        left = std::make_unique<WatchedProcess>(leftId);
        WaitUntilItCameHere(leftId);
        EXPECT_EQ(::kill(guard, SIGKILL), 0);
        // A group the program does not end it waits for: the test ends it, failing.
        runsEnd = std::thread([&told, leader = std::make_shared<WatchedProcess>(told.Id("wrapper"))] {
            if (leader->EndsWithin(kProcessWaitMs)) return;
            ADD_FAILURE() << "the run's group lives on";
            told.EndAll();
        });
    });

    const RunResult result = RunAndWait(Quoted(program), WindowStyle::Hidden, folder);

    if (runsEnd.joinable()) runsEnd.join();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, program + " crashed");
    EXPECT_TRUE(told.AllEndWithin(2000));
    ASSERT_TRUE(usersTool && left);
    ASSERT_FALSE(usersTool->EndsWithin(0)) << "the user's program ended with the run";
    ASSERT_FALSE(left->EndsWithin(0)) << "what the user's program left ended with the run";
    EXPECT_TRUE(keep.LetGo());
    EXPECT_TRUE(kept.LetGo());
    ASSERT_TRUE(usersTool->EndsWithin(kProcessWaitMs) && left->EndsWithin(kProcessWaitMs));
    QCoreApplication::processEvents();  // as the program's loop sees them end
    EXPECT_FALSE(ZombieChildren().contains(toolId)) << "left ungathered";
    EXPECT_FALSE(ZombieChildren().contains(leftId)) << "left ungathered";
}

// A run whose program ends by itself, its guard ending as it did, after the
// user's launcher left a program of the user's to this process (a shell that
// started it in the background and ended): that program is not the run's.
TEST(Process, ARunThatEndsByItselfLeavesWhatAUsersProgramLeftHere) {
    const QString folder = TestProgramFolder();
    ToldLines told(folder + "/told");
    const WaitingPipe go(folder + "/go"), keep(folder + "/keep"), work(folder + "/work");
    const QString program =
        WriteRunScript(folder + "/program.sh", "exec 3<>\"$folder/go\"\necho ran >\"$folder/told\"\nread -t 600 <&3\n");
    WriteRunScript(folder + "/left.sh", "echo $$ >\"$folder/told\"\nread -t 600 <>\"$folder/work\"\n");
    const QString launcher = WriteRunScript(folder + "/launcher.sh", R"(exec 3<>"$folder/keep"
echo $$ >"$folder/told"
read -t 600 <&3
bash -c '"$0/left.sh" &' "$folder"
read -t 600 <&3
)");
    std::unique_ptr<WatchedProcess> launching, left;
    pid_t leftId = 0;
    const QObject whileItRuns;
    QTimer::singleShot(0, &whileItRuns, [&] {
        ASSERT_EQ(told.Next(), "ran");
        ASSERT_TRUE(StartProgram(launcher));
        launching = std::make_unique<WatchedProcess>(pid_t(told.Next().toInt()));
        EXPECT_TRUE(keep.LetGo());
        leftId = pid_t(told.Next().toInt());
        left = std::make_unique<WatchedProcess>(leftId);
        WaitUntilItCameHere(leftId);
        EXPECT_TRUE(go.LetGo());
    });

    const RunResult result = RunAndWait(Quoted(program), WindowStyle::Hidden, folder);

    EXPECT_TRUE(result.ok) << result.error.toStdString();
    ASSERT_TRUE(left);
    ASSERT_FALSE(left->EndsWithin(0)) << "taken for the run's";
    EXPECT_TRUE(keep.LetGo());
    EXPECT_TRUE(work.LetGo());
    ASSERT_TRUE(launching->EndsWithin(kProcessWaitMs) && left->EndsWithin(kProcessWaitMs));
    QCoreApplication::processEvents();
    EXPECT_FALSE(ZombieChildren().contains(leftId)) << "left ungathered";
}

// The program and its guard killed at once (as a kill of the program's
// process group does), their run lives on: it holds its folder's lock, and
// the next run's sweep leaves its folder until it has ended.
TEST(Process, ARunThatOutlivesItsProgramAndGuardKeepsItsFolder) {
    // Under a tracer the stops sent below are the tracer's to pass on.
    if (const std::optional<std::string> why = TracedHere()) GTEST_SKIP() << *why;
    if (IsSecondCopy()) UseFirstCopysProgramFolder();
    const QString parent = TestProgramFolder() + "/work folder";
    const QString program = TestProgramFolder() + "/wrapper.sh";
    if (IsSecondCopy()) {
        RunFolder run(parent, "wrapper.sh");
        QString why;
        ASSERT_TRUE(run.Make(why)) << why.toStdString();
        RunAndWait(Quoted(program), WindowStyle::Hidden, run.Path());
        ADD_FAILURE() << "the run ended before it was killed";
        return;
    }
    ASSERT_TRUE(MakeTestFolder(parent));
    ToldProcesses told(TestProgramFolder() + "/told");
    const WaitingPipe work(TestProgramFolder() + "/work");
    WriteRunScript(program, "echo \"wrapper $$\" >\"$folder/told\"\nread -t 600 <>\"$folder/work\"\n");
    const std::unique_ptr<QProcess> copy = StartSecondCopy();
    told.Take(1);
    const pid_t guard = ParentOf(told.Id("wrapper"));
    ASSERT_GT(guard, 1);
    const WatchedProcess guardWatch(guard);
    // Stopped first, so that neither sees the other end and ends the run.
    ASSERT_TRUE(SendSignal(*copy, SIGSTOP));
    ASSERT_EQ(::kill(guard, SIGSTOP), 0);
    ASSERT_TRUE(SendSignal(*copy, SIGKILL));
    ASSERT_EQ(::kill(guard, SIGKILL), 0);
    ASSERT_TRUE(copy->waitForFinished(kProcessWaitMs));
    ASSERT_TRUE(guardWatch.EndsWithin(kProcessWaitMs));
    const auto runFolders = [&] { return QDir(parent).entryList({"*.orvelline.run-*"}, QDir::Dirs); };
    ASSERT_EQ(runFolders().size(), 1);

    RemoveEndedRunFolders(parent);
    EXPECT_EQ(runFolders().size(), 1) << "taken while its run lives";

    ASSERT_EQ(::kill(told.Id("wrapper"), SIGKILL), 0);
    EXPECT_TRUE(told.AllEndWithin(kProcessWaitMs));
    RemoveEndedRunFolders(parent);
    EXPECT_EQ(runFolders(), QStringList()) << "left once its run has ended";
}

namespace {

// What keeps a guard from watching its program or its run, or from starting
// the program as it must: a call of the program's or of the guard's that
// fails, or the guard missing.
enum class GuardFault {
    NoSignals,
    NoProgramReaper,
    NoGuardReaper,
    NoGuardMask,
    NoLifePipe,
    NoGuard,
    GuardNotExecutable,
    NoGroupForTheProgram,
    NoMaskForTheProgram
};

// From here on this process and those it starts fail call, where its first
// argument is argument when one is given, with error. False when the system
// refuses it.
bool FailCall(long call, std::optional<uint32_t> argument, int error) {
    std::array<sock_filter, 6> filter{};
    unsigned short size = 0;
    filter[size++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    filter[size++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(call), 0, uint8_t(argument ? 3 : 1));
    if (argument) {
        filter[size++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0]));
        filter[size++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, *argument, 0, 1);
    }
    filter[size++] = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | uint32_t(error));
    filter[size++] = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    return file_faults::InstallFilter(filter.data(), size) == 0;
}

// From here on this process opens no descriptor, until the limit it returns is put back.
rlimit OpenNoMoreDescriptors() {
    rlimit saved{};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    rlimit none = saved;
    none.rlim_cur = rlim_t(lowestFree);
    ::setrlimit(RLIMIT_NOFILE, &none);
    return saved;
}

class GuardFaultTest : public ::testing::TestWithParam<GuardFault> {
protected:
    // What the run's failure says after the program's name.
    static QString Why(GuardFault fault) {
        switch (fault) {
        case GuardFault::NoSignals: return "the guard cannot take its signals (signalfd): " + SystemErrorText(EMFILE);
        case GuardFault::NoProgramReaper:
            return "the program cannot take in what a killed guard would leave of the run (prctl): " +
                   SystemErrorText(EPERM);
        case GuardFault::NoGuardReaper:
            return "the guard cannot take in what leaves the run (prctl): " + SystemErrorText(EPERM);
        case GuardFault::NoGuardMask:
            return "the guard cannot set which signals it blocks (sigprocmask): " + SystemErrorText(EINVAL);
        case GuardFault::NoLifePipe: return "no pipe for the guard to watch the program by: " + SystemErrorText(EMFILE);
        case GuardFault::NoGuard:
            return "the guard " + GuardBesideTheProgram() + " cannot be started: " + SystemErrorText(ENOENT);
        case GuardFault::GuardNotExecutable:
            return "the guard " + GuardBesideTheProgram() + " cannot be started: " + SystemErrorText(EACCES);
        case GuardFault::NoGroupForTheProgram:
            return "the guard cannot give the program a group of its own (setpgid): " + SystemErrorText(EPERM);
        case GuardFault::NoMaskForTheProgram:
            return "the guard cannot set which signals it blocks (sigprocmask): " + SystemErrorText(EINVAL);
        }
        return QString();
    }

    // strace's injection that fails the guard's call, for the faults of the
    // guard's that strace makes.
    static std::optional<QString> Injection(GuardFault fault) {
        switch (fault) {
        case GuardFault::NoGuardReaper: return "prctl:error=EPERM:when=1";
        case GuardFault::NoGuardMask: return "rt_sigprocmask:error=EINVAL:when=1";
        case GuardFault::NoGroupForTheProgram: return "setpgid:error=EPERM:when=1";
        default: return std::nullopt;
        }
    }
};

}  // namespace

// A guard that cannot watch the program or the run starts nothing, and the
// run says why; so does a guard that is not beside the program or cannot be
// started there, where no other guard is taken, and a program that cannot take
// in what a killed guard would leave. A life pipe that could not be made is
// made for the next run.
TEST_P(GuardFaultTest, TheRunStartsNothingAndSaysWhy) {
    const GuardFault fault = GetParam();
    if (IsSecondCopy()) UseFirstCopysProgramFolder();
    const QString program = TestProgramFolder() + "/program.sh", ran = TestProgramFolder() + "/ran";
    const QString refusal = program + " could not be started: " + Why(fault);
    if (IsSecondCopy()) {
        std::optional<rlimit> descriptors;
        if (fault == GuardFault::NoSignals) { ASSERT_TRUE(FailCall(__NR_signalfd4, std::nullopt, EMFILE)); }
        if (fault == GuardFault::NoProgramReaper) { ASSERT_TRUE(FailCall(__NR_prctl, PR_SET_CHILD_SUBREAPER, EPERM)); }
        // strace counts the calls of each process, and the guard's first comes
        // before its child's: only the child sets a whole mask, the program's.
        if (fault == GuardFault::NoMaskForTheProgram) {
            ASSERT_TRUE(FailCall(__NR_rt_sigprocmask, SIG_SETMASK, EINVAL));
        }
        if (fault == GuardFault::NoLifePipe) descriptors = OpenNoMoreDescriptors();
        const RunResult refused = RunAndWait(Quoted(program), WindowStyle::Hidden, TestProgramFolder());
        if (descriptors) ::setrlimit(RLIMIT_NOFILE, &*descriptors);
        EXPECT_EQ(refused.error, refusal);
        EXPECT_FALSE(FileExists(ran)) << "the program ran";
        if (!descriptors) return;
        const RunResult next = RunAndWait(Quoted(program), WindowStyle::Hidden, TestProgramFolder());
        EXPECT_TRUE(next.ok) << next.error.toStdString();
        EXPECT_TRUE(FileExists(ran));
        return;
    }
    WriteRunScript(program, "touch \"$folder/ran\"\n");
    QString binary = QCoreApplication::applicationFilePath();
    const QString elsewhere = TestProgramFolder() + "/elsewhere";
    if (fault == GuardFault::NoGuard) binary = CopyOfThisBinaryIn(elsewhere);
    if (fault == GuardFault::GuardNotExecutable) {
        binary = CopyOfThisBinaryIn(elsewhere);
        ASSERT_TRUE(QFile::copy(GuardBesideTheProgram(), elsewhere + "/OrvellineGuard"));
        ASSERT_TRUE(
            QFile::setPermissions(elsewhere + "/OrvellineGuard", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    if (const std::optional<QString> injection = Injection(fault)) {
        if (const std::optional<std::string> why = NoTracing()) GTEST_SKIP() << *why;
        binary = BesideAGuardThatFails(elsewhere, *injection);
    }
    ExpectPassed(*StartSecondCopy({}, binary), kProcessWaitMs, "its run to be refused: " + refusal.toStdString());
}

std::string GuardFaultName(const ::testing::TestParamInfo<GuardFault>& info) {
    static const char* const kNames[] = {"NoSignals",          "NoProgramReaper",      "NoGuardReaper",
                                         "NoGuardMask",        "NoLifePipe",           "NoGuard",
                                         "GuardNotExecutable", "NoGroupForTheProgram", "NoMaskForTheProgram"};
    return kNames[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(, GuardFaultTest,
                         ::testing::Values(GuardFault::NoSignals, GuardFault::NoProgramReaper,
                                           GuardFault::NoGuardReaper, GuardFault::NoGuardMask, GuardFault::NoLifePipe,
                                           GuardFault::NoGuard, GuardFault::GuardNotExecutable,
                                           GuardFault::NoGroupForTheProgram, GuardFault::NoMaskForTheProgram),
                         GuardFaultName);

namespace {

// A call the guard watches or ends its run by that fails, as the program ends
// or, while it lives, as a process that came to the guard ends: strace's
// injection, and what the run's failure then says after the program's name,
// before the system's reason for the injected error (nothing where the run
// goes on).
struct GuardWatchFault {
    const char* name;
    bool whileTheProgramLives;
    const char* injection;
    const char* says;
    int error;
};

void PrintTo(const GuardWatchFault& fault, std::ostream* out) { *out << fault.name; }

class GuardWatchFaultTest : public ::testing::TestWithParam<GuardWatchFault> {
protected:
    // What the run of program fails with; nothing where it goes on.
    static QString Failure(const GuardWatchFault& fault, const QString& program) {
        return QString(fault.says).isEmpty() ? QString() : program + fault.says + SystemErrorText(fault.error);
    }
};

// In the program of a run, after its child and helper: a process that comes to
// the guard, its parent gone, and ends when let go; the program waits on.
const QByteArray kPassedOnWhileItWaits = R"(( bash -c 'read -t 600 <&3' & )
read -t 600 <>"$folder/work"
)";

}  // namespace

// The program of a run, which left a child in its group and a helper out of
// it, ends, or a process it passed on to the guard ends while it lives, and a
// call the guard watches or ends the run by fails: the whole run ends, and
// fails with the call and the system's reason; no process of the run is left
// ungathered. A call that a signal interrupted is made again.
TEST_P(GuardWatchFaultTest, TheRunEndsWithTheCallAndWhyAndNothingUngathered) {
    const GuardWatchFault& fault = GetParam();
    if (IsSecondCopy()) UseFirstCopysProgramFolder();
    const QString folder = TestProgramFolder(), program = folder + "/wrapper.sh";
    if (!IsSecondCopy()) {
        if (const std::optional<std::string> why = NoTracing()) GTEST_SKIP() << *why;
        WriteRunScript(program, "exec 3<>\"$folder/go\"\necho \"wrapper $$\" >\"$folder/told\"\n" + kChildAndHelper +
                                    (fault.whileTheProgramLives ? kPassedOnWhileItWaits : "read -t 600 <&3\n"));
        const QString failure = Failure(fault, program);
        ExpectPassed(*StartSecondCopy({}, BesideAGuardThatFails(folder + "/elsewhere", fault.injection)),
                     kProcessWaitMs,
                     failure.isEmpty() ? "its run to end" : "its run to end, failed: " + failure.toStdString());
        return;
    }
    ToldProcesses told(folder + "/told");
    const WaitingPipe work(folder + "/work"), go(folder + "/go");
    const QObject whileItRuns;
    QTimer::singleShot(0, &whileItRuns, [&] {
        told.Take(3);
        EXPECT_TRUE(go.LetGo());
        // A program that the guard did not end waits on: ended here, so that the run ends.
        if (fault.whileTheProgramLives && !told.AllEndWithin(kProcessWaitMs)) told.EndAll();
    });

    const RunResult result = RunAndWait(Quoted(program), WindowStyle::Hidden, folder);

    EXPECT_EQ(result.error, Failure(fault, program));
    EXPECT_TRUE(told.AllEndWithin(kProcessWaitMs));
    EXPECT_EQ(ZombieChildren(), QList<pid_t>());
}

INSTANTIATE_TEST_SUITE_P(
    , GuardWatchFaultTest,
    ::testing::Values(
        GuardWatchFault{"Waitid", false, "waitid:error=EINVAL:when=1",
                        " was ended: the guard cannot tell whether the program has ended (waitid): ", EINVAL},
        GuardWatchFault{"WaitidInterrupted", false, "waitid:error=EINTR:when=1", "", 0},
        GuardWatchFault{"Wait4", false, "wait4:error=EINVAL:when=1",
                        " was ended: the guard cannot wait for the run's processes to end (wait4): ", EINVAL},
        GuardWatchFault{"Wait4NoChildBeforeTheProgram", false, "wait4:error=ECHILD:when=1",
                        " was ended: the guard cannot wait for the run's processes to end (wait4): ", ECHILD},
        GuardWatchFault{"ChildrenSeek", false, "lseek:error=EINVAL:when=1",
                        " was ended: the guard cannot list the run's processes (/proc/thread-self/children): ", EINVAL},
        // The first read is of the signal that the program ended.
        GuardWatchFault{"ChildrenRead", false, "read:error=EIO:when=2",
                        " was ended: the guard cannot list the run's processes (/proc/thread-self/children): ", EIO},
        GuardWatchFault{"Wait4WhileWatching", true, "wait4:error=EINVAL:when=1",
                        " was ended: the guard cannot wait for the run's processes to end (wait4): ", EINVAL},
        // The first poll waits for the passed process's end.
        GuardWatchFault{"Poll", true, "poll:error=ENOMEM:when=2",
                        " was ended: the guard cannot wait for its signals (poll): ", ENOMEM},
        GuardWatchFault{"SignalRead", true, "read:error=EIO:when=1",
                        " was ended: the guard cannot read its signals (read): ", EIO}),
    [](const ::testing::TestParamInfo<GuardWatchFault>& info) { return info.param.name; });

namespace {

// What the desktop's opener told of its end, once the application's events have
// run until it did; nothing, with a failure, where it did not within the bound.
std::optional<NotOpened> OpenedAndFailed(const QString& target) {
    std::optional<NotOpened> failed;
    const std::optional<NotOpened> notStarted =
        OpenWithDefaultHandler(target, [&failed](const NotOpened& notOpened) { failed = notOpened; });
    EXPECT_EQ(notStarted.has_value(), false) << notStarted->why.toStdString();
    const QDeadlineTimer deadline(kProcessWaitMs);
    QTimer bound;  // wakes the wait to look at the bound
    bound.start(1000);
    while (!failed && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_TRUE(failed.has_value()) << "no end told in time";
    return failed;
}

// The children of this process in a session other than its own: a user's
// program's starter among them.
QList<pid_t> ChildrenInOtherSessions() {
    QList<pid_t> children;
    for (const QString& thread : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QByteArray& id : ReadTestFile("/proc/self/task/" + thread + "/children").split(' '))
            if (const pid_t child = pid_t(id.toInt()); child > 0 && ::getsid(child) != ::getsid(0)) children << child;
    return children;
}

// Signals ignored for the length of a scope, as the program ignores them.
class SignalsIgnored {
public:
    explicit SignalsIgnored(std::initializer_list<int> ignored) {
        for (const int signal : ignored) before_.emplace_back(signal, std::signal(signal, SIG_IGN));
    }
    ~SignalsIgnored() {
        for (const auto& [signal, handler] : before_) std::signal(signal, handler);
    }
    SignalsIgnored(const SignalsIgnored&) = delete;
    SignalsIgnored& operator=(const SignalsIgnored&) = delete;

private:
    std::vector<std::pair<int, void (*)(int)>> before_;
};

}  // namespace

// An opener that starts and then fails is told once, from the application's
// event loop: its exit status or the signal that ended it, and its own words
// from its error output where it gave some, whatever came before them. It
// runs with the signals this process ignores (Qt's SIGPIPE, the program's
// SIGXFSZ) back at their defaults, as a program started from a shell does.
TEST(Process, AnOpenerThatStartsAndFailsIsToldItsEndAndItsWords) {
    const QString opener = TestProgramFolder() + "/desktop/xdg-open";
    ASSERT_TRUE(MakeTestFolder(QFileInfo(opener).path()));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(QFileInfo(opener).path()));
    const SignalsIgnored ignored{SIGPIPE, SIGXFSZ};
    const struct {
        const char* what;
        QByteArray lines;
        int exitCode;
        int signal;
        QString said;
    } cases[] = {
        {"its words and exit status 4",
         "i=0; while [ $i -lt 300 ]; do echo 'an earlier line of many' >&2; i=$((i+1)); done\n"
         "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 4",
         4, 0,
         "xdg-open: no method available for opening '" +
             QString::fromUtf8(DefaultHandlerUrl(TestProgramFolder() + "/film.divx").toEncoded()) + "'"},
        {"exit status 3 without a word", "exit 3", 3, 0, QString()},
        {"ended by a signal", "kill -TERM $$", -1, SIGTERM, QString()},
        {"the signals it ignores",
         "while read -r line; do case $line in SigIgn:*) echo \"$line\" >&2;; esac; done < /proc/self/status\nexit 1",
         1, 0, "SigIgn:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTestProgram(opener, "#!/bin/sh\n" + c.lines + "\n");
        const std::optional<NotOpened> failed = OpenedAndFailed(TestProgramFolder() + "/film.divx");
        ASSERT_TRUE(failed && failed->ended);
        EXPECT_EQ(failed->opener, opener);
        EXPECT_EQ(failed->ended->exitCode, c.exitCode);
        EXPECT_EQ(failed->ended->signal, c.signal);
        if (c.exitCode == 4) {
            EXPECT_TRUE(failed->ended->said.endsWith("an earlier line of many\n" + c.said)) << "its last words";
            EXPECT_LE(failed->ended->said.size(), 2048);
        } else if (c.exitCode == 1) {
            const QString ignores = failed->ended->said.mid(QString("SigIgn:").size()).trimmed();
            ASSERT_TRUE(failed->ended->said.startsWith(c.said)) << failed->ended->said.toStdString();
            const quint64 set = ignores.toULongLong(nullptr, 16);
            EXPECT_FALSE((set >> (SIGPIPE - 1)) & 1) << "SIGPIPE at its default";
            EXPECT_FALSE((set >> (SIGXFSZ - 1)) & 1) << "SIGXFSZ at its default";
        } else {
            EXPECT_EQ(failed->ended->said, c.said);
        }
    }
    qputenv("PATH", path);
}

// An opener still running (as the generic desktop's opener runs the program it
// opens with) is the user's: the open returns at once, nothing is told while
// it runs nor once it ends well, and nothing of it is left ungathered.
TEST(Process, AnOpenerStillRunningIsTheUsersAndNothingOfItIsLeftUngathered) {
    const QString folder = TestProgramFolder() + "/desktop", held = TestProgramFolder() + "/held";
    ASSERT_TRUE(MakeTestFolder(folder));
    ASSERT_EQ(::mkfifo(QFile::encodeName(held).constData(), 0600), 0);
    WriteTestProgram(folder + "/xdg-open", "#!/bin/sh\nread -r line < '" + QFile::encodeName(held) + "'\nexit 0\n");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(folder));
    const QList<pid_t> before = ChildrenInOtherSessions();
    bool told = false;
    EXPECT_EQ(OpenWithDefaultHandler(TestProgramFolder() + "/film.divx", [&told](const NotOpened&) { told = true; }),
              std::nullopt);
    qputenv("PATH", path);
    QList<pid_t> starters = ChildrenInOtherSessions();
    starters.removeIf([&](pid_t child) { return before.contains(child); });
    ASSERT_EQ(starters.size(), 1) << "the opener's starter, a child of this process";
    // Let go of the opener: its open of the pipe waits for this one.
    const int release = ::open(QFile::encodeName(held).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(release, 0);
    EXPECT_FALSE(told) << "nothing while it runs";
    ASSERT_EQ(::write(release, "\n", 1), 1);
    ::close(release);
    const QDeadlineTimer deadline(kProcessWaitMs);
    QTimer bound;  // wakes the wait to look at the bound
    bound.start(1000);
    siginfo_t state{};
    while (::waitid(P_PID, id_t(starters.first()), &state, WEXITED | WNOHANG | WNOWAIT) == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(errno, ECHILD) << "the starter gathered";
    EXPECT_FALSE(told) << "an opener that ended well";
}

// The program an opener started outlives this process, and so does the
// opener's starter that passes on what it says: where this process has ended
// before the opener, the starter's telling of that end to nobody ends neither
// the starter nor, through a pipe left without its reader, the program. The
// second copy leaves SIGPIPE at its default, as the program does.
TEST(Process, WhatAnOpenerStartedOutlivesThisProcessAndStillSpeaks) {
    if (IsSecondCopy()) UseFirstCopysProgramFolder();
    const QString folder = AppPath() + "/desktop";
    if (IsSecondCopy()) {
        std::signal(SIGPIPE, SIG_DFL);
        qputenv("PATH", QFile::encodeName(folder));
        EXPECT_EQ(OpenWithDefaultHandler(AppPath() + "/film.divx", [](const NotOpened&) {}), std::nullopt);
        return;  // ends before its opener
    }
    ASSERT_TRUE(MakeTestFolder(folder));
    ToldLines told(AppPath() + "/told");
    const WaitingPipe openerEnds(AppPath() + "/opener-ends"), programSpeaks(AppPath() + "/program-speaks");
    const QByteArray at = QFile::encodeName(AppPath());
    WriteTestProgram(folder + "/xdg-open",
                     "#!/bin/bash\ncd '" + at +
                         "'\necho \"$$ $PPID\" > told\n"
                         "( echo $BASHPID > told; read -t 600 <>program-speaks\n"
                         "  for i in {1..1000}; do echo 'the program says' >&2; done; echo said > told ) &\n"
                         "read -t 600 <>opener-ends\nexit 4\n");
    const std::unique_ptr<QProcess> copy = StartSecondCopy();
    const QStringList ids = told.Next().split(' ');
    ASSERT_EQ(ids.size(), 2);
    const pid_t program = pid_t(told.Next().toInt());
    const WatchedProcess opener(pid_t(ids[0].toInt())), starter(pid_t(ids[1].toInt())), speaker(program);
    ExpectPassed(*copy);
    ASSERT_TRUE(openerEnds.LetGo());
    ASSERT_TRUE(opener.EndsWithin(kProcessWaitMs));
    ASSERT_TRUE(programSpeaks.LetGo());
    EXPECT_EQ(told.Next(program), "said") << "the program was ended by its words";
    EXPECT_TRUE(starter.EndsWithin(kProcessWaitMs)) << "the starter ends with the program's words";
}
