// The new-menu dialog: its load, its lists, the choice of a background video
// and the checks of OK, driven with and without showing it.

#include "divxbuild/frmInfo.h"
#include "divxbuild/frmNewMenu.h"
#include "divxbuild/frmSelectMenu.h"
#include "menus/MenusFixture.h"
#include "menus/NewMenu.h"
#include "platform/controls.h"
#include "services/clsIniFile.h"
#include "services/FrameNew.h"
#include "services/Module1.h"
#include "support/MediaChunkEdits.h"
#include "support/TestInput.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace {

// The fixture opens a project through MenusTest, and each test then makes a frmNewMenu itself or
// through Load(). Tests act on its widgets and read the outcome from those widgets, from
// Shared().DialogOK or from the settings file. Message boxes and further windows come up inside a
// click, so their answers are queued in Dialogs() before it.
class NewMenuTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        // A test that needs other menus opens its own project XML over this one, and does so
        // before Load(), which passes the languages of that moment to the dialog.
        OpenProject();
    }

    // A fresh dialog for the project's languages, the first one chosen, as AddNewMenu prepares it.
    std::unique_ptr<frmNewMenu> Load() {
        auto dialog = std::make_unique<frmNewMenu>();
        // A dialog made without this call has an empty Combo2, as the test of its defaults shows;
        // the tests that change the language need the list filled.
        dialog->SetLanguages(MenuLanguageEntries(), 0);
        return dialog;
    }

    static void PressEnter(QWidget* control, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        PressKey(control, Qt::Key_Return, {}, modifiers);
    }

    static QStringList Entries(const QComboBox* list) {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
        return entries;
    }

    // Reads the settings file through an ini object of its own, so it sees what was really stored.
    // The default "<missing>" tells a key that was never written from one stored empty.
    static QString Setting(const QString& key) {
        clsIniFile ini;
        ini.SetFullPath(SettingsFilePath());
        ini.SetSectionName("General");
        return ini.GetString(key, "<missing>");
    }
};

TEST_F(NewMenuTest, LoadsWithItsDefaultsAndNothingToConfirmUntilAVideoIsChosen) {
    // The file must stand before the dialog is made, for the rates are read as it loads. With FPS1
    // and FPS3 but no FPS2, 30 joins the list and 12 does not.
    WriteProgramFile("Orvelline.ini", "[General]\r\npic2aviFPS1=30\r\npic2aviFPS3=12\r\n");
    // This rate differs from the list's first entry, so finding it as the current text shows that
    // the project's rate was chosen.
    Shared().ProjectFPS = 29.97;
    frmNewMenu dialog;

    EXPECT_EQ(dialog.windowTitle(), "New Menu");
    EXPECT_EQ(dialog.MovieAlias, "video1");
    EXPECT_EQ(dialog.FrameNew1->Caption(), "Play background video from - to");
    EXPECT_TRUE(dialog.FrameNew1->Font().bold());
    EXPECT_TRUE(dialog.FrameNew2->Caption().isEmpty());
    EXPECT_EQ(dialog.Combo2->count(), 0);
    EXPECT_EQ(Entries(dialog.Combo1), QStringList({"audio", "chapter", "other", "subtitle", "title"}));
    EXPECT_EQ(dialog.Combo1->currentText(), "other");
    EXPECT_EQ(Entries(dialog.Combo3), QStringList({"<create after>", "Play this menu again"}));
    EXPECT_EQ(dialog.Combo3->currentIndex(), 1);
    // Only the keys numbered without a gap are read.
    EXPECT_EQ(Entries(dialog.cmbfps), QStringList({"23.976", "25", "29.97", "30"}));
    EXPECT_EQ(dialog.cmbfps->currentText(), "29.97");
    EXPECT_EQ(dialog.txtStartFrame->text(), "0");
    EXPECT_EQ(dialog.txtEndFrame->text(), "0");
    EXPECT_EQ(dialog.lblFrame->text(), "0");
    EXPECT_EQ(dialog.lblTime->text(), "0:00:00");
    EXPECT_EQ(dialog.Command3->text(), "4");
    EXPECT_EQ(dialog.Command3->toolTip(), "Play");
    EXPECT_FALSE(dialog.Timer1->isActive());
    EXPECT_EQ(dialog.Timer1->interval(), 500);
    EXPECT_TRUE(dialog.lblMovieInfo->isHidden());
    // The casts give the braced list one element type; pointers to different widget classes would
    // not let the loop deduce it.
    for (QWidget* control :
         {static_cast<QWidget*>(dialog.cmdOK), static_cast<QWidget*>(dialog.Command10),
          static_cast<QWidget*>(dialog.Command7), static_cast<QWidget*>(dialog.txtStartFrame),
          static_cast<QWidget*>(dialog.Label9), static_cast<QWidget*>(dialog.Command3),
          static_cast<QWidget*>(dialog.SliderMoveMultimedia), static_cast<QWidget*>(dialog.lblFrame)})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
}

