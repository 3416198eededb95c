/*
 * Checks what happens to a title in the project tree when it is rebuilt from the streams of its
 * movie. The helpers build the project as XML with fixed objectIDs, so that a test can ask for an
 * element by number and tell old elements from new ones. A test writes a movie, opens a project
 * naming it, announces any message box it expects, runs the refresh and compares the tree, the
 * saved XML, NextObjectID or the FileChanged flag. Project, settings and flag are reached through
 * global accessors, so each test opens its own project instead of building on an earlier one.
 */
#include "ChapterSupport.h"
#include "project/TreeViewToXml.h"
#include "services/ProgramSettings.h"
#include "support/MediaFixtures.h"
#include "support/TestFiles.h"

#include <QRegularExpression>
#include <utility>

namespace {

using FrameRanges = QList<std::pair<int, int>>;

// Chapter n (from 1) of title 6: objectID 100 + 10n, its name "Old n" in lookup
// 101 + 10n (Translation 102 + 10n), and a video track 103 + 10n of its range;
// each announced by a comment.
QByteArray OldChaptersOf(const FrameRanges& ranges) {
    QByteArray chapters;
    // Steps of ten keep the four numbers of one chapter clear of the next: chapter 2 is 120, its
    // lookup 121, its Translation 122, its track 123. A tenth chapter would take 200, the number
    // the menus of these tests start from, so a project with menus can have nine at most.
    for (int n = 1; n <= ranges.size(); ++n) {
        const QByteArray id = QByteArray::number(100 + 10 * n);
        chapters += "<!-- -> Chapter " + QByteArray::number(n) + R"( --><Chapter objectID=")" + id +
                    R"(" translationLookupID=")" + QByteArray::number(101 + 10 * n) + R"("><MediaTrack objectID=")" +
                    QByteArray::number(103 + 10 * n) +
                    R"(" mediaSourceID="7" sourceTrackID="none" trackID="00dc" startFrame=")" +
                    QByteArray::number(ranges[n - 1].first) + R"(" endFrame=")" +
                    QByteArray::number(ranges[n - 1].second) + R"(" type="video"/></Chapter>)";
    }
    return chapters;
}

QByteArray OldNamesOf(const FrameRanges& ranges) {
    QByteArray lookups;
    // The lookup number must stay the one OldChaptersOf writes as translationLookupID, or the
    // chapters would point at nothing. The language is "en", unlike the "de" that SetUp chooses,
    // so a name left over from before the refresh can be told from a rewritten one.
    for (int n = 1; n <= ranges.size(); ++n)
        lookups += R"(<TranslationLookup objectID=")" + QByteArray::number(101 + 10 * n) +
                   R"("><Translation objectID=")" + QByteArray::number(102 + 10 * n) +
                   R"(" languageCode="en" value="Old )" + QByteArray::number(n) + R"("/></TranslationLookup>)";
    return lookups;
}

// Title 6 with its name (lookup 4), its MediaSource 7 playing movie.avi, the
// title's attributes as given, and the chapters of ranges; menus after Media.
QByteArray RefreshProject(const FrameRanges& ranges, const QByteArray& titleAttributes, const QByteArray& menus = {}) {
    // titleAttributes is spliced in right behind a closing quote, so a value that is not empty has
    // to begin with a space. Empty ranges give a title that holds only its MediaSource, with
    // neither chapters nor tracks.
    return R"(<RidUZazadOdorezi objectID="1"><TranslationTable objectID="3"><TranslationLookup objectID="4">)"
           R"(<Translation objectID="5" languageCode="en" value="Main Feature"/></TranslationLookup>)" +
           OldNamesOf(ranges) +
           R"(</TranslationTable><Media objectID="2"><Title objectID="6" translationLookupID="4")" + titleAttributes +
           R"(><MediaSource objectID="7" mediaType="featureAvi" location="movie.avi"/>)" + OldChaptersOf(ranges) +
           R"(</Title><MenuTracks objectID="12"/></Media>)" + menus + "</RidUZazadOdorezi>";
}

}  // namespace

