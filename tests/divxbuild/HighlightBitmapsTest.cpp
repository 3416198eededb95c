// The highlight bitmaps of a build: one 4-bit bitmap of the menu's frame size
// per button, its colour table, where its overlay lies, its name and its
// rectangle text, and the input that stops the build.

#include "BuildFixture.h"

#include "canvas/CanvasState.h"
#include "divxbuild/HighlightBitmaps.h"
#include "overlays/cDIB.h"
#include "platform/files.h"
#include "support/OverlayPixels.h"
#include "support/SecondCopy.h"

#include <sys/stat.h>
#include <QFile>

namespace {

// Menu 10 ("menus\menu1.avi" or another background on source 4) with button 20
// (rectangle 21 at rect, overlay track 23 at frame 0) and the button's record.
QByteArray OneButtonProject(const QString& rect, const QString& record, const QString& background = "menus\\menu1.avi",
                            const QString& menuRecord = "<Orvelline Color1='255' Color2='65535' Color3='16777215'/>") {
    // The split has to give four parts in the order left, top, width, height, as r[0] to r[3] are
    // read without a check: "8 8 20 12" puts the button at 8, 8 with a width of 20 and a height of
    // 12. All seven values go into one arg call, so a percent sign within one of them is not taken
    // for a further place to fill.
    const QStringList r = rect.split(' ');
    return QStringLiteral(
               R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"><MenuTracks objectID="3">)"
               R"(<MediaSource objectID="4" mediaType="menuAvi" location="%1"/>)"
               R"(<MediaTrack objectID="5" mediaSourceID="4" trackID="00dc" startFrame="0" endFrame="9" type="video">)"
               R"(<!-- <Orvelline Buttons="1" menuID="10"/> --></MediaTrack>)"
               R"(<MediaTrack objectID="23" mediaSourceID="4" trackID="01sb" startFrame="0" endFrame="0" type="subtitle">)"
               R"(<!-- <Orvelline rectID="21"/> --></MediaTrack>)"
               R"(</MenuTracks></Media>)"
               R"(<LanguageMenus objectID="6" languageCode="en" startingMenuID="10" rootMenuID="none">)"
               R"(<DivXMediaMenu objectID="10" backgroundVideoID="5" backgroundAudioID="none" menuType="title" menuName="M">)"
               R"(<!-- %2 --><ButtonMenu objectID="20" overlayID="23" selectAction="none">%3)"
               R"(<MenuRectangle objectID="21" left="%4" top="%5" width="%6" height="%7"/></ButtonMenu>)"
               R"(</DivXMediaMenu></LanguageMenus></RidUZazadOdorezi>)")
        .arg(background, menuRecord, record.isEmpty() ? QString() : "<!-- " + record + " -->", r[0], r[1], r[2], r[3])
        .toUtf8();
}

// The helpers read the written bitmaps back from the work folder, so the tests judge the files
// themselves and not what CreateOverlays holds in memory.
class HighlightBitmapsTest : public BuildTest {
protected:
    // The highlight bitmap as written, at 4 bits.
    static std::unique_ptr<cDIB> Bitmap(const QString& name) {
        auto dib = std::make_unique<cDIB>();
        // The call returns the bits per pixel it found. A mismatch is recorded but does not stop
        // the test, so the caller still gets a cDIB to look at.
        EXPECT_EQ(dib->CreateFromBitmapFile(WorkFile(name)), 4) << name.toStdString();
        return dib;
    }

    // The table is brought to sixteen entries, the number 4 bits can address. A shorter one is
    // filled up with 0, which is black, so tables compare entry by entry and table[3] can be read
    // without asking for the size.
    static std::vector<uint32_t> Table(const cDIB& dib) {
        std::vector<uint32_t> table;
        dib.GetColorTable(table);
        table.resize(16);
        return table;
    }

    // Every pixel that is not the background.
    static QRect Drawn(cDIB& dib) {
        // The box starts as a null rectangle, which adds nothing to a union, and grows by the box
        // of each index from 1 to 15. Index 0 is left out because it is the background. A bitmap
        // without a highlight therefore gives an empty box.
        QRect box;
        for (int index = 1; index < 16; ++index) box |= BoxOfIndex(dib, index);
        return box;
    }

