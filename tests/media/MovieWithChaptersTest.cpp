/*
 * Drives the command that makes a project from one movie: a scripted open dialog, new-title
 * window, chapter dialog and questions, followed by a comparison of the project tree as XML. The
 * expected text is put together from pieces for the title and the intro menu, whose objectIDs have
 * to run on without a gap from one to the other. Dialog answers are queued before the command is
 * triggered, since it runs to its end inside that call. The last two tests skip the command and
 * call the functions that link the intro menu to the title directly, on small hand-written
 * projects.
 */
#include "ChapterSupport.h"
#include "NewTitleSupport.h"

#include "divxbuild/frmNewMenu.h"
#include "media/BlackAvi.h"
#include "media/MovieWithChapters.h"
#include "project/ElementNodes.h"
#include "project/TreeViewToXml.h"
#include "support/EndTest.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QDir>

namespace {

const QString kChooseMovie = "Select the movie you want to create chapters for it";
// Compared word for word with the text shown, so the spelling has to match the program's.
const QString kNoChapters = "You dont create the chapters. You want to continue?";
// Follows the path of the intro video in the message, hence the line break at its start.
const QString kMissingIntro = "\r\nFile not found. Is used as intro menu for one movie with chapters.";
const QString kFinalQuestion =
    "Movie with chapters is ready.\r\nUse the menu Features - \"Create DivX\" or hit F12 or "
    "use the button at button bar, to create the new movie with chapters.\r\nYou want to "
    "create the movie now?";
const QString kNotLinked = "The intro menu could not be linked to the movie";

// The title's movie: ten frames, key frames at 0 and 5, one audio stream.
const QString kOwnTracks =
    R"(<MediaTrack objectID="8" mediaSourceID="7" trackID="00dc" startFrame="0" endFrame="9" type="video"/>)"
    R"(<MediaTrack objectID="9" mediaSourceID="7" trackID="01wb" languageCode="en" strn="Audio - en")"
    R"( translationLookupID="10" type="audio"/>)";
// objectID 10 is what the audio track in kOwnTracks names as its translationLookupID. The title's
// elements end at 11, so an intro menu after them starts at 12.
const QString kOwnLookups =
    R"(<TranslationLookup objectID="10"><Translation objectID="11" languageCode="en" value="Audio - en"/>)"
    R"(</TranslationLookup>)";

// Two chapters, 0-4 and 5-9, in place of the title's own tracks.
const QString kTwoChapters =
    R"(<!-- -> Chapter 1 --><Chapter objectID="12" translationLookupID="13"><MediaTrack objectID="15")"
    R"( mediaSourceID="7" sourceTrackID="none" trackID="00dc" startFrame="0" endFrame="4" type="video"/>)"
    R"(<MediaTrack objectID="16" mediaSourceID="7" sourceTrackID="none" trackID="01wb" languageCode="en")"
    R"( strn="Audio - en" translationLookupID="17" type="audio"/></Chapter><!-- -> Chapter 2 -->)"
    R"(<Chapter objectID="19" translationLookupID="20"><MediaTrack objectID="22" mediaSourceID="7")"
    R"( sourceTrackID="none" trackID="00dc" startFrame="5" endFrame="9" type="video"/><MediaTrack objectID="23")"
    R"( mediaSourceID="7" sourceTrackID="none" trackID="01wb" languageCode="en" translationLookupID="17")"
    R"( type="audio"/></Chapter>)";
// Numbers are shared with kTwoChapters in order of creation: chapter 12, its name 13 and 14, its
// tracks 15 and 16, the audio name 17 and 18, then chapter 19, its name 20 and 21, its tracks 22
// and 23. Both audio tracks point to the one lookup 17. An intro menu after this starts at 24.
const QString kChapterLookups =
    R"(<TranslationLookup objectID="13"><Translation objectID="14" languageCode="en" value="1"/></TranslationLookup>)"
    R"(<TranslationLookup objectID="17"><Translation objectID="18" languageCode="en" value="Audio - en"/>)"
    R"(</TranslationLookup><TranslationLookup objectID="20"><Translation objectID="21" languageCode="en")"
    R"( value="2"/></TranslationLookup>)";

// What differs between the expected titles: lookups goes into the TranslationTable, body into the
// Title behind its MediaSource, and defaultAudio into the Title's attribute.
struct TitlePart {
    QString lookups;
    QString body;
    QString defaultAudio = "01wb";
};
const TitlePart kTitleWithOwnTracks{kOwnLookups, kOwnTracks};
const TitlePart kTitleWithChapters{kChapterLookups, kTwoChapters};
// Nothing is numbered beyond the MediaSource, 7, so an intro menu after this title starts at 8.
const TitlePart kTitleWithoutStreams{"", "", "none"};

// The intro menu with its objectIDs from first on: its LanguageMenus, MenuTracks,
// the menu, the video's source and track, the Action and the PlayAction of title 6.
struct IntroMenu {
    // The offsets follow the order of creation, not the order in the file. From 24 on,
    // LanguageMenus is 24, MenuTracks 25, the menu 26, the video source 27, its track 28, the
    // Action 29 and the PlayAction 30.
    int first = 0;
    QString video;

