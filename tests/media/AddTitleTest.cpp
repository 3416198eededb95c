/*
 * Runs AddTitle against a small open project and checks the elements it writes, the translations
 * beside them and the next free objectID. Each test first scripts its answer to the new title
 * window, or the message it expects, because AddTitle returns only once that has been dealt with.
 * The results are then looked up by literal objectID. Those numbers follow from the order in which
 * ids are handed out: the title, its lookup and translation, the media source, then each track
 * followed by its own lookup and translation. Cancelled and failed calls must leave the tree,
 * NextObjectID and the changed flag as they were.
 */
#include "mainwindow/OpenProjectFixture.h"
#include "media/AddTitle.h"
#include "media/RawStreamFiles.h"
#include "NewTitleSupport.h"
#include "platform/files.h"
#include "project/ElementNodes.h"
#include "project/TreeViewToXml.h"
#include "support/MediaChunkEdits.h"
#include "support/NamesOfNoFile.h"
#include "support/SecondCopy.h"

#include <cerrno>
#include <QDir>
#include <QFile>

namespace {

// The skeleton of a new project: NextObjectID is 8 once it is open.
const QByteArray kProject =
    R"(<RidUZazadOdorezi menuVersion="1" objectID="1" defaultMenuLanguage="en" version="1.0">)"
    R"(<TranslationTable objectID="3"><TranslationLookup objectID="4">)"
    R"(<Translation objectID="5" languageCode="en" value="Main Feature"/></TranslationLookup></TranslationTable>)"
    R"(<Media objectID="2"><Title objectID="6" translationLookupID="4" defaultAudioTrack="none")"
    R"( defaultSubtitleTrack="none"><MediaSource objectID="7" mediaType="featureAvi" location="main.avi"/>)"
    R"(</Title></Media></RidUZazadOdorezi>)";

// "key text image" of every node, for telling whether anything changed.
QStringList Outline() {
    // Items are numbered from 1, so the loop includes Count() itself. The outline covers the tree
    // alone, which is why the tests that expect no change also check NextObjectID and FileChanged.
    QStringList lines;
    const TreeView& tree = Project().Tree();
    for (int i = 1; i <= tree.Count(); ++i)
        lines << tree.Item(i)->Key() + " " + tree.Item(i)->Text() + " " + tree.Item(i)->Image();
    return lines;
}

// The images of a node and of its subtree, depth first.
QStringList Images(const TreeNode* node) {
    // The node's own image comes first, then each child's whole subtree in sibling order, so the
    // joined result can be compared as one string.
    QStringList images{node->Image()};
    for (const TreeNode* child = node->Child(); child; child = child->Next()) images << Images(child);
    return images;
}

}  // namespace

// Each test starts with kProject open, so the first title it adds gets objectID 8, unless the test
// opens a project of its own with OpenNew.
class AddTitleTest : public OpenProjectTest {
protected:
    void SetUp() override {
        OpenProjectTest::SetUp();
        OpenNew(kProject);
    }

    // Opens xml as the project, NextObjectID one above its highest objectID.
    void OpenNew(const QByteArray& xml) {
        // SetUp has already opened kProject by the time a test opens another project, so the
        // counter goes back to 0 first. The project without Media, whose highest id is 3, depends
        // on this: it expects 4, not the 8 left by kProject.
        Project().NextObjectID = 0;
        Open(xml);
    }

    static QString Xml(int objectID) { return TreeToXmlString(Element(objectID)); }
    static QString Value(int objectID, const QString& name) {
        // Object 3 is the translation table of kProject, and its one lookup comes first. Cutting
        // at the first closing tag therefore leaves only the added lookups, followed by the
        // table's own closing tag.
        return Project().GetPropertyInNode(Element(objectID), name);
    }
    // The translations added after the project's own, as XML.
    static QString NewTranslations() { return Xml(3).section("</TranslationLookup>", 1); }

    // AddTitle of movie with the window confirmed unchanged.
    bool AddConfirmed(const QString& movie) {
        // The expectation has to be in place before the call, since the window opens and is
        // answered inside AddTitle.
        ExpectNewTitleWindow(PressOk);
        return AddTitle(*form, movie);
    }
};

