// The overlay stage: "DoOverlays.bat" byte for byte, the linker files, the
// records the menu videos take from their sources, menus sharing a background,
// the input that stops the stage and how its run is judged.

#include "BuildFixture.h"

#include "canvas/CanvasState.h"
#include "divxbuild/HighlightBitmaps.h"
#include "divxbuild/OverlayBatch.h"
#include "overlays/cDIB.h"
#include "project/ExtraInfo.h"
#include "support/OverlayPixels.h"
#include "support/SecondCopy.h"

#include <sys/stat.h>

namespace {

const QByteArray kHeader =
    "ECHO OFF\r\n"
    "ECHO ***********************\r\n"
    "ECHO ** Creating OVERLAYS **\r\n"
    "ECHO ***********************\r\n"
    "ECHO ON\r\n"
    "\r\n";

// An entry of the batch; <P> stands for the program folder.
QByteArray Entry(const QByteArray& title, const QByteArray& command) {
    // Lines end in a carriage return and a line feed. The entry changes into the work folder
    // before its command, which is why linker files and outputs are named there without a path.
    return "ECHO OFF\r\n"
           "ECHO *******************************\r\n"
           "ECHO " +
           title +
           "\r\n"
           "ECHO *******************************\r\n"
           "ECHO ON\r\n"
           "\r\n"
           "cd \"<P>/tmp\"\r\n" +
           command + "\r\n\r\n\r\n";
}

// The expected entries are constants made before any test runs, so the folder is filled in only
// when a test compares them.
QByteArray WithFolder(QByteArray text) { return text.replace("<P>", AppPath().toUtf8()); }

// Menu 40 has no buttons: its command has neither a linker file nor -m and gives the background's
// own file to -v, -a and -s alike. The title carries the video track's ID, 45, and the output the
// source's, 44.
const QByteArray kMenu2Entry =
    Entry("Creating menu avi for ID 45",
          R"(DivXMux.exe -v "<P>/menus/menu2.avi" -a #1 "<P>/menus/menu2.avi" -a #2 "<P>/menus/menu2.avi" )"
          R"(-s #1 "<P>/menus/menu2.avi" -o "44_menu2.avi.divx")");
// Menu 10 has buttons, so its command takes a linker file and -m. Here too the title has the
// track's ID, 5, and the file names have the source's, 4.
const QByteArray kMenu1Entry =
    Entry("Creating overlays for ID 5",
          R"(DivXMux.exe -s linkerfile4.txt -m -v "<P>/menus/menu1.avi" -o "4_menu1.avi.divx")");

// A colour number holds red in its lowest byte: 65535 is 255 red, 255 green and no blue, the entry
// 2 here. Each bitmap gets a second of its own, number 0 at 00:00:00 and number 1 at 00:00:01.
const QByteArray kMenu1Linker =
    "0 = (0, 0, 0)\r\n"
    "1 = (255, 0, 0)\r\n"
    "2 = (255, 255, 0)\r\n"
    "3 = (255, 255, 255)\r\n"
    "\r\n"
    "SUBPALETTE (0 1 2 3)\r\n"
    "00:00:00.000\t00:00:00.000\t\"Orvelline_menu1.avi10_4_0.bmp\"\t(0 0 63 47)\r\n"
    "00:00:01.000\t00:00:01.000\t\"Orvelline_menu1.avi10_4_1.bmp\"\t(0 0 63 47)\r\n";

class OverlayBatchTest : public BuildTest {
protected:
    // The path is cleared first, so that a log shown by an earlier run is not taken for this
    // one's.
    bool RunStage() {
        shownLog.clear();
        return RunOverlayStage(*form, shownLog);
    }

    // The bitmaps of this build, then the stage.
    bool BuildOverlays() { return CreateOverlays(*form) && RunStage(); }

    // Filled by the stage with the path of the log it opened when a run failed.
    QString shownLog;
};

}  // namespace

TEST_F(OverlayBatchTest, FirstPassEntriesComeBeforeSecondPassOnesAndPauseEndsTheBatchWhenAsked) {
    OpenBuildProject();
    // The second round finds the files of the first, so it also shows that the batch is written
    // anew and not added to.
    for (const bool pause : {false, true}) {
        Settings().addPauseOverlays = pause;
        runs.clear();
        ASSERT_TRUE(BuildOverlays());
        EXPECT_EQ(WorkText("DoOverlays.bat"),
                  WithFolder(kHeader + kMenu2Entry + kMenu1Entry + (pause ? "pause\r\n" : "")));
        // One run for the whole batch, not one for each entry.
        EXPECT_EQ(runs, QStringList{Work("DoOverlays.bat")});
        EXPECT_EQ(styles.last(), WindowStyle::NormalFocus);
        EXPECT_EQ(WorkText("linkerfile4.txt"), kMenu1Linker);
        EXPECT_FALSE(FileExists(Work("linkerfile44.txt"))) << "a menu without buttons has no linker file";
    }
}

