#include "project/ProjectWindowFixture.h"

#include "mainwindow/ProjectChecks.h"
#include "platform/avifile.h"
#include "project/TreeViewToXml.h"
#include "project/XmlToTreeView.h"
#include "support/MediaChunkEdits.h"
#include "support/MediaFixtures.h"
#include "support/NamesOfNoFile.h"

#include <QtEndian>
#include <utility>
#include <vector>

namespace {

// The hand-written project with both of its media files in the project's folder.
QByteArray CleanProject() {
    QByteArray text = HandWrittenProject();
    text.replace("C:\\menus\\menu.avi", "menus\\menu.avi");
    return text;
}

// The clean project with each (from, to) replaced once.
QByteArray WithFaults(std::initializer_list<std::pair<const char*, const char*>> faults) {
    QByteArray text = CleanProject();
    for (const auto& [from, to] : faults) {
        EXPECT_TRUE(text.contains(from)) << from;
        text.replace(from, to);
    }
    return text;
}

// The clean project without the element of that name and its content.
QByteArray WithoutElement(const QByteArray& name) {
    QByteArray text = CleanProject();
    const QByteArray end = "</" + name + ">";
    const qsizetype from = text.indexOf("<" + name + " "), to = text.indexOf(end) + end.size();
    return text.remove(from, to - from);
}

// A project with its faults and the messages they get before the summary.
struct FaultCase {
    const char* what;
    QByteArray project;
    QStringList messages;
};

}  // namespace

class ProjectChecksTest : public ProjectWindowTest {
protected:
    void SetUp() override {
        ProjectWindowTest::SetUp();
        ASSERT_TRUE(MakeAviFixture(Folder() + "/movie.avi", MediaFixture{}));
        WriteProject("menus/menu.avi", "RIFF");
        WriteProject(".hidden.avi", "RIFF");
    }

    // Loads the project as opening does, without reading its movie (the menu's is a stand-in).
    static void OpenProject(const QByteArray& text) {
        Shared().ProjectPath = WriteProject("project.xml", text);
        ASSERT_TRUE(LoadXmlFileToTree(Shared().ProjectPath, Project().Tree()));
    }

    // Runs the checks, answering each message; the messages shown, in order.
    QStringList Check(bool showMessage, bool& result, qsizetype expectedMessages) {
        for (qsizetype i = 0; i < expectedMessages; ++i) Dialogs().ExpectMessage(QString());
        const qsizetype before = Dialogs().Shown().size();
        result = CheckForErrors(*form, showMessage);
        QStringList texts;
        for (const DialogRequest& shown : Dialogs().Shown().mid(before)) {
            EXPECT_EQ(shown.title, "Orvelline");
            EXPECT_EQ(shown.style, vbOKOnly);
            texts << shown.text;
        }
        return texts;
    }

    static QString Folder() { return TestProgramFolder(); }

    // Each project gets exactly its messages, then the summary; the result tells whether there were any.
    template <size_t N>
    void ExpectEach(const FaultCase (&cases)[N]) {
        for (const FaultCase& c : cases) {
            SCOPED_TRACE(c.what);
            OpenProject(c.project);
            bool result = false;
            QStringList expected = c.messages;
            expected << (c.messages.isEmpty() ? "Checking complete with no errors" : "Checking complete with errors");
            EXPECT_EQ(Check(true, result, expected.size()), expected);
            EXPECT_EQ(result, c.messages.isEmpty());
            Dialogs().VerifyAllShown();
        }
    }
};

