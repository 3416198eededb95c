// Create DivX where the account has reached its limit of processes: the box
// says the muxer could not be started, and the window paints and answers
// after it, as the painter's helper threads were started with the program.
//
// The limit binds no process of the superuser's: the copy that meets it runs
// as an account of its own, which only the superuser can take.

#include "divxbuild/CreateDivX.h"
#include "mainwindow/Form1Fixture.h"
#include "mainwindow/ProjectFile.h"
#include "platform/files.h"
#include "support/MediaFixtures.h"
#include "support/OtherAccount.h"
#include "support/SecondCopy.h"

#include <sys/resource.h>
#include <unistd.h>
#include <QDir>
#include <QImage>

namespace {

constexpr uid_t kLimitedAccount = 4211;

// A project of one title and no menu: the build's first program is the muxer of "FinalDivX.bat".
constexpr char kProject[] =
    R"(<RidUZazadOdorezi menuVersion="1" objectID="1" defaultMenuLanguage="en" version="1.0">)"
    R"(<TranslationTable objectID="3"><TranslationLookup objectID="7"><Translation objectID="8" languageCode="en" value="Movie"/></TranslationLookup></TranslationTable>)"
    R"(<Media objectID="2"><Title objectID="6" translationLookupID="7" defaultAudioTrack="none" defaultSubtitleTrack="none">)"
    R"(<MediaSource objectID="9" mediaType="featureAvi" location="movie.avi"/>)"
    R"(<MediaTrack objectID="11" mediaSourceID="9" trackID="00dc" startFrame="0" endFrame="9" type="video"/>)"
    R"(</Title></Media></RidUZazadOdorezi>)";

// From here on this process, the account's only one, can start no thread and no process.
void ReachTheProcessLimit() {
    const auto threads = rlim_t(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    const rlimit reached{threads, threads};
    ASSERT_EQ(::setrlimit(RLIMIT_NPROC, &reached), 0);
}

class ProcessLimitTest : public Form1Test {};

}  // namespace

TEST_F(ProcessLimitTest, CreateDivXAtTheLimitTellsWhyAndTheWindowAnswersAfterItsBox) {
    if (!IsSecondCopy()) {
        if (const std::optional<std::string> why = CannotActAs(kLimitedAccount)) GTEST_SKIP() << *why;
        if (!OthersPassAbove(QCoreApplication::applicationDirPath()))
            GTEST_SKIP() << "other accounts cannot reach the test program";
        if (!OthersPassAbove(AppPath()))
            GTEST_SKIP() << "other accounts cannot reach the test's program folder " << AppPath().toStdString();
        ASSERT_EQ(::chown(QFile::encodeName(AppPath()).constData(), kLimitedAccount, kLimitedAccount), 0);
        const QString id = QString::number(kLimitedAccount);
        // A window that never answers again keeps its copy running: the wait's bound fails the test.
        ExpectPassed(*StartSecondCopy({"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", "env",
                                       "HOME=" + AppPath(), "XDG_RUNTIME_DIR=" + AppPath()}));
        return;
    }
    ASSERT_TRUE(MakeAviFixture(AppPath() + "/movie.avi", MediaFixture()));
    ASSERT_TRUE(QFile::copy(DIVXMUX_EXE, AppPath() + "/DivXMux.exe"));
    WriteTestFile(AppPath() + "/project.xml", kProject);
    Form1 form;  // as the program makes it; nothing painted yet
    Settings().checkFirst = false;
    Settings().addPauseOverlays = false;
    Settings().addPauseDivX = false;
    OpenFile(form, AppPath() + "/project.xml");
    ReachTheProcessLimit();
    Dialogs().ExpectMessage(SystemErrorText(EAGAIN));
    form.Item("mnuCreateDivX")->trigger();
    Dialogs().VerifyAllShown();
    form.resize(1024, 768);
    EXPECT_FALSE(form.grab().toImage().isNull()) << "the window paints";
}
