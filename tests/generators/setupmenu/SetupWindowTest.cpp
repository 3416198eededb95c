/*
 * Drives the setup window through its handlers: listing titles, turning a chosen title's streams
 * into track buttons, menu commands, guides and dialogs. Choosing an entry of Combo1 reads the
 * movie's streams and fills lA and lS, where entry 0 is a hidden template and the buttons start at
 * 1. Element commands work on the element last given to ElementMouseDown, so that call comes
 * before them. Answers and expected dialogs are set up before the call that opens them, since it
 * uses them before it returns.
 */
#include "generators/setupmenu/SetupFixture.h"

#include "canvas/Ruler.h"
#include "generators/pageeditor/frmSelectColor.h"
#include "services/LabelEx.h"

#include <QPushButton>
#include <QRadioButton>

TEST_F(SetupTest, TheWindowListsTheTitlesWithAMovieAndLaysOutItsPage) {
    OpenSetupProject();
    frmSetup& window = Window();
    // The second title has no media source and is left out, so entry 1 is the third title: an
    // entry's index is not its place in the project.
    ASSERT_EQ(window.Combo1->count(), 2);
    EXPECT_EQ(window.Combo1->itemText(0), "3|movie.avi");
    EXPECT_EQ(window.Combo1->itemText(1), "6|one.avi");
    EXPECT_EQ(window.Combo1->currentIndex(), -1);
    // The top 28 rows lie above the rulers, which are 27 thick. The page begins where they end, at
    // 27 across and 28 + 27 = 55 down.
    EXPECT_EQ(Editor().rullerL->geometry(), QRect(0, 28, 27, window.height() - 28));
    EXPECT_EQ(Editor().rullerT->geometry().topLeft(), QPoint(0, 28));
    EXPECT_EQ(Editor().rullerT->height(), 27);
    EXPECT_EQ(Editor().rullerHide->geometry(), QRect(0, 28, 28, 28));
    EXPECT_EQ(Page().geometry(), QRect(27, 55, 720, 432));
    EXPECT_EQ(Page().toolTip(), "720 x 432");
    EXPECT_EQ(window.windowTitle(), "Preview menu for Setup");
    EXPECT_EQ(Editor().Page.NameForMenu, "Setup ");
}

TEST_F(SetupTest, ChoosingATitleMakesOneButtonPerTrackAndANoneButton) {
    OpenSetupProject();
    frmSetup& window = Window();
    ChooseTitle(0);
    EXPECT_EQ(Captions(window.lA), QStringList({"ENGLISH - Normal", "GERMAN"}));
    // None goes with subtitle streams: it follows the last of them and is missing when the movie
    // has none, as for the second entry below.
    EXPECT_EQ(Captions(window.lS), QStringList({"FRENCH - Forced", "None"}));
    EXPECT_EQ(window.lA[1]->Tag(), "Audio - en;2");
    EXPECT_EQ(window.lA[1]->toolTip(), "Audio - en;2");
    EXPECT_TRUE(window.lS[2]->Tag().isEmpty());
    EXPECT_TRUE(window.lA[0]->isHidden());
    // Each button one height and 15 pixels below the one before, all at the left of button 1.
    for (const QList<PageLabel*>* buttons : {&window.lA, &window.lS})
        for (int n = 1; n < buttons->size(); ++n) {
            const PageLabel& button = *(*buttons)[n];
            EXPECT_EQ(button.y(), (*buttons)[n - 1]->y() + button.height() + 15);
            EXPECT_EQ(button.x(), (*buttons)[1]->x());
        }
    EXPECT_EQ(window.lA[1]->x(), 60);

    // A title with one audio stream hides the rest; the first again shows them with fresh captions.
    window.lA[2]->SetCaption("mine");
    ChooseTitle(1);
    EXPECT_EQ(Captions(window.lA), QStringList({"Audio 1"}));
    EXPECT_EQ(Captions(window.lS), QStringList());
    // The spare button is hidden, not removed, so lA keeps its template and two buttons, and the
    // next choice can use them again.
    EXPECT_EQ(window.lA.size(), 3);
    ChooseTitle(0);
    EXPECT_EQ(Captions(window.lA), QStringList({"ENGLISH - Normal", "GERMAN"}));

    // A movie that is gone leaves the buttons of the title before.
    QFile::remove(TestProgramFolder() + "/one.avi");
    ChooseTitle(1);
    EXPECT_EQ(Captions(window.lA), QStringList({"ENGLISH - Normal", "GERMAN"}));
}

