/*
 * Checks the two windows that the import window opens: the preview of the active button set and
 * the picture of the DVDSubEdit settings. The preview takes its frames from the button set store,
 * so tests put sets there first and then either call ShowSet directly or click Command4. The
 * settings window takes its picture from a file in the program folder, which each test makes,
 * copies in or leaves out before Command1 or ShowDVDSubEditSettings is used. Expected windows and
 * messages are registered with Dialogs() before the click that brings them up, and VerifyAllShown
 * then confirms that they came.
 */
#include "dvdsubedit/frmDVDSubEditPreview.h"
#include "dvdsubedit/frmDVDSubEditSettings.h"
#include "DVDSubEditFixture.h"
#include "platform/files.h"
#include "support/FileEvents.h"
#include "support/MenuFixtures.h"
#include "support/SecondCopy.h"
#include "support/TestInput.h"

#include <sys/stat.h>
#include <functional>

#include <QLabel>

namespace {

// Presses key on a shown window; whether it closed.
bool ClosesOn(QDialog& window, int key) {
    // The window has to be shown first, since a hidden one would count as closed whatever the key
    // did.
    window.show();
    PressKey(&window, key);
    return !window.isVisible();
}

// Each key with whether it must close the window. The letter and the space are there to show that
// not just any key does.
const std::pair<int, bool> kKeys[] = {
    {Qt::Key_Return, true}, {Qt::Key_Enter, true}, {Qt::Key_Escape, true}, {Qt::Key_A, false}, {Qt::Key_Space, false}};

}  // namespace

using PreviewTest = DVDSubEditTest;

// The client area is 627 x 359 pixels, or 9405 x 5385 twips at 15 to the pixel. A frame starting
// at 72 of 720 therefore lies at 940.5 twips, which is 62.7 pixels and becomes 63. One starting at
// 288 of 576 lies at 2692.5 twips, exactly 179.5 pixels, where the rounding to even shows.
TEST_F(PreviewTest, FramesArePlacedInProportionInTwipsThenInWholePixels) {
    StoreSet(1, 720, 576, {{72, 288, 144, 432}, {0, 0, 720, 576}});
    frmDVDSubEditPreview preview(nullptr);
    preview.ShowSet(1);
    // A tenth to a fifth of the width, a half to three quarters of the height.
    EXPECT_EQ(preview.PlaceOf(1), QRectF(940.5, 2692.5, 940.5, 1346.25));
    EXPECT_EQ(preview.Label1[1]->geometry(), QRect(63, 180, 63, 90));  // 179.5 goes to the even 180
    EXPECT_EQ(preview.Label1[2]->geometry(), QRect(0, 0, 627, 359));
    EXPECT_EQ(preview.size(), QSize(627, 359));
}

TEST_F(PreviewTest, TwentyButtonsGiveTwentyFreshLabelsEachTimeAndNothingChanges) {
    std::vector<ButtonRect> frames;
    for (int j = 0; j < 20; ++j) frames.push_back({10 + 30 * j, 10, 30 + 30 * j, 40});
    StoreSet(1, 720, 576, frames);
    frmButtonsFromDVDSubEdit& window = OpenWindow();
    // Makes set 1 active, which Command4 needs before it opens a preview.
    window.Label2_MouseDown(1, 1, 0, 0, 0);
    const QString tree = TreeText();
    // The second round would find more than 21 labels if those of the first preview were carried
    // over.
    for (int round = 0; round < 2; ++round) {
        Dialogs().ExpectWindow("frmDVDSubEditPreview", [](QDialog& dialog) {
            auto& preview = static_cast<frmDVDSubEditPreview&>(dialog);
            EXPECT_EQ(preview.windowTitle(), "Preview buttons from DVDSubEdit");
            ASSERT_EQ(preview.Label1.size(), 21);
            // isVisibleTo asks whether the label would show if the preview did, so the result does
            // not depend on the preview being on screen. Index 0 holds a label that stays hidden;
            // the buttons use 1 to 20.
            EXPECT_FALSE(preview.Label1[0]->isVisibleTo(&preview));
            for (int n = 1; n <= 20; ++n) EXPECT_TRUE(preview.Label1[n]->isVisibleTo(&preview)) << n;
        });
        window.Command4->click();
        Dialogs().VerifyAllShown();
    }
    EXPECT_EQ(window.ActiveSet(), 1);
    EXPECT_EQ(TreeText(), tree);
    // The menu's own three buttons are still the last on the canvas, so previewing pasted nothing.
    EXPECT_EQ(HighestCanvasIndex(*form), 3);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
}

TEST_F(PreviewTest, WithoutAnActiveSetOnlyTheMessageShows) {
    StoreSets(2);
    frmButtonsFromDVDSubEdit& window = OpenWindow();
    Dialogs().ExpectMessage("Active buttons not found. Just click a number above to select the buttons to paste");
    window.Command4->click();
    Dialogs().VerifyAllShown();
}

