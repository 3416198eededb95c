// Laying menus out on the canvas: buttons from their rectangles, overlays from
// their records, the menu's settings, its background and the property window.

#include "canvas/CanvasBackground.h"
#include "canvas/CanvasButtons.h"
#include "canvas/CanvasReset.h"
#include "canvas/LabelExBorder.h"
#include "canvas/MenuCanvas.h"
#include "CanvasFixture.h"
#include "overlays/TransPaint.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "project/ExtraInfo.h"
#include "support/DamagedPictures.h"
#include "support/FileEvents.h"
#include "support/MediaChunkEdits.h"
#include "support/MediaFixtures.h"
#include "support/NamesOfNoFile.h"
#include "support/TestFiles.h"

#include <functional>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>

// Opens small generated projects, selects their menu and checks what the layout puts on the
// canvas: labels and overlays, menu colours and lock, the page with its background, and the lines
// of the property window. Most tests lay out several projects in the same form, so what one menu
// leaves behind is part of what the next is checked against. Messages are queued before the layout
// that shows them. Numbered video frames let a test read from the page which frame was drawn.
class MenuLayoutTest : public CanvasTest {
protected:
    // Opening builds the tree and the click on element 10, the menu, lays it out; a second call
    // replaces the project but keeps the form and its canvas state.
    void LayOut(const QByteArray& xml) {
        OpenProject(xml);
        Click(Element(10));
    }
    PictureBox& Page() const { return *form->Picture1; }
    QSize PageSize() const { return Page().size(); }
    int ShownFrame() const { return FrameNumberOf(Page().Image()); }

    // A numbered video of 64 x 48 below the program folder, with the streams given.
    static void Video(const QString& relativePath, QStringList audio = {}, QStringList subtitles = {}) {
        MediaFixture fixture;
        // The numbers drawn into the frames are what ShownFrame reads back from the page.
        fixture.numberedFrames = true;
        fixture.audioNames = audio;
        fixture.subtitleNames = subtitles;
        MakeVideo(relativePath, fixture);
    }
};

TEST_F(MenuLayoutTest, EachButtonMenuWithARectangleGetsAButtonAndEveryOneIsCounted) {
    LayOut(MenuProject(R"(backgroundVideoID="none")",
                       Button(20, QRect(10, 20, 100, 40)) + R"(<ButtonMenu objectID="30" overlayID="none"/>)" +
                           R"(<ButtonMenu objectID="40"><MenuRectangle objectID="41" left="5" top="6" width="7")"
                           R"( height="8"/><MenuRectangle objectID="42" left="50" top="60" width="70" height="80"/>)"
                           R"(</ButtonMenu>)" +
                           Button(50, QRect(1, 2, 33, 44))));
    // Button 30 has no rectangle, so it counts towards the four but gets no label; labels 1, 2 and
    // 3 therefore stand for 20, 40 and 50.
    EXPECT_EQ(Canvas().ButtonsCount, 4);
    EXPECT_EQ(LabelTags(), QStringList({"20", "40", "50"}));
    EXPECT_EQ(Canvas().MenuButtonIDs, QStringList({"20", "40", "50"}));
    EXPECT_EQ(Label(2)->geometry(), QRect(5, 6, 7, 8)) << "the first rectangle only";
    EXPECT_EQ(Label(1)->Caption(), "20");
    EXPECT_FALSE(Label(1)->isHidden());
    EXPECT_TRUE(Overlay(1)->isHidden());
    EXPECT_EQ(Label(1)->Appearance(), 0) << "the template's look: flat";
    EXPECT_EQ(Label(1)->BorderStyle(), 1);

    Leaf(51, "width")->SetText("width 5");  // no "=": the template's width
    // Laid out again straight from the changed tree, without reopening the project. Just the width
    // falls back to the template's; left 1, top 2 and height 44 are still read from the rectangle.
    ParceMenu(*form, Element(10));
    EXPECT_EQ(Label(3)->geometry(), QRect(1, 2, CanvasLabel(*form, 0)->width(), 44));
    EXPECT_EQ(HighestCanvasIndex(*form), 3) << "the earlier buttons are gone";
}

