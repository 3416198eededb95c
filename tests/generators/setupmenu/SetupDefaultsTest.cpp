/*
 * Runs the setup window against different contents of the SetupMenu section in the settings file:
 * no settings, settings saved by another window, and hand-written text with broken values. A
 * window reads the section while it loads, so a test that supplies settings writes the file before
 * it first asks for Window(). mnuSetSettings_Click goes the other way and writes the labels and
 * the editor's page state, which the tests check in the file itself and through a second window.
 */
#include "generators/pageeditor/MenuVideoMaking.h"
#include "generators/setupmenu/SetupFixture.h"

#include "platform/profile.h"
#include "project/ExtraInfo.h"
#include "project/ProjectTree.h"
#include "support/CommaLocale.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

namespace {

QString SettingsFile() { return TestProgramFolder() + "/Orvelline.ini"; }

// An absent key reads as <missing>, so a comparison with an empty text proves that the key was
// written with nothing in it.
QString Stored(const QString& key) { return ReadProfileEntry(SettingsFile(), "SetupMenu", key).value_or("<missing>"); }

}  // namespace

TEST_F(SetupTest, AFirstStartWithoutSettingsHasTheDefaults) {
    frmSetup& window = Window();
    const QFont buttons = window.lA[0]->font();
    EXPECT_EQ(buttons.family(), "Arial");
    EXPECT_EQ(buttons.pointSizeF(), 12);
    EXPECT_FALSE(buttons.bold());
    EXPECT_EQ(window.lS[0]->font(), buttons);
    for (const PageLabel* label : {window.Label1, window.Label2, window.Label7, Editor().lNew[0]}) {
        EXPECT_EQ(label->font().pointSizeF(), 18);
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->ForeColor(), 0);
    }
    EXPECT_EQ(Editor().Page.Background.BackgroundPicture, TestProgramFolder() + "/Templates/Pictures/sky.jpg");
    EXPECT_EQ(Editor().Page.SoundForMenu, "");
    EXPECT_EQ(Editor().Page.HeadingShadow.Depth, 0);
    EXPECT_EQ(Editor().Page.FreeItemShadow.Color, 0);
    EXPECT_EQ(window.Label7->x(), (720 - 128) / 2);
    EXPECT_EQ(window.Label1->Caption(), "Audio");
}

// Every key written, then read back by a window loaded afterwards, also under a
// decimal comma: numbers keep ".", texts keep their whole length.
TEST_F(SetupTest, EveryKeyComesBackInTheNextWindow) {
    const CommaLocale comma;
    frmSetup& window = Window();
    PageState& page = Editor().Page;
    // With the slash and the extension this path has 305 characters, so a read into a shorter
    // buffer would show up as a cut path.
    const QString longPath = "/" + QString(300, 'p') + ".jpg";
    page.NameForMenu = "Setup ";
    page.Background.BackgroundPicture = longPath;
    page.SoundForMenu = "/sound/menu.wav";
    page.HeadingShadow = {0x102030, -3};
    page.FreeItemShadow = {0x405060, 5};
    QFont buttons("Courier New");
    buttons.setPointSizeF(10.5);
    buttons.setItalic(true);
    // Only the audio template is changed. Both button lists share one stored font and colour,
    // which is why the next window's lS[0] is checked for this colour.
    window.lA[0]->setFont(buttons);
    window.lA[0]->SetForeColor(0x0000FF);
    QFont captions("Times New Roman");
    captions.setPointSizeF(21);
    window.Label2->setFont(captions);  // set 2 is saved from the Subtitles heading
    window.Label2->SetForeColor(0x00FF00);
    // An empty caption with a path in the tag makes the heading a picture item. The test creates
    // no such file, yet the path must survive the save and the load.
    window.Label1->SetCaption(QString());
    window.Label1->SetTag("/missing/audio.bmp");
    window.Label1->setGeometry(11, 12, 130, 40);
    window.Label7->setGeometry(300, 370, 150, 30);
    window.lS[0]->move(400, 33);
    window.mnuSetSettings_Click();
    EXPECT_EQ(Stored("FontSize"), "10.5");
    EXPECT_EQ(Stored("TextShadowDepth2"), "-3");
    EXPECT_EQ(Stored("AudioText"), "");
    EXPECT_EQ(Stored("AudioPicture"), "/missing/audio.bmp");
    EXPECT_EQ(Stored("SubtitlePicture"), "");

    frmSetup next(*form);
    EXPECT_EQ(next.Editor->Page.NameForMenu, "Setup ");
    EXPECT_EQ(next.Editor->Page.Background.BackgroundPicture, longPath);
    EXPECT_EQ(next.Editor->Page.SoundForMenu, "/sound/menu.wav");
    EXPECT_EQ(next.Editor->Page.HeadingShadow.Color, 0x102030);
    EXPECT_EQ(next.Editor->Page.HeadingShadow.Depth, -3);
    EXPECT_EQ(next.Editor->Page.FreeItemShadow.Depth, 5);
    EXPECT_EQ(next.lA[0]->font().family(), "Courier New");
    EXPECT_EQ(next.lA[0]->font().pointSizeF(), 10.5);
    EXPECT_TRUE(next.lA[0]->font().italic());
    EXPECT_EQ(next.lS[0]->ForeColor(), 0x0000FF);
    for (const PageLabel* caption : {next.Label1, next.Label2, next.Label7}) {
        EXPECT_EQ(caption->font().family(), "Times New Roman");
        EXPECT_EQ(caption->ForeColor(), 0x00FF00);
    }
    EXPECT_EQ(next.Label1->Caption(), "");
    EXPECT_EQ(next.Label1->Tag(), "/missing/audio.bmp");
    EXPECT_EQ(next.Label1->geometry(), QRect(11, 12, 130, 40));
    EXPECT_EQ(next.Label7->geometry(), QRect(300, 370, 150, 30));
    EXPECT_EQ(next.lS[0]->pos(), QPoint(400, 33));
}