TEST_F(AddTitleTest, WritesTheTitleWithItsTracksAndTranslations) {
    const QString movie =
        MakeMovie(QString::fromUtf8("feature film é.avi"), {"Audio - en-US;01"}, {"Subtitle - ro-RO;02"});
    // All the ids below are literals counted from here, so a different start would make every
    // later check misleading; the test stops instead.
    ASSERT_EQ(Project().NextObjectID, 8);
    ExpectNewTitleWindow([&](frmNewTitle& window) {
        EXPECT_EQ(window.lblFileName->text(), movie);
        EXPECT_EQ(window.lstTracks->ItemCount(), 3);
        PressOk(window);
    });
    EXPECT_TRUE(AddTitle(*form, movie));

    // A trackID is the stream's number in two digits and a suffix for its kind: 00dc for video,
    // 01wb for audio, 02sb for subtitles. The video track has no translation, so it uses one id
    // (12), while the audio track uses three: 13 for itself, 14 for its lookup and 15 for the
    // translation. The default tracks name trackIDs, not objectIDs.
    EXPECT_EQ(Xml(8), R"(<Title objectID="8" translationLookupID="9" defaultAudioTrack="01wb")"
                      R"( defaultSubtitleTrack="02sb"><MediaSource objectID="11" mediaType="featureAvi" location=")" +
                          movie +
                          R"("/><MediaTrack objectID="12" mediaSourceID="11" trackID="00dc" startFrame="0")"
                          R"( endFrame="9" type="video"/><MediaTrack objectID="13" mediaSourceID="11")"
                          R"( trackID="01wb" languageCode="en" strn="Audio - en-US;01" translationLookupID="14")"
                          R"( type="audio"/><MediaTrack objectID="16" mediaSourceID="11" trackID="02sb")"
                          R"( languageCode="ro" strn="Subtitle - ro-RO;02" translationLookupID="17")"
                          R"( type="subtitle"/></Title>)");
    // The title's unchanged name ends in 8, its own objectID. The tracks keep their full stream
    // names as values, while the language code is only the part before the region: en-US gives en
    // and ro-RO gives ro.
    EXPECT_EQ(NewTranslations(), R"(<TranslationLookup objectID="9"><Translation objectID="10" languageCode="en")"
                                 R"( value="&lt;an other title 8>"/></TranslationLookup>)"
                                 R"(<TranslationLookup objectID="14"><Translation objectID="15" languageCode="en")"
                                 R"( value="Audio - en-US;01"/></TranslationLookup>)"
                                 R"(<TranslationLookup objectID="17"><Translation objectID="18" languageCode="ro")"
                                 R"( value="Subtitle - ro-RO;02"/></TranslationLookup></TranslationTable>)");
    EXPECT_EQ(Project().NextObjectID, 19);
    EXPECT_TRUE(Shared().FileChanged);
    // The title is appended behind everything already in Media, here behind title 6.
    EXPECT_EQ(Element(8), Element(2)->LastChild());
    // Every attribute leaf of the new elements is pictured "prop", its objectID too.
    EXPECT_EQ(Images(Element(8)).join(' '),
              "movie prop prop prop prop movie prop prop prop movielink prop prop prop prop prop prop audiolink prop "
              "prop prop prop prop prop prop sublink prop prop prop prop prop prop prop");
    // The lookup has one leaf, its objectID; the translation has three: objectID, languageCode and
    // value.
    EXPECT_EQ(Images(Element(14)).join(' '), "translookup prop trans prop prop prop");
    EXPECT_FALSE(Element(8)->Expanded());
    EXPECT_NE(Project().Tree().SelectedItem(), Element(8)) << "nothing new is selected";
}