TEST_F(ProjectChecksTest, EachFaultGetsItsMessagesInOrder) {
    const QString notFile = "Can not find file \r\n";
    const FaultCase cases[] = {
        {"clean", CleanProject(), {}},
        {"none and empty references pass",
         WithFaults({{"rootMenuID=\"none\"", "rootMenuID=\"\""},
                     {"selectAction=\"23\"", "selectAction=\"23\" upAction=\"NONE\""}}),
         {}},
        {"selectAction none fails the menu test only",
         WithFaults({{"selectAction=\"23\"", "selectAction=\"none\""}}),
         {"Missing selectAction in button 19"}},
        {"012 matches 12", WithFaults({{"mediaObjectID=\"12\"", "mediaObjectID=\"012\""}}), {}},
        {"abc reports 0",
         WithFaults({{"titleID=\"6\"", "titleID=\"abc\""}}),
         {"Error while checking at node PlayAction (24). ID not found 0"}},
        {"beyond 64 bits matches nothing",
         WithFaults({{"titleID=\"6\"", "titleID=\"1e30\""}}),
         {"Error while checking at node PlayAction (24). ID not found 1E+30"}},
        {"trackIDs are never looked up",
         WithFaults({{"sourceTrackID=\"none\" trackID=\"00dc\" startFrame=\"0\" endFrame=\"500\"",
                      "sourceTrackID=\"77\" trackID=\"88\" startFrame=\"0\" endFrame=\"500\""}}),
         {}},
        {"any name ending in id is a reference",
         WithFaults({{"strn=\"Audio 1\"", "strn=\"Audio 1\" madeUpId=\"40\""}}),
         {"Error while checking at node MediaTrack (11). ID not found 40"}},
        {"startingMenuID naming a button",
         WithFaults({{"startingMenuID=\"18\"", "startingMenuID=\"19\""}}),
         {"Type of startingMenuID in Language Menu 17 is not valid. Required DivXMediaMenu, current ButtonMenu"}},
        {"missing startingMenuID",
         WithFaults({{"startingMenuID=\"18\"", "startingMenuID=\"none\""}}),
         {"Missing startingMenuID in Language Menu 17"}},
        {"exitAction naming a rectangle",
         WithFaults({{"exitAction=\"22\"", "exitAction=\"20\""}}),
         {"Type of exitAction in menu 18 is not valid. Required Action, current MenuRectangle"}},
        {"selectAction naming a deleted element",
         WithFaults({{"selectAction=\"23\"", "selectAction=\"99\""}}),
         {"Error while checking at node ButtonMenu (19). ID not found 99", "Missing selectAction in button 19"}},
        {"a deleted rectID",
         WithFaults({{"rectID='20'", "rectID='57'"}}),
         {"Error while checking at ID 0057 in extra info used by Orvelline"}},
        {"an empty rectID names 0",
         WithFaults({{"rectID='20'", "rectID=''"}}),
         {"Error while checking at ID 0000 in extra info used by Orvelline"}},
        {"a deleted menuID",
         WithFaults({{"menuID='18'", "menuID='99'"}}),
         {"Error while checking at ID 0099 in extra info used by Orvelline"}},
        {"a comment that is not extra info is a leaf like any",
         WithFaults({{"<Orvelline rectID='20'/>", "<Orvelline rectID='57'"}}),
         {"Error while checking at node MediaTrack (21). ID not found 0"}},
        {"a relative location shown resolved",
         WithFaults({{"location=\"movie.avi\"", "location=\"movies\\missing.avi\""}}),
         {notFile + Folder() + "/movies/missing.avi\r\nIs used as MediaSource in title 6"}},
        {"a folder",
         WithFaults({{"location=\"movie.avi\"", "location=\"menus\""}}),
         {notFile + Folder() + "/menus\r\nIs used as MediaSource in title 6"}},
        {"a hidden file",
         WithFaults({{"location=\"movie.avi\"", "location=\".hidden.avi\""}}),
         {notFile + Folder() + "/.hidden.avi\r\nIs used as MediaSource in title 6"}},
        {"another machine's drive path",
         WithFaults({{"location=\"movie.avi\"", "location=\"C:\\movies\\a.avi\""}}),
         {notFile + "C:/movies/a.avi\r\nIs used as MediaSource in title 6"}},
        {"a menu source is named by its menu",
         WithFaults({{"location=\"menus\\menu.avi\"", "location=\"menus\\gone.avi\""}}),
         {notFile + Folder() + "/menus/gone.avi\r\nIs used as MediaSource in menu 18"}},
        {"the source's own menuID comes first",
         WithFaults({{"location=\"menus\\menu.avi\"/>",
                      "location=\"menus\\gone.avi\"><!-- <Orvelline menuID='17'/> --></MediaSource>"}}),
         {notFile + Folder() + "/menus/gone.avi\r\nIs used as MediaSource in menu 17"}},
        {"a menu source no track names",
         WithFaults({{"location=\"menus\\menu.avi\"", "location=\"menus\\gone.avi\""},
                     {"<Orvelline Buttons='1' menuID='18'/>", "<Orvelline Buttons='1'/>"}}),
         {notFile + Folder() + "/menus/gone.avi\r\nIs used as MediaSource in menu ???"}},
    };
    ExpectEach(cases);
}

