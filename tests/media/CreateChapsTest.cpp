/*
 * Runs the chapter builder from start to end: a movie is written, a project opened, the answers to
 * the coming dialogs and messages are queued, and only then CreateChaps is called. Afterwards the
 * tests read the tree for chapters, tracks, lookups, comments and menu actions. New IDs are
 * counted up from NextObjectID, so the expected numbers depend on the project's highest ID and on
 * the movie's streams. The dialog runs in two ways: shown with a scripted user, or loaded hidden,
 * filled in and confirmed through the shared DialogOK.
 */
#include "ChapterSupport.h"
#include "platform/controls.h"
#include "project/ElementNodes.h"
#include "project/XmlToTreeView.h"

#include <QApplication>

namespace {

// Title 6 with its old chapters and menu 61 "Main" in language menu 60, whose
// buttons 62, 65 and 68 play chapters 40, 44 and 44; NextObjectID is 71.
QByteArray ProjectWithOldChaptersAndMenu() {
    // Each button takes three IDs, so the PlayActions that the tests read are 64, 67 and 70.
    return ChapterProject({.oldChapters = true,
                           .extraTitles = {},
                           .menus = R"(<LanguageMenus objectID="60" languageCode="en">)" +
                                    MenuPlaying(61, "Main", {40, 44, 44}, 62) + "</LanguageMenus>"});
}

const char* const kQuestion = "Seems that this title has chapters. Delete them first?\r\nmovie.avi";

}  // namespace

class CreateChapsTest : public ChapterProjectTest {
protected:
    // The texts, images and tags of title 6's children that are not attributes.
    static QStringList TitleParts(int titleID = 6) {
        // Attributes are left out by their images, prop and objectid. Comments stay in, which
        // matters because the XML text compared elsewhere does not contain them.
        QStringList parts;
        for (const TreeNode* child = Element(titleID)->Child(); child; child = child->Next())
            if (child->Image() != "prop" && child->Image() != "objectid")
                parts << child->Text() + "|" + child->Image() + "|" + child->Tag();
        return parts;
    }

    // The name of a chapter as its lookup's translation holds it, blanks and all.
    static QString ChapterName(int chapterID) {
        // Goes from the chapter to its lookup, on to the Translation and then to the leaf with the
        // value; 8 is the length of "value = ".
        const QString lookup = Value(chapterID, "translationLookupID");
        const int translation = Project().Get1NodeInNode(Element(lookup.toInt()), "Translation").toInt();
        for (const TreeNode* leaf = Element(translation)->Child(); leaf; leaf = leaf->Next())
            if (leaf->Text().startsWith("value = ")) return leaf->Text().mid(8);
        return "no value";
    }

    static QStringList Names(int titleID) {
        QStringList names;
        for (const QString& id : Project().GetAllNodesInNode(Element(titleID), "Chapter"))
            names << ChapterName(id.toInt());
        return names;
    }

    static QString PlayedBy(int action) { return Value(action, "mediaObjectID"); }
};