// A named pipe in the work folder under the name of the batch or of a linker
// file is replaced by the file written, never opened for writing, which would
// wait for a reader without end. In a copy of its own, so that a stage held by
// the pipe fails the test in time.
TEST_F(OverlayBatchTest, ANamedPipeUnderTheNameOfAFileItWritesIsReplaced) {
    // The first copy only starts the second and checks its result; the lines below run in the
    // second copy.
    if (!IsSecondCopy()) return ExpectPassed(*StartSecondCopy());
    OpenBuildProject();
    Settings().addPauseOverlays = false;
    HoldWorkFolder();  // the work folder made as a build makes it
    // The pipes have to be there before the stage runs, and the folder before the pipes, since
    // mkfifo makes no folders.
    for (const char* name : {"DoOverlays.bat", "linkerfile4.txt"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(Work(name)).constData(), 0600), 0) << name;
    ASSERT_TRUE(BuildOverlays());
    EXPECT_EQ(WorkText("DoOverlays.bat"), WithFolder(kHeader + kMenu2Entry + kMenu1Entry));
    EXPECT_EQ(WorkText("linkerfile4.txt"), kMenu1Linker);
}

TEST_F(OverlayBatchTest, AProjectWithoutMenuVideosGetsTheHeaderAloneAndStillRunsIt) {
    OpenBuildProject(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"/></RidUZazadOdorezi>)");
    for (const bool pause : {false, true}) {
        Settings().addPauseOverlays = pause;
        ASSERT_TRUE(RunStage());
        EXPECT_EQ(WorkText("DoOverlays.bat"), kHeader + (pause ? "pause\r\n" : ""));
    }
    // The list is not cleared between the rounds, so two means that a batch of nothing but its
    // header is run each time.
    EXPECT_EQ(runs.size(), 2);
    // Still one after two runs: the second uses the element the first one made.
    EXPECT_TRUE(Project().GetAllNodesInNode(Element(2), "menutracks").size() == 1) << "MenuTracks is made";
}

TEST_F(OverlayBatchTest, LinkerFilesListTheBitmapsOfThisBuildUpToTheButtonCountAndStopAtAGap) {
    OpenBuildProject();
    OverlayEntry entry;
    entry.menuID = "10";
    entry.fileID = "4";
    entry.sourceFileName = "menu1.avi";
    // Sets up the bitmaps of the given numbers, each with a file and its entry in HighlightRects,
    // after removing those of the step before. Two letters are enough content, since the lines
    // checked here hold only times, names and rectangles.
    auto bitmaps = [&](std::initializer_list<int> numbers) {
        for (const QString& name : QDir(WorkFolder()).entryList({"*.bmp"})) QFile::remove(Work(name));
        DivXBuild().HighlightRects.clear();
        for (const int n : numbers) {
            WriteTestFile(Work(HighlightBitmapName("menu1.avi", "10", "4", QString::number(n))), "BM");
            DivXBuild().HighlightRects.insert(HighlightRectKey("10", "4", QString::number(n)), "(0 0 9 9)");
        }
    };
    // Cuts off the four colours, the blank line and SUBPALETTE, six lines in all, and the empty
    // piece after the last line end. With three bitmaps the split gives 10 pieces, and 10 minus 7
    // leaves the 3.
    auto bitmapLines = [&] {
        QStringList lines = QString::fromUtf8(WorkText("linkerfile4.txt")).split("\r\n");
        return lines.mid(6, lines.size() - 7);
    };
    entry.buttons = 3;
    // Numbers 3 and 4 lie beyond the count of three buttons and must stay out.
    bitmaps({0, 1, 2, 3, 4});
    EXPECT_EQ(WriteLinkerFile(entry), "linkerfile4.txt");
    EXPECT_EQ(bitmapLines(), QStringList({"00:00:00.000\t00:00:00.000\t\"Orvelline_menu1.avi10_4_0.bmp\"\t(0 0 9 9)",
                                          "00:00:01.000\t00:00:01.000\t\"Orvelline_menu1.avi10_4_1.bmp\"\t(0 0 9 9)",
                                          "00:00:02.000\t00:00:02.000\t\"Orvelline_menu1.avi10_4_2.bmp\"\t(0 0 9 9)"}));
    // Number 1 is missing, so the list ends after number 0, although number 2 exists and is within
    // the count.
    bitmaps({0, 2});
    WriteLinkerFile(entry);
    EXPECT_EQ(bitmapLines().size(), 1);
    bitmaps({});
    WriteLinkerFile(entry);
    EXPECT_EQ(bitmapLines(), QStringList()) << "the palette alone";
    bitmaps({0});
    // Number 1 gets a file but no entry in HighlightRects, and that entry is what tells this
    // build's bitmaps from older ones.
    WriteTestFile(Work(HighlightBitmapName("menu1.avi", "10", "4", "1")), "BM");
    WriteLinkerFile(entry);
    EXPECT_EQ(bitmapLines().size(), 1) << "a bitmap an earlier build left is not this build's";
}