// The template takes the button colour of the settings at start-up, so that the
// buttons of every layout (opening a menu, undo) show it before any selection.
TEST_F(MenuLayoutTest, LaidOutButtonsTakeTheButtonColourOfTheSettings) {
    for (const int32_t colour : {255, 65280}) {
        // The first pass uses the form the fixture started. The second writes the setting and then
        // starts a new form, since a form already running has taken its colour.
        if (colour != 255) {
            WriteProgramFile("Orvelline.ini", "[General]\r\ndefButtonColor=65280\r\n");
            // Cleared so that closing the old form does not ask about saving.
            Shared().FileChanged = false;
            form.reset();
            form = Start();
        }
        LayOut(ButtonsProject());
        Label1_Click(*form, 1);
        // The arrow key changes the selected button and so leaves a step that the undo can take
        // back; the undo then lays the buttons out anew, which is the second route being checked.
        Frame().HandleKeyDown(40, 0);
        UndoDo(*form);
        ASSERT_EQ(HighestCanvasIndex(*form), 3);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(Label(i)->ForeColor(), colour) << i;
    }
}

TEST_F(MenuLayoutTest, OverlaysComeFromTheButtonsRecords) {
    // Overlay 3 has a record without a Shape and falls back to this picture, so it has to be in
    // the program folder.
    CopyProgramData("overlays/rectangle_.bmp");
    LayOut(MenuProject(R"(backgroundVideoID="none")",
                       Button(20, QRect(100, 50, 80, 30)) +
                           Button(30, QRect(100, 50, 80, 30), "<Orvelline Shape='*Oval' width='5'/>") +
                           Button(40, QRect(100, 50, 80, 30), "<Orvelline width='2'/>") +
                           Button(50, QRect(100, 50, 80, 30), "<Orvelline Shape='*Rect' Position='0 0 0 0'/>")));
    EXPECT_EQ(Overlay(1)->FuncToCall(), "CreateRect") << "no record";
    EXPECT_EQ(Overlay(1)->LineWidth(), 3);
    // The default overlay reaches 6 pixels past the button on each side: 100 - 6 = 94, 50 - 6 =
    // 44, 80 + 12 = 92 and 30 + 12 = 42.
    EXPECT_EQ(Overlay(1)->geometry(), QRect(94, 44, 92, 42));
    EXPECT_EQ(Overlay(2)->FuncToCall(), "CreateOval");
    EXPECT_EQ(Overlay(2)->LineWidth(), 5);
    EXPECT_TRUE(Overlay(3)->Filename().endsWith("overlays/rectangle_.bmp")) << "no Shape";
    // A Position of four zeros puts the overlay exactly on its button.
    EXPECT_EQ(Overlay(4)->geometry(), QRect(100, 50, 80, 30));
    EXPECT_EQ(ControlTag(*Overlay(4)), "0 0 0 0");
}

TEST_F(MenuLayoutTest, TheMenuRecordSetsTheColoursItHasAndTheLock) {
    struct Case {
        const char* record;
        int32_t colors[3];
        bool locked;
    };
    // The order of the cases matters, because a colour missing from a record keeps the value of
    // the menu before: the second case changes Color2 to 22 (the fraction is dropped) and leaves 1
    // and 3. The lock is not carried over: a number other than 0 sets it, and no record clears it.
    // The last record lacks its closing bracket, so neither its Color1 of 5 nor its lock is taken.
    const Case cases[] = {
        {"<Orvelline Color1='1' Color2='2' Color3='3' lock='-1'/>", {1, 2, 3}, true},
        {"<Orvelline Color2='22.5' lock='0'/>", {1, 22, 3}, false},
        {"<Orvelline lock='7'/>", {1, 22, 3}, true},
        {"", {1, 22, 3}, false},
        {"<Orvelline Color1='5' lock='-1'", {1, 22, 3}, false},
    };
    for (const Case& c : cases) {
        LayOut(MenuProject(R"(backgroundVideoID="none")", Button(20, QRect(1, 1, 9, 9)), {}, c.record));
        EXPECT_EQ(Canvas().MenuColor1, c.colors[0]) << c.record;
        EXPECT_EQ(Canvas().MenuColor2, c.colors[1]) << c.record;
        EXPECT_EQ(Canvas().MenuColor3, c.colors[2]) << c.record;
        EXPECT_EQ(form->ToolbarPicButton("lock")->isChecked(), c.locked) << c.record;
    }
}

