/*
 * Drives two modal dialogs, the page background one and the overlay kind one, and checks what they
 * leave behind. A modal call does not return until its dialog closes, so each test first registers
 * a script with ExpectWindow, then makes the call that opens the dialog. The script presses the
 * buttons from inside that call. The expectations after it read the page's background or the
 * returned kind, and the shared DialogOK flag tells whether OK was accepted.
 */
#include "generators/pageeditor/PageEditorFixture.h"

#include "generators/pageeditor/frmSelectColor.h"
#include "generators/pageeditor/frmSelectOverlay.h"
#include "services/SharedState.h"
#include "support/DamagedPictures.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The cast is not checked at run time, so use it only in scripts registered for frmSelectColor.
frmSelectColor& Dialog(QDialog& dialog) { return static_cast<frmSelectColor&>(dialog); }

}  // namespace

TEST_F(PageEditorTest, TheBackgroundDialogIsPresetFromThePageAndCancelChangesNothing) {
    // A reference to the page's own background, so the later expectations see what the dialog
    // wrote into it.
    PageBackground& background = Editor().Page.Background;
    background.BackgroundPicture.clear();
    background.UseFourColors = false;
    background.ColorMiddle = 0x010203;
    Dialogs().ExpectWindow("frmSelectColor", [](QDialog& window) {
        frmSelectColor& dialog = Dialog(window);
        // Option1 and Option2 choose between four colours and five; Option3 and Option4 choose
        // picture or colours. They are separate groups, so Option2 and Option4 can both be
        // checked.
        EXPECT_TRUE(dialog.Option2->isChecked());
        EXPECT_FALSE(dialog.lblColor[4]->isHidden());
        EXPECT_FALSE(dialog.Label1[4]->isHidden());
        EXPECT_TRUE(dialog.Option4->isChecked());
        EXPECT_TRUE(dialog.Check1->isChecked());
        EXPECT_EQ(dialog.CellColor(0), 255);
        EXPECT_EQ(dialog.CellColor(4), 0x010203);
        // Edits made before Cancel: had they leaked, UseFourColors would be true and ColorTopLeft
        // 0x00FF00 below.
        dialog.Option1->setChecked(true);
        dialog.SetCellColor(0, 0x00FF00);
        dialog.CancelButton->click();
    });
    Editor().mnuBackground_Click();
    EXPECT_FALSE(Shared().DialogOK);
    EXPECT_FALSE(background.UseFourColors);
    EXPECT_EQ(background.ColorTopLeft, 255);

    // A picture page: "Use picture" with its path; four colours hide the middle cell.
    background.BackgroundPicture = "/pictures/gone.jpg";
    background.UseFourColors = true;
    Dialogs().ExpectWindow("frmSelectColor", [this](QDialog& window) {
        frmSelectColor& dialog = Dialog(window);
        EXPECT_TRUE(dialog.Option3->isChecked());
        EXPECT_EQ(dialog.Label2->text(), "/pictures/gone.jpg");
        EXPECT_TRUE(dialog.lblColor[4]->isHidden());
        // The deleted picture is refused with a beep until the colours are chosen.
        dialog.OKButton->click();
        EXPECT_EQ(beeps, 1);
        // A refused OK leaves the dialog open, so the script goes on with the same window.
        EXPECT_FALSE(Shared().DialogOK);
        // Cell 3 is the bottom right colour; cells 0, 1 and 4 are top left, top right and middle.
        dialog.SetCellColor(3, 0x111111);
        dialog.Option2->setChecked(true);  // switches to "Use colors"
        EXPECT_TRUE(dialog.Option4->isChecked());
        dialog.OKButton->click();
    });
    Editor().mnuBackground_Click();
    EXPECT_TRUE(background.BackgroundPicture.isEmpty());
    EXPECT_FALSE(background.UseFourColors);
    EXPECT_EQ(background.ColorBottomRight, 0x111111);
}