    // QDir sorts by name unless told otherwise, so the result can be compared with a list written
    // in that order.
    QStringList Bitmaps() const { return QDir(WorkFolder()).entryList({"*.bmp"}, QDir::Files); }
};

// In the terms of OneButtonProject the name holds the background's file name without its folder,
// then menu 10, media source 4 and start frame 0. "10_4_0" without the file name is the key in
// HighlightRects.
const QString kMenu1Bitmap0 = "Orvelline_menu1.avi10_4_0.bmp";

}  // namespace

TEST_F(HighlightBitmapsTest, OneBitmapPerButtonInTheMenusColoursWithItsFrameRectangle) {
    OpenBuildProject();
    // A value that no menu colour here has. CreateOverlays works with the menu's colours for a
    // while, and the 1 shows at the end whether the canvas got its own back.
    Canvas().MenuColor1 = 1;
    ASSERT_TRUE(CreateOverlays(*form));
    EXPECT_EQ(Bitmaps(), QStringList({kMenu1Bitmap0, "Orvelline_menu1.avi10_4_1.bmp"}));
    // The text names the first and the last pixel, not the size: a frame of 64 by 48 gives 63 and
    // 47. Both buttons have the same text because it describes the whole bitmap.
    EXPECT_EQ(DivXBuild().HighlightRects,
              (QHash<QString, QString>{{"10_4_0", "(0 0 63 47)"}, {"10_4_1", "(0 0 63 47)"}}));
    EXPECT_EQ(Canvas().MenuColor1, 1) << "the canvas's colours are put back";

    // The table is written as 0xRRGGBB, while a menu record has red in the lowest byte. Color1 255
    // is thus 0xFF0000, Color2 65535 (0x00FFFF) is 0xFFFF00, and Color3 16777215 is white either
    // way round. They fill entries 1 to 3, after the background's blue in entry 0.
    const std::vector<uint32_t> base = {0x0000FF, 0xFF0000, 0xFFFF00, 0xFFFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto rect = Bitmap(kMenu1Bitmap0);
    EXPECT_EQ(rect->Width(), 64);
    EXPECT_EQ(rect->Height(), 48);
    EXPECT_EQ(Table(*rect), base) << "blue, the menu's three colours, black";
    EXPECT_EQ(IndexSet(*rect), (QSet<int>{0, 1, 2})) << "a rectangle: its line and its outer ring";
    EXPECT_EQ(Drawn(*rect), QRect(8, 8, 20, 12)) << "Position 0 0 0 0: the button itself";

    auto oval = Bitmap("Orvelline_menu1.avi10_4_1.bmp");
    EXPECT_EQ(IndexSet(*oval), (QSet<int>{0, 1}));
    EXPECT_FALSE(Drawn(*oval).isEmpty());
    EXPECT_TRUE(QRect(30, 18, 32, 24).contains(Drawn(*oval))) << "Position 6 6 -12 -12: 6 pixels around the button";
}

TEST_F(HighlightBitmapsTest, WhereTheHighlightLies) {
    // The first two numbers of Position are taken from the left and top, the last two from the
    // width and height. With 6 6 -12 -12 the button 8 8 20 12 becomes 8 - 6 = 2 and 20 + 12 = 32,
    // so 2 2 32 24; with 0 0 20 0 a width of 20 - 20 = 0 remains. What passes the frame of 64 by
    // 48 is cut: 50 + 20 = 70 leaves 14 pixels of width, and -4 with a width of 20 leaves 16.
    const struct {
        const char* rect;
        const char* record;
        QRect drawn;  // empty: the background alone
    } cases[] = {
        {"8 8 20 12", "", QRect(2, 2, 32, 24)},                     // no record: *Rect 6 pixels around the button
        {"8 8 20 12", "<Orvelline Shape='x", QRect(2, 2, 32, 24)},  // a broken record too
        {"50 40 20 12", "<Orvelline Shape='*Rect' Position='0 0 0 0'/>", QRect(50, 40, 14, 8)},  // cut at the edge
        {"-4 -4 20 12", "<Orvelline Shape='*Rect' Position='0 0 0 0'/>", QRect(0, 0, 16, 8)},
        {"8 8 20 12", "<Orvelline Shape='*Rect' Position='0 0 20 0'/>", QRect()},  // no width left
        {"8 8 20 12", "<Orvelline Shape='*Rect'/>", QRect()},                      // no Position: nothing drawn
        {"8 8 20 12", "<Orvelline Shape='*text' Position='0 0 0 0'/>", QRect()},   // no such generator
        {"8 8 20 12", "<Orvelline Shape='*Star' Position='0 0 0 0'/>", QRect()},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.rect) + " " + test.record);
        OpenBuildProject(OneButtonProject(test.rect, test.record));
        ASSERT_TRUE(CreateOverlays(*form));
        auto dib = Bitmap(kMenu1Bitmap0);
        EXPECT_EQ(dib->Width(), 64) << "the whole frame, whatever the highlight";
        // An empty rectangle in the table stands for a bitmap of index 0 alone. Otherwise the
        // boxes of index 1, the line, and index 2, the ring around it, are joined, as the ring
        // forms the outer edge of what is drawn.
        if (test.drawn.isEmpty()) EXPECT_EQ(IndexSet(*dib), QSet<int>{0});
        else
            EXPECT_EQ(BoxOfIndex(*dib, 1) | BoxOfIndex(*dib, 2), test.drawn);
        EXPECT_EQ(DivXBuild().HighlightRects.value("10_4_0"), "(0 0 63 47)") << "recorded even when nothing is drawn";
    }
}

