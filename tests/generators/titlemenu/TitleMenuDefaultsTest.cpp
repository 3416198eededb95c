/*
 * Checks how the title-menu window takes its starting values from the TitleMenu section of an ini
 * file and writes them back. A test first puts entries into the profile, then calls Window(),
 * which loads the window and so reads them, and finally compares the window's controls and fields
 * with what is expected. Entries stored while a window is loaded would come too late, so tests
 * that need a second reading unload the window first. A start without stored entries, a missing
 * picture, unusable values and a full save and reload are covered.
 */
#include "generators/pageeditor/DesignerBar.h"
#include "generators/pageeditor/PageLabel.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "services/LabelEx.h"
#include "TitleMenuFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include "canvas/Ruler.h"

namespace {

// The same file serves both directions: Store writes what the window will read, and the save test
// reads what SaveDefValues wrote.
QString SettingsFile() { return TestProgramFolder() + "/Orvelline.ini"; }

// Call this before the first Window() of a test, or after UnloadPreviewMenu(), because a loaded
// window keeps the values it has.
void Store(const QString& key, const QString& value) { WriteProfileEntry(SettingsFile(), "TitleMenu", key, value); }

// Expected word for word, and twice when the frames folder is gone.
const QString kNoFrame = "File to use as border for chapter preview not found.";

}  // namespace

TEST_F(TitleMenuTest, AFirstStartTakesTheBuiltInDefaultsAndLaysTheBarsOut) {
    frmPreviewMenu& window = Window();
    EXPECT_EQ(window.MenuBaseName(), "Title ");
    EXPECT_EQ(window.Editor->txtMenuName->text(), "Title ");
    EXPECT_EQ(window.FramePicturePath(), JoinPath(AppPath(), "frames/DVD_Button_2.gif"));
    EXPECT_FALSE(window.picTemp.isNull());
    EXPECT_EQ(window.OverlayKind, 0);
    EXPECT_EQ(window.ChaptersPerPage, 8);
    EXPECT_TRUE(window.Option2->isChecked());
    EXPECT_TRUE(window.mnu8->isChecked());
    EXPECT_TRUE(window.mnuSameSize->isChecked());
    EXPECT_EQ(window.Label8->Caption(), "1/?");
    EXPECT_FALSE(window.Editor->Page.Background.UseFourColors);
    EXPECT_EQ(window.Editor->Page.Background.BackgroundPicture, JoinPath(AppPath(), "Templates/Pictures/sky.jpg"));
    EXPECT_TRUE(window.Editor->Page.SoundForMenu.isEmpty());

    // Label4[0] is the template entry, not a button on a page; its font and colour are what the
    // save test below stores as FontName, FontSize and FontColor.
    EXPECT_EQ(window.Label4[0]->font().family(), "Arial");
    EXPECT_EQ(window.Label4[0]->font().pointSizeF(), 12);
    EXPECT_FALSE(window.Label4[0]->font().bold());
    for (PageLabel* item : {window.Label1, window.Label2, window.Label5, window.Label7, window.Editor->lNew[0]}) {
        EXPECT_EQ(item->font().pointSizeF(), 18);
        EXPECT_TRUE(item->font().bold());
    }
    const int canvas = window.Editor->PicCon->width();
    // Both sides use integer division, so an odd remainder is dropped the same way: a canvas of
    // 720 and a label of 251 give 234, not 234.5.
    EXPECT_EQ(window.Label1->x(), (canvas - window.Label1->width()) / 2);
    EXPECT_EQ(window.Label7->x(), (canvas - window.Label7->width()) / 2);
    // Label2 and Label3 sit 2 pixels up-left and 2 pixels down-right of the title, so they have to
    // move whenever Label1 does.
    EXPECT_EQ(window.Label2->pos(), window.Label1->pos() - QPoint(2, 2));
    EXPECT_EQ(window.Label3->pos(), window.Label1->pos() + QPoint(2, 2));

    // Tool labels padded with one blank each side and lined up, "Create..." 18 pixels on.
    const auto& bar = window.Bar->LabelEx1;
    EXPECT_EQ(bar[0]->Caption(), " Button ");
    EXPECT_EQ(bar[2]->Caption(), " Create... ");
    EXPECT_EQ(bar[0]->x(), 0);
    EXPECT_EQ(bar[1]->x(), bar[0]->x() + bar[0]->width());
    EXPECT_EQ(bar[2]->x(), bar[1]->x() + bar[1]->width() + 18);
    // The canvas beside the 27-pixel rulers, the corner box over both.
    const int strip = window.Toolbar1->height();
    EXPECT_EQ(window.Editor->PicCon->pos(), QPoint(27, strip + 27));
    // At 28 pixels a side the box reaches one pixel past the 27-pixel rulers, both across and
    // down.
    EXPECT_EQ(window.Editor->rullerHide->geometry(), QRect(0, strip, 28, 28));
    for (QMenu* menu : {window.mnuButton, window.mnuMenu, window.mnuHidden}) EXPECT_TRUE(menu->isHidden());

    // Closed by the user, the window only hides and keeps its state.
    window.mnuSameSize->trigger();
    window.close();
    EXPECT_EQ(LoadedPreviewMenu(), &window);
    EXPECT_FALSE(Window().Check1->isChecked());
}