TEST_F(MenuLayoutTest, TheBackgroundVideoSetsThePageItsFrameAndTheStreamCount) {
    Video("menus/two.avi", {"A1", "A2"}, {"SUBTITLE 1"});
    Video("menus/one.avi", {"A1"});
    Video("menus/plain.avi");
    struct Case {
        const char* location;
        const char* frame;
        int shown;
        int streams;
    };
    // The stream count does not grow with the tracks: two audio tracks and a subtitle give 2, one
    // audio track gives 2, and video alone gives 1. A frame that is missing, negative or no number
    // shows frame 0, and 6.5 shows frame 6.
    const Case cases[] = {
        {"menus\\two.avi", "3", 3, 2},     {"menus\\one.avi", "", 0, 2},      {"menus\\plain.avi", "-1", 0, 1},
        {"menus\\plain.avi", "abc", 0, 1}, {"menus\\plain.avi", "6.5", 6, 1},
    };
    for (const Case& c : cases) {
        // An empty frame stands for a menu with no record, not for a record with an empty
        // attribute.
        const QString record = *c.frame ? QString("<Orvelline frame='%1'/>").arg(c.frame) : QString();
        LayOut(MenuProject(R"(backgroundVideoID="5")", Button(20, QRect(1, 1, 9, 9)), c.location, record));
        EXPECT_EQ(PageSize(), QSize(64, 48)) << c.location;
        EXPECT_EQ(ShownFrame(), c.shown) << c.location << " " << c.frame;
        EXPECT_EQ(Canvas().MenuStreamCount, c.streams) << c.location;
        EXPECT_EQ(Canvas().MenuBackgroundFile, TestProgramFolder() + "/" + PathFromLocation(c.location));
        // The menu names track 5, and the track in turn names source 4, which holds the file's
        // location.
        EXPECT_EQ(Canvas().MenuVideoTrackNode.Get(), Element(5));
        EXPECT_EQ(Canvas().MenuVideoSourceNode.Get(), Element(4));
    }
    EXPECT_EQ(MenuLine(8), "2");
    EXPECT_EQ(MenuLine(9), "7");
}

// While a run remembers the backgrounds it showed, a frame shown again is
// drawn as before without reading the file, until the file's size or time
// changes; without the memory every showing reads the file.
TEST_F(MenuLayoutTest, ARunShowsItsBackgroundsAgainUntilTheirFileChanges) {
    Video("menus/plain.avi");
    const QString file = TestProgramFolder() + "/menus/plain.avi";
    // Each call opens a new project, so a picture shown again cannot simply be the last layout
    // left standing.
    const auto show = [&](int frame) {
        LayOut(MenuProject(R"(backgroundVideoID="5")", Button(20, QRect(1, 1, 9, 9)), "menus\\plain.avi",
                           QString("<Orvelline frame='%1'/>").arg(frame)));
        EXPECT_EQ(PageSize(), QSize(64, 48)) << frame;
        return ShownFrame();
    };
    // The decoder becomes unknown while the file keeps its size and, unless asked, its time.
    const auto spoil = [&](bool keepTime) {
        // Read before the patch, because writing to the file changes its time.
        const QDateTime modified = QFileInfo(file).lastModified();
        // The 8 skips the chunk's name and length, and 16 is the place of the compression code in
        // the bitmap header that follows. Four bytes are overwritten in place, so the file's size
        // stays the same.
        ASSERT_TRUE(PatchFileUint32(file, FindInFile(file, "strf") + 8 + 16, 0x51515151));
        QFile touched(file);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        // Set explicitly in both cases: either the old time, which hides the change, or one two
        // seconds later, which differs clearly from it.
        touched.setFileTime(keepTime ? modified : modified.addSecs(2), QFileDevice::FileModificationTime);
    };
    const QString noDecoder = "No suitable decompressor found for this video stream!";
    {
        // Backgrounds are remembered for as long as this object lives, hence the block around it.
        BackgroundMemory memory;
        EXPECT_EQ(show(3), 3);
        // A deep copy, so that drawing the next frames on the page cannot change the picture kept
        // for comparison.
        const QImage decoded = Page().Image().copy();
        EXPECT_EQ(show(5), 5);
        // From here the file can no longer be decoded, so frames 3 and 5 can be shown again just
        // from memory.
        spoil(true);
        EXPECT_EQ(show(3), 3) << "remembered";
        EXPECT_EQ(Page().Image(), decoded);
        EXPECT_EQ(show(5), 5) << "remembered";
        // The new time makes the remembered frames stale; the file is read again and the missing
        // decoder is reported.
        spoil(false);
        Dialogs().ExpectMessage(noDecoder);
        show(3);
        Dialogs().VerifyAllShown();
    }
    // A fresh video replaces the spoilt one, so that the next failure comes from the spoiling
    // below.
    Video("menus/plain.avi");
    EXPECT_EQ(show(4), 4);
    // Size and time are kept as in the remembered case, yet the message is due now, because
    // without the memory the file is read again.
    spoil(true);
    Dialogs().ExpectMessage(noDecoder);
    show(4);
    Dialogs().VerifyAllShown();
    EXPECT_FALSE(Canvas().ShownBackgrounds) << "nothing is kept after the run";
}

