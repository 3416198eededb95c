/*
 * Drives the many-movies dialog through its own widgets and compares three things: the entries it
 * lists, the titles in the project tree, and the shared settings. A test first queues the file
 * dialogs, windows and messages it expects, then clicks or types, because the click itself brings
 * them up and takes the queued answers. The dialog, the project and the settings are reached
 * through global accessors, so a test that needs a loaded project or a project path must set it
 * before loading the dialog, which fills its list while loading. Closing goes through the reset or
 * unload functions, after which a new reference has to be fetched.
 */
#include "generators/titlemenu/frmManyMovies.h"
#include "mainwindow/OpenProjectFixture.h"
#include "media/frmChap.h"
#include "media/NewTitleSupport.h"
#include "platform/picturebox.h"
#include "project/ElementNodes.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {

// A project whose titles lie beside it, below it, on a drive, on a share, and
// one without a location.
const QByteArray kProject =
    R"(<RidUZazadOdorezi menuVersion="1" objectID="1" defaultMenuLanguage="en" version="1.0">)"
    R"(<TranslationTable objectID="3"/><Media objectID="2">)"
    R"(<Title objectID="6"><MediaSource objectID="7" mediaType="featureAvi" location="movies\a.avi"/></Title>)"
    R"(<Title objectID="8"><MediaSource objectID="9" mediaType="featureAvi" location="\a.avi"/></Title>)"
    R"(<Title objectID="10"><MediaSource objectID="11" mediaType="featureAvi" location="D:\a.avi"/></Title>)"
    R"(<Title objectID="12"><MediaSource objectID="13" mediaType="featureAvi" location="\\server\m\b.avi"/></Title>)"
    R"(<Title objectID="14"><MediaSource objectID="15" mediaType="featureAvi"/></Title>)"
    R"(<Title objectID="16"><MediaSource objectID="17" mediaType="featureAvi" location="/films/c.avi"/></Title>)"
    R"(</Media></RidUZazadOdorezi>)";

// Entries come back in the dialog's own order, so comparing whole lists catches a wrong order as
// well as a wrong path.
QStringList Paths(const frmManyMovies& dialog) {
    QStringList paths;
    for (const ManyMoviesEntry& entry : dialog.Movies()) paths << entry.path;
    return paths;
}

// Position i belongs to the same entry as position i of Paths(). Comparing this list with
// ProjectTitles() shows that each entry points at a title that is really in the tree, and in the
// same order.
QStringList TitleIDs(const frmManyMovies& dialog) {
    QStringList ids;
    for (const ManyMoviesEntry& entry : dialog.Movies()) ids << entry.titleID;
    return ids;
}

// Reads the stored numbers and not the text box, so a test can tell what was typed from what was
// kept.
QList<int32_t> Frames(const frmManyMovies& dialog) {
    QList<int32_t> frames;
    for (const ManyMoviesEntry& entry : dialog.Movies()) frames << entry.frame;
    return frames;
}

// The objectIDs of the project's titles, in order.
QStringList ProjectTitles() { return Project().GetAllNodesInNode(FirstChildNamed(ProjectRoot(), "media"), "title"); }

// Queues one confirmed title window for each movie. It has to run before the click that adds the
// files; a count of 0 queues nothing.
void ExpectConfirmedTitles(int count) {
    for (int i = 0; i < count; ++i) ExpectNewTitleWindow(PressOk);
}

}  // namespace

// Gives each test a started main window and helpers that queue the answers for an Add click.
class ManyMoviesTest : public Form1Test {
protected:
    // The base class sets up first, since Start() relies on the environment it prepares.
    void SetUp() override {
        Form1Test::SetUp();
        form = Start();
    }

    // The fixture does not own the dialog. After ResetManyMovies() or UnloadManyMovies() the tests
    // call this again and do not reuse the old reference.
    frmManyMovies& Load() { return LoadManyMovies(*form); }

    // Add, with the open dialog answering files; then states the dialogs that follow it.
    void Add(frmManyMovies& dialog, const QStringList& files, const std::function<void()>& then) {
        // The answer has to be marked as accepted; a DialogAnswer left at its defaults is what the
        // tests use for Cancel.
        DialogAnswer answer;
        answer.accepted = true;
        answer.files = files;
        // Queued ahead of the dialogs stated by then(), which is the order in which the click is
        // to bring them up: first the choice of files, then one window or message for each file.
        Dialogs().Expect(DialogKind::OpenFile, QString(), answer);
        then();
        dialog.Command1->click();
    }
    // Only for files that can all be read, because it expects a title window for each one. A
    // choice with an unreadable or cancelled movie has to state its dialogs through Add().
    void AddConfirmed(frmManyMovies& dialog, const QStringList& files) {
        Add(dialog, files, [&] { ExpectConfirmedTitles(files.size()); });
    }

