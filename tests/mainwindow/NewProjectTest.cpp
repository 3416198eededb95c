/*
 * Follows the making of a new project from a chosen movie: the save question, the open dialog, the
 * window for the title, and the finished tree with its flags and caption. Some tests run the menu
 * or toolbar command, others call CreateNewFile directly, which leaves out the choice of a file.
 * Dialogs are scripted: a test queues the answers first and then starts the command that asks for
 * them. The expected objectIDs follow from the order in which elements are made, so many checks
 * name an element by its number.
 */
#include "media/NewTitleSupport.h"
#include "media/RawStreamFiles.h"
#include "project/ProjectWindowFixture.h"

#include "mainwindow/NewProject.h"
#include "project/ElementNodes.h"
#include "project/TreeViewToXml.h"

#include <QTimer>

namespace {

// Everything of the open project that a cancelled New must leave as it was.
QStringList StateOf(const Form1& form) {
    // Returns labelled strings, so a failed comparison shows which part of the state has changed.
    // The whole tree goes in as XML, which also covers names, values and order.
    return {TreeToXmlString(ProjectRoot()),
            "path " + Shared().ProjectPath,
            "caption " + form.windowTitle(),
            "next ID " + QString::number(Project().NextObjectID),
            "changed " + QString::number(Shared().FileChanged),
            "untitled " + QString::number(Shared().ProjectUntitled),
            "timer " + QString::number(form.tmrAutoSave->isActive()),
            "ticks " + QString::number(AutoSave().AutoSaveTicks),
            "fps " + QString::number(Shared().ProjectFPS)};
}

}  // namespace

class NewProjectTest : public ProjectWindowTest {
protected:
    // New through the File menu's command, the movie chosen in the open dialog.
    void NewFromMenu(const QString& movie) {
        // Both answers have to be queued before the command is triggered, since the dialogs run
        // inside that call.
        ExpectFileDialog(DialogKind::OpenFile, movie);
        ExpectNewTitleWindow(PressOk);
        form->Item("mnuNew")->trigger();
    }
    // Nodes of elements have the key "k" and their objectID, so Value(7, "location") reads the
    // path of the media source.
    static QString Value(int objectID, const QString& name) {
        return Project().GetPropertyInNode(GetNodeByKey("k" + QString::number(objectID)), name);
    }
};

TEST_F(NewProjectTest, AMovieWithVideoAndAudioBecomesTheMainTitle) {
    Settings().AutoSaveMin = 5;
    Settings().defLang = "fr";
    // Turning the slash into a space gives one file name with spaces and a letter outside ASCII,
    // which must arrive unchanged in the project.
    const QString movie = MakeMovie(QString::fromUtf8("Neue Filme/Mein Film ä.avi").replace('/', ' '), {"Audio - de"});
    QString titleID;
    ExpectNewTitleWindow(PressOk);
    // The last argument decides whether the window for the title is shown; titleID is filled in by
    // the call with the objectID of the new title.
    EXPECT_TRUE(CreateNewFile(*form, movie, QString(), titleID, true));

    EXPECT_EQ(titleID, "6");
    // The numbers show the order of creation, not the order in the file: 1 to 5 for the frame and
    // the title's translation, 6 and 7 for title and source, 8 for the video track, 9 to 11 for
    // the audio track with its lookup and translation. That makes 12 the next free ID. "fr" comes
    // from the settings, "de" from the name of the audio stream.
    EXPECT_EQ(TreeToXmlString(ProjectRoot()),
              R"(<RidUZazadOdorezi menuVersion="1" objectID="1" defaultMenuLanguage="fr" version="1.0">)"
              R"(<TranslationTable objectID="3"><TranslationLookup objectID="4"><Translation objectID="5")"
              R"( languageCode="fr" value="Main Feature"/></TranslationLookup><TranslationLookup objectID="10">)"
              R"(<Translation objectID="11" languageCode="de" value="Audio - de"/></TranslationLookup>)"
              R"(</TranslationTable><Media objectID="2"><Title objectID="6" translationLookupID="4")"
              R"( defaultAudioTrack="01wb" defaultSubtitleTrack="none"><MediaSource objectID="7")"
              R"( mediaType="featureAvi" location=")" +
                  movie +
                  R"("/><MediaTrack objectID="8" mediaSourceID="7" trackID="00dc" startFrame="0" endFrame="9")"
                  R"( type="video"/><MediaTrack objectID="9" mediaSourceID="7" trackID="01wb" languageCode="de")"
                  R"( strn="Audio - de" translationLookupID="10" type="audio"/></Title></Media>)"
                  R"(</RidUZazadOdorezi>)");
    EXPECT_EQ(Project().NextObjectID, 12);
    // The first entry spells out std::pair so that the type of the list can be deduced; the others
    // are converted to it.
    for (const auto& [key, image] : {std::pair{"k1", "divx"},
                                     {"k3", "transtable"},
                                     {"k4", "translookup"},
                                     {"k5", "trans"},
                                     {"k2", "media"},
                                     {"k6", "movie"},
                                     {"k7", "movie"},
                                     {"k8", "movielink"},
                                     {"k9", "audiolink"}})
        EXPECT_EQ(GetNodeByKey(key)->Image(), image) << key;
    EXPECT_EQ(GetNodeByKey("k9")->Child()->Image(), "objectid");
    EXPECT_EQ(GetNodeByKey("k9")->Child()->Next()->Image(), "prop");

    // A new project counts as changed and untitled although it has a path, so saving must ask for
    // a name and not write to that path.
    EXPECT_TRUE(Shared().FileChanged);
    EXPECT_TRUE(Shared().ProjectUntitled);
    EXPECT_TRUE(Shared().ProjectLoaded);
    EXPECT_EQ(Shared().ProjectPath, TestProgramFolder() + "/Untitled.xml");
    EXPECT_EQ(form->windowTitle(), CaptionFor("Untitled.xml"));
    EXPECT_DOUBLE_EQ(Shared().ProjectFPS, 25.0);
    TreeNode* root = ProjectRoot();
    EXPECT_TRUE(root->Expanded());
    EXPECT_TRUE(root->Selected());
    // Showing the root counts as the first visit, and so there is nothing yet to go back to.
    EXPECT_EQ(form->History().Count(), 1);
    EXPECT_TRUE(form->PicCon2->isVisible()) << "the root's properties are shown";
    EXPECT_FALSE(form->PicCon->isVisible());
    for (const char* name : {"mnuSave", "mnuSaveAs", "mnuClose", "mnuAddTitle"})
        EXPECT_TRUE(form->Item(name)->isEnabled()) << name;
    for (const char* name : {"mnuUndo", "mnuPreviusNode", "mnuNextNode"})
        EXPECT_FALSE(form->Item(name)->isEnabled()) << name;
    // Runs because the test set an interval of 5 at the start.
    EXPECT_TRUE(form->tmrAutoSave->isActive());
    EXPECT_EQ(form->RecentFiles(), QStringList()) << "an untitled project is no recent file";
    SaveWindowPicture(*form, "Form1_after_new");
}