TEST_F(NewMenuTest, EnterInTheFrameRateListAddsANewRateAndStoresIt) {
    // One dialog serves all the steps, so each expected list also holds what earlier steps added.
    // 0.5 and 51 lie outside the accepted rates while 50 is still taken, and "fast" gives no
    // number.
    frmNewMenu dialog;
    struct Step {
        const char* typed;
        QStringList added;  // the entries after the three fixed ones
    } steps[] = {
        {"30", {"30"}},
        {"30.0", {"30"}},  // the same rate
        {"0.5", {"30"}},
        {"51", {"30"}},
        {"fast", {"30"}},
        {"50", {"30", "50"}},
        {"12,5", {"30", "50", "12,5"}},  // read as 12, kept as typed
    };
    for (const Step& step : steps) {
        dialog.cmbfps->setEditText(step.typed);
        PressEnter(dialog.cmbfps->lineEdit());
        EXPECT_EQ(Entries(dialog.cmbfps).mid(3), step.added) << step.typed;
    }
    // A refused or repeated rate uses up no number: 50 is the sixth text typed but is stored as
    // the second key. The numbering thus stays without the gap that would end the reading at the
    // next load.
    EXPECT_EQ(Setting("pic2aviFPS1"), "30");
    EXPECT_EQ(Setting("pic2aviFPS2"), "50");
    EXPECT_EQ(Setting("pic2aviFPS3"), "12,5");
    EXPECT_EQ(Setting("pic2aviFPS4"), "<missing>");
}

TEST_F(NewMenuTest, ExitActionsListTheMenusOfTheChosenLanguage) {
    // Both menus belong to "en", and "de" has none. Menu 9 has no name, so its entry shows the
    // number alone.
    OpenProject(R"(<RidUZazadOdorezi objectID="1"><LanguageMenus objectID="2" languageCode="en">)"
                R"(<DivXMediaMenu objectID="5" menuName="Main"/><DivXMediaMenu objectID="9"/>)"
                R"(</LanguageMenus><LanguageMenus objectID="3" languageCode="de"/></RidUZazadOdorezi>)");
    const auto dialog = Load();
    EXPECT_EQ(Entries(dialog->Combo3),
              QStringList({"<create after>", "Play this menu again", "to Menu Main 5", "to Menu 9"}));
    EXPECT_EQ(dialog->Combo3->currentIndex(), 1);
    EXPECT_EQ(dialog->Combo3->toolTip(), "Use this if the menu will have buttons");
    // The tooltip follows the position in the list: 0 and 1 have texts of their own, and the
    // menus, which start at 2, have the redirecting one.
    dialog->Combo3->setCurrentIndex(0);
    EXPECT_EQ(dialog->Combo3->toolTip(), "Use this to create after (example if menu is an intro to an other menu)");
    dialog->Combo3->setCurrentIndex(3);
    EXPECT_EQ(dialog->Combo3->toolTip(), "Use this to redirect to an other menu");

    // The list is built again for the new language. Entry 3 was chosen and two entries remain, so
    // the choice has to go back to "Play this menu again".
    dialog->Combo2->setCurrentIndex(1);
    EXPECT_EQ(Entries(dialog->Combo3), QStringList({"<create after>", "Play this menu again"}));
    EXPECT_EQ(dialog->Combo3->currentIndex(), 1);
}