    // Three movies in the program folder, with the window confirmed for each.
    QStringList ThreeMoviesIn(frmManyMovies& dialog) {
        // The returned order is the order of choice, so movies[i] is the path of entry i when the
        // list was empty before.
        const QStringList movies = {MakeMovie("one.avi", {"Audio"}), MakeMovie("two.avi", {"Audio"}),
                                    MakeMovie("three.avi", {"Audio"})};
        AddConfirmed(dialog, movies);
        return movies;
    }

    // Load() hands *form to the dialog, so it must be set before a test body first loads one.
    std::unique_ptr<Form1> form;
};

TEST_F(ManyMoviesTest, TheFirstMovieMakesTheProjectTheOthersBecomeTitlesEachKeepingItsTitle) {
    frmManyMovies& dialog = Load();
    EXPECT_EQ(dialog.List1->count(), 0);
    // Close has no project to act on yet. It is enabled only in a dialog that was loaded while a
    // project was open.
    EXPECT_FALSE(dialog.Command3->isEnabled());
    EXPECT_EQ(dialog.Text1->text(), "100");

    // Names long enough that the choice passes 255 characters: still no Cancel.
    QStringList movies;
    // The file names alone have 99, 100 and 99 characters, 298 together, so the limit is passed
    // whatever folder they lie in.
    for (const char* stem : {"first", "second", "third"})
        movies << MakeMovie(QString(stem) + QString(90, 'x') + ".avi", {"Audio"});
    AddConfirmed(dialog, movies);

    EXPECT_EQ(Paths(dialog), movies);
    EXPECT_EQ(Frames(dialog), QList<int32_t>({100, 100, 100}));
    EXPECT_EQ(TitleIDs(dialog), ProjectTitles());
    EXPECT_EQ(TitleIDs(dialog).first(), "6");  // the new project's main title
    // A choice of several files leaves the folder with a closing slash, while the single file
    // below leaves its whole path.
    EXPECT_EQ(Settings().LastFolderUsed, TestProgramFolder() + "/");
    EXPECT_FALSE(dialog.Command3->isEnabled());  // until the dialog is opened again

    // One file alone: LastFolderUsed becomes its path; a duplicate is a title of its own.
    AddConfirmed(dialog, {movies[1]});
    EXPECT_EQ(Settings().LastFolderUsed, movies[1]);
    EXPECT_EQ(Paths(dialog).last(), movies[1]);
    EXPECT_EQ(TitleIDs(dialog), ProjectTitles());
    // Entries 1 and 3 have the same path, so only the title ID tells them apart. Looking titles up
    // by path would give both the same one.
    EXPECT_NE(TitleIDs(dialog)[3], TitleIDs(dialog)[1]);
}

TEST_F(ManyMoviesTest, CancelOnTheSecondOfThreeListsOnlyTheFirst) {
    frmManyMovies& dialog = Load();
    const QStringList movies = {MakeMovie("one.avi", {"Audio"}), MakeMovie("two.avi", {"Audio"}),
                                MakeMovie("three.avi", {"Audio"})};
    // Two windows are stated for three files: the Cancel ends the whole run, not just the second
    // movie.
    Add(dialog, movies, [] {  // the third is never offered
        ExpectNewTitleWindow(PressOk);
        ExpectNewTitleWindow([](frmNewTitle& window) { window.reject(); });
    });
    EXPECT_EQ(Paths(dialog), QStringList{movies[0]});
    // Cancelling does not undo what was confirmed before it; the first movie's title 6 stays in
    // the project.
    EXPECT_EQ(ProjectTitles(), QStringList{"6"});

    // Cancel in the open dialog changes nothing.
    Dialogs().Expect(DialogKind::OpenFile, QString(), DialogAnswer());
    dialog.Command1->click();
    EXPECT_EQ(Paths(dialog), QStringList{movies[0]});
}

TEST_F(ManyMoviesTest, AnUnreadableMovieIsNamedAndTheOthersAreStillAdded) {
    frmManyMovies& dialog = Load();
    const QString broken = TestProgramFolder() + "/broken.avi";
    WriteProgramFile("broken.avi", "not a movie at all");
    const QStringList movies = {MakeMovie("one.avi", {"Audio"}), broken, MakeMovie("three.avi", {"Audio"})};
    // The message stands between the two windows because the files are taken in the order of
    // choice, and the broken one is second.
    Add(dialog, movies, [&] {
        ExpectNewTitleWindow(PressOk);
        Dialogs().ExpectMessage(broken);
        ExpectNewTitleWindow(PressOk);
    });
    // The failed file leaves no gap: entry 1 is the third movie, and its ID still matches the
    // second title in the tree.
    EXPECT_EQ(Paths(dialog), QStringList({movies[0], movies[2]}));
    EXPECT_EQ(TitleIDs(dialog), ProjectTitles());
}