TEST_F(NewProjectTest, TheNewCommandAsksForTheMovieAndKeepsItsPathAsChosen) {
    Settings().LastFolderUsed = TestProgramFolder() + "/start";
    const QString movie = MakeMovie(QString::fromUtf8("Über den Fluss 1.avi"), {"Audio - en"}, {"Subtitle - de"});
    ExpectFileDialog(DialogKind::OpenFile, movie);
    // The script runs while the window is open. It picks the first subtitle choice, which is why
    // the title ends up with "none" although the movie has a subtitle stream.
    ExpectNewTitleWindow([&](frmNewTitle& window) {
        EXPECT_EQ(window.lblFileName->text(), movie);
        window.Combo2->setCurrentIndex(0);
        PressOk(window);
    });
    form->Toolbar1Button("newXml")->trigger();

    const DialogRequest& dialog = Dialogs().Shown().first();
    EXPECT_EQ(dialog.title, "Select the main title");
    EXPECT_EQ(dialog.filter, "*.avi;*.divx|*.avi;*.divx");
    EXPECT_EQ(dialog.initDir, TestProgramFolder() + "/start");
    EXPECT_TRUE(dialog.mustExist);
    EXPECT_EQ(Settings().LastFolderUsed, movie) << "the chosen file, not its folder";
    EXPECT_EQ(Value(7, "location"), movie);
    EXPECT_EQ(Value(6, "defaultAudioTrack"), "01wb");
    EXPECT_EQ(Value(6, "defaultSubtitleTrack"), "none");
    // An audio or subtitle track takes three IDs, for the track, its lookup and its translation: 9
    // to 11 for the audio here, 12 to 14 for the subtitle, so 15 is next.
    EXPECT_EQ(Project().NextObjectID, 15);
}

TEST_F(NewProjectTest, WithTheWindowSkippedTheFirstTracksAreTheDefaults) {
    Settings().LastFolderUsed = "unchanged";
    const QString movie = MakeMovie("two.avi", {"Audio - en", "Audio - de"}, {"Subtitle - ro"});
    QString titleID;
    // Without the window the first audio and the first subtitle stream are chosen. The second
    // audio track has the IDs 12 to 14 and the subtitle 15 to 17, which gives the numbers looked
    // up below.
    EXPECT_TRUE(CreateNewFile(*form, movie, QString(), titleID, false));
    EXPECT_EQ(Value(6, "defaultAudioTrack"), "01wb");
    EXPECT_EQ(Value(6, "defaultSubtitleTrack"), "03sb");
    EXPECT_EQ(Value(14, "value"), "Audio - de");
    EXPECT_EQ(Value(17, "languageCode"), "ro");
    EXPECT_EQ(Project().NextObjectID, 18);
    EXPECT_EQ(Settings().LastFolderUsed, "unchanged") << "no dialog ran";
}

