/*
 * Checks how the chapter window takes its look from the ChaptersMenu section of an ini file and
 * writes it back. Chapters() makes the window on first use, so values must be in the ini before
 * that call, and CloseChapters() must come before a test can see them loaded again. One test
 * starts with nothing stored, one saves changed values and reopens the window, and one stores
 * unusable values and expects messages and fallbacks.
 */
#include "generators/chaptermenu/ChapterFixture.h"

#include "platform/app.h"
#include "platform/controls.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "support/TestFiles.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

QString SettingsFile() { return TestProgramFolder() + "/Orvelline.ini"; }

// An absent key reads as "<missing>", which keeps it apart from a key stored with an empty value,
// such as SetupText below.
QString Stored(const QString& key) {
    return ReadProfileEntry(SettingsFile(), "ChaptersMenu", key).value_or("<missing>");
}

void Store(const QString& key, const QString& value) { WriteProfileEntry(SettingsFile(), "ChaptersMenu", key, value); }

}  // namespace

TEST_F(ChapterTest, AFirstStartTakesTheBuiltInDefaults) {
    OpenChapterProject();
    frmVisualMenuForChapters& window = Chapters();
    EXPECT_EQ(window.lbl[0]->font().family(), "Arial");
    EXPECT_EQ(window.lbl[0]->font().pointSizeF(), 12);
    EXPECT_FALSE(window.lbl[0]->font().bold());
    for (PageLabel* item : {window.Label1, window.Label11, window.Label3, ChapterEditor().lNew[0]}) {
        EXPECT_EQ(item->font().pointSizeF(), 18);
        EXPECT_TRUE(item->font().bold());
    }
    EXPECT_EQ(ChapterEditor().Page.Background.BackgroundPicture, JoinPath(AppPath(), "Templates/Pictures/sky.jpg"));
    // The border's path is kept as the tag of Command3 and its pixels in picTemp, so both are
    // checked.
    EXPECT_EQ(ControlTag(*window.Command3), JoinPath(AppPath(), "frames/DVD_Button_2.gif"));
    EXPECT_FALSE(window.picTemp.isNull());
    EXPECT_EQ(window.WhatOverlay, 0);
    EXPECT_EQ(window.Text1->text(), "0");
    EXPECT_EQ(ChapterEditor().Page.HeadingShadow.Depth, 0);
    // Centred on a page 720 wide: an item 200 wide would start at 260.
    EXPECT_EQ(window.Label1->x(), (720 - window.Label1->width()) / 2);
    EXPECT_EQ(window.Label7->x(), (720 - window.Label7->width()) / 2);
    EXPECT_EQ(window.Label2->pos(), window.Label1->pos() - QPoint(2, 2));
}