TEST_F(OverlayBatchTest, LinkerColoursComeFromTheMenuAndAColourItLacksStaysTheWorkingOne) {
    QByteArray xml = BuildProject();
    // Color2 is left out, while Color3 is given as 0, which is a colour, black, and not a missing
    // value. Color1 is 0xFF0000, which is pure blue because red lies in the lowest byte.
    xml.replace(R"(<Orvelline Color1="255" Color2="65535" Color3="16777215" frame="0"/> --><ButtonMenu)",
                R"(<Orvelline Color1="16711680" Color3="0"/> --><ButtonMenu)");
    OpenBuildProject(xml);
    // 0x123456 splits into red 0x56, green 0x34 and blue 0x12, the (86, 52, 18) expected below.
    Canvas().MenuColor2 = 0x123456;
    ASSERT_TRUE(BuildOverlays());
    EXPECT_TRUE(WorkText("linkerfile4.txt")
                    .startsWith("0 = (0, 0, 0)\r\n1 = (0, 0, 255)\r\n2 = (86, 52, 18)\r\n3 = (0, 0, 0)\r\n"));
    EXPECT_EQ(Canvas().MenuColor2, 0x123456) << "the canvas's colours are put back";
}

TEST_F(OverlayBatchTest, AVideoWithoutAButtonCountTakesItsSourcesRecord) {
    QByteArray xml = BuildProject();
    // The track's record keeps its menuID and loses only the count, so a missing Buttons is enough
    // to make the stage turn to the source's record.
    xml.replace(R"(<!-- <Orvelline Buttons="2" menuID="10"/> -->)", R"(<!-- <Orvelline menuID="10"/> -->)");
    xml.replace(R"(location="menus\menu1.avi"/>)",
                R"(location="menus\menu1.avi"><!-- <Orvelline Buttons="2" menuID="10"/> --></MediaSource>)");
    OpenBuildProject(xml);
    ASSERT_TRUE(BuildOverlays());
    // The title of an entry with overlays, not that of a plain menu avi, shows that the source's
    // count of 2 was used.
    EXPECT_TRUE(WorkText("DoOverlays.bat").contains("ECHO Creating overlays for ID 5"));
    EXPECT_EQ(ExtraInfo(Element(5)->Tag()).Attr("Buttons"), "2") << "the copy stays in the tree";
    // The record was put there by the stage and not by the user, so the project does not count as
    // changed.
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(OverlayBatchTest, PictureBackgroundsAreMuxedFromTheirVideoInTheWorkFolder) {
    // The second name has its extension in capitals, which has to be recognised as a picture too.
    for (const char* picture : {"sky.jpg", "MENU.JPG"}) {
        QByteArray xml = BuildProject();
        xml.replace(R"(menus\menu2.avi)", picture);
        OpenBuildProject(xml);
        // The test makes only the video and no picture, so the stage has to work from the file in
        // the work folder.
        MakeVideo(QString("tmp/44_") + picture + ".avi");
        ASSERT_TRUE(RunStage());
        EXPECT_TRUE(WorkText("DoOverlays.bat")
                        .contains(WithFolder("DivXMux.exe -v \"<P>/tmp/44_" + QByteArray(picture) + ".avi\" -a #1 ")))
            << picture;
        // The output is named after the picture, without the .avi of the video it is muxed from.
        EXPECT_TRUE(WorkText("DoOverlays.bat").contains("-o \"44_" + QByteArray(picture) + ".divx\""));
    }
}

TEST_F(OverlayBatchTest, TheBackgroundAudioIsAddedWhenItsFileExists) {
    // In turn: a track whose file exists, no audio with the word in capitals, a track whose file
    // is missing, and a track the project does not have. The last three leave the audio out
    // without stopping the stage.
    const struct {
        const char* audioID;
        const char* location;
        bool added;
    } cases[] = {{"48", R"(menus\menu2.avi)", true},
                 {"NONE", R"(menus\menu2.avi)", false},
                 {"48", R"(menus\gone.wav)", false},
                 {"99", R"(menus\menu2.avi)", false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.audioID) + " " + test.location);
        QByteArray xml = BuildProject();
        xml.replace(R"(backgroundVideoID="5" backgroundAudioID="none")",
                    QByteArray(R"(backgroundVideoID="5" backgroundAudioID=")") + test.audioID + "\"");
        // The audio is found in two steps: backgroundAudioID leads to track 48, and its
        // mediaSourceID to the location of source 47.
        xml.replace("</MenuTracks>",
                    QByteArray(R"(<MediaSource objectID="47" location=")") + test.location +
                        R"("/><MediaTrack objectID="48" mediaSourceID="47" type="audio"/></MenuTracks>)");
        OpenBuildProject(xml);
        ASSERT_TRUE(RunStage());
        // The text runs from the space before -a to the output's name, which pins the audio's
        // place directly before -o.
        const QByteArray audio = WithFolder(R"( -a "<P>/menus/menu2.avi" -o "4_menu1.avi.divx")");
        EXPECT_EQ(WorkText("DoOverlays.bat").contains(audio), test.added);
    }
}