TEST_F(PreviewTest, EnterAndEscapeCloseThePreviewAndTheSettingsPicture) {
    ASSERT_TRUE(MakePictureFixture(DVDSubEditSettingsPicture(), 200, 120, qRgb(200, 220, 240), "PNG"));
    for (const auto& [key, closes] : kKeys) {
        SCOPED_TRACE(key);
        // Both windows are made anew for each key, as a closing key leaves them hidden.
        frmDVDSubEditPreview preview(nullptr);
        EXPECT_EQ(ClosesOn(preview, key), closes);
        frmDVDSubEditSettings settings(nullptr);
        EXPECT_EQ(ClosesOn(settings, key), closes);
    }
}

using SettingsPictureTest = DVDSubEditTest;

TEST_F(SettingsPictureTest, ShowsThePictureAtItsSizeWithTheCaptionOfTheLanguageFile) {
    ASSERT_TRUE(MakePictureFixture(DVDSubEditSettingsPicture(), 200, 120, qRgb(200, 220, 240), "PNG"));
    WriteProgramFile("Deutsch.Orvelline.exe.xml",
                     R"(<L><frmDVDSubEditSettings_Design frmDVDSubEditSettings="DVDSubEdit einrichten"/></L>)");
    // Puts the menu on the canvas before the language is loaded; OpenWindow then finds a current
    // menu and does not open one again.
    OpenMenu();
    ASSERT_TRUE(LoadNewLang("Deutsch.Orvelline.exe", form.get()));
    frmButtonsFromDVDSubEdit& window = OpenWindow();
    Dialogs().ExpectWindow("frmDVDSubEditSettings", [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "DVDSubEdit einrichten");
        EXPECT_EQ(dialog.size(), QSize(200, 120));
        // The bottom right pixel shows that the picture reaches the window's far corner. An exact
        // match is possible because the fixture is written as a PNG, which loses nothing.
        EXPECT_EQ(dialog.grab().toImage().pixel(199, 119), qRgb(200, 220, 240));
    });
    window.Command1->click();
    Dialogs().VerifyAllShown();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(SettingsPictureTest, AMissingPictureIsSaidByNameAndNoWindowOpens) {
    frmButtonsFromDVDSubEdit& window = OpenWindow();
    Dialogs().ExpectMessage("The picture of the DVDSubEdit settings cannot be read:\r\n" + DVDSubEditSettingsPicture() +
                            "\r\n\r\n" + SystemErrorText(ENOENT));
    window.Command1->click();
    Dialogs().VerifyAllShown();
    EXPECT_TRUE(window.isVisible());
}

// A picture whose name leads to no file (a named pipe, a link to the device
// that never ends), or to one of 64 GiB (a sparse file), is said by name at
// once with why, as a document that cannot be read is: never waited on, nor
// read. In a copy of its own, so that a wait fails the test in time.
TEST_F(SettingsPictureTest, APictureThatIsNoFileOrTooLargeIsSaidByNameAndWhyAtOnce) {
    // The first process only starts the copy and takes over its result; the cases below run in the
    // copy.
    if (!IsSecondCopy()) return ExpectPassed(*StartSecondCopy());
    const QString path = DVDSubEditSettingsPicture();
    const struct {
        const char* what;
        std::function<bool()> make;
        QString why;
    } cases[] = {
        {"a named pipe", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
         "Is a named pipe (FIFO)"},
        {"a link to a device", [&] { return QFile::link("/dev/zero", path); }, "Is a device"},
        {"a file of 64 GiB",
         [&] {
             QFile file(path);
             // The cast comes before the shift because 64 << 30 is 2^36 and does not fit a 32-bit
             // int. The result, 68719476736, is the byte count in the expected message.
             return file.open(QIODevice::WriteOnly) && file.resize(qint64(64) << 30);
         },
         SystemErrorText(EFBIG) +
             ": 64.0\u00A0GiB (68719476736 bytes); at most 513.0\u00A0MiB (537919488 bytes) is read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one path, and neither mkfifo nor link replaces a name that exists.
        QFile::remove(path);
        ASSERT_TRUE(c.make());
        // Watching starts once the case is in place, so that making it is not counted. The zero at
        // the end of the round then means that showing the message read nothing from the path.
        FileEvents events(path);
        QWidget parent;
        Dialogs().ExpectMessage("The picture of the DVDSubEdit settings cannot be read:\r\n" + path + "\r\n\r\n" +
                                c.why);
        ShowDVDSubEditSettings(parent);
        Dialogs().VerifyAllShown();
        // Takes everything after the first blank line, so the reason has to match as a whole with
        // nothing added behind it.
        EXPECT_EQ(Dialogs().Shown().last().text.section("\r\n\r\n", 1), c.why);
        EXPECT_EQ(events.Read(), 0);
    }
}

TEST_F(SettingsPictureTest, TheProgramFolderHoldsOurPicture) {
    CopyProgramData("DVDSubEditSettings.jpg");
    frmDVDSubEditSettings settings(nullptr);
    ASSERT_TRUE(settings.HasPicture());
    EXPECT_GE(settings.width(), 400);
}