// The project fixture with a refresh command, and two views of the result: Saved for comparing to
// the byte, Structure for comparing two results whose objectIDs differ.
class RefreshTitleTest : public ChapterProjectTest {
protected:
    void SetUp() override {
        // The base has to be set up first; the language is then set on top of whatever it
        // prepared.
        ChapterProjectTest::SetUp();
        Settings().defLang = "de";  // every language the refresh writes
    }

    // Calls the menu's handler directly. The handler takes no argument and works on the tree's
    // selection, so the element is selected first; 6 is the title in these projects.
    void Refresh(int selected = 6) {
        Element(selected)->SetSelected(true);
        form->mnuRefreshTitle_Click();
    }

    // The project as saved.
    static QByteArray Saved() {
        // Goes through a real file, so that a comparison covers exactly what a user would find on
        // disk.
        const QString path = TestProgramFolder() + "/saved.xml";
        SaveTreeToXmlFile(Project().Tree(), path, true);
        return ReadTestFile(path);
    }

    // The title and the translation table without their objectIDs: what two refreshes have in common.
    static QString Structure() {
        // Matches numbers only, so an empty reference would still show as a difference. The match
        // is case-sensitive and leaves mediaSourceID alone, which has to stay 7 across refreshes.
        static const QRegularExpression ids(R"((objectID|translationLookupID)="\d+")");
        QString both = Xml(6) + Xml(3);
        return both.replace(ids, R"(\1="#")");
    }
};

TEST_F(RefreshTitleTest, ATitleWithoutChaptersGetsOneTrackPerStreamNumberedFromNextObjectID) {
    WriteChapterMovie("movie.avi", 3000, {0}, {"Audio - en-US;01", "Audio - fr;02"}, {"Subtitle - ro-RO;03"});
    OpenProject(ChapterProject());  // title 6 with its tracks 8 and 9, the audio's lookup 10
    // Above every number the project uses, so the new objectIDs can be written out in the expected
    // XML: video track 40, first audio track 41 with lookup 42 and Translation 43, then 44 to 46
    // and 47 to 49.
    Project().NextObjectID = 40;
    Click(Element(6));
    // Runs the command through its menu item, so this test also covers the connection from the
    // menu to the handler, which Refresh bypasses.
    form->Item("mnuRefreshTitle")->trigger();

    const QString rest = R"( mediaSourceID="7" )";
    EXPECT_EQ(
        Xml(6),
        R"(<Title objectID="6" translationLookupID="4" defaultAudioTrack="01wb" defaultSubtitleTrack="none">)"
        R"(<MediaSource objectID="7" mediaType="featureAvi" location="movie.avi"/>)"
        R"(<MediaTrack objectID="40")" +
            rest + R"(trackID="00dc" startFrame="0" endFrame="2999" type="video"/>)" + R"(<MediaTrack objectID="41")" +
            rest +
            R"(trackID="01wb" languageCode="de" strn="Audio - en-US;01" translationLookupID="42" type="audio"/>)" +
            R"(<MediaTrack objectID="44")" + rest +
            R"(trackID="02wb" languageCode="de" strn="Audio - fr;02" translationLookupID="45" type="audio"/>)" +
            R"(<MediaTrack objectID="47")" + rest +
            R"(trackID="03sb" languageCode="de" strn="Subtitle - ro-RO;03" translationLookupID="48")" +
            R"( type="subtitle"/></Title>)");
    EXPECT_EQ(Xml(3), R"(<TranslationTable objectID="3"><TranslationLookup objectID="4"><Translation objectID="5")"
                      R"( languageCode="en" value="Main Feature"/></TranslationLookup>)"
                      R"(<TranslationLookup objectID="42"><Translation objectID="43" languageCode="de")"
                      R"( value="Audio - en-US;01"/></TranslationLookup><TranslationLookup objectID="45">)"
                      R"(<Translation objectID="46" languageCode="de" value="Audio - fr;02"/></TranslationLookup>)"
                      R"(<TranslationLookup objectID="48"><Translation objectID="49" languageCode="de")"
                      R"( value="Subtitle - ro-RO;03"/></TranslationLookup></TranslationTable>)")
        << "the old track's lookup 10 went with it";
    // The highest number in the expected XML is 49, yet the counter stands at 51: it need not be
    // just one past the last element.
    EXPECT_EQ(Project().NextObjectID, 51);
    EXPECT_EQ(Element(40)->Image(), "movielink");
    EXPECT_EQ(Element(41)->Image(), "audiolink");
    EXPECT_EQ(Element(47)->Image(), "sublink");
    EXPECT_EQ(Element(42)->Image(), "translookup");
    EXPECT_EQ(Element(43)->Image(), "trans");
    EXPECT_EQ(Leaf(40, "objectID")->Image(), "objectid");
    EXPECT_EQ(Leaf(40, "trackID")->Image(), "prop");
    EXPECT_TRUE(Shared().FileChanged);
}

TEST_F(RefreshTitleTest, TheDefaultTracksKeepTheirValuesAnEmptyOneBecomesNone) {
    WriteChapterMovie("movie.avi", 100, {0}, {}, {});  // no audio any more
    const struct {
        QByteArray attributes;
        QString audio, subtitle;
    } cases[] = {
        {R"( defaultAudioTrack="01wb" defaultSubtitleTrack="")", "01wb", "none"},
        {R"( defaultAudioTrack="" defaultSubtitleTrack="03sb")", "none", "03sb"},
        {"", "", ""},
    };
    // The movie has no audio, yet "01wb" is expected to survive: the refresh does not check a
    // default track against the streams. Only an attribute that is present and empty turns into
    // "none".
    for (const auto& c : cases) {
        OpenProject(RefreshProject({}, c.attributes));
        Refresh();
        EXPECT_EQ(Value(6, "defaultAudioTrack"), c.audio) << c.attributes.constData();
        EXPECT_EQ(Value(6, "defaultSubtitleTrack"), c.subtitle) << c.attributes.constData();
        // An absent attribute and an empty one both read as "" above, so the XML itself is
        // searched to show that none was added.
        EXPECT_FALSE(Xml(6).contains("defaultAudioTrack") && c.attributes.isEmpty()) << "nothing is added";
    }
}

TEST_F(RefreshTitleTest, ChaptersAreRebuiltWithTheirFramesNamedByNumberAndGainTheNewStreams) {
    WriteChapterMovie("movie.avi", 3000, {0}, {"Audio - en-US;01"}, {});
    OpenProject(RefreshProject({{0, 999}, {1000, 1999}, {2000, 2999}}, ""));
    const int first = Project().NextObjectID;
    Refresh();

    const QStringList chapters = Project().GetAllNodesInNode(Element(6), "Chapter");
    // Stops the test here if the count is wrong, as the lines below take the first chapter and
    // would fail on an empty list.
    ASSERT_EQ(chapters.size(), 3);
    EXPECT_EQ(chapters.first().toInt(), first);
    EXPECT_EQ(Ranges(6), (QStringList{"0-999", "1000-1999", "2000-2999"}));
    QStringList comments, names;
    for (const TreeNode* child = Element(6)->Child(); child; child = child->Next())
        if (child->Image() == "comment") comments << child->Text() + "|" + child->Tag();
    // The old chapters had a comment each as well, so exactly three show that the old ones went
    // with their chapters instead of piling up.
    EXPECT_EQ(comments, (QStringList{" -> Chapter 1| -> Chapter 1", " -> Chapter 2| -> Chapter 2",
                                     " -> Chapter 3| -> Chapter 3"}));
    // The new chapter 1 takes number first, its name's lookup and Translation the next two and its
    // video track the third, which makes first + 4 its audio track. The loop expects the audio
    // tracks of all chapters to share that one lookup.
    const QString sharedLookup = Value(first + 4, "translationLookupID");
    for (const QString& id : chapters) {
        const QStringList tracks = Project().GetAllNodesInNode(Element(id.toInt()), "MediaTrack");
        // The old chapters held a video track only; the second one comes from the movie's audio
        // stream.
        ASSERT_EQ(tracks.size(), 2);
        const int audio = tracks[1].toInt();
        EXPECT_EQ(Value(audio, "languageCode"), "de");
        EXPECT_EQ(Value(audio, "translationLookupID"), sharedLookup);
        EXPECT_EQ(Value(audio, "strn"), id == chapters.first() ? "Audio - en-US;01" : "") << "only chapter 1 has strn";
        const int lookup = Value(id.toInt(), "translationLookupID").toInt();
        names << Value(Project().Get1NodeInNode(Element(lookup), "Translation").toInt(), "value") + " " +
                     Value(Project().Get1NodeInNode(Element(lookup), "Translation").toInt(), "languageCode");
    }
    EXPECT_EQ(names, (QStringList{"1 de", "2 de", "3 de"}));
    for (int old : {111, 121, 131}) EXPECT_EQ(Element(old), nullptr) << "old name " << old;

    const QString once = Structure();
    Refresh();
    EXPECT_EQ(Structure(), once) << "a second refresh gives the same structure";
    // Equal structure alone would also pass if the second refresh did nothing; a new objectID
    // proves that it rebuilt the chapters.
    EXPECT_NE(Project().GetAllNodesInNode(Element(6), "Chapter").first().toInt(), first);
}

TEST_F(RefreshTitleTest, EndsPastTheNewLastFrameAreLoweredAndEveryReferenceFollowsItsChapter) {
    WriteChapterMovie("movie.avi", 2500, {0}, {}, {});  // last frame 2499
    // Buttons 202, 205, 208 and 211 play chapters 110, 110, 130 and 140.
    const QByteArray menus = R"(<LanguageMenus objectID="200" languageCode="en">)" +
                             MenuPlaying(201, "Main", {110, 110, 130, 140}, 202) + "</LanguageMenus>";
    // With 2499 as the last frame, the third range is cut from 2001-3000 to 2001-2499, while the
    // fourth starts at 2600 and is dropped, which leaves button 211 without a chapter.
    OpenProject(RefreshProject({{0, 1000}, {1001, 2000}, {2001, 3000}, {2600, 3000}}, "", menus));
    Dialogs().ExpectMessage("Chapter with ID 140 deleted, but was in use at action in button 211 in menu Main");
    Refresh();

    EXPECT_EQ(Ranges(6), (QStringList{"0-1000", "1001-2000", "2001-2499"}))
        << "a chapter that would start past the movie is not rebuilt";
    const QStringList chapters = Project().GetAllNodesInNode(Element(6), "Chapter");
    // The reference sits two numbers after its button: 204 belongs to button 202, 207 to 205, 210
    // to 208 and 213 to 211.
    EXPECT_EQ(Value(204, "mediaObjectID"), chapters[0]);
    EXPECT_EQ(Value(207, "mediaObjectID"), chapters[0]) << "every reference, not only the first";
    EXPECT_EQ(Value(210, "mediaObjectID"), chapters[2]);
    EXPECT_EQ(Value(213, "mediaObjectID"), "140") << "reported and left as it was";
    EXPECT_TRUE(Element(211)->Expanded());
}

TEST_F(RefreshTitleTest, ATitleThatCannotBeRefreshedStaysAsItWasToTheByte) {
    MediaFixture soundOnly;
    soundOnly.video = false;
    ASSERT_TRUE(MakeAviFixture(TestProgramFolder() + "/sound.avi", soundOnly));
    WriteChapterMovie("movie.avi", 3000, {0}, {}, {});
    WriteProgramFile("text.avi", "not a movie");
    WriteChapterMovie("empty.avi", 0, {}, {}, {});
    const FrameRanges two{{0, 1499}, {1500, 2999}};
    // Only the second chapter loses its frame range. The first is still good, so a refresh that
    // changed the tree chapter by chapter would leave traces before it met the error.
    const QByteArray noVideoTrack =
        RefreshProject(two, "").replace(R"(trackID="00dc" startFrame="1500" endFrame="2999")", R"(trackID="01wb")");
    const struct {
        const char* name;
        QByteArray project;
        QString message;
    } cases[] = {
        {"a missing movie", RefreshProject(two, "").replace("movie.avi", "gone.avi"), "Error geting info for file"},
        {"a file that is no movie", RefreshProject({}, "").replace("movie.avi", "text.avi"),
         "Error geting info for file"},
        {"a movie without video", RefreshProject(two, "").replace("movie.avi", "sound.avi"), "has no video"},
        {"a video without frames", RefreshProject(two, "").replace("movie.avi", "empty.avi"), "has no video"},
        {"no location", RefreshProject(two, "").replace(R"( location="movie.avi")", ""), "names no movie file"},
        {"no MediaSource",
         RefreshProject({}, "").replace(R"(<MediaSource objectID="7" mediaType="featureAvi" location="movie.avi"/>)",
                                        ""),
         "Title 6 names no movie file"},
        {"a chapter without a range", noVideoTrack, "Error in chapters. Can not found startFrame and endFrame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenProject(c.project);
        // Cleared after opening, so that the check at the end of the loop sees only what the
        // refresh does.
        Shared().FileChanged = false;
        const QByteArray before = Saved();
        const int32_t next = Project().NextObjectID;
        Dialogs().ExpectMessage(c.message);
        Refresh();
        // Checked within the loop, so that a box that did not appear is blamed on its own case.
        Dialogs().VerifyAllShown();
        EXPECT_EQ(Saved(), before);
        EXPECT_EQ(Project().NextObjectID, next);
        EXPECT_FALSE(Shared().FileChanged);
    }
}

TEST_F(RefreshTitleTest, OddProjectsAreRefreshedWithoutHarmAndOtherSelectionsDoNothing) {
    WriteChapterMovie("movie.avi", 3000, {0}, {}, {});
    // The first chapter is the title's first child; its name's lookup is gone and
    // its track's lookup names Media itself.
    OpenProject(
        RefreshProject({{0, 1499}, {1500, 2999}}, "")
            .replace(R"(<MediaSource objectID="7" mediaType="featureAvi" location="movie.avi"/>)", "")
            .replace("<!-- -> Chapter 1 -->", "")
            .replace(R"(translationLookupID="111")", R"(translationLookupID="99")")
            .replace(R"(<MediaTrack objectID="113")", R"(<MediaTrack objectID="113" translationLookupID="2")")
            .replace("</Title>", R"(<MediaSource objectID="7" mediaType="featureAvi" location="movie.avi"/></Title>)"));
    const QString before = Xml(1);
    for (int selected : {113, 110}) {  // a MediaTrack, a Chapter
        Refresh(selected);
        EXPECT_EQ(Xml(1), before);
    }
    // Refresh would select an element, so the handler is called directly to try it with no
    // selection at all.
    Project().Tree().SetSelectedItem(nullptr);
    form->mnuRefreshTitle_Click();
    EXPECT_EQ(Xml(1), before);
    EXPECT_FALSE(Shared().FileChanged);

    Refresh();
    // The old track named 2 as its lookup. Deleting whatever element has that number would take
    // Media, and the title in it, out of the project.
    EXPECT_NE(Element(2), nullptr) << "Media stays";
    EXPECT_EQ(Ranges(6), (QStringList{"0-1499", "1500-2999"}));
}
