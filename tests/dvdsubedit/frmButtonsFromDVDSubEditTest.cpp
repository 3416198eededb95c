/*
 * Drives the window that imports button sets, from its opening to its closing, and checks what its
 * number labels, its modes and the set store hold after each step. The sets live in a store
 * outside the window, so tests that need some store them before OpenWindow, and the sets are still
 * there when the window closes. The window has two modes: with the main window hidden it is
 * modeless, and with the main window shown it is application modal. Command5 switches between
 * them. Tests that loop over cases close the window at the end of a round, so that the next one
 * opens in the starting mode with no set active.
 */
#include "divxbuild/frmNewMenu.h"
#include "DVDSubEditFixture.h"
#include "support/TestInput.h"

#include "platform/picturebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

namespace {

// The look of each number 1 to 10: "-" empty, "o" loaded, "#" active.
QString Looks(const frmButtonsFromDVDSubEdit& window) {
    // Builds one character per number, so a single string comparison covers all ten. Each look
    // needs its enabled state, border and appearance to agree; a mixture gives "?", which no
    // expected string contains. With three sets stored and the second active the result is
    // "o#o-------".
    QString looks;
    for (int n = 1; n <= MaxButtonSets; ++n) {
        const SetNumberLabel& number = *window.Label2[n];
        if (number.Appearance() == 1 && number.isEnabled() && number.BorderStyle() == 1) looks += '#';
        else if (number.isEnabled() && number.BorderStyle() == 1 && number.Appearance() == 0)
            looks += 'o';
        else if (!number.isEnabled() && number.BorderStyle() == 0 && number.Appearance() == 0)
            looks += '-';
        else
            looks += '?';
    }
    return looks;
}

// Sends mouse events to the label itself instead of calling its handler, so a disabled number gets
// the click the way it would from a user, which is not at all.
void LeftClick(frmButtonsFromDVDSubEdit& window, int n) { ::Click(window.Label2[n], {5, 5}); }
void RightClick(frmButtonsFromDVDSubEdit& window, int n) { ::Click(window.Label2[n], {5, 5}, Qt::RightButton); }

}  // namespace

using ImportWindowTest = DVDSubEditTest;

TEST_F(ImportWindowTest, OpensModelessBesideTheHiddenMainWindowWithNoSetActive) {
    StoreSets(3);
    frmButtonsFromDVDSubEdit* first = &OpenWindow();
    // Makes a set active before closing, so the later check for ActiveSet() 0 shows that the
    // choice does not pass on to the next window.
    LeftClick(*first, 2);
    EXPECT_EQ(Looks(*first), "o#o-------");
    first->close();
    EXPECT_TRUE(form->isVisible());
    // With no current window left, the next OpenWindow has to make a new one.
    EXPECT_EQ(ButtonsFromDVDSubEditWindow(), nullptr);

    frmButtonsFromDVDSubEdit& window = OpenWindow();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.parentWidget(), nullptr);  // an entry of its own in the task bar
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
    EXPECT_EQ(window.windowTitle(), "Buttons from DVDSubEdit");
    EXPECT_EQ(window.size(), QSize(338, 290));
    EXPECT_EQ(Looks(window), "ooo-------");
    EXPECT_EQ(window.ActiveSet(), 0);
    EXPECT_EQ(window.status->text(), "Ready");
    EXPECT_EQ(window.Command5->text(), "Show Main window");
    EXPECT_EQ(window.Label2[10]->toolTip(), "Click to select (make active). Right click to clear these buttons");
    EXPECT_TRUE(window.chkPasteOverlays->isChecked());
    EXPECT_FALSE(window.chkForce->isChecked());
    EXPECT_FALSE(window.Text1->isEnabled());
    EXPECT_EQ(window.Text1->text(), "1.8");
    EXPECT_TRUE(window.Picture2->isHidden());
    EXPECT_EQ(beeps, 0);
}

TEST_F(ImportWindowTest, TakesItsTextsFromTheLanguageFile) {
    WriteProgramFile("Deutsch.Orvelline.exe.xml",
                     R"(<L><frmButtonsFromDVDSubEdit_Design frmButtonsFromDVDSubEdit="Knöpfe aus DVDSubEdit")"
                     R"( lblReady="Bereit" lblRestore="Hauptfenster zeigen" lblMinimize="Hauptfenster weg")"
                     R"( Label2_1_ToolTipText="Klicken" Label2_3="drei"/></L>)");
    OpenMenu();
    ASSERT_TRUE(LoadNewLang("Deutsch.Orvelline.exe", form.get()));
    frmButtonsFromDVDSubEdit& window = OpenWindow();
    EXPECT_EQ(window.windowTitle(), "Knöpfe aus DVDSubEdit");
    EXPECT_EQ(window.status->text(), "Bereit");
    EXPECT_EQ(window.Label2[3]->text(), "drei");
    // The file gives a tool tip for Label2_1 alone, and number 7 shows it too: the one text serves
    // the other numbers as well.
    EXPECT_EQ(window.Label2[7]->toolTip(), "Klicken");
    window.Command5->click();
    // The button names what the next click will do. The main window is now shown, so it carries
    // the text for hiding it, lblMinimize.
    EXPECT_EQ(window.Command5->text(), "Hauptfenster weg");
    EXPECT_TRUE(window.MainWindowShownMode());
}