TEST_F(NewProjectTest, AnUnknownStreamAndAnUnreadableMovie) {
    const QString notes =
        WriteStreams("notes.avi", {VideoStream(1, 25, "Video"), OtherStream("txts", 1, "Notes")}, 40000);
    QString titleID;
    EXPECT_TRUE(CreateNewFile(*form, notes, QString(), titleID, false));
    EXPECT_EQ(TreeToXmlString(GetNodeByKey("k9")),
              R"(<MediaTrack objectID="9" mediaSourceID="7" trackID="01??" languageCode="en" strn="Notes")"
              R"( translationLookupID="10" type="unknown"/>)");
    EXPECT_EQ(GetNodeByKey("k9")->Image(), "");
    EXPECT_EQ(Value(6, "defaultAudioTrack"), "none");

    // Cleared so that the message about the unreadable file is the only one to expect. The project
    // is still made, but with no tracks: IDs 1 to 7 are used and 8 is next.
    Shared().FileChanged = false;
    Dialogs().ExpectMessage("Error geting info for file");
    EXPECT_TRUE(CreateNewFile(*form, TestProgramFolder() + "/missing.avi", QString(), titleID, false));
    EXPECT_EQ(Project().GetAllNodesInNode(GetNodeByKey("k6"), "MediaTrack"), QStringList());
    EXPECT_EQ(Project().NextObjectID, 8);
    EXPECT_EQ(Value(7, "location"), TestProgramFolder() + "/missing.avi");
}

TEST_F(NewProjectTest, CancellingAnywhereLeavesTheOpenProjectAsItWas) {
    Settings().AutoSaveMin = 5;
    const QString movie = MakeMovie("other rate.avi", {"Audio - en"});
    // Each case queues the answers up to the dialog in which the user gives up, so together they
    // stop the command at each of its four stages.
    const struct {
        const char* where;
        std::function<void()> script;
    } cases[] = {
        {"save question", [] { Dialogs().ExpectMessage("Save it now?", vbCancel); }},
        {"save dialog",
         [] {
             // For an untitled project the answer Yes leads on to the save dialog, the stage this
             // case is about.
             Shared().ProjectUntitled = true;
             Dialogs().ExpectMessage("Save it now?", vbYes);
             ExpectFileDialog(DialogKind::SaveFile, QString());
         }},
        {"open dialog",
         [] {
             Dialogs().ExpectMessage("Save it now?", vbNo);
             ExpectFileDialog(DialogKind::OpenFile, QString());
         }},
        {"window",
         [&] {
             Dialogs().ExpectMessage("Save it now?", vbNo);
             ExpectFileDialog(DialogKind::OpenFile, movie);
             ExpectNewTitleWindow([](frmNewTitle& window) { window.Command3->click(); });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        OpenFile(*form, WriteProject("project.xml"));
        // Without a change there would be no save question, and the queued answer would be left
        // over.
        ChangeMenuName("Changed");
        // Any value but 0 would do: it lets the comparison notice if the command restarted the
        // count too early.
        AutoSave().AutoSaveTicks = 3;
        c.script();
        // Taken after the script, because one script changes a flag that belongs to the compared
        // state.
        const QStringList before = StateOf(*form);
        form->Item("mnuNew")->trigger();
        Dialogs().VerifyAllShown();
        EXPECT_EQ(StateOf(*form), before);
        EXPECT_EQ(MenuName(), "Changed");
        EXPECT_DOUBLE_EQ(Shared().ProjectFPS, 23.976) << "the open project keeps its frame rate";
        // Both flags are cleared so that opening the project for the next case isn't held up by a
        // save question.
        Shared().ProjectUntitled = false;
        Shared().FileChanged = false;
    }
}

TEST_F(NewProjectTest, TheFirstSaveAsksForANameAndTheFileReopensToTheSameTree) {
    NewFromMenu(MakeMovie("saved.avi", {"Audio - en"}, {"Subtitle - de"}));
    ASSERT_EQ(Project().NextObjectID, 15);
    // Keeps the tree as it was made, to be compared with what comes back from the file.
    const QString created = TreeToXmlString(ProjectRoot());
    const QString path = TestProgramFolder() + "/new project.xml";
    ExpectFileDialog(DialogKind::SaveFile, path);
    form->Item("mnuSave")->trigger();
    EXPECT_FALSE(Shared().ProjectUntitled);
    EXPECT_FALSE(Shared().FileChanged);
    EXPECT_EQ(form->windowTitle(), CaptionFor("new project.xml"));
    OpenFile(*form, path);
    EXPECT_EQ(TreeToXmlString(ProjectRoot()), created);
    // The saved XML holds no counter, so opening has to work the next ID out again from the
    // elements. A wrong result would give new elements IDs that are already taken.
    EXPECT_EQ(Project().NextObjectID, 15);
}