TEST_F(TitleMenuTest, AMissingFramePictureIsReportedByTheStartAndByTheDefaults) {
    // SetUp copied this folder in, so it has to go before Window() loads the picture.
    QDir(TestProgramFolder() + "/frames").removeRecursively();
    // One message comes from the start and one from applying the defaults. The default path is
    // kept although no picture could be loaded from it.
    Dialogs().ExpectMessage(kNoFrame).ExpectMessage(kNoFrame);
    frmPreviewMenu& window = Window();
    EXPECT_TRUE(window.picTemp.isNull());
    EXPECT_EQ(window.FramePicturePath(), JoinPath(AppPath(), "frames/DVD_Button_2.gif"));
}

TEST_F(TitleMenuTest, StoredMenuNamesEndInOneBlank) {
    struct Case {
        QString stored, name;
    };
    // A missing blank is added and an existing one is not doubled. An empty stored name counts as
    // a stored value and becomes a single blank; it does not bring back the built-in "Title ".
    for (const Case& c : {Case{"Films", "Films "}, Case{"Films ", "Films "}, Case{"", " "}}) {
        Store("MenuName", c.stored);
        EXPECT_EQ(Window().MenuBaseName(), c.name) << c.stored.toStdString();
        EXPECT_EQ(Window().Editor->txtMenuName->text(), c.name);
        // Without the unload the next turn would get the same window back, still holding the
        // previous name.
        UnloadPreviewMenu();
    }
}