    QString Tracks() const {
        // A marker used twice, such as %2, is filled in both places by one arg call. The path goes
        // in before the last two calls, so it must not hold a percent sign followed by a digit. It
        // is escaped because the program folder has double quotes in its name, which would end the
        // attribute early.
        return QString(R"(<MenuTracks objectID="%1"><MediaSource objectID="%2" mediaType="menuAvi" location="%3"/>)"
                       R"(<MediaTrack objectID="%4" mediaSourceID="%2" sourceTrackID="none" trackID="00dc")"
                       R"( startFrame="0" endFrame="75" type="video"><!-- <Orvelline Buttons="0" menuID="%5"/> -->)"
                       R"(</MediaTrack></MenuTracks>)")
            .arg(first + 1)
            .arg(first + 3)
            .arg(video.toHtmlEscaped())
            .arg(first + 4)
            .arg(first + 2);
    }
    QString Menus() const {
        // exitAction and the Action's objectID share %4, and %3 is the track that Tracks() numbers
        // first + 4, so the two halves must be built from the same first.
        return QString(R"(<LanguageMenus objectID="%1" languageCode="en" startingMenuID="%2" rootMenuID="none">)"
                       R"(<!-- -> Menu (other) --><DivXMediaMenu objectID="%2" backgroundVideoID="%3")"
                       R"( backgroundAudioID="none" menuType="other" menuName="" exitAction="%4"><!-- <Orvelline)"
                       R"( Color1="255" Color2="65535" Color3="16777215" frame="0"/> --><Action objectID="%4">)"
                       R"(<PlayAction objectID="%5" titleID="6" mediaObjectID="6"/></Action></DivXMediaMenu>)"
                       R"(</LanguageMenus>)")
            .arg(first)
            .arg(first + 2)
            .arg(first + 4)
            .arg(first + 5)
            .arg(first + 6);
    }
};

// The whole project made from movie, as its file would hold it.
QString ProjectXml(const QString& movie, const TitlePart& title, const std::optional<IntroMenu>& menu = {}) {
    // The objectIDs 1 to 7 are fixed here and the title's parts go on from 8. The menu is in two
    // places, its tracks inside Media and its LanguageMenus behind it; without a menu both are
    // left out.
    return R"(<RidUZazadOdorezi menuVersion="1" objectID="1" defaultMenuLanguage="en" version="1.0">)"
           R"(<TranslationTable objectID="3"><TranslationLookup objectID="4"><Translation objectID="5")"
           R"( languageCode="en" value="Main Feature"/></TranslationLookup>)" +
           title.lookups +
           R"(</TranslationTable><Media objectID="2"><Title objectID="6" translationLookupID="4" defaultAudioTrack=")" +
           title.defaultAudio +
           R"(" defaultSubtitleTrack="none"><MediaSource objectID="7" mediaType="featureAvi" location=")" +
           movie.toHtmlEscaped() + R"("/>)" + title.body + "</Title>" + (menu ? menu->Tracks() : QString()) +
           "</Media>" + (menu ? menu->Menus() : QString()) + "</RidUZazadOdorezi>";
}