TEST_F(ManyMoviesTest, LoadingListsTheProjectsTitlesByTheSharedPathRule) {
    WriteProgramFile("project.xml", kProject);
    ASSERT_TRUE(LoadXmlFileToTree(TestProgramFolder() + "/project.xml", Project().Tree()));
    // Has to be set before Load(), since a relative location is completed with the folder of the
    // project file while the list is filled.
    Shared().ProjectPath = TestProgramFolder() + "/project.xml";
    frmManyMovies& dialog = Load();
    EXPECT_TRUE(dialog.Command3->isEnabled());
    // Backslashes become slashes. "movies\a.avi" is put below the project's folder, while
    // "\a.avi", the drive path, the share and "/films/c.avi" already have a root and are not moved
    // there.
    EXPECT_EQ(Paths(dialog), QStringList({TestProgramFolder() + "/movies/a.avi", "/a.avi", "D:/a.avi",
                                          "//server/m/b.avi", "/films/c.avi"}));
    // Title 14 has no location, so six titles give five entries. The IDs have to skip it too, or
    // every entry after it would point at the wrong title.
    EXPECT_EQ(TitleIDs(dialog), QStringList({"6", "8", "10", "12", "16"}));
    // No frame is given in the project file, so each loaded entry starts at 100, just as an added
    // one does.
    EXPECT_EQ(Frames(dialog), QList<int32_t>({100, 100, 100, 100, 100}));
}

TEST_F(ManyMoviesTest, AProjectThatCannotTakeATitleIsReportedAndNothingIsListed) {
    WriteProgramFile("project.xml", kProject);
    ASSERT_TRUE(LoadXmlFileToTree(TestProgramFolder() + "/project.xml", Project().Tree()));
    frmManyMovies& dialog = Load();
    // Set after Load(), so that the five titles are listed first and only the new title's key
    // clashes.
    Project().NextObjectID = 2;  // taken by Media
    // Two files but one window and one message: the error ends the run, and the second movie is
    // not offered.
    Add(dialog, {MakeMovie("one.avi", {"Audio"}), MakeMovie("two.avi", {"Audio"})}, [] {
        ExpectNewTitleWindow(PressOk);
        Dialogs().ExpectMessage("Key is not unique");
    });
    // The five entries are those from the project; the failed movie adds none.
    EXPECT_EQ(dialog.List1->count(), 5);
}

TEST_F(ManyMoviesTest, TheMainWindowsCommandShowsTheDialogAndUnloadsItWhenClosed) {
    // OK and reject() are tried in turn, since either way of closing has to unload the dialog. The
    // second round also shows that the command can open it again.
    for (const auto& close : std::initializer_list<std::function<void(frmManyMovies&)>>{
             [](frmManyMovies& w) { w.OKButton->click(); }, [](frmManyMovies& w) { w.reject(); }}) {
        Dialogs().ExpectWindow("frmManyMovies", [&close](QDialog& window) {
            auto* dialog = qobject_cast<frmManyMovies*>(&window);
            // Inside a lambda this leaves only the lambda. It keeps the lines below from using a
            // null pointer but does not end the test.
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Many movies with menu");
            close(*dialog);
        });
        form->mnuMoviesWithMenu_Click();
        EXPECT_EQ(LoadedManyMovies(), nullptr);
    }
}