// A title's movie that is there but cannot be read is told with the reader's
// reason: an index that names chunks where the file holds none, or a stream's
// chunks out of the order the file holds them, is refused; an index counting
// from the file's start, an OpenDML index and one that names the streams'
// chunks one stream after another are not, nor a DivX subtitle stream of any
// name, whose rate FFmpeg's writer declares as 0/0.
TEST_F(ProjectChecksTest, ATitleWhoseMovieCannotBeReadIsToldWithTheReason) {
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        QString reason = {};  // the start of the reader's reason; empty for a movie that reads
        QString middle = {};  // what the reason holds after its start
    } movies[] = {
        {"from file start.avi",
         [](const QString& path) {
             return MakeAviFixture(path, MediaFixture{}) && RewriteIdx1Offsets(path, Idx1Offsets::FromFileStart);
         }},
        {"opendml.avi", [](const QString& path) { return MakeOpenDmlFixture(path, MediaFixture{}, 2); }},
        {"zero.avi",
         [](const QString& path) {
             return MakeAviFixture(path, MediaFixture{}) && RewriteIdx1Offsets(path, Idx1Offsets::Zero);
         },
         "the index names chunk 00dc of "},
        {"random.avi",
         [](const QString& path) {
             return MakeAviFixture(path, MediaFixture{}) && RewriteIdx1Offsets(path, Idx1Offsets::Random);
         },
         "the index names chunk 00dc of "},
        {"subtitle named otherwise.avi",
         [](const QString& path) {
             MediaFixture fixture;
             fixture.subtitleNames = {"English"};
             return MakeAviFixture(path, fixture);
         }},
        {"stream after stream.avi",
         [](const QString& path) {
             return MakeAviFixture(path, MediaFixture{}) && ReorderIdx1(path, Idx1Order::StreamAfterStream);
         }},
        {"shuffled.avi",
         [](const QString& path) {
             return MakeAviFixture(path, MediaFixture{}) && ReorderIdx1(path, Idx1Order::Shuffled);
         },
         "the index names chunk ", " out of order: its stream's entry before it names chunk "},
        {"reversed.avi",
         [](const QString& path) {
             return MakeAviFixture(path, MediaFixture{}) && ReorderIdx1(path, Idx1Order::Reversed);
         },
         "the index names chunk ", " out of order: its stream's entry before it names chunk "},
        {"swapped.avi",
         [](const QString& path) {
             return MakeAviFixture(path, MediaFixture{}) && ReorderIdx1(path, Idx1Order::TwoFramesSwapped);
         },
         "the index names chunk 00dc of ", " out of order: its stream's entry before it names chunk 00dc of "},
        {"no movie.avi", [](const QString& path) { return WriteProject("no movie.avi", "RIFF") == path; },
         "not an AVI file"},
    };
    for (const auto& movie : movies) {
        SCOPED_TRACE(movie.name);
        const QString path = Folder() + "/" + movie.name;
        ASSERT_TRUE(movie.make(path));
        QString reason;
        EXPECT_EQ(!AviFile::Open(path, &reason), !movie.reason.isEmpty());
        EXPECT_TRUE(reason.startsWith(movie.reason)) << reason.toStdString();
        EXPECT_TRUE(reason.contains(movie.middle)) << reason.toStdString();
        const QByteArray location = QByteArray("location=\"") + movie.name + "\"";
        const FaultCase cases[] = {
            {"the title's movie", WithFaults({{"location=\"movie.avi\"", location.constData()}}),
             movie.reason.isEmpty() ? QStringList()
                                    : QStringList{"Can not read file \r\n" + path + "\r\n" + reason +
                                                  "\r\nIs used as MediaSource in title 6"}},
        };
        ExpectEach(cases);
    }
}

// A title's movie or a menu's video whose name leads to no file (a named pipe,
// the device that never ends, a link to it, a socket) cannot be read, and is
// told so with what it is, as the readers of media tell it; a folder of that
// name is no file to find.
TEST_F(ProjectChecksTest, AMediaNameThatLeadsToNoFileIsToldWithWhatItIs) {
    for (const NameOfNoFile& name : MakeNamesOfNoFile(Folder(), "media")) {
        if (QFileInfo(name.path).isDir()) continue;
        SCOPED_TRACE(name.path.toStdString());
        const QByteArray location = "location=\"" + name.path.toUtf8() + "\"";
        const QString told =
            "Can not read file \r\n" + name.path + "\r\n" + name.words + "\r\nIs used as MediaSource in ";
        const FaultCase cases[] = {
            {"the title's movie", WithFaults({{"location=\"movie.avi\"", location.constData()}}), {told + "title 6"}},
            {"the menu's video",
             WithFaults({{"location=\"menus\\menu.avi\"", location.constData()}}),
             {told + "menu 18"}},
        };
        ExpectEach(cases);
    }
}