TEST_F(TitleMenuTest, TheFiftyTwoKeysGoBackAndForthUnderAnyLocale) {
    // German writes 9.75 as "9,75", so a save or load that followed the default locale would show
    // up in the FontSize checks. The setting holds for the whole process and is reset on the last
    // line; the checks in between are EXPECTs, which carry on after a failure.
    QLocale::setDefault(QLocale(QLocale::German));
    frmPreviewMenu& window = Window();
    window.MenuBaseName() = "Filme ";
    QFont font("Courier New");
    font.setPointSizeF(9.75);
    font.setItalic(true);
    window.Label4[0]->setFont(font);
    window.Label4[0]->SetForeColor(0x123456);
    window.Label1->SetCaption("Choose");
    window.Label1->setGeometry(100, 40, 250, 36);
    // An empty caption with a path in the tag makes this a picture item, so the path must survive
    // the reload, unlike that of Label6 below.
    window.Label5->SetCaption(QString());
    window.Label5->SetTag(JoinPath(AppPath(), "frames/DVD_Button_2.gif"));
    window.Label6->SetTag("/gone.bmp");  // a text item: its picture is not kept
    window.Label7->setGeometry(300, 330, 140, 30);
    window.OverlayKind = 1;
    window.Editor->Page.SoundForMenu = "/music.wav";
    // Colour first, then depth. The negative depth checks that the sign survives the trip through
    // text.
    window.Editor->Page.HeadingShadow = {255, -3};
    window.Editor->Page.FreeItemShadow = {65280, 4};
    window.SaveDefValues();

    // The order counts as well as the names, since the two lists are compared element by element
    // with the section as it stands in the file.
    const QStringList keys = {"MenuName",         "FontName",         "FontBold",         "FontItalic",
                              "FontSize",         "FontCharSet",      "FontColor",        "Picture",
                              "WhatOverlay",      "UseThisSound",     "ButtonPicture",    "Title",
                              "FontName2",        "FontBold2",        "FontItalic2",      "FontSize2",
                              "FontCharSet2",     "FontColor2",       "FontName3",        "FontBold3",
                              "FontItalic3",      "FontSize3",        "FontCharSet3",     "FontColor3",
                              "TextShadowColor2", "TextShadowColor3", "TextShadowDepth2", "TextShadowDepth3",
                              "TitleText",        "TitlePicture",     "TitleLeft",        "TitleTop",
                              "TitleWidth",       "TitleHeight",      "MainText",         "MainPicture",
                              "MainLeft",         "MainTop",          "MainWidth",        "MainHeight",
                              "PreviousText",     "PreviousPicture",  "PreviousLeft",     "PreviousTop",
                              "PreviousWidth",    "PreviousHeight",   "NextText",         "NextPicture",
                              "NextLeft",         "NextTop",          "NextWidth",        "NextHeight"};
    QStringList written;
    // Only the text before the first equals sign is taken, so a value that itself contains one
    // does not disturb the key.
    for (const QString& line : GetProfileSection(SettingsFile(), "TitleMenu")) written << line.section('=', 0, 0);
    EXPECT_EQ(written, keys);
    EXPECT_EQ(ReadProfileEntry(SettingsFile(), "TitleMenu", "FontSize").value_or(""), "9.75");
    // True is stored as -1, not as 1.
    EXPECT_EQ(ReadProfileEntry(SettingsFile(), "TitleMenu", "FontItalic").value_or(""), "-1");
    // The fallback "?" tells a key that is absent from one that is present with an empty value;
    // only the latter passes.
    EXPECT_EQ(ReadProfileEntry(SettingsFile(), "TitleMenu", "NextPicture").value_or("?"), "");

    // The changed window must go first, or the checks below would read back its own state instead
    // of the file.
    UnloadPreviewMenu();
    frmPreviewMenu& again = Window();
    EXPECT_EQ(again.MenuBaseName(), "Filme ");
    EXPECT_EQ(again.Label4[0]->font().pointSizeF(), 9.75);
    EXPECT_TRUE(again.Label4[0]->font().italic());
    EXPECT_EQ(again.Label4[0]->ForeColor(), 0x123456);
    EXPECT_EQ(again.Label1->Caption(), "Choose");
    EXPECT_EQ(again.Label1->geometry(), QRect(100, 40, 250, 36));
    EXPECT_EQ(again.Label2->geometry(), QRect(98, 38, 250, 36));  // 2 pixels off whatever the shadow depth
    EXPECT_TRUE(again.Label5->Caption().isEmpty());
    EXPECT_EQ(again.Label5->Tag(), JoinPath(AppPath(), "frames/DVD_Button_2.gif"));
    EXPECT_EQ(again.Label7->geometry(), QRect(300, 330, 140, 30));
    EXPECT_EQ(again.OverlayKind, 1);
    EXPECT_EQ(again.Editor->Page.SoundForMenu, "/music.wav");
    EXPECT_EQ(again.Editor->Page.HeadingShadow.Depth, -3);
    EXPECT_EQ(again.Editor->Page.FreeItemShadow.Color, 65280);
    QLocale::setDefault(QLocale::c());
}

TEST_F(TitleMenuTest, BadStoredValuesFallBackWithoutHarm) {
    Store("FontBold", "abc");
    // A font needs a size above zero, so this value must be replaced; the check asks only for a
    // positive size, not for a certain one.
    Store("FontSize", "0");
    Store("TitleWidth", "-40");
    // Far above 2147483647, the largest 32-bit integer, so reading it must cope with overflow.
    Store("TitleHeight", "99999999999");
    Store("WhatOverlay", "1.5");
    // With a picture and a text both stored for the title, the picture wins and the caption comes
    // up empty.
    Store("TitlePicture", TestProgramFolder() + "/frames/DVD_Button_2.gif");
    Store("TitleText", "Kept out");
    Store("ButtonPicture", TestProgramFolder() + "/Orvelline.ini");  // a file that holds no picture
    Dialogs().ExpectMessage("The picture can not be loaded: " + TestProgramFolder() +
                            "/Orvelline.ini\r\n\r\nUnsupported image format");
    frmPreviewMenu& window = Window();
    EXPECT_FALSE(window.Label4[0]->font().bold());
    EXPECT_GT(window.Label4[0]->font().pointSizeF(), 0);
    EXPECT_GT(window.Label1->width(), 0);
    EXPECT_EQ(window.OverlayKind, 2);  // halves to even
    EXPECT_TRUE(window.Label1->Caption().isEmpty());
    // The stored path stays, the default picture loaded by the start stays shown.
    EXPECT_EQ(window.FramePicturePath(), TestProgramFolder() + "/Orvelline.ini");
    EXPECT_FALSE(window.picTemp.isNull());
}