TEST_F(NewMenuTest, AnotherMenusVideoIsUndoneByAChangeOfLanguage) {
    // The video has to exist on disk, since choosing the menu reads the end frame and the rate
    // from it.
    MakeVideo("menus/intro.avi");
    Project().UpdatePropertyInNode(Element(7), "menuName", "Main Menu", false);
    const auto dialog = Load();
    Dialogs().ExpectWindow("frmSelectMenu", [](QDialog& window) {
        auto& select = static_cast<frmSelectMenu&>(window);
        // A failed ASSERT leaves only this handler, not the test around it.
        ASSERT_EQ(select.List1->count(), 1);
        EXPECT_EQ(select.List1->item(0)->text(), "to Menu Main Menu 7");
        EXPECT_EQ(select.List1->currentRow(), 0);
        select.OKButton->click();
    });

    dialog->Command8->click();

    // The label holds a reference to the menu, not a path; whatever uses the label must resolve
    // it, as the next-key-frame button does.
    EXPECT_EQ(dialog->lblVideo->text(), "<Menu 7>");
    EXPECT_EQ(dialog->txtEndFrame->text(), "10");
    EXPECT_FLOAT_EQ(dialog->MovieFPS, 25);
    for (QWidget* control : {static_cast<QWidget*>(dialog->cmdOK), static_cast<QWidget*>(dialog->Command10),
                             static_cast<QWidget*>(dialog->Command7), static_cast<QWidget*>(dialog->txtEndFrame)})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();

    // A video borrowed from a menu is dropped with the language it was chosen in: the label is
    // emptied and the controls that need a video are disabled again.
    dialog->Combo2->setCurrentIndex(2);

    EXPECT_TRUE(dialog->lblVideo->text().isEmpty());
    // The old end frame stays in the disabled field, so the number there does not mean that a
    // video is chosen.
    EXPECT_EQ(dialog->txtEndFrame->text(), "10");
    for (QWidget* control : {static_cast<QWidget*>(dialog->cmdOK), static_cast<QWidget*>(dialog->Command10),
                             static_cast<QWidget*>(dialog->Command7), static_cast<QWidget*>(dialog->txtEndFrame)})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
}

TEST_F(NewMenuTest, FromMenuNeedsMenusAndChangesNothingWhenCancelled) {
    const auto dialog = Load();
    dialog->Combo2->setCurrentIndex(1);  // "??", no menus
    Dialogs().ExpectMessage("No menus inside this Laguage menu");
    dialog->Command8->click();

    dialog->Combo2->setCurrentIndex(0);
    Dialogs().ExpectWindow("frmSelectMenu",
                           [](QDialog& window) { static_cast<frmSelectMenu&>(window).CancelButton->click(); });
    dialog->Command8->click();
    EXPECT_TRUE(dialog->lblVideo->text().isEmpty());
    EXPECT_FALSE(dialog->cmdOK->isEnabled());
    // DialogOK lives in shared state and not in the dialog, so a true value left by a cancelled
    // choice would outlast this window.
    EXPECT_FALSE(Shared().DialogOK);
}

TEST_F(NewMenuTest, AChosenVideoGivesItsFrameRangeAndTheFolderForTheNextChoice) {
    MediaFixture fixture;
    // A length other than the fixture's usual ten frames, so the end frame can only come from this
    // file.
    fixture.frames = 750;
    const QString video = MakeVideo("long.avi", fixture);
    const QString noVideo = MakeVideo("novideo.avi");
    // The stream's type is overwritten in place. The value is stored low byte first, so 0x73747874
    // lies in the file as t, x, t, s, and the AVI still has a stream but none marked as video.
    ASSERT_TRUE(PatchFileUint32(noVideo, FindInFile(noVideo, "vids"), 0x73747874));  // "txts"
    const auto dialog = Load();
    // A default answer is not accepted, which stands for a cancelled dialog.
    Dialogs().Expect(DialogKind::OpenFile, QString(), DialogAnswer());
    dialog->Command1->click();
    EXPECT_TRUE(dialog->lblVideo->text().isEmpty());
    EXPECT_FALSE(dialog->cmdOK->isEnabled());

    DialogAnswer chosen;
    chosen.accepted = true;
    chosen.files = {video};
    Dialogs().Expect(DialogKind::OpenFile, QString(), chosen);
    dialog->Command1->click();

    EXPECT_EQ(Dialogs().Shown().last().filter, "*.avi;*.divx|*.avi;*.divx");
    EXPECT_EQ(dialog->lblVideo->text(), video);
    EXPECT_EQ(Settings().LastFolderUsed, video);
    EXPECT_EQ(dialog->txtStartFrame->text(), "0");
    // The end frame is the number of frames, 750, and not the index of the last one, 749.
    EXPECT_EQ(dialog->txtEndFrame->text(), "750");
    EXPECT_EQ(dialog->txtEndFrame->toolTip(), "End Frame = 750 - Ctrl+Enter to set movie to that frame");
    EXPECT_EQ(dialog->txtStartFrame->toolTip(), "Start Frame = 0 - Ctrl+Enter to set movie to that frame");
    EXPECT_TRUE(dialog->cmdOK->isEnabled());
    EXPECT_FALSE(dialog->Command3->isEnabled());

    // Called without the file dialog, while the range still reads 0 to 750, so the zero shows that
    // a file with no video stream resets it.
    dialog->LoadMovieForMenu(noVideo);
    EXPECT_EQ(dialog->txtStartFrame->text(), "0");
    EXPECT_EQ(dialog->txtEndFrame->text(), "0");
}