using ChapterAct = std::function<void(frmChap&)>;

const ChapterAct kTwoChaptersOk = [](frmChap& dialog) {
    dialog.txtChapters->setText("2");
    dialog.Command2->click();
};
// Apply does not end the chapter step: the dialog is expected a second time, so a case using this
// needs a further act to close it.
const ChapterAct kTwoChaptersApply = [](frmChap& dialog) {
    dialog.txtChapters->setText("2");
    dialog.Command10->click();
};
const ChapterAct kCancel = [](frmChap& dialog) { dialog.Command1->click(); };

}  // namespace

// The program folder and the movie have blanks, quotes and letters beyond ASCII in their names.
class MovieWithChaptersTest : public OpenProjectTest {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        // AppPath() still names the folder set up by Form1Test here; the new folder is made inside
        // it and then takes its place.
        const QString folder = AppPath() + QString::fromUtf8("/Program \"Files\" 'ä'");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on in the
        // wrong folder.
        ASSERT_TRUE(MakeTestFolder(folder));
        SetAppPathForTests(folder);
        // The form starts once the new folder is set, so that it works with the difficult name
        // from the beginning.
        form = Start();
        // Counts on the menu item's own signal, so a build that went round the item would not be
        // counted.
        QObject::connect(form->Item("mnuCreateDivX"), &QAction::triggered, [this] { ++builds; });
    }

    static QString WriteIntroVideo() {
        // An ASSERT cannot stand in a function that returns a value, so a failure is noted here
        // and the test goes on.
        EXPECT_TRUE(WriteBlackAvi(IntroVideoPath()));
        return IntroVideoPath();
    }
    static QString WriteMovie() {
        MediaFixture fixture;
        // The name has to agree with kOwnTracks and kOwnLookups, which hold both the text and the
        // language code en.
        fixture.audioNames = {"Audio - en"};
        const QString path = AppPath() + QString::fromUtf8("/Mein \"Film\" – ü.avi");
        // Ends the test at once, since without the movie the later comparisons would say nothing.
        EndTestUnless(MakeAviFixture(path, fixture), path.toStdString() + " was not made");
        return path;
    }

    // The open dialog chooses movie; the new-title window is confirmed as it stands.
    static void ExpectMovieChosen(const QString& movie) {
        DialogAnswer chosen;
        chosen.accepted = true;
        chosen.files = {movie};
        Dialogs().Expect(DialogKind::OpenFile, QString(), chosen);
        ExpectNewTitleWindow(PressOk);
    }

    // The call comes back when the command is over, so the dialogs have to be scripted before it.
    void Run() { form->Item("mnuMovieWithChaps")->trigger(); }

    // Without a project there is no root to write out, and the text is empty.
    static QString ProjectText() { return ProjectRoot() ? TreeToXmlString(ProjectRoot()) : QString(); }

    int builds = 0;
};