TEST_F(PageEditorTest, APictureChosenWithAutoSizeGivesThePageItsSize) {
    const QString picture = TestProgramFolder() + "/back.png";
    ASSERT_TRUE(MakePictureFixture(picture, 301, 203, qRgb(10, 20, 30), "PNG"));
    // Larger than the picture both ways, so the page has to be resized to come out at 301 by 203.
    Window().resize(747, 28 + 27 + 432);
    Dialogs().ExpectWindow("frmSelectColor", [&](QDialog& window) {
        frmSelectColor& dialog = Dialog(window);
        // The answer must be in place before the click, which asks for the file at once.
        AnswerFile(picture);
        dialog.Command1->click();
        EXPECT_TRUE(dialog.Option3->isChecked());
        dialog.SetCellColor(1, 0x222222);  // colours edited in picture mode are kept too
        dialog.OKButton->click();
    });
    Editor().mnuBackground_Click();
    EXPECT_EQ(Editor().Page.Background.BackgroundPicture, picture);
    EXPECT_EQ(Editor().Page.Background.ColorTopRight, 0x222222);
    EXPECT_EQ(Page().size(), QSize(301, 203));

    // Without auto size the page keeps its size.
    Dialogs().ExpectWindow("frmSelectColor", [](QDialog& window) {
        Dialog(window).Check1->setChecked(false);
        Dialog(window).OKButton->click();
    });
    Editor().mnuBackground_Click();
    EXPECT_EQ(Page().size(), QSize(301, 203));
}

// A file that holds no picture that loads is refused with why, when it is
// chosen and at OK.
TEST_F(PageEditorTest, TheBackgroundDialogRefusesAFileThatHoldsNoPictureWithWhy) {
    const QString broken = WriteProgramFile("broken.jpg", "not a picture");
    const DamagedPicture large = PicturesPastTheCeiling().front();
    const QString tooLarge = WriteProgramFile("large.jpg", large.bytes);
    const auto Told = [](const QString& path, const QString& why) {
        return "The picture can not be loaded: " + path + "\r\n\r\n" + why;
    };
    Editor().Page.Background.BackgroundPicture = broken;  // as a stored setting may name it
    Dialogs().ExpectWindow("frmSelectColor", [&](QDialog& window) {
        frmSelectColor& dialog = Dialog(window);
        AnswerFile(tooLarge);
        // Both messages are registered before the clicks that raise them, in that order: the
        // chosen file first, then the one refused at OK.
        Dialogs().ExpectMessage(Told(tooLarge, large.why));
        Dialogs().ExpectMessage(Told(broken, "Unsupported image format"));
        // A marker text: it is still there after the click only if the refused file did not
        // replace it.
        dialog.Label2->setText("/kept.jpg");
        dialog.Command1->click();
        EXPECT_EQ(dialog.Label2->text(), "/kept.jpg");
        dialog.Label2->setText(broken);
        dialog.OKButton->click();
        EXPECT_FALSE(Shared().DialogOK);
        // The refused OK did not close the dialog, so Cancel has to end the modal call.
        dialog.CancelButton->click();
    });
    Editor().mnuBackground_Click();
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Dialogs().Shown().last().text, Told(broken, "Unsupported image format"));
    EXPECT_EQ(Editor().Page.Background.BackgroundPicture, broken);
}

TEST(OverlayKind, TheDialogIsPresetFromTheKindAndOnlyOkChangesIt) {
    // In the last row kind 0 presets Option1, the script picks Option2 and cancels, and the result
    // is still 0, the kind passed in.
    const struct {
        int32_t kind;
        bool textPreset;
        const char* choose;  // "1", "2" or "" for no change
        bool ok;
        int32_t result;
    } cases[] = {
        {1, true, "", true, 1},
        {1, true, "1", true, 0},
        {0, false, "2", true, 1},
        {0, false, "2", false, 0},
    };
    for (const auto& c : cases) {
        // If this stale flag were taken for the answer, the cancelled row would return 1 instead
        // of 0.
        Shared().DialogOK = true;  // an earlier dialog's OK does not count
        Dialogs().ExpectWindow("frmSelectOverlay", [&](QDialog& window) {
            auto& dialog = static_cast<frmSelectOverlay&>(window);
            EXPECT_EQ(dialog.Option2->isChecked(), c.textPreset);
            // Wrapped in QByteArray to compare the text; == on two char pointers would compare
            // addresses.
            if (QByteArray(c.choose) == "1") dialog.Option1->setChecked(true);
            if (QByteArray(c.choose) == "2") dialog.Option2->setChecked(true);
            (c.ok ? dialog.OKButton : dialog.CancelButton)->click();
        });
        EXPECT_EQ(ChooseOverlayKind(c.kind, nullptr), c.result);
    }
}