TEST_F(NewMenuTest, NextKeyFrameMovesTheStartFrameOnlyWhenThereIsOne) {
    MediaFixture fixture;  // key frames 0 and 5 of 10
    MakeVideo("menus/intro.avi", fixture);
    const auto dialog = Load();
    struct Case {
        const char* background;
        const char* start;
        const char* after;
    } cases[] = {
        {"%1/menus/intro.avi", "0", "0"}, {"%1/menus/intro.avi", "3", "5"}, {"%1/menus/intro.avi", "4.5", "5"},
        {"%1/menus/intro.avi", "7", "7"},  // no key frame after it
        {"<Menu 7>", "1", "5"},            // another menu's video, its location relative to the project
    };
    // A start on key frame 0 stays there, while 1, 3 and 4.5 go on to 5. From 7 nothing follows,
    // and the field keeps its text.
    for (const Case& c : cases) {
        // replace() leaves "<Menu 7>" as it is, where QString::arg() would warn of a text without
        // a place marker.
        dialog->lblVideo->setText(QString(c.background).replace("%1", TestProgramFolder()));
        dialog->txtStartFrame->setText(c.start);
        // The handler is called directly because no video was loaded: the button is disabled, and
        // click() does nothing on a disabled button.
        dialog->Command10_Click();
        EXPECT_EQ(dialog->txtStartFrame->text(), c.after) << c.background << " " << c.start;
    }
}

TEST_F(NewMenuTest, OkAcceptsAStartFrameFromZeroUpToTheEndFrame) {
    MakeVideo("back.avi");
    struct Case {
        const char* start;
        const char* end;
        bool accepted;
    } cases[] = {{"100", "100", true}, {"101", "100", false}, {"99.6", "100.4", true},
                 {"-1", "100", false}, {"0", "0", true},      {"-0.4", "3", true}};
    // The limits are inclusive, so 100 to 100 and 0 to 0 pass. -0.4 counts as 0 and passes too,
    // while -1 is refused.
    for (const Case& c : cases) {
        // An accepted case hides its dialog, so each case gets a new one.
        const auto dialog = Load();
        dialog->LoadMovieForMenu(TestProgramFolder() + "/back.avi");
        dialog->show();
        dialog->txtStartFrame->setText(c.start);
        dialog->txtEndFrame->setText(c.end);
        // An accepted case leaves the flag true; without this reset the refused 101 to 100 that
        // follows the first case would look accepted.
        Shared().DialogOK = false;
        if (!c.accepted) Dialogs().ExpectMessage("Error in frame ranges");
        dialog->cmdOK->click();
        EXPECT_EQ(Shared().DialogOK, c.accepted) << c.start << " " << c.end;
        EXPECT_EQ(dialog->isVisible(), !c.accepted) << c.start << " " << c.end;
        // OK only hides the dialog. It is not unloaded, so its fields can still be read
        // afterwards, with the frames as they were typed.
        EXPECT_FALSE(dialog->Unloaded());
        EXPECT_EQ(dialog->txtStartFrame->text(), c.start);
    }
}

TEST_F(NewMenuTest, EnterInAFrameFieldPressesNoButton) {
    MakeVideo("back.avi");
    const auto dialog = Load();
    dialog->LoadMovieForMenu(TestProgramFolder() + "/back.avi");
    dialog->show();
    // Enter in a QDialog normally presses its default button. The range here is valid, so an OK
    // pressed that way would hide the dialog and set DialogOK. Ctrl+Enter is the fields' own key,
    // for setting the movie to that frame.
    PressEnter(dialog->txtStartFrame);
    PressEnter(dialog->txtEndFrame, Qt::ControlModifier);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(Shared().DialogOK);
}