// A title's buttons are stacked downwards from the hidden template lA[0], each one height plus 15
// pixels below the last. Saving therefore stores the place one step above button 1: with a height
// of 20, a button 1 at 200 gives 200 - 20 - 15 = 165, and the next stacking puts button 1 back at
// 200.
TEST_F(SetupTest, SavingMovesTheTemplateOneRowAboveButtonOne) {
    OpenSetupProject();
    frmSetup& window = Window();
    ChooseTitle(0);
    window.lA[1]->move(70, 200);
    window.mnuSetSettings_Click();
    EXPECT_EQ(window.lA[0]->pos(), QPoint(70, 200 - window.lA[1]->height() - 15));
    EXPECT_EQ(Stored("AudioButtonLeft"), "70");
    EXPECT_EQ(Stored("AudioButtonTop"), QString::number(200 - window.lA[1]->height() - 15));
}

TEST_F(SetupTest, MissingEmptyAndBrokenKeysGiveTheirDefaultsOrZero) {
    const QString notAPicture = WriteProgramFile("broken.bmp", "not a picture");
    // Each key breaks in its own way: no value, letters, a number too large for an int, a negative
    // width, and text after a number.
    WriteTestFile(SettingsFile(),
                  "[SetupMenu]\r\nFontSize2=\r\nFontColor=abc\r\nTextShadowDepth2=\r\n"
                  "TextShadowColor3=99999999999\r\nMainWidth=-5\r\nAudioLeft=12.5px\r\n"
                  "MenuName=Mine\r\nSubtitlePicture=" +
                      notAPicture.toUtf8() + "\r\n");
    frmSetup& window = Window();
    // An empty size is no size a font takes: the heading keeps the one it had
    // (its canvas's), not the default 18, and the other headings copy it.
    EXPECT_EQ(window.Label1->font().pointSizeF(), Page().font().pointSizeF());
    // Makes sure the page's own font is not 18 as well, which would let the check above pass by
    // chance.
    EXPECT_NE(window.Label1->font().pointSizeF(), 18);
    EXPECT_EQ(window.Label2->font().pointSizeF(), window.Label1->font().pointSizeF());
    EXPECT_EQ(window.lA[0]->ForeColor(), 0);
    EXPECT_EQ(Editor().Page.HeadingShadow.Depth, 0);
    // 99999999999 does not fit an int and is held at the largest one instead of wrapping round.
    EXPECT_EQ(Editor().Page.FreeItemShadow.Color, 2147483647);
    EXPECT_EQ(window.Label7->width(), 128);
    // 12.5px reads as 12: the number at the front counts, its fraction and the letters after it do
    // not.
    EXPECT_EQ(window.Label1->x(), 12);
    EXPECT_EQ(Editor().Page.NameForMenu, "Mine ");
    // A stored picture that does not load is passed over: the caption stays.
    EXPECT_EQ(window.Label2->Caption(), "Subtitles");
    EXPECT_EQ(window.Label2->Tag(), "");
}

// The stored character set of the track buttons reaches the buttons loaded for
// a title and the text overlays made of their captions: a new overlay record
// would take 1.
TEST_F(SetupTest, TheStoredCharacterSetReachesNewTrackButtonsAndTheirTextOverlays) {
    WriteTestFile(SettingsFile(), "[SetupMenu]\r\nFontCharSet=204\r\n");
    MakeMenuVideosFromTheStills();
    OpenSetupProject();
    ChooseTitle(0);
    frmSetup& window = Window();
    ASSERT_EQ(Captions(window.lA).size() + Captions(window.lS).size(), 4);  // two audio, a subtitle and None
    for (const QList<PageLabel*>* buttons : {&window.lA, &window.lS})
        for (const PageLabel* button : *buttons) EXPECT_EQ(button->property("FontCharSet").toInt(), 204);
    SaveWindowPicture(window, "setup-page-character-set-204");
    QString name = TestProgramFolder() + "/setup";
    QString mainID;
    const QString menu = window.CreateFile(name, mainID, false);
    ASSERT_FALSE(menu.isEmpty());
    QStringList charsets;
    for (const QString& button : Project().GetAllNodesInNode(Project().Tree().Find("k" + menu), "ButtonMenu")) {
        const ExtraInfo overlay(Project().Tree().Find("k" + button)->Tag());
        // The menu also has a Main menu button, but it adds no overlay of this shape, so the list
        // below has one entry for each of the four track buttons.
        if (overlay.Attr("Shape") == "*Text") charsets << overlay.Attr("FontCharset");
    }
    EXPECT_EQ(charsets, QStringList({"204", "204", "204", "204"}));
    form->resize(1400, 900);
    ProcessPendingEvents();
    SaveWindowPicture(*form, "setup-menu-character-set-204-on-the-canvas");
}