TEST_F(AddTitleTest, TheChosenDefaultTracks) {
    const QString threeTracks = MakeMovie("three.avi", {"Audio - en", "Audio - de"}, {"Subtitle - ro"});
    const QString noSubtitles = MakeMovie("nosubs.avi", {"Audio - en"});
    const struct {
        const char* what;
        QString movie;
        std::function<void(frmNewTitle&)> choose;
        const char* audio;
        const char* subtitle;
    } cases[] = {
        {"first tracks", threeTracks, [](frmNewTitle&) {}, "01wb", "03sb"},
        {"second audio", threeTracks, [](frmNewTitle& w) { w.Combo1->setCurrentIndex(2); }, "02wb", "03sb"},
        {"no audio", threeTracks, [](frmNewTitle& w) { w.Combo1->setCurrentIndex(0); }, "none", "03sb"},
        {"no subtitle stream", noSubtitles, [](frmNewTitle&) {}, "01wb", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases add their titles to the same project, so each title's id depends on the ones
        // before it and must be read before the call.
        const int32_t titleID = Project().NextObjectID;
        ExpectNewTitleWindow([&](frmNewTitle& window) {
            c.choose(window);
            PressOk(window);
        });
        ASSERT_TRUE(AddTitle(*form, c.movie));
        EXPECT_EQ(Value(titleID, "defaultAudioTrack"), c.audio);
        EXPECT_EQ(Value(titleID, "defaultSubtitleTrack"), c.subtitle);
    }
}

TEST_F(AddTitleTest, ARenamedStreamGivesItsLanguageAndName) {
    const QString movie = MakeMovie("rename.avi", {"Audio - en-US;01"});
    const QByteArray before = ReadTestFile(movie);
    ExpectNewTitleWindow([](frmNewTitle& window) {
        // Item 1 is the video stream, so item 2 is the audio stream to be renamed. The new name
        // must be applied with Command2 before OK is pressed.
        window.lstTracks->setCurrentItem(window.lstTracks->Item(2));
        window.Text1->setText("Audio - fr-FR;01");
        window.Command2->click();
        // The entry in the default track list keeps the old name after the renaming; only what is
        // written to the project takes the new one.
        EXPECT_EQ(window.Combo1->itemText(1), "Audio - en-US;01 | 1");
        PressOk(window);
    });
    ASSERT_TRUE(AddTitle(*form, movie));
    EXPECT_EQ(Value(13, "languageCode"), "fr");
    EXPECT_EQ(Value(13, "strn"), "Audio - fr-FR;01");
    EXPECT_EQ(Value(15, "languageCode"), "fr");
    EXPECT_EQ(Value(15, "value"), "Audio - fr-FR;01");
    // The renaming belongs to the project alone: the movie's bytes must be the same afterwards.
    EXPECT_EQ(ReadTestFile(movie), before);
}

TEST_F(AddTitleTest, AnUnknownStreamIsATrackWithoutPictureAndWithATranslation) {
    const QString movie =
        WriteStreams("notes.avi", {VideoStream(1, 25, "Video"), OtherStream("txts", 1, "Notes - de")}, 40000);
    ASSERT_TRUE(AddConfirmed(movie));
    EXPECT_EQ(Xml(13), R"(<MediaTrack objectID="13" mediaSourceID="11" trackID="01??" languageCode="de")"
                       R"( strn="Notes - de" translationLookupID="14" type="unknown"/>)");
    EXPECT_EQ(Element(13)->Image(), "");
    EXPECT_EQ(Value(15, "value"), "Notes - de");
    EXPECT_EQ(Value(8, "defaultAudioTrack"), "none");
    EXPECT_EQ(Project().NextObjectID, 16);
}

TEST_F(AddTitleTest, LeavingTheWindowWithoutOkChangesNothing) {
    const QString movie = MakeMovie("cancel.avi", {"Audio - en"});
    const QStringList before = Outline();
    // The window can be left by its button or by being rejected, and both must make AddTitle
    // return false. The second round also shows that the first used up no id, as NextObjectID is
    // still 8.
    for (const auto& leave : std::initializer_list<std::function<void(frmNewTitle&)>>{
             [](frmNewTitle& w) { w.Command3->click(); }, [](frmNewTitle& w) { w.reject(); }}) {
        ExpectNewTitleWindow(leave);
        EXPECT_FALSE(AddTitle(*form, movie));
        EXPECT_EQ(Outline(), before);
        EXPECT_EQ(Project().NextObjectID, 8);
        EXPECT_FALSE(Shared().FileChanged);
    }
}

TEST_F(AddTitleTest, ASecondTitleFollowsTheFirstsLastTranslation) {
    const QString movie = MakeMovie("twice.avi", {"Audio - en"});
    ASSERT_TRUE(AddConfirmed(movie));
    ASSERT_EQ(Project().NextObjectID, 16);
    ASSERT_TRUE(AddConfirmed(movie));
    // The first title took 8 to 15, its last translation being 15. The second therefore starts at
    // 16, with lookup 17, translation 18, source 19, video track 20, audio track 21 and that
    // track's lookup and translation 22 and 23.
    EXPECT_EQ(Element(16)->Text(), "Title");
    EXPECT_EQ(Value(16, "translationLookupID"), "17");
    EXPECT_EQ(Value(21, "translationLookupID"), "22");
    EXPECT_EQ(Element(22), Element(3)->LastChild());
    EXPECT_EQ(Project().NextObjectID, 24);
    EXPECT_EQ(Project().GetAllNodesInNode(Element(2), "Title"), (QStringList{"6", "8", "16"}));
}

TEST_F(AddTitleTest, TheTitleFollowsMenuTracksAndItsTranslationEndsTheTable) {
    QByteArray project = kProject;
    // MenuTracks has the highest id here, 20, so the title becomes 21 although it is only the
    // second one. A movie with video alone then ends at track 25, leaving 26 as the next id.
    project.replace("</Title></Media>", R"(</Title><MenuTracks objectID="20"/></Media>)");
    OpenNew(project);
    ASSERT_TRUE(AddConfirmed(MakeMovie("menus.avi", {})));
    EXPECT_EQ(Element(21)->Previous(), Element(20));
    EXPECT_EQ(Element(21), Element(2)->LastChild());
    EXPECT_EQ(Element(22), Element(3)->LastChild());
    EXPECT_EQ(Project().NextObjectID, 26);
}

TEST_F(AddTitleTest, WithoutATranslationTableOneIsMadeBeforeTheTitle) {
    QByteArray project = kProject;
    project.replace(R"(<TranslationTable objectID="3"><TranslationLookup objectID="4">)"
                    R"(<Translation objectID="5" languageCode="en" value="Main Feature"/></TranslationLookup>)"
                    R"(</TranslationTable>)",
                    "");
    // Taking the table out does not move the counter, because the highest id left is 7, of the
    // media source.
    OpenNew(project);
    ASSERT_EQ(Project().NextObjectID, 8);
    ASSERT_TRUE(AddConfirmed(MakeMovie("notable.avi", {"Audio - de"})));
    // The new table takes id 8 before the title takes 9, so every id is one higher than in a
    // project that has a table: the audio track is 14 instead of 13, and its lookup 15 instead of
    // 14.
    EXPECT_EQ(Element(8)->Text(), "TranslationTable");
    EXPECT_EQ(Element(8), ProjectRoot()->LastChild());
    EXPECT_EQ(Element(9)->Text(), "Title");
    EXPECT_EQ(Value(9, "translationLookupID"), "10");
    EXPECT_EQ(Element(10)->Text(), "TranslationLookup") << "the title's name is where it says";
    EXPECT_EQ(Element(10)->Parent(), Element(8));
    EXPECT_EQ(Value(14, "translationLookupID"), "15");
    EXPECT_EQ(Element(15)->Parent(), Element(8));
    EXPECT_EQ(Project().NextObjectID, 17);
}

TEST_F(AddTitleTest, WithoutMediaNothingIsWrittenAndTheUserIsTold) {
    OpenNew(R"(<RidUZazadOdorezi objectID="1"><TranslationTable objectID="3"/></RidUZazadOdorezi>)");
    const QStringList before = Outline();
    // The window is still shown and confirmed; the missing element is reported after that, and
    // neither ids nor nodes may be left over from the attempt.
    ExpectNewTitleWindow(PressOk);
    Dialogs().ExpectMessage("no Media element");
    EXPECT_FALSE(AddTitle(*form, MakeMovie("nomedia.avi", {"Audio - en"})));
    EXPECT_EQ(Outline(), before);
    EXPECT_EQ(Project().NextObjectID, 4);
    EXPECT_FALSE(Shared().FileChanged);
}

// A movie the reader refuses (missing, a folder, no AVI, cut short, its index
// naming two chunks out of the file's order) is told with the reason, and no
// window opens for it: nothing is written. A movie that is read but holds no
// stream gives a title without tracks.
TEST_F(AddTitleTest, AMovieThatCannotBeReadIsToldAndGivesNoTitle) {
    const QString good = MakeMovie("good.avi", {"Audio - en"});
    QDir().mkpath(TestProgramFolder() + "/folder.avi");
    const QString notAvi = TestProgramFolder() + "/wave.avi";
    // The length is given explicitly because the text holds zero bytes, at the first of which it
    // would otherwise end. It is a RIFF file whose form is WAVE, not AVI.
    WriteTestFile(notAvi, QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16));
    const QString truncated = TestProgramFolder() + "/cut short.avi";
    QFile::copy(good, truncated);
    // The file is cut at its first stream name, while the sizes written in the headers before it
    // still promise the full length.
    QFile::resize(truncated, FindInFile(truncated, "strn"));
    const QString swapped = TestProgramFolder() + "/two chunks swapped.avi";
    ASSERT_TRUE(MakeAviFixture(swapped, MediaFixture{}) && ReorderIdx1(swapped, Idx1Order::TwoFramesSwapped));
    for (const auto& [movie, reason] : std::vector<std::pair<QString, QString>>{
             {TestProgramFolder() + "/missing.avi", SystemErrorText(ENOENT)},
             {TestProgramFolder() + "/folder.avi", SystemErrorText(EISDIR)},
             {notAvi, "not an AVI file"},
             {truncated, "chunk runs past its list"},
             {swapped, "the index names "},
         }) {
        SCOPED_TRACE(movie.toStdString());
        const QStringList before = Outline();
        Dialogs().ExpectMessage("Error geting info for file\r\n" + movie + "\r\n" + reason);
        EXPECT_FALSE(AddTitle(*form, movie));
        // Checked in every round, so that a message that never came is charged to the movie
        // concerned and not to a later one.
        Dialogs().VerifyAllShown();
        EXPECT_EQ(Outline(), before);
        EXPECT_EQ(Project().NextObjectID, 8);
        EXPECT_FALSE(Shared().FileChanged);
    }

    const QString noStreams = WriteStreams("no streams.avi", {}, 40000);
    ExpectNewTitleWindow([](frmNewTitle& window) {
        EXPECT_EQ(window.lstTracks->ItemCount(), 0);
        EXPECT_EQ(Entries(*window.Combo1), QStringList{"<none>"});
        EXPECT_EQ(Entries(*window.Combo2), QStringList{"<none>"});
        PressOk(window);
    });
    ASSERT_TRUE(AddTitle(*form, noStreams));
    // Without streams only the title, its lookup, its translation and the source are made, ids 8
    // to 11.
    EXPECT_EQ(Project().GetAllNodesInNode(Element(8), "MediaTrack"), QStringList());
    EXPECT_EQ(Value(11, "location"), noStreams);
    EXPECT_EQ(Value(8, "defaultAudioTrack"), "none");
    EXPECT_EQ(Project().NextObjectID, 12);
}