TEST_F(MenuLayoutTest, AJpgInAnyLetterCaseIsAPictureAtItsOwnSize) {
    QImage picture(50, 40, QImage::Format_RGB32);
    picture.fill(QColor(0, 128, 255));
    QDir().mkpath(TestProgramFolder() + "/menus");
    WriteTestPicture(TestProgramFolder() + "/menus/MENU.JPG", picture, "JPG");
    LayOut(MenuProject(R"(backgroundVideoID="5")", Button(20, QRect(1, 1, 9, 9)), "menus\\MENU.JPG"));
    EXPECT_EQ(PageSize(), QSize(50, 40));
    EXPECT_EQ(Canvas().MenuStreamCount, 1);
    const QColor middle(Page().Image().pixel(25, 20));
    // JPEG compression is lossy, so the colour is compared within 8 steps.
    EXPECT_NEAR(middle.blue(), 255, 8);
    EXPECT_NEAR(middle.red(), 0, 8);
}

// A JPEG that lacks only its end marker, every row of which its data give, is
// drawn as a whole one is.
TEST_F(MenuLayoutTest, AJpegThatLacksOnlyItsEndMarkerIsShown) {
    const QByteArray open = JpegWithoutItsEndMarker(64, 48);
    // FF D9 is the JPEG end marker. Both files hold the same picture data, so their drawings must
    // match pixel for pixel.
    WriteProgramFile("whole.jpg", open + "\xFF\xD9");
    LayOut(MenuProject(R"(backgroundVideoID="5")", Button(20, QRect(1, 1, 9, 9)), "whole.jpg"));
    const QImage whole = Page().Image();
    // Clears the page, so that the first picture left standing cannot pass for the second.
    Page().Cls();
    WriteProgramFile("open.jpg", open);
    LayOut(MenuProject(R"(backgroundVideoID="5")", Button(20, QRect(1, 1, 9, 9)), "open.jpg"));
    EXPECT_EQ(PageSize(), QSize(64, 48));
    EXPECT_EQ(Page().Image(), whole);
}

TEST_F(MenuLayoutTest, MissingOrUnreadableBackgroundsAreReportedAndTheLayoutGoesOn) {
    Video("menus/plain.avi");
    // A good background comes first to give the page a size of 64 x 48, which the failures below
    // can then be seen to keep or change.
    LayOut(MenuProject(R"(backgroundVideoID="5")", Button(20, QRect(1, 1, 9, 9)), "menus\\plain.avi"));

    Dialogs().ExpectMessage(
        "File not found\r\n'D:/m.avi'\r\nIs used for menu background. Assume that streams in file is 2");
    LayOut(MenuProject(R"(backgroundVideoID="5")", Button(20, QRect(1, 1, 9, 9)), "D:\\m.avi"));
    // The 2 is the assumed count that the message announces, as there is no file to count in.
    EXPECT_EQ(Canvas().MenuStreamCount, 2);
    EXPECT_EQ(Canvas().MenuBackgroundFile, "D:/m.avi");  // read from the project as a path
    EXPECT_EQ(PageSize(), QSize(64, 48)) << "the page keeps its size";
    EXPECT_EQ(LabelTags(), QStringList({"20"}));

    WriteProgramFile("broken.jpg", "not a picture");
    Dialogs().ExpectMessage("There was an error working with the file:");
    LayOut(MenuProject(R"(backgroundVideoID="5")", Button(20, QRect(1, 1, 9, 9)), "broken.jpg"));
    // An unreadable picture still counts as one stream, unlike the missing file above with its 2.
    EXPECT_EQ(Canvas().MenuStreamCount, 1);

    WriteProgramFile("broken.avi", "not a movie");
    // Three messages are due for one broken video. Unlike a missing file or a broken picture, it
    // leaves an empty page and a count of 0, and the button is still laid out.
    Dialogs()
        .ExpectMessage("Error geting info for file")
        .ExpectMessage("There was an error working with the file:")
        .ExpectMessage("Error geting info for file '");
    LayOut(MenuProject(R"(backgroundVideoID="5")", Button(20, QRect(1, 1, 9, 9)), "broken.avi"));
    EXPECT_EQ(PageSize(), QSize(0, 0));
    EXPECT_EQ(Canvas().MenuStreamCount, 0);
    EXPECT_EQ(LabelTags(), QStringList({"20"}));
}