TEST_F(ManyMoviesTest, RemoveInEveryStateKeepsTheTitlesAndTheRightSelection) {
    frmManyMovies& dialog = Load();
    // With the preview on, selecting an entry at frame 100 of a ten-frame movie brings up "Frame
    // not found", which this test does not expect.
    dialog.Check1->setChecked(false);
    dialog.Command2->click();  // empty list: nothing
    const QStringList movies = ThreeMoviesIn(dialog);
    const QStringList titles = TitleIDs(dialog);

    dialog.Command2->click();  // nothing selected: nothing
    EXPECT_EQ(dialog.List1->count(), 3);

    // Different numbers are given to entries 1 and 2, so the text box can show which entry is
    // selected after the removal.
    dialog.List1->setCurrentRow(1);
    dialog.Text1->setText("30");
    dialog.List1->setCurrentRow(2);
    dialog.Text1->setText("70");
    dialog.List1->setCurrentRow(1);
    // The selected row stays 1, but it now stands for what was entry 2. The box must therefore go
    // from 30 to 70 although the row number does not change; otherwise the next edit would start
    // from a stale number.
    dialog.Command2->click();  // the middle: the one after it takes its place
    EXPECT_EQ(dialog.List1->currentRow(), 1);
    EXPECT_EQ(dialog.Text1->text(), "70");
    EXPECT_EQ(TitleIDs(dialog), QStringList({titles[0], titles[2]}));

    // Row 1 of two is removed, so no entry moves up into its place and the selection goes back to
    // row 0.
    dialog.Command2->click();  // the last: the new last is selected
    EXPECT_EQ(dialog.List1->currentRow(), 0);
    EXPECT_EQ(TitleIDs(dialog), QStringList{titles[0]});

    dialog.Command2->click();  // the only one: nothing left, nothing selected
    EXPECT_EQ(dialog.List1->count(), 0);
    EXPECT_EQ(dialog.List1->currentRow(), -1);
    EXPECT_EQ(ProjectTitles(), titles);  // the titles stay in the project
}

TEST_F(ManyMoviesTest, CloseExistingFileUnlessTheUserCancels) {
    // The reference is not kept, because the reset on the next line ends that dialog.
    ThreeMoviesIn(Load());
    ResetManyMovies();  // opened again: Close is now enabled
    frmManyMovies& again = Load();
    ASSERT_TRUE(again.Command3->isEnabled());
    ASSERT_EQ(again.List1->count(), 3);

    // The unsaved change is what brings up the question. Cancel leaves it set, so the second click
    // asks again.
    Shared().FileChanged = true;
    Dialogs().ExpectMessage("Save it now?", vbCancel);
    again.Command3->click();
    EXPECT_EQ(again.List1->count(), 3);
    EXPECT_TRUE(again.Command3->isEnabled());

    Dialogs().ExpectMessage("Save it now?", vbNo);
    again.Command3->click();
    EXPECT_EQ(again.List1->count(), 0);
    EXPECT_FALSE(again.Command3->isEnabled());
    // Close empties the project tree itself and not only the list of movies.
    EXPECT_EQ(Project().Tree().Count(), 0);

    // Without a project the next movie makes one again.
    AddConfirmed(again, {MakeMovie("four.avi", {"Audio"})});
    // The ID is 6 again because the project is made anew, with numbering from the start.
    EXPECT_EQ(TitleIDs(again), QStringList{"6"});
}

TEST_F(ManyMoviesTest, TheFrameNumberIsReadRoundedAndStoredWithTheSelectedEntry) {
    frmManyMovies& dialog = Load();
    dialog.Check1->setChecked(false);
    ThreeMoviesIn(dialog);
    // The text box can be edited without a selection, and then no entry may pick the number up.
    dialog.Text1->setText("55");  // nothing selected: stored nowhere
    EXPECT_EQ(Frames(dialog), QList<int32_t>({100, 100, 100}));

    dialog.List1->setCurrentRow(0);
    EXPECT_EQ(dialog.Text1->text(), "100");
    // Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14. Text without a leading
    // number gives 0, " 7x" gives the 7 it begins with, and a number too large for 32 bits stops
    // at INT32_MAX.
    const struct {
        const char* typed;
        int32_t stored;
    } cases[] = {{"abc", 0}, {"12.5", 12}, {"13.5", 14}, {" 7x", 7}, {"-3", -3}, {"1e20", INT32_MAX}};
    for (const auto& c : cases) {
        dialog.Text1->setText(c.typed);
        EXPECT_EQ(Frames(dialog)[0], c.stored) << c.typed;
    }
    // The buttons move by 10 and do not stop at zero: 5 - 10 = -5, then -5 + 10 + 10 = 15.
    dialog.Text1->setText("5");
    dialog.Command5->click();
    EXPECT_EQ(dialog.Text1->text(), "-5");
    EXPECT_EQ(Frames(dialog)[0], -5);
    dialog.Command4->click();
    dialog.Command4->click();
    EXPECT_EQ(Frames(dialog)[0], 15);

    // Each entry shows its own number; a new one starts at 100 whatever was typed.
    dialog.List1->setCurrentRow(1);
    EXPECT_EQ(dialog.Text1->text(), "100");
    AddConfirmed(dialog, {MakeMovie("four.avi", {"Audio"})});
    EXPECT_EQ(Frames(dialog), QList<int32_t>({15, 100, 100, 100}));
}