// A movie whose name leads to no file (a named pipe no writer opens, the
// device that never ends and a link to it, a socket, a folder) is told at once,
// naming what it leads to, as a movie that cannot be read, and no window opens
// for it: in a copy of its own, so that a wait on the pipe fails the test
// rather than holding it.
TEST_F(AddTitleTest, AMovieThatIsNoFileIsToldAtOnce) {
    if (!IsSecondCopy()) return ExpectPassed(*StartSecondCopy());
    for (const NameOfNoFile& name : MakeNamesOfNoFile(TestProgramFolder(), "movie")) {
        SCOPED_TRACE(name.path.toStdString());
        Dialogs().ExpectMessage("Error geting info for file\r\n" + name.path + "\r\n" + name.words);
        ASSERT_FALSE(AddTitle(*form, name.path));
        Dialogs().VerifyAllShown();
    }
}

TEST_F(AddTitleTest, ANameWithMarkupAndLongTextSavesAndReopensUnchanged) {
    // The name mixes characters that XML must escape, both kinds of quotes, accented letters, a
    // trailing run that makes it long, and the language that ends up in the track.
    const QString name = QString::fromUtf8("Audio - fr-FR;01 & <\"Ton\"> 'été' ") + QString(70, 'x');
    ExpectNewTitleWindow([&](frmNewTitle& window) {
        window.lstTracks->setCurrentItem(window.lstTracks->Item(2));
        window.Text1->setText(name);
        window.Command2->click();
        PressOk(window);
    });
    ASSERT_TRUE(AddTitle(*form, MakeMovie(QString::fromUtf8("Filme mit Blanks ü.avi"), {"Audio"})));
    const QString saved = TestProgramFolder() + "/saved.xml";
    SaveTreeToXmlFile(Project().Tree(), saved, true);
    // Loading into the same tree replaces what AddTitle built, so the values below come from the
    // saved file and not from memory.
    ASSERT_TRUE(LoadXmlFileToTree(saved, Project().Tree()));
    EXPECT_EQ(Value(13, "strn"), name);
    EXPECT_EQ(Value(15, "value"), name);
    EXPECT_EQ(Value(11, "location"), TestProgramFolder() + QString::fromUtf8("/Filme mit Blanks ü.avi"));
}
