// Create DivX when a call the muxer's guard watches the muxer's run by fails
// as the muxer ends (the guard run under strace, which fails it): the build
// stops with a box that names the muxer, the call and the system's reason,
// nothing of the run lives on, and no process of it is left ungathered.

#include "BuildFixture.h"

#include "divxbuild/CreateDivX.h"
#include "platform/files.h"
#include "support/GuardFaults.h"
#include "support/ProgramWatch.h"
#include "support/SecondCopy.h"

#include <optional>
#include <ostream>
#include <string>

namespace {

struct MuxerGuardFault {
    const char* name;
    const char* injection;  // strace's, for the guard alone
    const char* why;        // in the box, after the muxer's name, before the system's reason for error
    int error;
};

void PrintTo(const MuxerGuardFault& fault, std::ostream* out) { *out << fault.name; }

class MuxerGuardTest : public BuildTest, public ::testing::WithParamInterface<MuxerGuardFault> {
protected:
    // What the box says after the stage and its batch.
    static QString Told() {
        return QStringLiteral(":\r\nDivXMux.exe was ended: ") + GetParam().why + SystemErrorText(GetParam().error);
    }

    void SetUp() override {
        if (IsSecondCopy()) UseFirstCopysProgramFolder();
        BuildTest::SetUp();
    }
};

}  // namespace

TEST_P(MuxerGuardTest, TheBoxNamesTheCallAndWhyAndNothingOfTheRunIsLeft) {
    if (IsSecondCopy()) {
        OpenProject(BuildProject());
        SetRunAndWaitRecorder(nullptr);  // the real batch runner
        Dialogs().ExpectMessage(Told());
        mnuCreateDivX_Click(*form);  // F12
        Dialogs().VerifyAllShown();
        EXPECT_EQ(ZombieChildren(), QList<pid_t>());
        return;
    }
    if (const std::optional<std::string> why = NoTracing()) GTEST_SKIP() << *why;
    MakeMedia();
    WriteProgramFile("project.xml", BuildProject());
    ToldProcesses told(AppPath() + "/told");
    const WaitingPipe work(AppPath() + "/work"), go(AppPath() + "/go");
    // A muxer that leaves a child in its group and a helper out of it, and ends when let go.
    WriteMuxerScript(R"(exec 3<>"$folder/go"
bash -c 'read -t 600 <>"$0/work"' "$folder" &
echo "child $!" >"$folder/told"
setsid bash -c 'echo "helper $$" >"$0/told"; read -t 600 <>"$0/work"' "$folder" &
echo "muxer $$" >"$folder/told"
read -t 600 <&3
)");
    const std::unique_ptr<QProcess> copy =
        StartSecondCopy({}, BesideAGuardThatFails(AppPath() + "/elsewhere", GetParam().injection));
    // A copy that did not start, or ended before its muxer told (a write of its
    // own failed), says why.
    if (copy->state() == QProcess::Running) told.Take(3, pid_t(copy->processId()));
    if (copy->state() != QProcess::Running || HasFatalFailure()) return ExpectPassed(*copy);
    EXPECT_TRUE(go.LetGo());
    ExpectPassed(*copy, kProcessWaitMs, "F12's box: " + Told().toStdString());
    EXPECT_TRUE(told.AllEndWithin(kProcessWaitMs));
}

INSTANTIATE_TEST_SUITE_P(
    , MuxerGuardTest,
    ::testing::Values(MuxerGuardFault{"Waitid", "waitid:error=EINVAL:when=1",
                                      "the guard cannot tell whether the program has ended (waitid): ", EINVAL},
                      MuxerGuardFault{"Wait4", "wait4:error=EINVAL:when=1",
                                      "the guard cannot wait for the run's processes to end (wait4): ", EINVAL}),
    [](const ::testing::TestParamInfo<MuxerGuardFault>& info) { return info.param.name; });