TEST_F(ChapterTest, EveryKeyRoundTripsAndTheSetupPictureIsKept) {
    OpenChapterProject();
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::white);
    WriteTestPicture(TestProgramFolder() + "/setup.bmp", picture);
    {
        frmVisualMenuForChapters& window = Chapters();
        // The trailing space is absent from the value read out of the ini, but the reopened window
        // has it in its name again.
        ChapterEditor().txtMenuName->setText("Scenes ");
        QFont font = window.lbl[0]->font();
        font.setPointSizeF(10.5);
        font.setItalic(true);
        window.lbl[0]->setFont(font);
        window.lbl[0]->SetForeColor(0x123456);
        window.Label1->SetForeColor(0x00FF00);
        ChapterEditor().Page.Background.BackgroundPicture = "/pictures/back.jpg";
        ChapterEditor().Page.SoundForMenu = "/sounds/a.wav";
        window.WhatOverlay = 7;
        ChapterEditor().Page.HeadingShadow = {0x111111, -3};
        ChapterEditor().Page.FreeItemShadow = {0x222222, 4};
        // An empty caption with a path in the tag makes this a picture item, so SetupText must be
        // stored empty and SetupPicture filled.
        window.Label11->SetCaption(QString());
        window.Label11->SetTag(TestProgramFolder() + "/setup.bmp");
        window.Label7->setGeometry(10, 20, 130, 40);
        window.Label5->SetCaption("Back");
        // Only the leading number is saved: "12 seconds" is stored as 12.
        window.Text1->setText("12 seconds");
        window.mnuSetSettings_Click();
    }
    EXPECT_EQ(Stored("MenuName"), "Scenes");
    EXPECT_EQ(Stored("FontSize"), "10.5");
    // True is stored as -1.
    EXPECT_EQ(Stored("FontItalic"), "-1");
    EXPECT_EQ(Stored("SetupText"), "");
    EXPECT_EQ(Stored("SetupPicture"), TestProgramFolder() + "/setup.bmp");
    // The key is written even though the item has no picture; otherwise this would read
    // "<missing>".
    EXPECT_EQ(Stored("MainPicture"), "");
    EXPECT_EQ(Stored("Animation"), "12");
    EXPECT_EQ(Stored("TextShadowDepth2"), "-3");
    EXPECT_EQ(Stored("WhatOverlay"), "7");
    // These keys are checked for presence only: an empty value passes, and a failure names the
    // key.
    for (const char* key :
         {"FontName",         "FontBold",         "FontCharSet",   "FontColor",      "FontName2",
          "FontBold2",        "FontItalic2",      "FontSize2",     "FontCharSet2",   "FontColor2",
          "FontName3",        "FontBold3",        "FontItalic3",   "FontSize3",      "FontCharSet3",
          "FontColor3",       "Picture",          "UseThisSound",  "ButtonPicture",  "TextShadowColor2",
          "TextShadowColor3", "TextShadowDepth3", "TitleText",     "TitlePicture",   "TitleLeft",
          "TitleTop",         "TitleWidth",       "TitleHeight",   "MainText",       "MainLeft",
          "MainTop",          "MainWidth",        "MainHeight",    "PreviousText",   "PreviousPicture",
          "PreviousLeft",     "PreviousTop",      "PreviousWidth", "PreviousHeight", "NextText",
          "NextPicture",      "NextLeft",         "NextTop",       "NextWidth",      "NextHeight",
          "SetupLeft",        "SetupTop",         "SetupWidth",    "SetupHeight"})
        EXPECT_NE(Stored(key), "<missing>") << key;

    // Without this, Chapters() would hand back the same window and the checks below would see
    // values still in memory, not loaded ones.
    CloseChapters();
    frmVisualMenuForChapters& window = Chapters();
    EXPECT_EQ(ChapterEditor().Page.NameForMenu, "Scenes ");
    EXPECT_EQ(window.lbl[0]->font().pointSizeF(), 10.5);
    EXPECT_TRUE(window.lbl[0]->font().italic());
    EXPECT_EQ(window.lbl[0]->ForeColor(), 0x123456);
    // The colour was set on Label1 alone, yet the reopened window gives it to Label6 too.
    EXPECT_EQ(window.Label6->ForeColor(), 0x00FF00);
    EXPECT_EQ(ChapterEditor().Page.Background.BackgroundPicture, "/pictures/back.jpg");
    EXPECT_EQ(ChapterEditor().Page.SoundForMenu, "/sounds/a.wav");
    EXPECT_EQ(window.WhatOverlay, 7);
    EXPECT_EQ(ChapterEditor().Page.HeadingShadow.Depth, -3);
    EXPECT_EQ(ChapterEditor().Page.FreeItemShadow.Color, 0x222222);
    EXPECT_EQ(window.Label11->Caption(), "");
    EXPECT_EQ(window.Label11->Tag(), TestProgramFolder() + "/setup.bmp");
    // A stored place wins over the centring seen on a first start.
    EXPECT_EQ(window.Label7->geometry(), QRect(10, 20, 130, 40));
    EXPECT_EQ(window.Label5->Caption(), "Back");
    EXPECT_EQ(window.Text1->text(), "12");
}

TEST_F(ChapterTest, BadStoredValuesGiveMessagesAndDefaults) {
    OpenChapterProject();
    // The file exists but holds plain text, so this reaches the loading error and not the "not
    // found" message tested at the end.
    WriteProgramFile("notapicture.gif", "text");
    Store("ButtonPicture", TestProgramFolder() + "/notapicture.gif");
    Store("FontBold", "abc");
    Store("FontSize2", "-4");
    // Too large for 32 bits; it is cut to the largest signed value, 2147483647, and not replaced
    // by a default.
    Store("FontColor", "99999999999");
    Store("TitleWidth", "0");
    Store("Animation", "soon");
    // Announced before Chapters(), because the message comes while the window is being made.
    Dialogs().ExpectMessage("The picture can not be loaded: " + TestProgramFolder() +
                            "/notapicture.gif\r\n\r\nUnsupported image format");
    {
        frmVisualMenuForChapters& window = Chapters();
        EXPECT_EQ(ControlTag(*window.Command3), JoinPath(AppPath(), "frames/DVD_Button_2.gif"));
        EXPECT_FALSE(window.picTemp.isNull());
        EXPECT_FALSE(window.lbl[0]->font().bold());
        EXPECT_GT(window.Label1->font().pointSizeF(), 0);
        EXPECT_EQ(window.lbl[0]->ForeColor(), 2147483647);
        EXPECT_GT(window.Label1->width(), 0);
        // The stored text is shown unchanged; it becomes a number only on saving, where "soon"
        // gives 0.
        EXPECT_EQ(window.Text1->text(), "soon");
        window.SaveDefValues();
    }
    EXPECT_EQ(Stored("Animation"), "0");
    // Saving replaces the unusable path with the fallback's, so the ini no longer names the bad
    // picture.
    EXPECT_EQ(Stored("ButtonPicture"), JoinPath(AppPath(), "frames/DVD_Button_2.gif"));

    CloseChapters();
    // A path to no file has its own message but ends at the same default border.
    Store("ButtonPicture", "/nowhere/border.gif");
    Dialogs().ExpectMessage("File to use as border for chapter preview not found.");
    EXPECT_EQ(ControlTag(*Chapters().Command3), JoinPath(AppPath(), "frames/DVD_Button_2.gif"));
}