TEST_F(HighlightBitmapsTest, TextHighlightsDrawTheProgramsNameWithoutAText) {
    OpenBuildProject(
        OneButtonProject("0 0 64 48", "<Orvelline Shape='*Text' Font='Arial,B' FontSize='10' Position='0 0 0 0'/>"));
    ASSERT_TRUE(CreateOverlays(*form));
    auto dib = Bitmap(kMenu1Bitmap0);
    EXPECT_EQ(IndexSet(*dib), (QSet<int>{0, 1, 2, 3})) << "text, outline 1 and the shadow 4RB";
    const QRect text = BoxOfIndex(*dib, 1);
    // A word is much wider than high, so this tells a drawn name from a single glyph or a speck
    // without depending on the exact shapes of the font.
    EXPECT_GT(text.width(), 2 * text.height()) << "\"Orvelline\" is a word, not a dot";
    EXPECT_TRUE(QRect(0, 0, 64, 48).contains(BoxOfIndex(*dib, 3)));
}

TEST_F(HighlightBitmapsTest, AnOverlayPictureKeepsItsOwnColourTableAndAMissingOneLeavesTheBackground) {
    QDir().mkpath(AppPath() + "/overlays");
    // The left ten columns have index 1 and the other ten index 3. The picture is as large as the
    // button, so at 8, 8 the two halves must come out as columns 8 to 17 and 18 to 27.
    WriteOverlayFile(AppPath() + "/overlays/Ring.bmp", 20, 12, [](int x, int) { return x < 10 ? 1 : 3; });
    OpenBuildProject(OneButtonProject("8 8 20 12", "<Orvelline Shape='Ring' Position='0 0 0 0'/>"));
    ASSERT_TRUE(CreateOverlays(*form));
    auto dib = Bitmap(kMenu1Bitmap0);
    EXPECT_EQ(BoxOfIndex(*dib, 1), QRect(8, 8, 10, 12));
    EXPECT_EQ(BoxOfIndex(*dib, 3), QRect(18, 8, 10, 12));

    OpenBuildProject(OneButtonProject("8 8 20 12", "<Orvelline Shape='Lost' Position='0 0 0 0'/>"));
    // A missing overlay picture is told but does not end the build: CreateOverlays still returns
    // true. The bitmap has the same name as the one with the ring, so finding index 0 alone also
    // shows that the file was written anew.
    Dialogs().ExpectMessage("File '" + AppPath() + "/overlays/Lost.bmp' not found");
    ASSERT_TRUE(CreateOverlays(*form));
    EXPECT_EQ(IndexSet(*Bitmap(kMenu1Bitmap0)), QSet<int>{0});
}