// A background whose name leads to a named pipe, a device, a socket or a folder
// says what it leads to, without waiting on it; a name that leads nowhere is
// the file not found. The layout goes on as for a missing file.
TEST_F(MenuLayoutTest, ABackgroundThatIsNoFileSaysWhatItIs) {
    std::vector<NameOfNoFile> names = MakeNamesOfNoFile(TestProgramFolder(), "background");
    names.push_back({TestProgramFolder() + "/missing.avi", "File not found"});
    // The link's target does not exist, so the link itself is there but leads nowhere, and it must
    // read like the plain missing name.
    ASSERT_TRUE(QFile::link(TestProgramFolder() + "/missing.avi", TestProgramFolder() + "/dangling.avi"));
    names.push_back({TestProgramFolder() + "/dangling.avi", "File not found"});
    for (const NameOfNoFile& name : names) {
        SCOPED_TRACE(name.path.toStdString());
        const QString told =
            name.words + "\r\n'" + name.path + "'\r\nIs used for menu background. Assume that streams in file is 2";
        Dialogs().ExpectMessage(told);
        LayOut(MenuProject(R"(backgroundVideoID="5")", Button(20, QRect(1, 1, 9, 9)), name.path));
        Dialogs().VerifyAllShown();
        ASSERT_FALSE(Dialogs().Shown().isEmpty());
        // The expectation also accepts part of a text, as the shorter ones in the tests above
        // show, so the whole message is compared here.
        EXPECT_EQ(Dialogs().Shown().last().text, told);
        EXPECT_EQ(Canvas().MenuStreamCount, 2);
        EXPECT_EQ(Canvas().MenuBackgroundFile, name.path);
        EXPECT_EQ(LabelTags(), QStringList({"20"}));
    }
}