TEST_F(MovieWithChaptersTest, OneRunFromTheMovieToTheFinalQuestion) {
    const QString intro = WriteIntroVideo(), movie = WriteMovie();
    // An empty continueAnswer or finalAnswer means that the question is not scripted, and an empty
    // menu that the project has no intro menu.
    const struct {
        const char* what;
        bool introThere;
        QList<ChapterAct> chapterPasses;
        std::optional<int> continueAnswer;  // to "You dont create the chapters"
        std::optional<int> finalAnswer;
        TitlePart title;
        std::optional<IntroMenu> menu;
    } cases[] = {
        {"OK, then Yes", true, {kTwoChaptersOk}, {}, vbYes, kTitleWithChapters, IntroMenu{24, intro}},
        {"OK, then No", true, {kTwoChaptersOk}, {}, vbNo, kTitleWithChapters, IntroMenu{24, intro}},
        {"Cancel, then Yes", true, {kCancel}, vbYes, vbNo, kTitleWithOwnTracks, IntroMenu{12, intro}},
        {"Cancel, then No", true, {kCancel}, vbNo, {}, kTitleWithOwnTracks, {}},
        {"Apply, Cancel, then Yes",
         true,
         {kTwoChaptersApply, kCancel},
         vbYes,
         vbNo,
         kTitleWithChapters,
         IntroMenu{24, intro}},
        {"black.avi missing", false, {kTwoChaptersOk}, {}, {}, kTitleWithChapters, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Moved away and not deleted, so that the end of the loop can put it back and the order of
        // the cases does not matter.
        if (!c.introThere) QFile::rename(intro, intro + ".away");
        builds = 0;
        Shared().FileChanged = false;  // no save question for the previous case
        // The script follows the order in which the command shows things: movie, title window,
        // chapter dialogs, the question about going on, a missing intro video, the final question
        // and the build's message.
        ExpectMovieChosen(movie);
        for (const ChapterAct& pass : c.chapterPasses) ExpectChapterDialog(pass);
        // Cancel brings this question even after Apply has made chapters; those chapters stay in
        // the project.
        if (c.continueAnswer) Dialogs().ExpectMessage(kNoChapters, *c.continueAnswer);
        if (!c.introThere) Dialogs().ExpectMessage(intro + kMissingIntro);
        if (c.finalAnswer) Dialogs().ExpectMessage(kFinalQuestion, *c.finalAnswer);
        // The build starts and, with no muxer in the program folder, says so.
        if (c.finalAnswer == vbYes) Dialogs().ExpectMessage("File DivXMux.exe not found at program's folder");
        Run();
        Dialogs().VerifyAllShown();

        EXPECT_EQ(ProjectText(), ProjectXml(movie, c.title, c.menu));
        EXPECT_EQ(builds, c.finalAnswer == vbYes ? 1 : 0) << "Yes runs Create DivX, as its menu item does";
        EXPECT_TRUE(Shared().FileChanged) << "the project stays unsaved";
        EXPECT_EQ(Shared().ProjectPath, AppPath() + "/Untitled.xml");
        EXPECT_EQ(form->windowTitle(), "Untitled.xml - Orvelline ver. 4.2.0");
        EXPECT_EQ(LoadedChapterDialog(), nullptr);
        if (c.menu) {
            // The menu is numbered first + 2: element 26 after two chapters, 14 after the title's
            // own tracks.
            EXPECT_EQ(Project().Tree().SelectedItem(), Element(c.menu->first + 2)) << "the intro menu is shown";
        }
        if (!c.introThere) QFile::rename(intro + ".away", intro);
    }
}

TEST_F(MovieWithChaptersTest, TheMessagesAndTheirBoxes) {
    WriteIntroVideo();
    ExpectMovieChosen(WriteMovie());
    ExpectChapterDialog(kCancel);
    Dialogs().ExpectMessage(kNoChapters, vbYes);
    Dialogs().ExpectMessage(kFinalQuestion, vbNo);
    Run();

    const QList<DialogRequest>& shown = Dialogs().Shown();
    // The two windows count as well: 0 is the open dialog, 1 the new-title window, 2 the chapter
    // dialog, 3 and 4 the questions. The ASSERT guards the indexes used below.
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[0].title, kChooseMovie);
    EXPECT_EQ(shown[0].filter, "*.avi;*.divx|*.avi;*.divx");
    for (int i : {3, 4}) {
        EXPECT_EQ(shown[i].style, vbYesNo);
        EXPECT_EQ(shown[i].title, "Orvelline") << "the program's title";
    }
    EXPECT_EQ(shown[3].text, kNoChapters);
    EXPECT_EQ(shown[4].text, kFinalQuestion);
}