TEST_F(HighlightBitmapsTest, AColourTheMenuLacksKeepsThePreviousButtonsAndTheCanvasColoursComeBack) {
    // The replacements look for exact pieces of the project's text and leave it unchanged where a
    // piece is absent. Their order counts: the first finds menu 40's record by its Color2 65535
    // and puts in one without Color2. Were the last replacement made before it, that record would
    // already read 32768 and would not be found.
    QByteArray xml = BuildProject();
    // Menu 40 gets the button 50 of overlay track 53 on its own background, and no Color2.
    xml.replace(R"(<!-- <Orvelline Color1="255" Color2="65535" Color3="16777215" frame="0"/> --></DivXMediaMenu>)",
                R"(<!-- <Orvelline Color1="16711680" Color3="0"/> --><ButtonMenu objectID="50" overlayID="53">)"
                R"(<!-- <Orvelline Shape='*Rect' Position='0 0 0 0'/> -->)"
                R"(<MenuRectangle objectID="51" left="1" top="1" width="9" height="9"/></ButtonMenu></DivXMediaMenu>)");
    xml.replace(R"(</MenuTracks>)",
                R"(<MediaTrack objectID="53" mediaSourceID="44" trackID="02sb" startFrame="0" type="subtitle">)"
                R"(<!-- <Orvelline rectID="51"/> --></MediaTrack></MenuTracks>)");
    xml.replace(R"(Color2="65535" Color3="16777215" frame)", R"(Color2="32768" Color3="16777215" frame)");
    OpenBuildProject(xml);
    Canvas().MenuColor2 = 7;
    ASSERT_TRUE(CreateOverlays(*form));
    const std::vector<uint32_t> table = Table(*Bitmap("Orvelline_menu2.avi40_44_0.bmp"));
    // 16711680 is 0xFF0000 with blue in the highest byte, which the table writes as 0x0000FF. In
    // the same way menu 10's Color2 of 32768 is 0x008000, green, and it is still in place when
    // menu 40, which names no Color2, is drawn.
    EXPECT_EQ(table[1], 0x0000FFu) << "Color1 16711680 is blue";
    EXPECT_EQ(table[2], 0x008000u) << "menu 10's Color2, drawn before";
    EXPECT_EQ(table[3], 0u);
    EXPECT_EQ(Canvas().MenuColor2, 7);
}

TEST_F(HighlightBitmapsTest, PicturesGiveTheFrameSizeWhateverTheCaseOfTheirExtension) {
    ASSERT_TRUE(MakePictureFixture(AppPath() + "/sky.jpg", 720, 576, qRgb(0, 0, 200)));
    // The second picture differs in size from the first, so a width of 32 can only come from
    // reading this file. Its background is given as a full path, and the bitmap's name keeps the
    // capitals of the extension.
    ASSERT_TRUE(MakePictureFixture(AppPath() + "/MENU.JPG", 32, 24, qRgb(0, 0, 200), "JPEG"));
    OpenBuildProject(OneButtonProject("8 8 20 12", "", "sky.jpg"));
    ASSERT_TRUE(CreateOverlays(*form));
    EXPECT_EQ(Bitmaps(), QStringList{"Orvelline_sky.jpg10_4_0.bmp"});
    EXPECT_EQ(DivXBuild().HighlightRects.value("10_4_0"), "(0 0 719 575)");

    OpenBuildProject(OneButtonProject("8 8 20 12", "", AppPath() + "/MENU.JPG"));
    ASSERT_TRUE(CreateOverlays(*form));
    EXPECT_EQ(Bitmap("Orvelline_MENU.JPG10_4_0.bmp")->Width(), 32);
}

TEST_F(HighlightBitmapsTest, TracksThatLeadToNoButtonArePassedOver) {
    QByteArray xml = OneButtonProject("8 8 20 12", "");
    // Track 23 loses its record: the buttons are searched for it. Track 24 has a record without rectID.
    xml.replace(R"(<!-- <Orvelline rectID="21"/> -->)", "");
    xml.replace("</MenuTracks>", R"(<MediaTrack objectID="24" mediaSourceID="4" startFrame="1" type="subtitle">)"
                                 R"(<!-- <Orvelline other="1"/> --></MediaTrack>)"
                                 R"(<MediaTrack objectID="25" mediaSourceID="99" startFrame="2" type="Subtitle"/>)"
                                 R"(</MenuTracks>)");
    OpenBuildProject(xml);
    // Without a record on track 23 the rectangle is found from the other side: button 20 names
    // overlay 23 and holds rectangle 21. No button names track 24 and its record has no rectID, so
    // the result is empty and the track is skipped without a message.
    EXPECT_EQ(FindRectForOverlayID("23"), "21");
    EXPECT_EQ(FindRectForOverlayID("24"), "");
    ASSERT_TRUE(CreateOverlays(*form));
    EXPECT_EQ(Bitmaps(), QStringList{kMenu1Bitmap0});
}