TEST_F(ImportWindowTest, ARightClickOnANumberRemovesItsSetAndTheLaterOnesMoveDown) {
    struct Case {
        // The number clicked active before the removal, with 0 for none, and the number whose set
        // is then removed.
        int active, removed;
        const char* looks;
        std::vector<int> widthsLeft;  // the picture width of each set left, in order
    };
    // An active number stays active as long as a set is left under it, though the set may change.
    // With 2 active and 1 removed, the widths 100, 200, 300, 400 become 200, 300, 400, so number 2
    // now stands for 300 instead of 200. Removing a later set, as in the third case, leaves the
    // active one alone.
    const Case cases[] = {
        {2, 1, "o#o-------", {200, 300, 400}},  // number 2 stays active: now the old set 3
        {4, 4, "ooo-------", {100, 200, 300}},  // the active set goes
        {1, 3, "#oo-------", {100, 200, 400}},
        {0, 2, "ooo-------", {100, 300, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        ResetButtonSets();
        // Set s: pictures s * 100 pixels wide, one button whose inside is s + 9 pixels wide.
        for (int s = 1; s <= 4; ++s) StoreSet(s, s * 100, 50, {{1, 1, s + 11, 11}});
        frmButtonsFromDVDSubEdit& window = OpenWindow();
        if (c.active) LeftClick(window, c.active);
        RightClick(window, c.removed);
        EXPECT_EQ(Looks(window), c.looks);
        ASSERT_EQ(ButtonSets().ButtonSetCount, 3);
        for (int s = 1; s <= 3; ++s) {
            EXPECT_EQ(PictureWidthOf(s), c.widthsLeft[s - 1]);
            // The button pictures have to move along with the rectangles. A set 300 wide was
            // stored as set 3, whose frame runs from 1 to 14, so its inside is 14 - 1 - 1 = 12
            // pixels, the same as 300 / 100 + 9.
            EXPECT_EQ(ButtonSets().ButtonSetPictures[s][1]->Width(), c.widthsLeft[s - 1] / 100 + 9);
        }
        // The picture object of the vacated last slot is still there and can be asked for its
        // width; just its contents are gone.
        EXPECT_EQ(ButtonSets().ButtonSetPictures[4][1]->Width(), 0);  // destroyed
        window.close();
    }
}

TEST_F(ImportWindowTest, OnlyAHeadingRightClickClearsEverySetAndEmptyNumbersTakeNoClicks) {
    StoreSets(3);
    frmButtonsFromDVDSubEdit& window = OpenWindow();
    // Three sets are stored, so 5 and 6 are empty: a left click must not make one active, and a
    // right click must not remove anything.
    LeftClick(window, 5);
    RightClick(window, 6);
    EXPECT_EQ(Looks(window), "ooo-------");
    EXPECT_EQ(ButtonSets().ButtonSetCount, 3);
    LeftClick(window, 3);
    LeftClick(window, 3);  // the active number again stays active
    EXPECT_EQ(window.ActiveSet(), 3);

    ::Click(window.Label3, {5, 5});
    ::Click(window.Label3, {5, 5}, Qt::MiddleButton);
    // The left and middle clicks on the heading changed neither the sets nor the active number.
    EXPECT_EQ(Looks(window), "oo#-------");
    ::Click(window.Label3, {5, 5}, Qt::RightButton);
    EXPECT_EQ(Looks(window), "----------");
    EXPECT_EQ(ButtonSets().ButtonSetCount, 0);
    EXPECT_EQ(ButtonSets().ButtonSetPictures[2][1]->Width(), 0);
    // Clearing sets the count to 0 without wiping the rectangles: set 2 was stored with a right
    // edge of 2 + 10 = 12. Readers must go by ButtonSetCount and not by what a slot contains.
    EXPECT_EQ(ButtonSets().ButtonSetRects[2][1].Right, 12);  // the records stay, unread
}

TEST_F(ImportWindowTest, TheMainWindowSwitchAlternatesTheModes) {
    frmButtonsFromDVDSubEdit& window = OpenWindow();
    window.Command5->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(window.isVisible());
    // Application modality keeps the main window from taking input while it stands visible behind
    // this one.
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window.Command5->text(), "Hide Main window");
    window.Command5->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
    EXPECT_EQ(window.Command5->text(), "Show Main window");
}

TEST_F(ImportWindowTest, ACancelledNewMenuReturnsToTheModeItFound) {
    for (const bool shownMode : {false, true}) {
        SCOPED_TRACE(shownMode);
        frmButtonsFromDVDSubEdit& window = OpenWindow();
        if (shownMode) window.Command5->click();
        // Counted before the dialog opens, to show afterwards that cancelling added no menu to the
        // tree.
        const int nodes = Project().Tree().Count();
        Dialogs().ExpectWindow("frmNewMenu", [this, &window](QDialog& dialog) {
            // While the dialog is up, the main window shows and the import window is away,
            // whichever mode the click came from. The checks after the dialog prove that both then
            // go back to the state of that mode.
            EXPECT_TRUE(form->isVisible());
            EXPECT_FALSE(window.isVisible());
            static_cast<frmNewMenu&>(dialog).cmdCancel->click();
        });
        window.Command2->click();
        Dialogs().VerifyAllShown();
        EXPECT_EQ(Project().Tree().Count(), nodes);
        EXPECT_EQ(form->isVisible(), shownMode);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowModality(), shownMode ? Qt::ApplicationModal : Qt::NonModal);
        window.close();
    }
}

TEST_F(ImportWindowTest, ClosingInEitherModeLeavesTheMainWindowShownAndUsable) {
    for (const bool shownMode : {false, true}) {
        SCOPED_TRACE(shownMode);
        StoreSets(2);
        frmButtonsFromDVDSubEdit& window = OpenWindow();
        if (shownMode) window.Command5->click();
        window.close();
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(window.isVisible());
        // A modal window left behind would keep the main window visible but deaf to clicks.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(ButtonSets().ButtonSetCount, 2);  // the sets outlive the window
    }
}