TEST_F(ManyMoviesTest, ThePreviewShowsTheFrameOrTheGrabbersMessageAndTheNumberIsKept) {
    frmManyMovies& dialog = Load();
    // Adding selects nothing, so no preview is drawn and no message has to be queued, even though
    // the preview is on.
    ThreeMoviesIn(dialog);  // ten frames each
    Dialogs().ExpectMessage("Frame not found");
    // Selecting a row puts its number into the text box, and that is enough to draw the preview
    // without any typing.
    dialog.List1->setCurrentRow(0);  // frame 100 is past the end
    Dialogs().ExpectMessage("Frame not found");
    dialog.Text1->setText("500");
    // The number is stored even when the frame can not be shown, so a failed preview does not
    // throw away what the user typed.
    EXPECT_EQ(Frames(dialog)[0], 500);

    dialog.Text1->setText("3");  // drawn over the preview box
    const QImage shown = dialog.Picture1->Image();
    dialog.Check1->setChecked(false);  // cleared
    const QImage cleared = dialog.Picture1->Image();
    EXPECT_NE(shown, cleared);
    // The middle pixel equals the corner pixel, so nothing of the frame is left where it was
    // drawn.
    EXPECT_EQ(cleared.pixel(cleared.width() / 2, cleared.height() / 2), cleared.pixel(0, 0));
    // The same 500 brought up a message above; with the preview off no frame is grabbed.
    dialog.Text1->setText("500");  // without preview: stored, no message
    EXPECT_EQ(Frames(dialog)[0], 500);
}

TEST_F(ManyMoviesTest, PreviewCommandNeedsMoviesAndTheChapterOptionsFollowTheirBoxes) {
    frmManyMovies& dialog = Load();
    Dialogs().ExpectMessage("Please add some titles");
    dialog.Command6->click();
    EXPECT_FALSE(dialog.HasHitPreview);

    EXPECT_FALSE(dialog.txtChapters->isEnabled());
    dialog.chkCreateChap->setChecked(true);
    EXPECT_TRUE(dialog.txtChapters->isEnabled());
    // Typing into a box also chooses the option beside it, so the number typed last decides which
    // rule is in force.
    dialog.txtChapters->setText("4");
    EXPECT_TRUE(dialog.optChapters->isChecked());
    dialog.txtMinutes->setText("3");
    EXPECT_TRUE(dialog.optPerMin->isChecked());

    dialog.Check1->setChecked(false);
    ThreeMoviesIn(dialog);
    // Frame 0 exists in these ten-frame movies, while the starting number 100 would lie past their
    // end.
    for (int k = 0; k < 3; ++k) dialog.SetMovieFrame(k, 0);
    CopyProgramData("frames");  // the title-menu window's frame picture
    Dialogs().ExpectWindow("frmPreviewMenu", [](QDialog&) {});
    dialog.Command6->click();
    EXPECT_TRUE(dialog.HasHitPreview);
}

TEST_F(ManyMoviesTest, ClosingBuildsChaptersForAllTitlesOnlyAfterTitleMenusWereMade) {
    frmManyMovies& dialog = Load();
    dialog.Check1->setChecked(false);
    ThreeMoviesIn(dialog);
    dialog.chkCreateChap->setChecked(true);
    dialog.txtChapters->setText("2");
    // The chapter options are filled in here too, so the only thing that differs from the second
    // half is HasCreateMenu.
    UnloadManyMovies();  // no title menu made: no chapters
    EXPECT_EQ(LoadedManyMovies(), nullptr);
    EXPECT_EQ(LoadedChapterDialog(), nullptr);

    frmManyMovies& again = Load();
    // The options are set again because this is a newly loaded dialog. Its list is filled from the
    // three titles still in the project.
    again.chkCreateChap->setChecked(true);
    again.txtChapters->setText("2");
    // Set by hand in place of a real menu run, which would need videos and pages.
    again.HasCreateMenu = true;
    UnloadManyMovies();
    for (const QString& title : ProjectTitles())
        EXPECT_EQ(Project().GetAllNodesInNode(Project().Tree().Find("k" + title), "chapter").size(), 2)
            << title.toStdString();
    EXPECT_FALSE(Shared().DialogOK);
}

TEST_F(ManyMoviesTest, ShowsThreeMovies) {
    frmManyMovies& dialog = Load();
    ThreeMoviesIn(dialog);
    // Allowed and not expected, because the message comes from selecting the row, while frame 4
    // typed afterwards exists and is drawn.
    Dialogs().AllowMessage("Frame not found");  // frame 100 of ten
    dialog.List1->setCurrentRow(1);
    dialog.Text1->setText("4");
    dialog.show();
    SaveWindowPicture(dialog, "frmManyMovies_three_movies");
}