TEST_F(OverlayBatchTest, MenusSharingABackgroundGetMenuFilesAndLinkerFilesOfTheirOwn) {
    QByteArray xml = BuildProject();
    // Menu 40 takes menu 10's background: its video 47 and its button 50 (overlay track 53) lie on source 4.
    xml.replace(R"(backgroundVideoID="45")", R"(backgroundVideoID="47")");
    xml.replace(
        R"(</MenuTracks>)",
        R"(<MediaTrack objectID="47" mediaSourceID="4" trackID="00dc" startFrame="0" endFrame="9" type="video">)"
        R"(<!-- <Orvelline Buttons="1" menuID="40"/> --></MediaTrack>)"
        R"(<MediaTrack objectID="53" mediaSourceID="4" trackID="01sb" startFrame="0" type="subtitle">)"
        R"(<!-- <Orvelline rectID="51"/> --></MediaTrack></MenuTracks>)");
    xml.replace(
        R"(frame="0"/> --></DivXMediaMenu>)",
        R"(frame="0"/> --><ButtonMenu objectID="50" overlayID="53"><!-- <Orvelline Shape='*Rect' Position='0 0 0 0'/> -->)"
        R"(<MenuRectangle objectID="51" left="40" top="2" width="9" height="9"/></ButtonMenu></DivXMediaMenu>)");
    OpenBuildProject(xml);
    ASSERT_TRUE(BuildOverlays());
    const QByteArray batch = WorkText("DoOverlays.bat");
    EXPECT_TRUE(batch.contains(WithFolder(kMenu1Entry)));
    // Only the video ID of menu 40 was changed above, so its audio still comes from
    // menus/menu2.avi. The files carry the track's ID, 47, because those with source 4's ID belong
    // to menu 10.
    EXPECT_TRUE(batch.contains(
        WithFolder(Entry("Creating overlays for ID 47",
                         R"(DivXMux.exe -s linkerfile47.txt -m -v "<P>/menus/menu1.avi" -a "<P>/menus/menu2.avi" )"
                         R"(-o "47_menu1.avi.divx")"))))
        << "with menu 40's own background audio";
    // The bitmap's name joins the background's file name, the menu's ID, the ID used for the files
    // and the bitmap's number: menu1.avi, 40, 47 and 0.
    EXPECT_TRUE(WorkText("linkerfile47.txt").endsWith("\"Orvelline_menu1.avi40_47_0.bmp\"\t(0 0 63 47)\r\n"));
    EXPECT_EQ(WorkText("linkerfile4.txt"), kMenu1Linker) << "menu 10 keeps its own highlights";
    cDIB menu40;
    ASSERT_EQ(menu40.CreateFromBitmapFile(Work("Orvelline_menu1.avi40_47_0.bmp")), 4);
    // The linker file gives (0 0 63 47) for both menus, so only the pixels show whose button was
    // drawn. Those of index 2 must cover menu 40's rectangle 51: left 40, top 2, 9 by 9.
    EXPECT_EQ(BoxOfIndex(menu40, 2), QRect(40, 2, 9, 9));
}