// A background picture that cannot be read is told with why, as a document
// that cannot be read is: one of 64 GiB (a sparse file) by its size and the
// most a picture may be, before any byte of it is read; one that holds no
// picture in the reader's words; a JPEG, PNG or GIF cut short (by a copy that
// did not finish) or damaged inside, whose readers would draw the rows it
// lacks, as such; a JPEG declaring a picture past the ceiling by its size. The
// page keeps its size.
TEST_F(MenuLayoutTest, ABackgroundPictureThatCannotBeReadIsToldWithWhy) {
    // Gives the page the 64 x 48 that each failing picture below has to leave alone.
    Video("menus/plain.avi");
    LayOut(MenuProject(R"(backgroundVideoID="5")", Button(20, QRect(1, 1, 9, 9)), "menus\\plain.avi"));
    // The first half of a picture of that format, in a file named as a JPEG.
    const auto CutShort = [](const char* format) {
        return [format](const QString& path) {
            QByteArray bytes;
            // Qt reads GIF but does not write it, so this format starts from a ready-made picture
            // instead of the drawn one.
            if (QByteArray(format) == "GIF") bytes = ReadTestFile(ORVELLINE_SOURCE_DATA_DIR "/frames/DVD_Button_2.gif");
            else {
                QBuffer buffer(&bytes);
                QImage shades(160, 120, QImage::Format_RGB32);
                // The pixels vary along both axes, so the file has real picture data to lose when
                // it is halved. The blue part x ^ y stays within a byte, as x is at most 159 and y
                // at most 119.
                for (int y = 0; y < shades.height(); ++y)
                    for (int x = 0; x < shades.width(); ++x) shades.setPixel(x, y, qRgb(x, y, x ^ y));
                if (!buffer.open(QIODevice::WriteOnly) || !shades.save(&buffer, format)) return false;
            }
            WriteTestFile(path, bytes.left(bytes.size() / 2));
            return true;
        };
    };
    struct Case {
        QString name;
        std::function<bool(const QString&)> make;
        QString why;
    };
    // All names end in .jpg whatever the bytes are; the PNG and GIF cases show that the reason
    // names the format found in the content, not the one in the name.
    std::vector<Case> cases = {
        {"huge.jpg",
         [](const QString& path) {
             // Resizing sets the length without writing data: 64 << 30 is 68719476736 bytes, the
             // number quoted in the expected text, against a limit of 513 x 1048576 = 537919488.
             QFile file(path);
             return file.open(QIODevice::WriteOnly) && file.resize(qint64(64) << 30);
         },
         SystemErrorText(EFBIG) +
             ": 64.0\u00A0GiB (68719476736 bytes); at most 513.0\u00A0MiB (537919488 bytes) is read"},
        {"text.jpg",
         [](const QString& path) {
             WriteTestFile(path, "no picture");
             return true;
         },
         "Unsupported image format"},
        {"cut.jpg", CutShort("JPEG"), "The JPEG file ends before its picture does"},
        {"cut png.jpg", CutShort("PNG"), "The PNG file ends before its picture does"},
        {"cut gif.jpg", CutShort("GIF"), "The GIF file ends before its picture does"},
    };
    std::vector<DamagedPicture> refused = DamagedPictures();
    for (DamagedPicture& large : PicturesPastTheCeiling()) refused.push_back(std::move(large));
    for (const DamagedPicture& damaged : refused)
        cases.push_back({QString("damaged %1.jpg").arg(cases.size()),
                         [bytes = damaged.bytes](const QString& path) {
                             WriteTestFile(path, bytes);
                             return true;
                         },
                         damaged.why});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = TestProgramFolder() + '/' + c.name;
        ASSERT_TRUE(c.make(path));
        // Started after the file is made, so that making it is not among the events counted.
        FileEvents events(path);
        const QString told = "There was an error working with the file:\r\n" + path + "\r\n\r\n" + c.why;
        Dialogs().ExpectMessage(told);
        LayOut(MenuProject(R"(backgroundVideoID="5")", Button(20, QRect(1, 1, 9, 9)), c.name));
        Dialogs().VerifyAllShown();
        ASSERT_FALSE(Dialogs().Shown().isEmpty());
        EXPECT_EQ(Dialogs().Shown().last().text, told);
        EXPECT_EQ(PageSize(), QSize(64, 48));
        EXPECT_EQ(Canvas().MenuBackgroundFile, path);
        // For a file refused with the system's "too large" error, the size alone must decide: not
        // one read may have happened.
        if (c.why.startsWith(SystemErrorText(EFBIG))) { EXPECT_EQ(events.Read(), 0); }
    }
}

TEST_F(MenuLayoutTest, WithoutABackgroundThePageStaysAndIDsOfNothingAreNoBackground) {
    Video("menus/plain.avi", {"A1"});
    LayOut(MenuProject(R"(backgroundVideoID="5")", Button(20, QRect(1, 1, 9, 9)), "menus\\plain.avi"));
    ASSERT_EQ(Canvas().MenuStreamCount, 2);
    const QImage before = Page().Image();
    // The first menu names no video at all and the second names an ID that no element has; both
    // must count as having no background.
    for (const char* leaves : {R"(backgroundAudioID="none")", R"(backgroundVideoID="99")"}) {
        LayOut(MenuProject(leaves, Button(20, QRect(1, 1, 9, 9))));
        EXPECT_EQ(Page().Image(), before) << leaves;
        EXPECT_EQ(Canvas().MenuBackgroundFile, "");
        // The count of the earlier menu stays, though its file and track are forgotten.
        EXPECT_EQ(Canvas().MenuStreamCount, 2);
        EXPECT_EQ(Canvas().MenuVideoTrackNode.Get(), nullptr) << leaves;
    }
    QByteArray noSource = MenuProject(R"(backgroundVideoID="5")", Button(20, QRect(1, 1, 9, 9)), "menus\\plain.avi");
    // Breaks the second link of the chain: track 5 is still found, but the source it names is not,
    // so the track is kept while source and file stay empty.
    noSource.replace(R"(mediaSourceID="4")", R"(mediaSourceID="98")");
    LayOut(noSource);
    EXPECT_EQ(Canvas().MenuVideoTrackNode.Get(), Element(5));
    EXPECT_EQ(Canvas().MenuVideoSourceNode.Get(), nullptr);
    EXPECT_EQ(Canvas().MenuBackgroundFile, "");
}