// A background that cannot be read is named with the system's reason or what is wrong with the file.
// In a copy of its own, so that a reader that waits on the named pipe fails the test rather than holding the run.
TEST_F(HighlightBitmapsTest, InputThatCannotBeDrawnStopsTheBuildNamingIt) {
    // The first process stops here with the outcome of the copy; the rest of the test is run by
    // the copy.
    if (!IsSecondCopy()) return ExpectPassed(*StartSecondCopy());
    WriteTestFile(AppPath() + "/broken.jpg", "not a picture");
    WriteTestFile(AppPath() + "/text.avi", "not a movie either");
    ASSERT_EQ(::mkfifo(QFile::encodeName(AppPath() + "/pipe.jpg").constData(), 0600), 0);  // no writer comes
    const QString unread = "background of menu 10 cannot be read from " + AppPath();
    // The messages stand in the order they are shown. A movie background gives two, a general one
    // and then the reason, while a picture gives the reason alone. The last message serves as the
    // name of the case in a failure.
    const struct {
        QByteArray xml;
        QStringList messages;
    } cases[] = {
        {OneButtonProject("8 8 20 12", "", "menus\\gone.avi"),
         {"Error geting info for file", unread + "/menus/gone.avi: " + SystemErrorText(ENOENT)}},
        {OneButtonProject("8 8 20 12", "", "text.avi"),
         {"Error geting info for file", unread + "/text.avi: not an AVI file"}},
        {OneButtonProject("8 8 20 12", "", "gone.jpg"), {unread + "/gone.jpg: " + SystemErrorText(ENOENT)}},
        {OneButtonProject("8 8 20 12", "", "broken.jpg"), {unread + "/broken.jpg: Unsupported image format"}},
        {OneButtonProject("8 8 20 12", "", "pipe.jpg"), {unread + "/pipe.jpg: Is a named pipe (FIFO)"}},
        {OneButtonProject("8 8 20 12", "<Orvelline Shape='*Rect' Position='6 6 -12'/>"),
         {"Position \"6 6 -12\" of button 20 of menu 10 does not hold four numbers"}},
        {QByteArray(OneButtonProject("8 8 20 12", "")).replace(R"(rectID="21")", R"(rectID="77")"),
         {"overlay track 23 names the element 77"}},
        {QByteArray(OneButtonProject("8 8 20 12", ""))
             .replace("</MenuTracks>", R"(<MediaTrack objectID="24" mediaSourceID="4" startFrame="0" type="subtitle">)"
                                       R"(<!-- <Orvelline rectID="21"/> --></MediaTrack></MenuTracks>)"),
         {"overlay tracks 23 and 24 of menu 10 both have the start frame 0"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.messages.last().toStdString());
        OpenBuildProject(test.xml);
        // The canvas's colours have to come back on the failing paths too, so the mark is set
        // before each of them.
        Canvas().MenuColor3 = 5;
        for (const QString& message : test.messages) Dialogs().ExpectMessage(message);
        EXPECT_FALSE(CreateOverlays(*form));
        Dialogs().VerifyAllShown();
        EXPECT_EQ(Canvas().MenuColor3, 5);
    }
}

TEST_F(HighlightBitmapsTest, NothingWithoutAProjectAndNothingWithoutOverlayTracks) {
    // An entry of an earlier build. It has to be gone even though the call fails for want of a
    // project, so the rectangles are emptied before that is decided.
    DivXBuild().HighlightRects.insert("old", "(0 0 1 1)");
    EXPECT_FALSE(CreateOverlays(*form));
    EXPECT_TRUE(DivXBuild().HighlightRects.isEmpty());

    QByteArray xml = OneButtonProject("8 8 20 12", "");
    // The project's one subtitle track becomes a video track, so there is no highlight to draw.
    // That counts as success, unlike the missing project above.
    xml.replace(R"(type="subtitle")", R"(type="video")");
    OpenBuildProject(xml);
    EXPECT_TRUE(CreateOverlays(*form));
    EXPECT_TRUE(Bitmaps().isEmpty());
}