// The chapter dialog opens on the only title with the title list and "All"
// locked; afterwards the canvas shows the intro menu.
TEST_F(MovieWithChaptersTest, WhatTheUserSees) {
    WriteIntroVideo();
    ExpectMovieChosen(WriteMovie());
    ExpectChapterDialog([](frmChap& dialog) {
        EXPECT_EQ(dialog.Combo1->currentIndex(), 0);
        EXPECT_FALSE(dialog.Combo1->isEnabled());
        EXPECT_FALSE(dialog.chkAll->isEnabled());
        dialog.txtChapters->setText("2");
        // The picture has to be taken before the click on OK, which ends the dialog.
        SaveWindowPicture(dialog, "frmChap_movie_with_chapters");
        dialog.Command2->click();
    });
    Dialogs().ExpectMessage(kFinalQuestion, vbNo);
    Run();
    // Two chapters use the numbers up to 23, the intro menu starts at 24, and its menu element is
    // 24 + 2.
    EXPECT_EQ(Canvas().CurrentMenuID, 26);
    // isVisibleTo asks whether the control would show once the form does, so the form need not be
    // on the screen.
    EXPECT_TRUE(form->PicCon->isVisibleTo(form.get()));
    SaveWindowPicture(*form, "Form1_movie_with_chapters");
}

TEST_F(MovieWithChaptersTest, AChangedProjectIsOfferedForSavingAndCancelKeepsItWhole) {
    WriteIntroVideo();
    Open(ChapterProject());
    // Set by hand, because it is this flag that brings the question about saving.
    Shared().FileChanged = true;
    const QString before = ProjectText();
    // The one dialog scripted: after Cancel neither the open dialog nor a later window is due.
    Dialogs().ExpectMessage("File is not saved. Save it now?", vbCancel);
    Run();
    EXPECT_EQ(ProjectText(), before);
    EXPECT_TRUE(Shared().FileChanged);
}

TEST_F(MovieWithChaptersTest, CancellingTheMovieOrItsStreamsEndsTheCommand) {
    const QString movie = WriteMovie();
    for (const bool atOpenDialog : {true, false}) {
        SCOPED_TRACE(atOpenDialog ? "open dialog" : "new-title window");
        if (atOpenDialog) {
            // An answer left at its defaults is a cancelled dialog, as accepted and files are not
            // filled in.
            Dialogs().Expect(DialogKind::OpenFile, QString(), DialogAnswer());
        } else {
            DialogAnswer chosen;
            chosen.accepted = true;
            chosen.files = {movie};
            Dialogs().Expect(DialogKind::OpenFile, QString(), chosen);
            ExpectNewTitleWindow([](frmNewTitle& window) { window.Command3->click(); });
        }
        Run();
        Dialogs().VerifyAllShown();
        // Holds for the second turn too, where a movie was already chosen: the project is not
        // begun before the title window is confirmed.
        EXPECT_EQ(Project().Tree().Count(), 0) << "no project, no chapters, no menu";
        EXPECT_EQ(LoadedChapterDialog(), nullptr);
    }
}

// A new-menu dialog that another command left loaded, with other fields, is
// unloaded first: the intro menu gets the defaults.
TEST_F(MovieWithChaptersTest, TheIntroMenuStartsFromAFreshNewMenuDialog) {
    const QString intro = WriteIntroVideo(), movie = WriteMovie();
    // Used before Run() and not after it, as the command unloads this dialog.
    frmNewMenu& stale = form->NewMenuDialog();
    stale.Text1->setText("Stale");
    stale.Combo1->setCurrentIndex(stale.Combo1->findText("title"));
    stale.Combo3->setCurrentIndex(0);
    ExpectMovieChosen(movie);
    ExpectChapterDialog(kTwoChaptersOk);
    Dialogs().ExpectMessage(kFinalQuestion, vbNo);
    Run();
    // IntroMenu expects an empty menuName and the type other, so Stale or title left over from the
    // old dialog would show up here.
    EXPECT_EQ(ProjectText(), ProjectXml(movie, kTitleWithChapters, IntroMenu{24, intro}));
}