TEST_F(MenuLayoutTest, TheMenuPropertyWindowShowsTheMenusAttributes) {
    LayOut(MenuProject(R"(backgroundVideoID="5" backgroundAudioID="none" startingMenuItemID="20" )"
                       R"(enterAction="" exitAction="" menuType="title" menuName="Main")",
                       Button(20, QRect(1, 1, 9, 9)), "menus\\gone.avi"));
    // The "?" makes a track missing from the list fail the comparison instead of passing as an
    // empty line.
    EXPECT_EQ(MenuLine(1), Menus().MenuTrackItems.Item("5").value_or("?"));
    EXPECT_EQ(MenuLine(3), "20");
    EXPECT_EQ(MenuLine(6), "title");
    EXPECT_EQ(MenuLine(7), "Main");
    EXPECT_EQ(MenuLine(8), "2");
    // This menu has no type, name or starting item. The first two lines keep the old menu's text,
    // but the starting item's line is emptied.
    LayOut(MenuProject(R"(backgroundVideoID="none")", Button(20, QRect(1, 1, 9, 9))));
    EXPECT_EQ(MenuLine(6), "title") << "an attribute the menu lacks keeps the line";
    EXPECT_EQ(MenuLine(7), "Main");
    EXPECT_EQ(MenuLine(3), "");
    EXPECT_EQ(MenuLine(8), "0");
}

TEST_F(MenuLayoutTest, AMenuWithoutAVideoAddsNoButtonToAnotherMenusVideo) {
    QByteArray project = ButtonsProject();
    // The second menu gets an Action child because a menu without children is not laid out, and
    // the click on it would then leave menu 10 current.
    project.replace("</DivXMediaMenu>",
                    R"(</DivXMediaMenu><DivXMediaMenu objectID="50" backgroundAudioID="none" menuName="Other">)"
                    R"(<Action objectID="51"/></DivXMediaMenu>)");
    OpenMenu(project);
    EXPECT_EQ(ExtraInfoAttr(Element(5)->Tag(), "Buttons"), "3");
    Click(Element(50));
    // Adding a button updates the count on the current video track, so a track left over from menu
    // 10 would get the new button counted to it.
    EXPECT_EQ(Canvas().MenuVideoTrackNode.Get(), nullptr);
    AddButton(10, 10, 20, 20);
    EXPECT_EQ(ExtraInfoAttr(Element(5)->Tag(), "Buttons"), "3") << "menu 10's video keeps its count";
}

TEST_F(MenuLayoutTest, AMenuWithoutChildrenChangesNothingAndAResetEmptiesTheCanvas) {
    OpenMenu();
    // Neither a null node nor one without children may clear the canvas: menu 10 and its three
    // buttons must remain.
    ParceMenu(*form, nullptr);
    ParceMenu(*form, Leaf(10, "menuName"));  // a node without children
    EXPECT_EQ(Canvas().CurrentMenuID, 10);
    EXPECT_EQ(HighestCanvasIndex(*form), 3);
    ResetCanvas(*form);
    // Index 0 is the template, so a highest index of 0 means that no laid-out button is left.
    EXPECT_EQ(HighestCanvasIndex(*form), 0);
    EXPECT_NE(CanvasLabel(*form, 0), nullptr) << "the templates stay";
    EXPECT_EQ(Canvas().CurrentMenuID, 0);
    EXPECT_EQ(Canvas().MenuButtonIDs, QStringList());
    EXPECT_EQ(Canvas().MenuColor2, 65280) << "the colours outlive the project";
}