// A title's movie one of whose streams declares a rate FFmpeg's reader cannot
// hold, which the muxer refuses, is told with the stream in the muxer's words.
TEST_F(ProjectChecksTest, ATitleWhoseStreamDeclaresAnImpossibleRateIsToldNamingTheStream) {
    const QString path = Folder() + "/movie.avi";
    const QByteArray movie = ReadTestFile(path);
    const quint32 soundRate = qFromLittleEndian<quint32>(movie.constData() + FindInFile(path, "strh", 1) + 8 + 24);
    constexpr int kScale = 20;
    constexpr int kRate = 24;
    const struct {
        const char* what;
        int header;                                   // the stream's "strh", from 0
        std::vector<std::pair<int, quint32>> fields;  // its rate or scale, and the value it is given
        QString told;
    } streams[] = {
        {"the video's rate", 0, {{kRate, 0xFFFFFFFF}}, "its video stream #1 declares the impossible rate 4294967295/1"},
        {"the sound's scale",
         1,
         {{kScale, 0xFFFFFFFF}},
         QStringLiteral("its audio stream #1 declares the impossible rate %1/4294967295").arg(soundRate)},
        {"the video's rate and scale of 0",
         0,
         {{kRate, 0}, {kScale, 0}},
         "its video stream #1 declares the impossible rate 0/0"},
        {"the sound's scale of 0",
         1,
         {{kScale, 0}},
         QStringLiteral("its audio stream #1 declares the impossible rate %1/0").arg(soundRate)},
    };
    for (const auto& stream : streams) {
        SCOPED_TRACE(stream.what);
        WriteTestFile(path, movie);
        for (const auto& [field, value] : stream.fields)
            ASSERT_TRUE(PatchFileUint32(path, FindInFile(path, "strh", stream.header) + 8 + field, value));
        const FaultCase cases[] = {
            {"the title's movie",
             CleanProject(),
             {"Can not read file \r\n" + path + "\r\n" + stream.told + "\r\nIs used as MediaSource in title 6"}},
        };
        ExpectEach(cases);
    }
}

TEST_F(ProjectChecksTest, FrameValuesThatAreNotWholeNumbersAreReportedWithTheirTrack) {
    const QString notFrame = "Not a whole frame number from 0 to 2147483647: ";
    const FaultCase cases[] = {
        {"digits up to 32 bits",
         WithFaults({{"endFrame=\"1000\"", "endFrame=\"2147483647\""}, {"endFrame=\"500\"", "endFrame=\"0500\""}}),
         {}},
        {"a trailing point",
         WithFaults({{"startFrame=\"0\" endFrame=\"1000\"", "startFrame=\"0.\" endFrame=\"1000\""}}),
         {notFrame + "startFrame=\"0.\" in MediaTrack 8"}},
        {"letters after the number, in a chapter",
         WithFaults({{"endFrame=\"500\"", "endFrame=\"99x\""}}),
         {notFrame + "endFrame=\"99x\" in MediaTrack 13"}},
        {"a sign, on an overlay track",
         WithFaults({{"startFrame=\"0\" endFrame=\"0\"", "startFrame=\"-1\" endFrame=\"+0\""}}),
         {notFrame + "startFrame=\"-1\" in MediaTrack 21", notFrame + "endFrame=\"+0\" in MediaTrack 21"}},
        {"past 32 bits",
         WithFaults({{"endFrame=\"1000\"", "endFrame=\"2147483648\""}}),
         {notFrame + "endFrame=\"2147483648\" in MediaTrack 8"}},
        {"empty, or a range",
         WithFaults({{"endFrame=\"1000\"", "endFrame=\"\""}, {"endFrame=\"100\"", "endFrame=\"0-99\""}}),
         {notFrame + "endFrame=\"\" in MediaTrack 8", notFrame + "endFrame=\"0-99\" in MediaTrack 16"}},
    };
    ExpectEach(cases);
}

