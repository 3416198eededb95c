// The end of the desktop session during a generator window's Create, in a run
// of its own that the session ends as it ends the program: the question, then
// the quit. The Create stops and is taken back with its videos, the copy or
// the save is the project as it was before the Create with the change made
// before it, no box is shown after the quit, and the run ends.

#include "generators/pageeditor/GeneratorCreate.h"
#include "generators/pageeditor/MenuVideoMaking.h"
#include "generators/pageeditor/PageEditorFixture.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ProjectChecks.h"
#include "mainwindow/ProjectFile.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "support/SecondCopy.h"
#include "support/SessionEnd.h"

#include <QApplication>
#include <QDir>

namespace {

// Where the Create is when the session asks or quits the program (at a box,
// both: the box's loop takes the whole end).
enum class Moment {
    FirstVideo,      // while the encoder makes the first page's video
    SecondVideo,     // the same for the second page
    EncoderPause,    // the real cli.exe's window, shown as the options ask, waiting at its pause after the first
    ClosingMessage,  // the window's message that the Create is done
};

struct SessionEndCase {
    Generator window;
    bool asks;  // the program may ask its question, which the user answers Yes; else it keeps a copy
    Moment question;
    Moment quit;
};

class GeneratorSessionEndTest : public PageEditorTest, public ::testing::WithParamInterface<SessionEndCase> {
protected:
    void SetUp() override {
        if (IsSecondCopy()) UseFirstCopysProgramFolder();
        PageEditorTest::SetUp();
    }

    static QString InFolder(const QString& name) { return TestProgramFolder() + "/" + name; }

    // The session's question: Yes where the program may ask, as its handler of
    // the request asks then; else the handler's own road, where it may not.
    void SessionAsks(bool asks) {
        if (!asks) return SessionSavesYourself();
        Dialogs().ExpectMessage("File is not saved. Save it now?", vbYes);
        EXPECT_TRUE(form->CommitData(true));
    }

    // In the run of its own: the program as its main starts it, with the
    // project and a change made before the Create, which the session ends.
    void CreateUntilTheSessionEnds(const SessionEndCase& c) {
        form->ConnectEndRequests();
        OpenFile(*form, InFolder("project.xml"));
        MakeMenuVideosFromTheStills();
        Project().UpdatePropertyInNode(Element(40), "languageCode", "de", false);
        Shared().FileChanged = true;
        SaveTreeToXmlFile(Project().Tree(), InFolder("before.xml"), true);
        const auto endsThere = [&] {
            SessionAsks(c.asks);
            SessionDies();
        };
        static const char* const kDone[] = {"Creating menu for setup done", "Creating menu for chapters done",
                                            "Creating menu for titles done."};
        if (c.quit == Moment::ClosingMessage) {
            Dialogs().ExpectMessage(kDone[int(c.window)], endsThere);
        } else if (c.quit == Moment::EncoderPause) {
            Settings().DonNotInvolveCliExe = false;
            Settings().cliPath = CLI_EXE;
            Settings().ShowDOScli = true;
            Dialogs().ExpectMessage("Press any key to continue", endsThere);
        } else {
            DuringEachEncode([&](int n) {
                const Moment now = n == 1 ? Moment::FirstVideo : Moment::SecondVideo;
                if (now == c.question) SessionAsks(c.asks);
                if (now != c.quit) return false;
                SessionDies();
                return true;
            });
        }
        frmSetup& setup = Window();
        QMetaObject::invokeMethod(
            qApp, [&] { CreateWith(c.window, *form, setup, InFolder("made.avi"), c.quit == Moment::ClosingMessage); },
            Qt::QueuedConnection);
        EXPECT_EQ(QApplication::exec(), 0);
        SetRunAndWaitRecorder(nullptr);
        EXPECT_FALSE(form->isVisible());
    }
};

TEST_P(GeneratorSessionEndTest, TheCreateIsTakenBackAndTheRunEnds) {
    const SessionEndCase c = GetParam();
    if (IsSecondCopy()) return CreateUntilTheSessionEnds(c);
    CopyProgramData("frames");  // the picture buttons' border
    // Eight more titles, so that the title menu has two pages too.
    WriteTestFile(InFolder("project.xml"), CreateTestProject(TitlesOf("movie.avi", 50, 64)));
    ExpectPassed(*StartSecondCopy());

    EXPECT_EQ(QDir(TestProgramFolder()).entryList({"made*"}), QStringList()) << "no video of the Create";
    const QStringList copies = QDir(TestProgramFolder()).entryList({"_tmpFile_*.xml"}, QDir::Files);
    ASSERT_EQ(copies.size(), c.asks ? 0 : 1);
    const QString kept = InFolder(c.asks ? "project.xml" : copies.first());
    EXPECT_EQ(ReadTestFile(kept), ReadTestFile(InFolder("before.xml")));
    OpenFile(*form, kept);
    EXPECT_TRUE(CheckForErrors(*form, false));
    Shared().FileChanged = false;
}

std::string CaseName(const SessionEndCase& c) {
    static const char* const kWindows[] = {"Setup", "Chapters", "Titles"};
    static const char* const kMoments[] = {"FirstVideo", "SecondVideo", "EncoderPause", "ClosingMessage"};
    return std::string(kWindows[int(c.window)]) + (c.asks ? "_Saved" : "_Copied") + "_AskedAt" +
           kMoments[int(c.question)] + "_QuitAt" + kMoments[int(c.quit)];
}

void PrintTo(const SessionEndCase& c, std::ostream* out) { *out << CaseName(c); }

INSTANTIATE_TEST_SUITE_P(
    , GeneratorSessionEndTest,
    ::testing::Values(SessionEndCase{Generator::Setup, false, Moment::FirstVideo, Moment::FirstVideo},
                      SessionEndCase{Generator::Chapters, true, Moment::FirstVideo, Moment::SecondVideo},
                      SessionEndCase{Generator::Titles, false, Moment::SecondVideo, Moment::SecondVideo},
                      SessionEndCase{Generator::Chapters, true, Moment::EncoderPause, Moment::EncoderPause},
                      SessionEndCase{Generator::Chapters, true, Moment::ClosingMessage, Moment::ClosingMessage}),
    [](const ::testing::TestParamInfo<SessionEndCase>& info) { return CaseName(info.param); });

}  // namespace