TEST_F(OverlayBatchTest, InputTheStageCannotUseStopsItBeforeAnythingIsWritten) {
    // Source 98 does not exist, while 9 does but is a title's. An empty Buttons is refused, unlike
    // an absent one, which sends the stage to the source's record. The entities in the last two
    // cases become a double quote and a tab once the XML is read.
    const struct {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {R"(<MediaTrack objectID="5" mediaSourceID="4")", R"(<MediaTrack objectID="5" mediaSourceID="98")",
         "menu video track 5 names the media source \"98\", which is not among the menu tracks"},
        {R"(<MediaTrack objectID="5" mediaSourceID="4")", R"(<MediaTrack objectID="5" mediaSourceID="9")",
         "names the media source \"9\""},
        {R"(Buttons="2" menuID="10")", R"(Buttons="2" menuID="77")",
         "menu video track 5 belongs to the menu \"77\", which is not in the project"},
        {R"(Buttons="2" menuID="10")", R"(Buttons="two" menuID="10")",
         "menu video track 5 counts its buttons as \"two\", which is not a number"},
        {R"(Buttons="2" menuID="10")", R"(Buttons="" menuID="10")", "counts its buttons as \"\""},
        {R"(location="menus\menu2.avi")", R"(location="menus\m&quot;2.avi")",
         "The background of menu 40 holds a double quote"},
        {R"(location="menus\menu2.avi")", "location=\"menus\\m&#9;2.avi\"", "The background of menu 40 holds"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.message);
        QByteArray xml = BuildProject();
        // Track 45 takes its source's record, which the stage only keeps once its batch is written.
        xml.replace(R"(<!-- <Orvelline Buttons="0" menuID="40"/> -->)", "");
        // Has to come before the case's own change: once a case has altered the location of
        // menu2.avi, this text would no longer be found and source 44 would get no record.
        xml.replace(R"(location="menus\menu2.avi"/>)",
                    R"(location="menus\menu2.avi"><!-- <Orvelline Buttons="0" menuID="40"/> --></MediaSource>)");
        xml.replace(test.from, test.to);
        OpenBuildProject(xml);
        // Removed, and the runs cleared below, so that the checks speak of this case alone.
        QFile::remove(Work("DoOverlays.bat"));
        runs.clear();
        Dialogs().ExpectMessage(test.message);
        EXPECT_FALSE(RunStage());
        Dialogs().VerifyAllShown();
        EXPECT_FALSE(FileExists(Work("DoOverlays.bat")));
        EXPECT_TRUE(runs.isEmpty());
        // Track 45 started without a record, so anything here would be the copy from source 44
        // left behind by a stage that stopped.
        EXPECT_EQ(Element(45)->Tag(), "") << "the tree is as it was";
    }
}

TEST_F(OverlayBatchTest, ARunThatFailsOrLeavesNoMenuFileStopsTheBuildNamingLineAndLog) {
    OpenBuildProject();
    runAnswer = {false,
                 14,
                 1,
                 "DivXMux.exe",
                 "DivXMux.exe ended with exit code 1",
                 Work("DoOverlays.log"),
                 "cannot write the log x.log",
                 "missing input: x"};
    WriteTestFile(Work("DoOverlays.log"), "transcript");
    Dialogs().ExpectMessage(
        "Creating overlays failed at line 14 of " + Work("DoOverlays.bat") +
        ":\r\nDivXMux.exe ended with exit code 1: missing input: x\r\n\r\nThe log: " + Work("DoOverlays.log"));
    EXPECT_FALSE(BuildOverlays());
    EXPECT_EQ(opened, QStringList{Work("DoOverlays.log")});
    // The stage also hands the path to its caller, besides opening the log.
    EXPECT_EQ(shownLog, Work("DoOverlays.log"));

    runAnswer = Succeeded();
    writeOutputs = false;
    opened.clear();
    Dialogs().ExpectMessage("failed at line 14 of " + Work("DoOverlays.bat") +
                            ":\r\nno file was made: " + Work("44_menu2.avi.divx"));
    EXPECT_FALSE(BuildOverlays());

    // The muxer's own log beside a menu file it made tells of a failure.
    SetRunAndWaitRecorder([](const QString&, WindowStyle) {
        // Both menu files are made, so only the log can stop the build. Its name is the menu
        // file's with .log in place of .divx.
        for (const char* name : {"44_menu2.avi.divx", "4_menu1.avi.divx"}) WriteTestFile(WorkFile(name), "x");
        WriteTestFile(WorkFile("4_menu1.avi.log"), "unreadable stream: menu1.avi: no video\n");
        return Succeeded();
    });
    Dialogs().ExpectMessage("failed at line 24 of " + Work("DoOverlays.bat") +
                            ":\r\nthe muxer reported: unreadable stream: menu1.avi: no video");
    EXPECT_FALSE(BuildOverlays());
    EXPECT_EQ(opened.last(), Work("4_menu1.avi.log"));
}