TEST_F(CreateChapsTest, TheMenuCommandBuildsChaptersEndingBeforeKeyFrames) {
    // 3000 frames in 3 chapters make 1000 each; the ends near 1000 and 2000 move to the frames
    // before key frames 980 and 1700.
    WriteExampleMovie();
    OpenProject(ChapterProject());
    ASSERT_EQ(Project().NextObjectID, 13);
    ExpectChapterDialog(CountChapters(0, "3"));
    // A disabled action ignores trigger(), so the items are enabled first.
    form->EnableItems(true);
    form->Item("mnuCreateChapters")->trigger();

    const QString rest = R"( mediaSourceID="7" sourceTrackID="none" )";
    const QString audio = R"(trackID="01wb" languageCode="en" )";
    const QString subtitle = R"(trackID="02sb" languageCode="ro" )";
    // The first chapter takes ten IDs, 13 to 22: itself, its name's lookup and translation, a
    // video track, and a track, lookup and translation each for audio and subtitle. The later two
    // take six, because their tracks share lookups 18 and 21: 13 + 10 + 6 + 6 = 35.
    EXPECT_EQ(Xml(6),
              R"(<Title objectID="6" translationLookupID="4" defaultAudioTrack="01wb" defaultSubtitleTrack="none">)"
              R"(<MediaSource objectID="7" mediaType="featureAvi" location="movie.avi"/>)"
              R"(<Chapter objectID="13" translationLookupID="14"><MediaTrack objectID="16")" +
                  rest + R"(trackID="00dc" startFrame="0" endFrame="979" type="video"/><MediaTrack objectID="17")" +
                  rest + audio +
                  R"(strn="Audio - en-US;01" translationLookupID="18" type="audio"/><MediaTrack objectID="20")" + rest +
                  subtitle + R"(strn="Subtitle - ro-RO;02" translationLookupID="21" type="subtitle"/></Chapter>)" +
                  R"(<Chapter objectID="23" translationLookupID="24"><MediaTrack objectID="26")" + rest +
                  R"(trackID="00dc" startFrame="980" endFrame="1699" type="video"/><MediaTrack objectID="27")" + rest +
                  audio + R"(translationLookupID="18" type="audio"/><MediaTrack objectID="28")" + rest + subtitle +
                  R"(translationLookupID="21" type="subtitle"/></Chapter>)" +
                  R"(<Chapter objectID="29" translationLookupID="30"><MediaTrack objectID="32")" + rest +
                  R"(trackID="00dc" startFrame="1700" endFrame="2999" type="video"/><MediaTrack objectID="33")" + rest +
                  audio + R"(translationLookupID="18" type="audio"/><MediaTrack objectID="34")" + rest + subtitle +
                  R"(translationLookupID="21" type="subtitle"/></Chapter></Title>)");
    // Starting at part 1 skips lookup 4, the title's name, which stays in the table. The next
    // entry is 14, so lookup 10 no longer stands between them.
    EXPECT_EQ(Xml(3).section("</TranslationLookup>", 1),
              R"(<TranslationLookup objectID="14"><Translation objectID="15" languageCode="en" value="1"/>)"
              R"(</TranslationLookup><TranslationLookup objectID="18"><Translation objectID="19" languageCode="en")"
              R"( value="Audio - en-US;01"/></TranslationLookup><TranslationLookup objectID="21">)"
              R"(<Translation objectID="22" languageCode="ro" value="Subtitle - ro-RO;02"/></TranslationLookup>)"
              R"(<TranslationLookup objectID="24"><Translation objectID="25" languageCode="en" value="2"/>)"
              R"(</TranslationLookup><TranslationLookup objectID="30"><Translation objectID="31" languageCode="en")"
              R"( value="3"/></TranslationLookup></TranslationTable>)")
        << "the title's own tracks and their lookup 10 are gone";
    ASSERT_EQ(Project().NextObjectID, 35);
    // The comments do not appear in the XML text above and are checked here, one straight before
    // its chapter.
    EXPECT_EQ(TitleParts(), (QStringList{"MediaSource|movie|", " -> Chapter 1|comment| -> Chapter 1",
                                         "Chapter|chapter|", " -> Chapter 2|comment| -> Chapter 2", "Chapter|chapter|",
                                         " -> Chapter 3|comment| -> Chapter 3", "Chapter|chapter|"}));
    QStringList images;
    for (int id : {13, 14}) {
        // A std::function, because the lambda has to call itself by name to go down the children.
        // A parent's image comes before those of its children.
        std::function<void(const TreeNode*)> collect = [&](const TreeNode* node) {
            images << node->Image();
            for (const TreeNode* child = node->Child(); child; child = child->Next()) collect(child);
        };
        collect(Element(id));
    }
    EXPECT_EQ(images.join(' '),
              "chapter objectid prop movielink objectid prop prop prop prop prop prop audiolink objectid prop prop "
              "prop prop prop prop prop sublink objectid prop prop prop prop prop prop prop "
              "translookup objectid trans objectid prop prop");
    EXPECT_TRUE(Shared().FileChanged);
    EXPECT_EQ(LoadedChapterDialog(), nullptr) << "unloaded after OK";
}