TEST_F(SetupTest, TrackButtonCommandsReachEveryTrackButton) {
    OpenSetupProject();
    frmSetup& window = Window();
    ChooseTitle(0);
    PageLabel& english = *window.lA[1];
    Editor().ElementMouseDown(english, 2, 3, 3, window.mnuButtons);
    EXPECT_TRUE(window.mnuButtons->isVisible());
    EXPECT_FALSE(Editor().mnuOtherButtons->isVisible());
    CloseMenus();
    AnswerColor(0x00AA00);
    window.mnuButtonColor_Click();
    for (const QList<PageLabel*>* buttons : {&window.lA, &window.lS})
        for (const PageLabel* button : *buttons) EXPECT_EQ(button->ForeColor(), 0x00AA00);

    // A double click edits the text of a text button and the picture of a picture button.
    Answer("Type anything you want", "Deutsch");
    Editor().ElementMouseDown(*window.lA[2], 1, 3, 3, window.mnuButtons);
    window.TrackButton_DblClick();
    EXPECT_EQ(window.lA[2]->Caption(), "Deutsch");
    // No new ElementMouseDown is needed: button 2 is still the selected one, and its empty caption
    // alone turns the double click from text to picture.
    window.lA[2]->SetCaption(QString());
    CancelDialog(DialogKind::OpenFile);
    window.TrackButton_DblClick();
    EXPECT_EQ(Dialogs().Shown().last().title, "Select the shape for the buttons");
}

TEST_F(SetupTest, AsAUserSeesIt) {
    CopyProgramData("Templates");  // the default background
    OpenSetupProject();
    frmSetup& window = Window();
    window.resize(747, 28 + 27 + 432);
    ChooseTitle(0);
    // A guide lands 27 below the ruler position, the ruler's thickness: 227 gives row 200 here,
    // and 427 gives column 400 on the other ruler.
    Editor().rullerL_MouseDown(1, 227);
    Editor().rullerL_MouseUp(1, 227);
    Editor().rullerT_MouseDown(1, 427);
    Editor().rullerT_MouseUp(1, 427);
    // The Main-menu label dragged near the guides snaps to both.
    Editor().ElementMouseDown(*window.Label7, 1, 10, 10, nullptr);
    window.Label7->move(395, 196);
    // The pointer keeps the grab point of (10,10) inside the label: 395 + 10 = 405 and 196 + 10 =
    // 206. The label is then 5 and 4 pixels from the guides, near enough to snap.
    PointerAt(405, 206);
    Editor().ResizeBorder2_OnAction(true);
    Editor().ResizeBorder2_AfterAction();
    EXPECT_EQ(window.Label7->pos(), QPoint(400, 200));
    // A free text with a shadow.
    Editor().mnuAddText_Click();
    Editor().lNew[1]->move(40, 330);
    Editor().Page.FreeItemShadow = {0x000000, 3};
    Editor().Page.HeadingShadow = {0x202020, 2};
    window.Form_Resize();
    SaveWindowPicture(window, "setup-window");

    Dialogs().ExpectWindow("frmSelectColor", [](QDialog& dialog) {
        static_cast<frmSelectColor&>(dialog).Option2->setChecked(true);
        dialog.show();
        ProcessPendingEvents();
        SaveWindowPicture(dialog, "setup-background-dialog");
        static_cast<frmSelectColor&>(dialog).CancelButton->click();
    });
    Editor().mnuBackground_Click();
}

TEST_F(SetupTest, TheMainWindowsSetupCommandShowsTheWindowForAnOpenProject) {
    // No project is open yet, so the command beeps and opens nothing.
    form->mnuSetup_Click();
    EXPECT_EQ(beeps, 1);
    OpenSetupProject();
    Dialogs().ExpectWindow("frmSetup", [](QDialog& window) {
        auto& setup = static_cast<frmSetup&>(window);
        EXPECT_EQ(setup.Combo1->count(), 2);
        setup.Command4_Click();  // the title list is enabled: the window unloads
    });
    form->mnuSetup_Click();
}

TEST_F(SetupTest, AMovieThatCannotBeReadGivesNoTrackButtons) {
    WriteProgramFile("bad.avi", "not a movie at all");
    MediaFixture silent;
    silent.frames = 2;
    silent.audioNames.clear();
    ASSERT_TRUE(MakeAviFixture(TestProgramFolder() + "/silent.avi", silent));
    Open(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2">)"
         R"(<Title objectID="3"><MediaSource objectID="4" mediaType="featureAvi" location="bad.avi"/></Title>)"
         R"(<Title objectID="5"><MediaSource objectID="6" mediaType="featureAvi" location="silent.avi"/></Title>)"
         R"(</Media></RidUZazadOdorezi>)");
    Shared().ProjectPath = TestProgramFolder() + "/project.xml";
    // One message is expected for two titles: it belongs to the unreadable file, while the silent
    // movie can be read and simply has no streams.
    Dialogs().ExpectMessage("Error geting info for file");  // the stream reader's own message
    for (int entry : {0, 1}) {
        ChooseTitle(entry);
        EXPECT_EQ(Captions(Window().lA), QStringList());
        EXPECT_EQ(Captions(Window().lS), QStringList());
    }
}