// An intro video that is there but cannot serve: a folder of that name counts
// as missing; a file that is no readable AVI gets the stream reader's word and
// no menu, and the project keeps its title and chapters.
TEST_F(MovieWithChaptersTest, AnIntroVideoThatCannotServe) {
    const QString intro = IntroVideoPath(), movie = WriteMovie();
    // The comma makes sure the video is written before it is read. The bytes are kept for the
    // truncated case, and the file is removed because the cases put their own thing in its place.
    const QByteArray good = (WriteBlackAvi(intro), ReadTestFile(intro));
    QFile::remove(intro);
    const struct {
        const char* what;
        std::function<void()> make;
        QStringList messages;
    } cases[] = {
        {"folder", [&] { MakeTestFolder(intro); }, {intro + kMissingIntro}},
        {"empty",
         [&] { WriteTestFile(intro, ""); },
         {"Error geting info for file\r\n" + intro, "Error geting info for file\r\n" + intro}},
        {"truncated",
         [&] { WriteTestFile(intro, good.left(200)); },
         {"Error geting info for file\r\n" + intro, "Error geting info for file\r\n" + intro}},
        {"not AVI",
         [&] { WriteTestFile(intro, "<x/>"); },
         {"Error geting info for file\r\n" + intro, "Error geting info for file\r\n" + intro}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        Shared().FileChanged = false;  // no save question for the previous case
        ExpectMovieChosen(movie);
        ExpectChapterDialog(kTwoChaptersOk);
        for (const QString& message : c.messages) Dialogs().ExpectMessage(message);
        Run();
        Dialogs().VerifyAllShown();
        // No menu is passed: neither MenuTracks nor LanguageMenus may be left behind by the failed
        // attempt.
        EXPECT_EQ(ProjectText(), ProjectXml(movie, kTitleWithChapters));
        EXPECT_EQ(builds, 0);
        // Both removals run after each case: the first clears the folder, the second the file, and
        // the one with nothing to do has no effect.
        QDir(intro).removeRecursively();
        QFile::remove(intro);
    }
}

// Movies that cannot be read, or have no video: the messages of the new project
// and of the chapter builder, and the command goes on as the chapter run ended
// with OK: the intro menu plays the title.
TEST_F(MovieWithChaptersTest, AMovieThatIsMissingUnreadableOrWithoutVideo) {
    WriteIntroVideo();
    // A readable movie is made just for its bytes, of which the truncated case keeps the first
    // 300.
    const QByteArray good = ReadTestFile(WriteMovie());
    const QString unreadable = "Error geting info for file";
    const struct {
        const char* what;
        QString movie;
        QStringList shown;  // messages, and the two windows by name
        // Shows how many objectIDs the title has used: 8 follows directly on the MediaSource, 7,
        // so such a title has no tracks.
        int introFirst;
    } cases[] = {
        {"missing",
         AppPath() + "/missing.avi",
         {unreadable, "frmNewTitle", unreadable, "frmChap", unreadable + "\r\n" + AppPath() + "/missing.avi",
          unreadable, "An error occured loading tracks"},
         8},
        {"not AVI",
         WriteProgramFile("not a movie.avi", "not a movie"),
         {unreadable, "frmNewTitle", unreadable, "frmChap", unreadable, unreadable, "An error occured loading tracks"},
         8},
        {"truncated",
         WriteProgramFile("truncated.avi", good.left(300)),
         {unreadable, "frmNewTitle", unreadable, "frmChap", unreadable, unreadable, "An error occured loading tracks"},
         8},
        {"sound only",
         WriteStreams("sound only.avi", {OtherStream("auds", 48000, "Audio - en")}, 40000),
         {"frmNewTitle", "frmChap", "Stream 0 is not a video stream"},
         17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shared().FileChanged = false;  // no save question for the previous case
        DialogAnswer chosen;
        chosen.accepted = true;
        chosen.files = {c.movie};
        Dialogs().Expect(DialogKind::OpenFile, QString(), chosen);
        // An entry equal to a window's name scripts that window, and other entries are taken as
        // message texts, in the order given.
        for (const QString& step : c.shown) {
            if (step == "frmNewTitle") ExpectNewTitleWindow(PressOk);
            else if (step == "frmChap")
                ExpectChapterDialog(kTwoChaptersOk);
            else
                Dialogs().ExpectMessage(step);
        }
        Dialogs().ExpectMessage(kFinalQuestion, vbNo);
        Run();
        Dialogs().VerifyAllShown();
        const IntroMenu intro{c.introFirst, IntroVideoPath()};
        // For the movie with sound but no video just the end of the project is compared; the
        // numbers from 17 on still show how many elements came before the menu.
        if (c.introFirst == 8)  // a title without tracks
            EXPECT_EQ(ProjectText(), ProjectXml(c.movie, kTitleWithoutStreams, intro));
        else
            EXPECT_TRUE(ProjectText().endsWith(intro.Menus() + "</RidUZazadOdorezi>")) << ProjectText().toStdString();
    }
}

TEST_F(MovieWithChaptersTest, TheToolsCommandIsThereWithAndWithoutAProject) {
    QAction* command = form->Item("mnuMovieWithChaps");
    EXPECT_EQ(command->text(), "One movie with chapters...");
    // The second false comes after true, so a command switched off on the way back from an open
    // project would be noticed.
    for (const bool open : {false, true, false}) {
        form->EnableItems(open);
        EXPECT_TRUE(command->isEnabled()) << open;
    }
}

// The exit transition of a menu in a fixture, as the tree holds it before and
// after it is turned into a PlayAction of title 6.
TEST_F(MovieWithChaptersTest, TheExitTransitionBecomesAPlayActionOfTheTitle) {
    // The element turned is the first one in the menu's last Action, whatever its type: in the
    // third case the ButtonTransitionAction 24 changes, while the MenuTransitionActions 22 and 25
    // stay. Its other attributes and children go, and just the objectID is kept.
    const struct {
        const char* what;
        QString menuID;
        QByteArray menu;
        QString turned;  // empty: the menu stays as it is
    } cases[] = {
        {"the transition AddNewMenu makes", "20",
         R"(<DivXMediaMenu objectID="20" exitAction="21"><Action objectID="21"><MenuTransitionAction objectID="22")"
         R"( menuID="20"/></Action></DivXMediaMenu>)",
         R"(<DivXMediaMenu objectID="20" exitAction="21"><Action objectID="21"><PlayAction objectID="22")"
         R"( titleID="6" mediaObjectID="6"/></Action></DivXMediaMenu>)"},
        {"only the objectID leaf stays, wherever it is", "20",
         R"(<DivXMediaMenu objectID="20"><Action objectID="21"><MenuTransitionAction menuID="20" objectID="22">)"
         R"(<Extra objectID="23"/></MenuTransitionAction></Action></DivXMediaMenu>)",
         R"(<DivXMediaMenu objectID="20"><Action objectID="21"><PlayAction objectID="22" titleID="6")"
         R"( mediaObjectID="6"/></Action></DivXMediaMenu>)"},
        {"the first element of the last Action", "20",
         R"(<DivXMediaMenu objectID="20"><Action objectID="21"><MenuTransitionAction objectID="22" menuID="20"/>)"
         R"(</Action><Action objectID="23"><ButtonTransitionAction objectID="24" buttonMenuID="9"/>)"
         R"(<MenuTransitionAction objectID="25" menuID="20"/></Action></DivXMediaMenu>)",
         R"(<DivXMediaMenu objectID="20"><Action objectID="21"><MenuTransitionAction objectID="22" menuID="20"/>)"
         R"(</Action><Action objectID="23"><PlayAction objectID="24" titleID="6" mediaObjectID="6"/>)"
         R"(<MenuTransitionAction objectID="25" menuID="20"/></Action></DivXMediaMenu>)"},
        {"no such menu", "99", R"(<DivXMediaMenu objectID="20"/>)", ""},
        {"no Action", "20", R"(<DivXMediaMenu objectID="20" exitAction="21"/>)", ""},
        {"an Action without an element", "20",
         R"(<DivXMediaMenu objectID="20"><Action objectID="21"/></DivXMediaMenu>)", ""},
        {"a transition without objectID", "20",
         R"(<DivXMediaMenu objectID="20"><Action objectID="21"><MenuTransitionAction menuID="20"/></Action>)"
         R"(</DivXMediaMenu>)",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(R"(<RidUZazadOdorezi objectID="1"><LanguageMenus objectID="2" languageCode="en">)" + c.menu +
             "</LanguageMenus></RidUZazadOdorezi>");
        const QString before = ProjectText();
        EXPECT_EQ(ExitTransitionToPlayAction(c.menuID, "6"), !c.turned.isEmpty());
        // Element 20 is compared even where menu 99 is asked for, to show that the menu which is
        // there was not touched instead.
        EXPECT_EQ(TreeToXmlString(Element(20)), c.turned.isEmpty() ? QString::fromUtf8(c.menu) : c.turned);
        // A refusal must leave the whole project alone, not just the menu.
        if (c.turned.isEmpty()) { EXPECT_EQ(ProjectText(), before); }
    }
    Open(R"(<RidUZazadOdorezi objectID="1"><DivXMediaMenu objectID="20"><Action objectID="21">)"
         R"(<MenuTransitionAction objectID="22" menuID="20"/></Action></DivXMediaMenu></RidUZazadOdorezi>)");
    // Pointer and index are taken before the call, as the node is to be changed in place: one that
    // was removed and added again could lose its position or leave references to it invalid.
    const TreeNode* played = Element(22);
    const int index = played->Index();
    ASSERT_TRUE(ExitTransitionToPlayAction("20", "6"));
    EXPECT_EQ(Element(22), played);
    EXPECT_EQ(played->Text(), "PlayAction");
    EXPECT_EQ(played->Image(), "action") << "key, picture and place are kept";
    EXPECT_EQ(played->Index(), index);
    EXPECT_EQ(played->Parent(), Element(21));
}

// The intro menu is shown either way; one that cannot be linked is told.
TEST_F(MovieWithChaptersTest, AnIntroMenuThatCannotBeLinkedIsTold) {
    // Without an Action in the menu there is nothing to turn into a PlayAction, which is the case
    // that cannot be linked.
    for (const bool withAction : {true, false}) {
        SCOPED_TRACE(withAction ? "linked" : "not linked");
        Open(R"(<RidUZazadOdorezi objectID="1"><DivXMediaMenu objectID="20">)" +
             QByteArray(withAction ? R"(<Action objectID="21"><MenuTransitionAction objectID="22"/></Action>)" : "") +
             "</DivXMediaMenu></RidUZazadOdorezi>");
        const QString before = ProjectText();
        if (!withAction) Dialogs().ExpectMessage(kNotLinked);
        EXPECT_EQ(LinkIntroMenu(*form, "20", "6"), withAction);
        Dialogs().VerifyAllShown();
        if (!withAction) { EXPECT_EQ(ProjectText(), before) << "the project stays as it is"; }
        // Checked in both turns: the menu is selected even when linking has failed.
        EXPECT_EQ(Project().Tree().SelectedItem(), Element(20));
    }
}