TEST_F(ProjectChecksTest, MissingPartsOfHandEditedProjectsAreReportedOrPassedOver) {
    const FaultCase cases[] = {
        {"no Media", WithFaults({{"<Media objectID=\"2\">", "<Gone objectID=\"2\">"}, {"</Media>", "</Gone>"}}), {}},
        {"no Media element at all",
         WithoutElement("Media"),
         {"Error while checking at node DivXMediaMenu (18). ID not found 16",
          "Error while checking at node ButtonMenu (19). ID not found 21",
          "Error while checking at node PlayAction (24). ID not found 6",
          "Error while checking at node PlayAction (24). ID not found 12"}},
        {"a title without its MediaSource",
         WithFaults({{"<MediaSource objectID=\"7\" mediaType=\"featureAvi\" location=\"movie.avi\"/>", ""}}),
         {"Error while checking at node MediaTrack (8). ID not found 7",
          "Error while checking at node MediaTrack (11). ID not found 7",
          "Error while checking at node MediaTrack (13). ID not found 7"}},
        {"a MediaSource without objectID",
         WithFaults({{"<MediaSource objectID=\"7\" mediaType", "<MediaSource mediaType"}}),
         {"Error while checking at node MediaTrack (8). ID not found 7",
          "Error while checking at node MediaTrack (11). ID not found 7",
          "Error while checking at node MediaTrack (13). ID not found 7"}},
        {"a missing lookup",
         WithFaults({{"<TranslationLookup objectID=\"9\"><Translation objectID=\"10\" languageCode=\"en\" "
                      "value=\"Audio 1\"/></TranslationLookup>",
                      ""}}),
         {"Error while checking at node MediaTrack (11). ID not found 9"}},
        {"a missing translation",
         WithFaults({{"<Translation objectID=\"10\" languageCode=\"en\" value=\"Audio 1\"/>", ""}}),
         {}},
        {"no LanguageMenus",
         WithoutElement("LanguageMenus"),
         {"Error while checking at ID 0018 in extra info used by Orvelline",
          "Error while checking at ID 0020 in extra info used by Orvelline"}},
    };
    ExpectEach(cases);
}

TEST_F(ProjectChecksTest, ExtraInfoThatDoesNotParseIsPassedOver) {
    OpenProject(CleanProject());
    GetNodeByKey("k21")->SetTag("<Orvelline rectID='57'");
    GetNodeByKey("k16")->SetTag("menuID=99");
    bool result = false;
    EXPECT_EQ(Check(true, result, 1), QStringList{"Checking complete with no errors"});
    EXPECT_TRUE(result);
}

TEST_F(ProjectChecksTest, AnEmptyTreeShowsNothing) {
    bool result = true;
    EXPECT_EQ(Check(true, result, 0), QStringList());
    EXPECT_FALSE(result);
}

TEST_F(ProjectChecksTest, WithoutShowMessageThereIsNoSummary) {
    OpenProject(WithFaults({{"selectAction=\"23\"", "selectAction=\"none\""}}));
    bool result = true;
    EXPECT_EQ(Check(false, result, 1), QStringList{"Missing selectAction in button 19"});
    EXPECT_FALSE(result);
    OpenProject(CleanProject());
    EXPECT_EQ(Check(false, result, 0), QStringList());
    EXPECT_TRUE(result);
}

TEST_F(ProjectChecksTest, FaultsAreShownInTheTreeAndTheProjectIsLeftAsItWas) {
    OpenProject(WithFaults({{"titleID=\"6\"", "titleID=\"abc\""},
                            {"selectAction=\"23\"", "selectAction=\"none\""},
                            {"location=\"movie.avi\"", "location=\"gone.avi\""}}));
    for (const char* key : {"k2", "k6", "k7", "k18", "k19", "k23"}) ASSERT_FALSE(GetNodeByKey(key)->Expanded()) << key;
    const QString before = TestProgramFolder() + "/before.xml", after = TestProgramFolder() + "/after.xml";
    SaveTreeToXmlFile(Project().Tree(), before, true);
    const int count = Project().Tree().Count();
    bool result = true;
    EXPECT_EQ(Check(true, result, 4).size(), 4);
    EXPECT_FALSE(result);

    // The dangling leaf's ancestors, the button and the title's source are opened.
    for (const char* key : {"k18", "k19", "k23", "k24"}) EXPECT_TRUE(GetNodeByKey(key)->Expanded()) << key;
    for (const char* key : {"k2", "k6", "k7"}) EXPECT_TRUE(GetNodeByKey(key)->Expanded()) << key;
    SaveTreeToXmlFile(Project().Tree(), after, true);
    EXPECT_EQ(ReadTestFile(after), ReadTestFile(before));
    EXPECT_EQ(Project().Tree().Count(), count);
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(ProjectChecksTest, CheckCommandRunsWithItsSummary) {
    OpenProject(CleanProject());
    form->EnableItems(true);
    Dialogs().ExpectMessage("Checking complete with no errors");
    form->Item("mnuCheck")->trigger();
}