TEST_F(CreateChapsTest, ImportedStartsAndManualRows) {
    Dialogs().AllowMessage("Can not get frame of file");  // the stand-in movie's frames do not decode
    const struct {
        const char* what;
        std::function<void(frmChap&)> describe;
        QStringList ranges;
        QStringList names;
    } cases[] = {
        {"imported",
         [](frmChap& dialog) {
             // The list holds the starts after frame 0, so two of them give the 3 chapters entered
             // below.
             dialog.List1->addItems({"1500", "3200"});
             dialog.lblCountTime->setText("from points.txt file");
             dialog.IsFromTxt = true;
             dialog.txtChapters->setText("3");
         },
         {"0-1499", "1500-3199", "3200-4999"},
         {"1", "2", "3"}},
        {"manual",
         [](frmChap& dialog) {
             dialog.Option1->setChecked(true);
             for (const QStringList& row : {QStringList{"0", "1499", "Intro"}, QStringList{"1500", "3199", "  "},
                                            QStringList{"3200", "9999", " Finale"}}) {
                 // Column 0 holds the row's number, columns 1 to 3 the start, end and name. The
                 // blank name gives way to the number 2, and 9999 is lowered to the last frame,
                 // 4999.
                 QTreeWidgetItem* item = dialog.ListView1->AddItem(QString::number(dialog.ListView1->ItemCount() + 1));
                 for (int column = 1; column <= 3; ++column) item->setText(column, row[column - 1]);
             }
         },
         {"0-1499", "1500-3199", "3200-4999"},
         {"Intro", "2", " Finale"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteChapterMovie("movie.avi", 5000, {0, 1500, 3200});
        OpenProject(ChapterProject());
        ExpectChapterDialog([&](frmChap& dialog) {
            dialog.Combo1->setCurrentIndex(0);
            c.describe(dialog);
            dialog.Command2->click();
        });
        EXPECT_TRUE(CreateChaptersShown());
        // The title's parts are read by place below: without its chapters there are none.
        ASSERT_EQ(Ranges(6), c.ranges);
        EXPECT_EQ(Names(6), c.names);
        // Entry 3 is the second chapter's comment, after MediaSource, the first comment and the
        // first chapter. It carries the name the chapter got, 2 in both cases.
        EXPECT_EQ(TitleParts()[3], " -> Chapter " + c.names[1] + "|comment| -> Chapter " + c.names[1]);
    }
}

TEST_F(CreateChapsTest, ReplacingChaptersRelinksTheirActionsAndReportsTheRest) {
    WriteExampleMovie();
    OpenProject(ProjectWithOldChaptersAndMenu());
    ASSERT_EQ(Project().NextObjectID, 71);
    // One new chapter takes the place of two old ones: 40 is paired with 71, and 44 has no
    // partner.
    ExpectChapterDialog(CountChapters(0, "1"));
    Dialogs()
        .ExpectMessage(kQuestion, vbYes)
        .ExpectMessage("Chapter with ID 44 deleted, but was in use at action in button 65 in menu Main")
        .ExpectMessage("Chapter with ID 44 deleted, but was in use at action in button 68 in menu Main");
    EXPECT_TRUE(CreateChaptersShown());

    EXPECT_EQ(Project().GetAllNodesInNode(Element(6), "Chapter"), QStringList{"71"});
    EXPECT_EQ(Ranges(6), QStringList{"0-2999"});
    EXPECT_EQ(TitleParts(),
              (QStringList{"MediaSource|movie|", " -> Chapter 1|comment| -> Chapter 1", "Chapter|chapter|"}))
        << "the old chapters' comments went with them";
    // The title's own tracks 8 and 9 and the audio lookup 10 go as well; the new chapter has
    // tracks of its own.
    for (int gone : {40, 41, 44, 45, 8, 9, 10}) EXPECT_EQ(Element(gone), nullptr) << gone;
    EXPECT_EQ(PlayedBy(64), "71");
    EXPECT_EQ(PlayedBy(67), "44");
    EXPECT_EQ(PlayedBy(70), "44");
    EXPECT_TRUE(Element(65)->Expanded());
    EXPECT_TRUE(Element(68)->Expanded());
}

TEST_F(CreateChapsTest, AnsweredNoTheNewChaptersFollowTheOld) {
    WriteExampleMovie();
    OpenProject(ProjectWithOldChaptersAndMenu());
    ExpectChapterDialog(CountChapters(0, "1"));
    // With No the old chapters stay, so the new range covers the same frames a second time and the
    // actions keep their targets.
    Dialogs().ExpectMessage(kQuestion, vbNo);
    EXPECT_TRUE(CreateChaptersShown());
    EXPECT_EQ(Ranges(6), (QStringList{"0-1499", "1500-2999", "0-2999"}));
    EXPECT_EQ(Names(6), (QStringList{"Old 1", "Old 2", "1"}));
    EXPECT_EQ(PlayedBy(64), "40");
    EXPECT_EQ(PlayedBy(67), "44");
}

TEST_F(CreateChapsTest, TheManualModeReplacesWithoutAskingAndRelinksEveryAction) {
    Dialogs().AllowMessage("Can not get frame of file");  // the stand-in movie's frames do not decode
    WriteExampleMovie();
    OpenProject(ProjectWithOldChaptersAndMenu());
    // Selecting the title fills the list with its present chapters, and these rows become the new
    // ones. Two new chapters replace two old ones, so each reference finds a successor and no
    // report is expected.
    ExpectChapterDialog([](frmChap& dialog) {
        dialog.Combo1->setCurrentIndex(0);
        EXPECT_EQ(ChapterRows(dialog), (QStringList{"1:0-1499 Old 1", "2:1500-2999 Old 2"}));
        dialog.Option1->setChecked(true);
        dialog.Command2->click();
    });
    EXPECT_TRUE(CreateChaptersShown());
    // The first chapter takes the ten IDs 71 to 80, so the second one is 81.
    EXPECT_EQ(Project().GetAllNodesInNode(Element(6), "Chapter"), (QStringList{"71", "81"}));
    EXPECT_EQ(Names(6), (QStringList{"Old 1", "Old 2"}));
    EXPECT_EQ(PlayedBy(64), "71");
    EXPECT_EQ(PlayedBy(67), "81");
    EXPECT_EQ(PlayedBy(70), "81") << "every reference, not only the first";
}

TEST_F(CreateChapsTest, CancelAtTheSecondOfThreeTitlesEndsThePass) {
    WriteExampleMovie();
    WriteChapterMovie("two.avi", 100, {0});
    WriteChapterMovie("three.avi", 100, {0});
    // Title 6 has no chapters and is built without a question, title 40 is cancelled at its
    // question, and title 50 must not be asked about.
    OpenProject(ChapterProject(
        {.extraTitles = TitleWithChapter(40, "two.avi") + TitleWithChapter(50, "three.avi"), .menus = {}}));
    const QString second = Xml(40), third = Xml(50);
    ExpectChapterDialog([](frmChap& dialog) {
        dialog.chkAll->setChecked(true);
        dialog.txtChapters->setText("2");
        dialog.Command2->click();
    });
    Dialogs().ExpectMessage("Delete them first?\r\ntwo.avi", vbCancel);
    bool allTitles = false;
    // The result tells that the dialog ended with OK; the later Cancel at a question does not turn
    // it into false. What title 6 got before that Cancel is kept.
    EXPECT_TRUE(CreateChaptersShown(false, QString(), true, &allTitles));
    EXPECT_TRUE(allTitles);
    EXPECT_EQ(Ranges(6).size(), 2);
    EXPECT_EQ(Xml(40), second);
    EXPECT_EQ(Xml(50), third);
}

TEST_F(CreateChapsTest, ApplyBuildsAndShowsTheDialogAgain) {
    for (const bool thenOk : {true, false}) {
        WriteExampleMovie();
        OpenProject(ChapterProject());
        // Apply builds two chapters of about 1500 frames. The end between them moves before key
        // frame 1700, which is nearer to 1500 than 980 is.
        ExpectChapterDialog([](frmChap& dialog) {
            dialog.Combo1->setCurrentIndex(0);
            dialog.txtChapters->setText("2");
            dialog.Command10->click();
        });
        ExpectChapterDialog([thenOk](frmChap& dialog) {
            EXPECT_EQ(ChapterRows(dialog), (QStringList{"1:0-1699 1", "2:1700-2999 2"}));
            EXPECT_FALSE(dialog.IsApply);
            if (!thenOk) return dialog.Command1->click();
            dialog.txtChapters->setText("3");
            dialog.Command2->click();
        });
        if (thenOk) Dialogs().ExpectMessage(kQuestion, vbYes);
        // Cancel after Apply returns false, yet the applied chapters stay in the title. OK has to
        // ask first, because the title now has chapters.
        EXPECT_EQ(CreateChaptersShown(), thenOk);
        EXPECT_EQ(Ranges(6),
                  thenOk ? (QStringList{"0-979", "980-1699", "1700-2999"}) : (QStringList{"0-1699", "1700-2999"}));
        EXPECT_EQ(LoadedChapterDialog(), nullptr);
    }
}

// The title is fixed by its objectID: title 40 plays the same movie as title 6.
TEST_F(CreateChapsTest, TheTitleTheCallerFixes) {
    WriteExampleMovie();
    // An index of -1 means that no title is selected. 77 names no title: the list stays open for a
    // choice, but the box for all titles is locked, since lockAll applies once an ID is given,
    // even an unknown one. With 6 and lockAll false just the title is fixed.
    const struct {
        bool firstTitleOnly;
        const char* titleID;
        bool lockAll;
        int selected;
        bool titlesEnabled, allEnabled;
    } cases[] = {
        {true, "", false, 0, false, false},   {false, "40", true, 1, false, false}, {false, "6", false, 0, false, true},
        {false, "77", true, -1, true, false}, {false, "", true, -1, true, true},
    };
    for (const auto& c : cases) {
        OpenProject(ChapterProject({.extraTitles = TitleWithChapter(40, "movie.avi"), .menus = {}}));
        ExpectChapterDialog([&](frmChap& dialog) {
            EXPECT_EQ(dialog.Combo1->currentIndex(), c.selected) << c.titleID;
            EXPECT_EQ(dialog.Combo1->isEnabled(), c.titlesEnabled) << c.titleID;
            EXPECT_EQ(dialog.chkAll->isEnabled(), c.allEnabled) << c.titleID;
            if (c.selected >= 0) { EXPECT_EQ(dialog.lstTracks->ItemCount(), 3) << c.titleID; }
            dialog.Command1->click();
        });
        EXPECT_FALSE(CreateChaptersShown(c.firstTitleOnly, c.titleID, c.lockAll));
        EXPECT_FALSE(Shared().FileChanged);
    }
}

TEST_F(CreateChapsTest, AProjectWithoutTranslationTableGetsOne) {
    WriteExampleMovie();
    OpenProject(ChapterProject({.extraTitles = {}, .menus = {}, .withTable = false}));
    ExpectChapterDialog(CountChapters(0, "1"));
    EXPECT_TRUE(CreateChaptersShown());
    // The table is added at the end of the root and takes the first free ID, 13, so the chapter is
    // 14 and its name's lookup 15.
    TreeNode* table = ProjectRoot()->LastChild();
    EXPECT_EQ(table, Element(13));
    EXPECT_EQ(table->Text(), "TranslationTable");
    EXPECT_EQ(table->Image(), "transtable");
    EXPECT_EQ(Value(14, "translationLookupID"), "15");
    EXPECT_EQ(ChapterName(14), "1");
}

TEST_F(CreateChapsTest, ATitleThatWouldGetNoChapterStaysAsItWas) {
    Dialogs().AllowMessage("Can not get frame of file");  // the stand-in movie's frames do not decode
    // Each case starts from a title with two old chapters, so a builder that removed them before
    // finding that no new ones come would change the outline. The bad counts end without the
    // question.
    const struct {
        const char* what;
        bool movie;
        const char* count;  // nullptr: the manual mode, driven hidden with an empty list
        QStringList messages;
    } cases[] = {
        {"cancelled at the question", true, "3", {kQuestion}},
        {"no chapter", true, "0", {}},
        {"a negative count", true, "-3", {}},
        {"letters", true, "abc", {}},
        {"an empty manual list", true, nullptr, {}},
        {"a movie that cannot be read",
         false,
         "3",
         {"Error geting info for file", "Error geting info for file", "Error geting info for file",
          "An error occured loading tracks"}},
    };
    for (const auto& c : cases) {
        // A movie left by the case before would make the unreadable one readable.
        QFile::remove(TestProgramFolder() + "/movie.avi");
        if (c.movie) WriteExampleMovie();
        OpenProject(ChapterProject({.oldChapters = true, .extraTitles = {}, .menus = {}}));
        Shared().FileChanged = false;
        const QStringList before = Outline();
        if (c.count) ExpectChapterDialog(CountChapters(0, c.count));
        for (const QString& message : c.messages) Dialogs().ExpectMessage(message, vbCancel);
        if (c.count) {
            // OK was pressed, so the result is true even though no chapter was built.
            EXPECT_TRUE(CreateChaptersShown()) << c.what;
        } else {
            // The hidden way has no scripted user: DialogOK stands for the pressed button.
            // Selecting the title fills the list with the old chapters, so the list has to be
            // cleared after that.
            frmChap& dialog = LoadChapterDialog(form.get());
            dialog.Combo1->setCurrentIndex(0);
            dialog.Option1->setChecked(true);
            dialog.ListView1->clear();
            Shared().DialogOK = true;
            bool all = false, created = false;
            form->CreateChaps(false, false, QString(), true, all, created);
        }
        EXPECT_EQ(Outline(), before) << c.what;
        EXPECT_FALSE(Shared().FileChanged) << c.what;
        // Checked inside the loop so that an unshown dialog is reported for its own case and not
        // carried into the next.
        Dialogs().VerifyAllShown();
    }
}

TEST_F(CreateChapsTest, MoreChaptersThanFramesStopAtTheLastFrame) {
    WriteChapterMovie("movie.avi", 10, {0, 5});
    OpenProject(ChapterProject());
    // The spacing comes to 1 frame. For frames 1 and 2 key frame 0 is nearer, which cannot end a
    // chapter that starts after it; for frame 3 key frame 5 is nearer (2 against 3), so the fourth
    // chapter reaches to 4. That leaves nine chapters for ten frames.
    ExpectChapterDialog(CountChapters(0, "99999999"));
    EXPECT_TRUE(CreateChaptersShown());
    EXPECT_EQ(Ranges(6), (QStringList{"0-0", "1-1", "2-2", "3-4", "5-5", "6-6", "7-7", "8-8", "9-9"}));
}

TEST_F(CreateChapsTest, AStreamOfUnknownKindGetsABareTrackInEveryChapter) {
    WriteChapterMovie("movie.avi", 100, {0}, {"Audio - fr;x"}, {}, {"txts"});
    OpenProject(ChapterProject());
    ExpectChapterDialog(CountChapters(0, "2"));
    // The unknown stream is the third, counted from 1, and is reported once for each of the two
    // chapters.
    Dialogs()
        .ExpectMessage("Can not detect type for stream number 3")
        .ExpectMessage("Can not detect type for stream number 3");
    EXPECT_TRUE(CreateChaptersShown());
    // Chapter 13 uses 14 and 15 for its name, 16 for video, 17 to 19 for audio and 20 for the
    // unknown stream. The second chapter starts at 21, shares lookup 18 and so comes to its own
    // unknown stream at 26.
    for (int track : {20, 26}) {
        EXPECT_EQ(Element(track)->Image(), "") << track;
        EXPECT_EQ(Element(track)->Children(), 3) << track;
        EXPECT_EQ(Value(track, "sourceTrackID"), "none") << track;
    }
    EXPECT_EQ(Value(17, "languageCode"), "fr");
}

TEST_F(CreateChapsTest, ATitleWithoutMovieLocationIsSkipped) {
    QByteArray project = ChapterProject();
    project.replace(R"(location="movie.avi")", R"(location="")");
    OpenProject(project);
    const QStringList before = Outline();
    ExpectChapterDialog([](frmChap& dialog) {
        dialog.Combo1->setCurrentIndex(0);
        dialog.Command2->click();
    });
    Dialogs()
        .ExpectMessage("Error geting info for file")
        .ExpectMessage("Error geting info for file")
        .ExpectMessage("Title 6 names no movie file");
    EXPECT_TRUE(CreateChaptersShown());
    EXPECT_EQ(Outline(), before);
}

TEST_F(CreateChapsTest, TheSeveralMoviesDialogDrivesTheDialogHidden) {
    WriteExampleMovie();
    WriteChapterMovie("two.avi", 1500, {0, 740});
    OpenProject(ChapterProject({.extraTitles = TitleWithChapter(40, "two.avi"), .menus = {}}));
    frmChap& dialog = LoadChapterDialog(form.get());
    dialog.Combo1->setCurrentIndex(0);
    dialog.chkAll->setChecked(true);
    // Half a minute is 30 * 25 = 750 frames, and 120 seconds / 30 + 1 = 5 chapters.
    dialog.txtMinutes->setText("0.5");
    EXPECT_TRUE(dialog.optPerMin->isChecked());
    EXPECT_EQ(dialog.lblCountChapters->text(), "5 chapter(s) every 750 frames");
    EXPECT_EQ(ControlTag(*dialog.lblCountChapters), "750");
    Shared().DialogOK = true;
    Dialogs().ExpectMessage("Delete them first?\r\ntwo.avi", vbYes);
    bool allTitles = false, created = false;
    form->CreateChaps(false, false, QString(), true, allTitles, created);
    EXPECT_TRUE(allTitles);
    EXPECT_TRUE(created);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(LoadedChapterDialog(), nullptr);
    // The caption announces 5 chapters, but a fifth would start at 3000, past the last frame.
    EXPECT_EQ(Ranges(6), (QStringList{"0-979", "980-1699", "1700-2499", "2500-2999"}));
    // Key frame 740 lies close to the computed end 749, but no key frame follows it, so the end
    // stays.
    EXPECT_EQ(Ranges(40), (QStringList{"0-749", "750-1499"})) << "each title from its own movie";
}

TEST_F(CreateChapsTest, TheSavedProjectReopensWithTheSameChapters) {
    WriteExampleMovie();
    OpenProject(ProjectWithOldChaptersAndMenu());
    // Two old chapters find partners among three new ones, so the question is the only message.
    ExpectChapterDialog(CountChapters(0, "3"));
    Dialogs().ExpectMessage(kQuestion, vbYes);
    ASSERT_TRUE(CreateChaptersShown());
    // Loading replaces the nodes, so the texts to compare are taken before it.
    const QString title = Xml(6), table = Xml(3), menus = Xml(60);
    const QStringList ranges = Ranges(6);
    const QString path = TestProgramFolder() + "/saved.xml";
    SaveTreeToXmlFile(Project().Tree(), path, true);
    ASSERT_TRUE(LoadXmlFileToTree(path, Project().Tree()));
    EXPECT_EQ(Xml(6), title);
    EXPECT_EQ(Xml(3), table);
    EXPECT_EQ(Xml(60), menus);
    EXPECT_EQ(Ranges(6), ranges);
    // After loading, the comments end in a blank that they did not have when built. The XML texts
    // above would not show this, because they leave comments out.
    EXPECT_EQ(TitleParts().filter("|comment|"),
              (QStringList{" -> Chapter 1 |comment| -> Chapter 1 ", " -> Chapter 2 |comment| -> Chapter 2 ",
                           " -> Chapter 3 |comment| -> Chapter 3 "}));
}