TEST_F(NewMenuTest, CancelAndEscapeUnloadWithDialogOKFalseTheCloseBoxLeavesIt) {
    for (const char* how : {"Cancel", "Escape", "close box"}) {
        const auto dialog = Load();
        dialog->show();
        // Starting from true separates the ways out: Cancel and Escape have to write false, and
        // the close box writes nothing.
        Shared().DialogOK = true;
        // The comparison goes through std::string because == on two char pointers would compare
        // addresses, not text.
        if (how == std::string("Cancel")) dialog->cmdCancel->click();
        else if (how == std::string("Escape")) {
            PressKey(dialog.get(), Qt::Key_Escape);
        } else {
            dialog->close();
        }
        EXPECT_TRUE(dialog->Unloaded()) << how;
        EXPECT_FALSE(dialog->isVisible()) << how;
        EXPECT_EQ(Shared().DialogOK, how == std::string("close box")) << how;
    }
}

TEST_F(NewMenuTest, TheExplanationOfFromMenuIsTheDialogsOwnTextOverTheLanguageFile) {
    WriteProgramFile("English.Orvelline.exe.xml",
                     R"(<Lang><frmInfo_Design frmInfo="Hinweis" Label1="Aus der Sprachdatei" OKButton="Zu"/></Lang>)");
    // The language has to be loaded before the info window opens. The file gives all three texts,
    // yet only its title and button may appear; Label1 keeps the text the dialog sets.
    LoadStartupLang();
    const auto dialog = Load();
    Dialogs().ExpectWindow("frmInfo", [](QDialog& window) {
        auto& info = static_cast<frmInfo&>(window);
        EXPECT_EQ(info.windowTitle(), "Hinweis");
        EXPECT_EQ(info.OKButton->text(), "Zu");
        EXPECT_TRUE(
            info.Label1->text().startsWith("The menu will have as video, the same as a menu all ready exist.\r\n"
                                           "This is useful if you have a video for menu that has an intro"));
        EXPECT_TRUE(info.Label1->text().contains("the \"real\" one).\r\n\r\nThat's all."));
        info.OKButton->click();
    });
    dialog->Command9->click();
}

TEST_F(NewMenuTest, EveryControlFitsAnEightHundredBySixHundredScreen) {
    // Room left for the window's frame and caption on such a screen.
    const QSize room(780, 560);
    // The long path is what could push the window wide, as the label shows it in full.
    const QString video =
        MakeVideo("a rather long folder name for the menus of this project/and another one below it/background.avi");
    const auto dialog = Load();
    dialog->LoadMovieForMenu(video);
    ASSERT_EQ(dialog->lblVideo->text(), video);
    dialog->show();
    // The layout takes its final sizes as the events run, so nothing is measured before this.
    ProcessPendingEvents();
    EXPECT_LE(dialog->width(), room.width());
    EXPECT_LE(dialog->height(), room.height());
    // A window that fits now could still be forced larger by its layout, so the smallest size the
    // layout asks for must fit as well.
    EXPECT_TRUE(QRect(QPoint(), room).contains(QRect(QPoint(), dialog->minimumSizeHint())));
    for (const QWidget* control : dialog->findChildren<QWidget*>()) {
        // Controls hidden on purpose are skipped, since their place on the dialog is not seen.
        if (!control->isVisibleTo(dialog.get())) continue;
        // A control's own position is relative to its parent, so nested ones are mapped to the
        // dialog before the comparison.
        const QRect placed(control->mapTo(dialog.get(), QPoint()), control->size());
        EXPECT_TRUE(dialog->rect().contains(placed)) << control->objectName().toStdString();
    }
}

TEST_F(NewMenuTest, PictureWithAChosenVideo) {
    MakeVideo("back.avi");
    const auto dialog = Load();
    dialog->LoadMovieForMenu(TestProgramFolder() + "/back.avi");
    dialog->Text1->setText("Main menu");
    dialog->show();
    ProcessPendingEvents();
    const QString path = SaveWindowPicture(*dialog, "frmNewMenu");
    // Only the picture's existence is checked; how the dialog looks is left to whoever opens it.
    EXPECT_TRUE(QFileInfo::exists(path));
}

}  // namespace
