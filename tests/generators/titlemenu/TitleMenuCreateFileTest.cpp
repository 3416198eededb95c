// The title window's Create before anything is made: what it refuses, each
// leaving the project, the overlay position and the movie list as they were.

#include "generators/titlemenu/frmManyMovies.h"
#include "generators/titlemenu/frmPreviewMenu.h"
#include "mainwindow/OpenProjectFixture.h"
#include "platform/app.h"
#include "platform/sound.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"
#include "support/MediaFixtures.h"
#include "support/TestWindows.h"

#include <QDir>

namespace {

// One refused call. The arrange step runs after the windows are loaded and just before CreateFile,
// so it can spoil the window, the project or the disk, or queue a dialog.
struct RefusedCreate {
    const char* what;
    std::function<void(frmPreviewMenu&)> arrange;
    QString name;     // "@" stands for the program folder
    QString message;  // empty: none
};

class TitleMenuCreateFileTest : public OpenProjectTest, public ::testing::WithParamInterface<RefusedCreate> {
protected:
    void SetUp() override {
        OpenProjectTest::SetUp();
        CopyProgramData("frames");  // the picture buttons' border picture
        MediaFixture fixture;
        fixture.frames = 2;
        // Both movies exist and can be read, so a refusal comes from the fault the case arranges
        // and not from a missing file.
        for (const char* name : {"a.avi", "b.avi"}) ASSERT_TRUE(MakeAviFixture(AppPath() + "/" + name, fixture));
        Open(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2">)"
             R"(<Title objectID="3"><MediaSource objectID="4" mediaType="featureAvi" location="a.avi"/></Title>)"
             R"(<Title objectID="5"><MediaSource objectID="6" mediaType="featureAvi" location="b.avi"/></Title>)"
             R"(</Media></RidUZazadOdorezi>)");
        Shared().ProjectPath = AppPath() + "/project.xml";
        // The XML uses the IDs 1 to 6, so 7 is the first free one.
        Project().NextObjectID = 7;
        Settings().DefOverlayPos = 0;
        // The recorder holds a pointer to this fixture, so TearDown has to take it away before the
        // fixture is gone.
        SetBeepRecorder([this] { ++beeps; });
    }
    void TearDown() override { SetBeepRecorder({}); }

    int beeps = 0;
};

}  // namespace

TEST_P(TitleMenuCreateFileTest, RefusesAndLeavesEverythingAsItWas) {
    const RefusedCreate& c = GetParam();
    LoadManyMovies(*form);
    frmPreviewMenu& window = LoadPreviewMenu(*form);
    // Matches the two movies of the project; the case without picture buttons sets it to 0
    // afterwards.
    window.NumOfChapters = 2;
    c.arrange(window);
    if (!c.message.isEmpty()) Dialogs().ExpectMessage(c.message);
    // Counted after arrange, because one case removes a title itself and only changes made by
    // CreateFile may show.
    const int nodes = Project().Tree().Count();
    QString name = QString(c.name).replace("@", AppPath());
    // A marker entry: a call that clears the list or appends to it would be noticed.
    QStringList menus{"untouched"};
    window.CreateFile(name, nullptr, &menus, true);
    Dialogs().VerifyAllShown();
    // Having no picture buttons is answered with a beep and no message; the other refusals must
    // stay silent.
    EXPECT_EQ(beeps, window.NumOfChapters == 0 ? 1 : 0);
    EXPECT_EQ(Project().Tree().Count(), nodes);
    EXPECT_EQ(menus, QStringList{"untouched"});
    EXPECT_EQ(Settings().DefOverlayPos, 0);
    EXPECT_FALSE(LoadedManyMovies()->HasCreateMenu);
}

// Apart from the cancelled save dialog, the cases give a name. In the last one, "@/t" has no
// extension, yet the obstacle is called t.avi, so the extension is added before the old file is
// deleted. That obstacle is a folder with another folder inside, which can not be deleted as a
// file.
INSTANTIATE_TEST_SUITE_P(
    BadInput, TitleMenuCreateFileTest,
    ::testing::Values(
        RefusedCreate{"NoPictureButtons", [](frmPreviewMenu& w) { w.NumOfChapters = 0; }, "@/t.avi", ""},
        RefusedCreate{"SaveDialogCancelled",
                      [](frmPreviewMenu&) { Dialogs().Expect(DialogKind::SaveFile, QString(), DialogAnswer()); }, "",
                      ""},
        RefusedCreate{"TitleRemovedFromTheProject", [](frmPreviewMenu&) { Project().Tree().Remove(TreeKey("k5")); },
                      "@/t.avi", "This movie's title is no longer in the project: "},
        RefusedCreate{"NameTheEncodersCanNotCarry", [](frmPreviewMenu&) {}, "@/t\".avi",
                      "The menu video can not be made under this name: "},
        RefusedCreate{"FolderMissing", [](frmPreviewMenu&) {}, "@/none/t.avi",
                      "The menu video can not be made under this name: "},
        RefusedCreate{"OldVideoCanNotBeDeleted", [](frmPreviewMenu&) { QDir().mkpath(AppPath() + "/t.avi/inside"); },
                      "@/t", "Can not delete file"}),
    [](const ::testing::TestParamInfo<RefusedCreate>& info) { return std::string(info.param.what); });
