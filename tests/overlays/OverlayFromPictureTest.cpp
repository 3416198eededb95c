// Overlays made from pictures: the command, its dialog driven hidden and shown,
// and the files and records they leave.

#include "canvas/ButtonEvents.h"
#include "OverlaysFixture.h"
#include "PictureColours.h"

#include "canvas/CanvasState.h"
#include "canvas/Undo.h"
#include "overlays/frmCreateOverFromPic.h"
#include "overlays/OverlayFromPicture.h"
#include "platform/colors.h"
#include "platform/files.h"
#include "platform/picturebox.h"
#include "project/ExtraInfo.h"
#include "services/FrameNew.h"
#include "support/DamagedPictures.h"
#include "support/TestFiles.h"
#include "support/TestInput.h"

#include <unistd.h>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// Four bars from left to right, 16 pixels each: blue, red, yellow, white; 64 x 16.
// Bars as wide as a JPEG block keep their colours in a JPEG file too.
QImage Bars(QRgb first = Blue) {
    QImage image(64, 16, QImage::Format_RGB32);
    const QRgb bars[] = {first, Red, Yellow, White};
    // x / 16 turns a column into its bar: 15 still gives 0, 16 gives 1 and 63 gives 3. The OR
    // makes the pixel opaque whatever the top byte of the constant holds.
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 16; ++y) image.setPixel(x, y, 0xFF000000 | bars[x / 16]);
    return image;
}

// The cast is unchecked, so it is only valid for the window announced to ExpectWindow as
// frmCreateOverFromPic.
frmCreateOverFromPic& Dialog(QDialog& window) { return static_cast<frmCreateOverFromPic&>(window); }

// The first 4 entries of a saved overlay's table.
std::vector<uint32_t> FirstEntries(const QString& path) {
    cDIB dib;
    // Any load result other than 4 gives an empty vector. That can't equal the four expected
    // colours, so a bad file fails the comparison, and the iterator arithmetic below is not
    // reached with a short table.
    if (dib.CreateFromBitmapFile(path) != 4) return {};
    std::vector<uint32_t> table;
    dib.GetColorTable(table);
    return {table.begin(), table.begin() + 4};
}

}  // namespace

// Starts each test with one root overlay, Star, and with button 1 selected, whose record is
// element 20. Tests queue the answers first and then run the command, because the dialogs are
// answered while the command is still running.
class OverlayFromPictureTest : public OverlaysTest {
protected:
    void SetUp() override {
        OverlaysTest::SetUp();
        // The bitmap has to be on disk before the menus are built from the folder. The click then
        // selects the button that the command will write to.
        Bitmap("Star.bmp");
        OpenMenu();
        LoadOverlaysToMenu(*form);
        Label1_Click(*form, 1);
        // Cleared after the set-up steps, so a true value later can only come from the test
        // itself.
        Shared().FileChanged = false;
        QDir().mkpath(Pictures());
    }

    static QString Pictures() { return TestProgramFolder() + "/pictures/"; }
    // Passing format separately lets a test store content that does not match the extension, such
    // as PNG data in a file called a.b.gif.
    static QString Picture(const QString& name, const QImage& image = Bars(), const char* format = nullptr) {
        const QString path = Pictures() + name;
        WriteTestPicture(path, image, format, 100);
        return path;
    }

    // The user chooses path in the file dialog.
    static void Choose(const QString& path) {
        // This only queues the answer. It has to be called before the command runs, and in the
        // same order as the dialogs will open.
        DialogAnswer answer;
        answer.accepted = true;
        answer.files << path;
        Dialogs().Expect(DialogKind::OpenFile, QString(), answer);
    }
    // In the dialog the user clicks the blue bar and presses OK.
    static void PickBlueAndOk() {
        // Point (2, 2) lies in the first bar, columns 0 to 15. The pick must come before the
        // click, because OK is disabled until a colour is picked and a disabled button ignores
        // click().
        Dialogs().ExpectWindow("frmCreateOverFromPic", [](QDialog& window) {
            Dialog(window).Picture1_MouseDown(1, 0, 2, 2);
            Dialog(window).OKButton->click();
        });
    }

    QString Record(int objectID) const { return Element(objectID)->Tag(); }
    // The overlay menus rebuilt after bitmaps were added, and button 1 selected again.
    void Reload() {
        LoadOverlaysToMenu(*form);
        Label1_Click(*form, 1);
    }
};

// Follows the command from the menu item to the saved file, the rebuilt menu, the button's record
// and the undo stack. What the dialog shows is checked inside the callback, since the window is
// only open there; the results are checked after the trigger returns.
TEST_F(OverlayFromPictureTest, APictureBecomesAnOverlayOfItsNameAppliedThroughTheRootMenu) {
    const QString sunset = Picture("Sunset.jpg", Bars(), "JPEG");
    Choose(sunset);
    Dialogs().ExpectWindow("frmCreateOverFromPic", [&](QDialog& window) {
        frmCreateOverFromPic& dialog = Dialog(window);
        EXPECT_EQ(dialog.windowTitle(), "Create Overlay from picture");
        EXPECT_EQ(dialog.lblFileName->text(), sunset);
        EXPECT_EQ(dialog.Picture1->Image().size(), QSize(253, 249)) << "laid out while hidden";
        // Column 60 is in the white fourth bar, 48 to 63. Had the 64 pixels been stretched over
        // the 253 of the control, column 60 would show picture column 15, which is blue.
        EXPECT_EQ(dialog.Picture1->Image().pixel(60, 5), qRgb(255, 255, 255)) << "the picture, unscaled";
        EXPECT_EQ(dialog.Label5->text(), "New overlay picture will be saved in\r\n" + Overlays().chopped(1));
        EXPECT_EQ(dialog.FrameNew1->Caption(), "");
        for (QPushButton* button : {dialog.OKButton, dialog.Command2, dialog.Command3})
            EXPECT_FALSE(button->isEnabled()) << "nothing to accept before a pick";
        EXPECT_EQ(dialog.lblTrans->text(), "none");

        dialog.Picture1_MouseDown(2, 0, 3, 5);  // any button picks
        EXPECT_TRUE(dialog.OKButton->isEnabled());
        EXPECT_EQ(dialog.lblTrans->text(), "");
        // The picture went through JPEG, which may shift a colour slightly, so the swatch is
        // compared with the pixel under the click and not with pure blue.
        EXPECT_EQ(SwatchColor(*dialog.lblTrans), ColorValue(dialog.Picture1->Image().pixelColor(3, 5)));
        // Swatch values hold blue in the high byte, so 0xFF0000 is the same blue as qRgb(0, 0,
        // 255) below.
        EXPECT_EQ(SwatchColor(*dialog.lblTrans2), 0xFF0000) << "the base colour the pick matched: blue";
        EXPECT_EQ(dialog.Picture2->Image().pixel(2, 2), qRgb(0, 0, 255)) << "the preview";

        // The previews change the table, which the saved file does not keep.
        dialog.Command3->click();
        EXPECT_EQ(SwatchColor(*dialog.lblTrans2), TranslateColor(dialog.Picture2->BackColor()));
        EXPECT_EQ(dialog.Picture2->Image().pixelColor(2, 2), ControlColor(SwatchColor(*dialog.lblTrans2)));
        // OK is pressed while the Command3 preview is still active. The table check on the saved
        // file further down would fail if the preview's colours were written instead of the base
        // ones.
        dialog.OKButton->click();
        EXPECT_TRUE(Shared().DialogOK);
    });

    // Triggering the menu item, instead of calling its handler as the other tests do, also covers
    // the connection between the two.
    form->Item("mnuOverlayFromPic")->trigger();

    // An ASSERT, because first() on an empty list is undefined. The two requests are the file
    // dialog and the window.
    ASSERT_EQ(Dialogs().Shown().size(), 2);
    const DialogRequest& open = Dialogs().Shown().first();
    EXPECT_EQ(open.title, "Select picture");
    EXPECT_EQ(open.filter, "*.bmp;*.jpg;*.gif|*.bmp;*.jpg;*.gif");
    EXPECT_TRUE(open.mustExist);
    // The setting holds the full path of the chosen file, not just its folder.
    EXPECT_EQ(Settings().LastFolderUsed, sunset);

    const QString saved = Overlays() + "Sunset.bmp";
    EXPECT_EQ(FirstEntries(saved), std::vector<uint32_t>({Blue, Red, Yellow, White}));
    cDIB dib;
    ASSERT_EQ(dib.CreateFromBitmapFile(saved), 4);
    EXPECT_EQ(QSize(dib.Width(), dib.Height()), QSize(64, 16));
    EXPECT_EQ(IndexAt(dib, 1, 1), 0);
    EXPECT_TRUE(Captions("mnuOverlay").contains("Sunset"));
    EXPECT_EQ(ExtraInfoAttr(Record(20), "Shape"), "Sunset");
    EXPECT_EQ(ExtraInfoAttr(Record(20), "Position"), "0 0 0 0") << "the other attributes stay";
    EXPECT_EQ(Overlay(1)->Filename(), saved);
    EXPECT_EQ(CheckedItems(), QStringList({"Sunset"}));
    EXPECT_TRUE(Shared().FileChanged);
    // UndoTop is -1 while there is no snapshot, so 0 means exactly one was taken.
    EXPECT_EQ(UndoStack().UndoTop, 0) << "the menu command's one snapshot";
}

TEST_F(OverlayFromPictureTest, TheNameIsThePicturesWithoutItsLastExtension) {
    struct Case {
        const char* picture;
        const char* file;
        const char* record;
    };
    // Only the last extension goes: a.b.gif keeps a.b, and logo has nothing to lose. In the record
    // & and < are escaped, while the apostrophe and > stay as they are inside the double quotes.
    const Case cases[] = {
        {"a.b.gif", "a.b.bmp", R"(<Orvelline Shape="a.b" width="3" Position="0 0 0 0"/>)"},
        {"logo", "logo.bmp", R"(<Orvelline Shape="logo" width="3" Position="0 0 0 0"/>)"},
        {"it's & <b>.jpg", "it's & <b>.bmp", R"(<Orvelline Shape="it's &amp; &lt;b>" width="3" Position="0 0 0 0"/>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // Each round starts from the same record, so the expected text can be written out in full.
        // The single quotes come back as double quotes once the record is rewritten.
        Element(20)->SetTag("<Orvelline Shape='*Rect' width='3' Position='0 0 0 0'/>");
        // A PNG under any name: pictures are read by their content.
        Choose(Picture(c.picture, Bars(), "PNG"));
        PickBlueAndOk();
        mnuOverlayFromPic_Click(*form);
        EXPECT_TRUE(QFile::exists(Overlays() + c.file));
        EXPECT_EQ(Record(20), c.record);
        EXPECT_EQ(Overlay(1)->Filename(), Overlays() + c.file);
    }
    // A real GIF.
    CopyProgramData("frames");
    // The corner pixel is picked whatever its colour, because this part is only about reading the
    // format and keeping the underscores in the name.
    Choose(TestProgramFolder() + "/frames/DVD_Button_2.gif");
    Dialogs().ExpectWindow("frmCreateOverFromPic", [](QDialog& window) {
        Dialog(window).Picture1_MouseDown(1, 0, 0, 0);
        Dialog(window).OKButton->click();
    });
    mnuOverlayFromPic_Click(*form);
    EXPECT_EQ(ExtraInfoAttr(Record(20), "Shape"), "DVD_Button_2");
}

TEST_F(OverlayFromPictureTest, AnExistingOverlayIsReplacedOnlyWhenTheUserAgrees) {
    const QString target = Overlays() + "Sunset.bmp";
    // The old overlay is 7 pixels wide and the new one 64, so the width alone tells which of them
    // is on disk.
    Bitmap("Sunset.bmp", 7, 7);
    Reload();
    const QString before = Record(20);
    const QString picture = Picture("Sunset.bmp");

    Choose(picture);
    PickBlueAndOk();
    Dialogs().ExpectMessage("File\r\n" + target + "\r\nexist. Replace it?", vbNo);
    mnuOverlayFromPic_Click(*form);
    EXPECT_EQ(Dialogs().Shown().last().style, vbYesNo);
    cDIB dib;
    dib.CreateFromBitmapFile(target);
    EXPECT_EQ(dib.Width(), 7) << "No leaves the old overlay";
    EXPECT_EQ(Record(20), before);
    // Answering No ends the command before a snapshot is taken, so undo gets no empty step.
    EXPECT_EQ(UndoStack().UndoTop, -1);

    // The earlier answers are used up, so the whole sequence is queued again, this time ending in
    // Yes.
    Choose(picture);
    PickBlueAndOk();
    Dialogs().ExpectMessage("exist. Replace it?", vbYes);
    mnuOverlayFromPic_Click(*form);
    dib.CreateFromBitmapFile(target);
    EXPECT_EQ(dib.Width(), 64);
    EXPECT_EQ(ExtraInfoAttr(Record(20), "Shape"), "Sunset");
}

TEST_F(OverlayFromPictureTest, AnOverlayNamedInOtherLettersIsTheSameOverlay) {
    // On a file system that tells letter case apart, SUNSET.bmp and Sunset.bmp could exist side by
    // side. The checks below want one file and one menu item, both in the picture's spelling.
    Bitmap("SUNSET.bmp", 7, 7);
    Reload();
    Choose(Picture("Sunset.jpg", Bars(), "JPEG"));
    PickBlueAndOk();
    Dialogs().ExpectMessage(Overlays() + "Sunset.bmp", vbYes);
    mnuOverlayFromPic_Click(*form);
    EXPECT_EQ(FindFiles(Overlays(), "sunset.bmp"), QStringList({"Sunset.bmp"}));
    EXPECT_EQ(Captions("mnuOverlay").filter("sunset", Qt::CaseInsensitive), QStringList({"Sunset"}));
    EXPECT_EQ(ExtraInfoAttr(Record(20), "Shape"), "Sunset");
    EXPECT_EQ(CheckedItems(), QStringList({"Sunset"}));
}

TEST_F(OverlayFromPictureTest, TheFileIsNamedAfterThePictureTheDialogShows) {
    // Written up front so that its path can be compared inside the callback. Command1 in the
    // dialog asks for a second file and gets this one.
    const QString other = Picture("Other.bmp");
    Choose(Picture("Sunset.jpg", Bars(), "JPEG"));
    Dialogs().ExpectWindow("frmCreateOverFromPic", [&](QDialog& window) {
        frmCreateOverFromPic& dialog = Dialog(window);
        dialog.Picture1_MouseDown(1, 0, 2, 2);
        dialog.Command1->click();
        EXPECT_EQ(dialog.lblFileName->text(), other);
        EXPECT_FALSE(dialog.OKButton->isEnabled()) << "OK waits for the next pick";
        EXPECT_EQ(dialog.lblTrans->text(), "none");
        EXPECT_EQ(dialog.lblTrans2->text(), "none");
        // Column 40 is in the yellow bar, 32 to 47, so finding the back colour there shows that
        // the preview of the first picture was cleared.
        EXPECT_EQ(dialog.Picture2->Image().pixelColor(40, 5),
                  ControlColor(TranslateColor(dialog.Picture2->BackColor())));
        dialog.Picture1_MouseDown(1, 0, 2, 2);
        dialog.OKButton->click();
    });
    // Queued after the window because requests are answered in order: file dialog, window, then
    // the file dialog opened from within it. That last one is number 2 in Shown().
    Choose(other);  // inside the dialog
    mnuOverlayFromPic_Click(*form);
    EXPECT_EQ(Dialogs().Shown().at(2).initDir, TestProgramFolder() + "/pictures");
    EXPECT_TRUE(QFile::exists(Overlays() + "Other.bmp"));
    EXPECT_FALSE(QFile::exists(Overlays() + "Sunset.bmp"));
    EXPECT_EQ(ExtraInfoAttr(Record(20), "Shape"), "Other");
}

TEST_F(OverlayFromPictureTest, CancelAndTheCloseBoxWriteNothing) {
    const QString picture = Picture("Sunset.bmp");
    Choose(picture);
    Dialogs().ExpectWindow("frmCreateOverFromPic", [](QDialog& window) {
        Dialog(window).Picture1_MouseDown(1, 0, 2, 2);
        Dialog(window).CancelButton->click();
    });
    mnuOverlayFromPic_Click(*form);

    Choose(picture);
    Dialogs().ExpectWindow("frmCreateOverFromPic", [](QDialog& window) {
        Dialog(window).Picture1_MouseDown(1, 0, 2, 2);
        // The close box has to overwrite this stale true. If it stayed, the command would take the
        // closed window for an accepted one and save the overlay.
        Shared().DialogOK = true;  // as another dialog may have left it
        window.close();
    });
    mnuOverlayFromPic_Click(*form);
    EXPECT_FALSE(Shared().DialogOK);

    // A default answer is not accepted, and no window is queued after it, so the command has to
    // stop at the file dialog.
    Dialogs().Expect(DialogKind::OpenFile, QString(), DialogAnswer());  // a cancelled choice
    mnuOverlayFromPic_Click(*form);

    EXPECT_FALSE(QFile::exists(Overlays() + "Sunset.bmp"));
    EXPECT_EQ(ExtraInfoAttr(Record(20), "Shape"), "*Rect");
    EXPECT_FALSE(Shared().FileChanged);
}

// A picture that does not load (damaged, or past the ceiling) is told with why,
// on choosing it and inside the window.
TEST_F(OverlayFromPictureTest, PicturesThatDoNotLoadAreReportedWithWhyAndChangeNothing) {
    const auto Told = [](const QString& path, const QString& why) {
        return "There was an error working with the file:\r\n" + path + "\r\n\r\n" + why;
    };
    // No window is queued in this loop: a picture that fails on choosing must end the command
    // before the dialog opens.
    for (const DamagedPicture& refused : {DamagedPictures().front(), PicturesPastTheCeiling().back()}) {
        WriteTestFile(Pictures() + "refused.jpg", refused.bytes);
        Choose(Pictures() + "refused.jpg");
        Dialogs().ExpectMessage(Told(Pictures() + "refused.jpg", refused.why));
        mnuOverlayFromPic_Click(*form);
    }

    // Inside the dialog: the picture and its name stay.
    WriteTestFile(Pictures() + "notes.gif", "just text");
    const QString sunset = Picture("Sunset.bmp");
    Choose(sunset);
    Dialogs().ExpectWindow("frmCreateOverFromPic", [&](QDialog& window) {
        frmCreateOverFromPic& dialog = Dialog(window);
        // A pick is made first, so that the checks after the failed Command1 can show that it
        // survives along with the picture and its name.
        dialog.Picture1_MouseDown(1, 0, 2, 2);
        dialog.Command1->click();
        EXPECT_EQ(dialog.lblFileName->text(), sunset);
        EXPECT_EQ(dialog.PictureFile(), sunset);
        EXPECT_TRUE(dialog.OKButton->isEnabled());
        dialog.CancelButton->click();
    });
    Choose(Pictures() + "notes.gif");
    Dialogs().ExpectMessage(Told(Pictures() + "notes.gif", "Unsupported image format"));
    mnuOverlayFromPic_Click(*form);
    // Without this, a message that was queued but did not appear would go unnoticed here.
    Dialogs().VerifyAllShown();
    EXPECT_EQ(FindFiles(Overlays(), "*.bmp"), QStringList({"Star.bmp"}));
}

TEST_F(OverlayFromPictureTest, APictureTooLargeIsRefused) {
    // 4097 x 4096 is 16,781,312 pixels, one column more than 4096 x 4096. At 1 bit per pixel the
    // file still takes only about 2 MB.
    std::optional<DibImage> huge = NewDib(4097, 4096, 1);
    ASSERT_TRUE(huge);
    huge->colors = {0x0000FF, 0xFFFFFF};
    ASSERT_TRUE(WriteBmpFile(Pictures() + "huge.bmp", *huge));
    Choose(Pictures() + "huge.bmp");
    Dialogs().ExpectWindow("frmCreateOverFromPic", [](QDialog& window) {
        // The window opens for this picture, but the pick is refused and leaves the dialog as it
        // was before one, so Cancel is the way out.
        Dialog(window).Picture1_MouseDown(1, 0, 2, 2);
        EXPECT_FALSE(Dialog(window).OKButton->isEnabled());
        EXPECT_EQ(Dialog(window).lblTrans->text(), "none");
        Dialog(window).CancelButton->click();
    });
    Dialogs().ExpectMessage("too large");
    mnuOverlayFromPic_Click(*form);
    EXPECT_FALSE(QFile::exists(Overlays() + "huge.bmp"));
}

TEST_F(OverlayFromPictureTest, AFailedSaveIsReportedAndLeavesTheMenusAndTheButton) {
    QDir().mkpath(Overlays() + "Sunset.bmp");  // a folder where the file would go
    Choose(Picture("Sunset.jpg", Bars(), "JPEG"));
    PickBlueAndOk();
    Dialogs().ExpectMessage("could not be saved");
    mnuOverlayFromPic_Click(*form);
    // The folder named Sunset.bmp raises no replace question and is not listed as an overlay
    // either.
    EXPECT_EQ(Captions("mnuOverlay"), QStringList({"Star"}));
    EXPECT_EQ(ExtraInfoAttr(Record(20), "Shape"), "*Rect");
}

TEST_F(OverlayFromPictureTest, AReadOnlyOverlaysFolderKeepsItsOldOverlay) {
    if (geteuid() == 0) GTEST_SKIP() << "a read-only folder does not stop root";
    Bitmap("Sunset.bmp", 7, 7);
    Reload();
    // Without write permission on the folder, entries can't be created, renamed or removed, though
    // an existing file could still be rewritten in place. The expected failure therefore relies on
    // a save that needs a new entry.
    QFile::setPermissions(Overlays(), QFile::ReadOwner | QFile::ExeOwner);
    Choose(Picture("Sunset.jpg", Bars(), "JPEG"));
    PickBlueAndOk();
    Dialogs().ExpectMessage("exist. Replace it?", vbYes);
    Dialogs().ExpectMessage("could not be saved");
    mnuOverlayFromPic_Click(*form);
    // Write permission comes back before the checks, so the folder can be cleaned up whatever they
    // find.
    QFile::setPermissions(Overlays(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    cDIB dib;
    EXPECT_EQ(dib.CreateFromBitmapFile(Overlays() + "Sunset.bmp"), 4);
    EXPECT_EQ(dib.Width(), 7);
    EXPECT_EQ(ExtraInfoAttr(Record(20), "Shape"), "*Rect");
}

TEST_F(OverlayFromPictureTest, TheSilentPathReducesABitmapOfAFolderInPlace) {
    Folder("DVDSubEdit");
    // The same path is source and target here: the 24-bit file is replaced by its 4-bit version.
    const QString file = Overlays() + "DVDSubEdit/12_3.bmp";
    WriteTestPicture(file, Bars(Blue), "BMP");  // 24 bits
    Reload();
    Element(20)->SetTag("");

    CreateOverlayFromPic(*form, file, false);

    EXPECT_EQ(Dialogs().Shown().size(), 0) << "no question, no dialog";
    EXPECT_EQ(FirstEntries(file), std::vector<uint32_t>({Blue, Red, Yellow, White}));
    // The record joins folder and name with a backslash, although the path passed in uses slashes.
    EXPECT_EQ(Record(20), R"(<Orvelline Shape="DVDSubEdit\12_3"/>)") << "an empty record holds only Shape";
    EXPECT_EQ(Overlay(1)->Filename(), file);
    EXPECT_EQ(CheckedItems(), QStringList({"12_3"}));

    // Files elsewhere are refused.
    const QString outside = Picture("Elsewhere.bmp");
    // The bytes are read before the calls, and the lambda closes the file again on return.
    const QByteArray bytes = [&] {
        QFile f(outside);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The second path begins with the overlays folder but leaves it through "..", so comparing the
    // start of the text would not be enough. The third is inside the folder but names no existing
    // file.
    for (const QString& path : {outside, Overlays() + "../pictures/Elsewhere.bmp", Overlays() + "DVDSubEdit/x"})
        CreateOverlayFromPic(*form, path, false);
    QFile f(outside);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), bytes);
    EXPECT_EQ(ExtraInfoAttr(Record(20), "Shape"), "DVDSubEdit\\12_3");
}

TEST_F(OverlayFromPictureTest, AFolderWithoutAMenuIsReportedOnce) {
    for (const char* folder : {"a", "b", "c", "d", "e", "f", "g", "h"}) Folder(folder);
    const QString file = Overlays() + "h/new.bmp";
    WriteTestPicture(file, Bars(), "BMP");
    // Folder h sorts eighth and gets no menu. The rebuild reports that first, and then the new
    // overlay has no item to be set from, which gives the second message.
    Dialogs().ExpectMessage("Only 7 sub folders");
    Dialogs().ExpectMessage("Error setting overlay from DVDSubEdit");
    CreateOverlayFromPic(*form, file, false);
    EXPECT_EQ(Dialogs().Shown().size(), 2);
    EXPECT_EQ(ExtraInfoAttr(Record(20), "Shape"), "h\\new") << "recorded all the same";
}

TEST_F(OverlayFromPictureTest, TheTargetIsTheSelectedButtonElseThePressedOverlayElseNone) {
    // Undoes the selection made in SetUp, so the pressed overlay, shape 3 with its record in
    // element 40, becomes the target.
    Canvas().SelectedButtonIndex = 0;
    Canvas().SelectedShapeIndex = 3;
    Choose(Picture("Sunset.bmp"));
    PickBlueAndOk();
    mnuOverlayFromPic_Click(*form);
    EXPECT_EQ(ExtraInfoAttr(Record(40), "Shape"), "Sunset");
    EXPECT_EQ(ExtraInfoAttr(Record(20), "Shape"), "*Rect");

    // Neither: saved and listed, nothing recorded.
    Canvas().SelectedShapeIndex = 0;
    // The first half of the test changed both the flag and the undo stack, so one is cleared and
    // the other remembered before the case without a target.
    Shared().FileChanged = false;
    const int32_t undoTop = UndoStack().UndoTop;
    Choose(Picture("Dawn.bmp"));
    PickBlueAndOk();
    mnuOverlayFromPic_Click(*form);
    EXPECT_TRUE(QFile::exists(Overlays() + "Dawn.bmp"));
    EXPECT_TRUE(Captions("mnuOverlay").contains("Dawn"));
    EXPECT_FALSE(Shared().FileChanged);
    EXPECT_EQ(UndoStack().UndoTop, undoTop);
    EXPECT_EQ(CheckedItems(), QStringList({"Sunset"})) << "the check mark kept across the rebuild";
}

TEST_F(OverlayFromPictureTest, TheDialogOnScreenWithClicks) {
    // Blue sky, yellow ground, a white cloud and a red sun, without smoothing.
    QImage scene(200, 120, QImage::Format_RGB32);
    scene.fill(Qt::blue);
    {
        // The inner scope ends the painter before the image is saved, as painting has to be
        // finished by then.
        QPainter painter(&scene);
        painter.fillRect(0, 90, 200, 30, Qt::yellow);
        painter.fillRect(20, 20, 30, 15, Qt::white);
        // Without a pen the ellipse has no outline in a further colour, so the scene holds exactly
        // four colours.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::red);
        painter.drawEllipse(QPoint(120, 50), 30, 30);
    }
    Choose(Picture("Sunset.png", scene, "PNG"));
    Dialogs().ExpectWindow("frmCreateOverFromPic", [](QDialog& window) {
        frmCreateOverFromPic& dialog = Dialog(window);
        dialog.show();
        ProcessPendingEvents();
        // Mouse positions are given in window coordinates, so the control's corner is added. The
        // tool tip below shows that they arrive as 5, 8 within the picture.
        const QPoint sky = dialog.Picture1->geometry().topLeft() + QPoint(5, 8);
        WindowMouseMove(dialog, sky);
        EXPECT_EQ(dialog.Picture1->toolTip(), QString("5, 8 - Color = %1").arg(0xFF0000));
        // Qt reports the button as still held during a press but no longer during its release,
        // hence the different last arguments.
        WindowMouse(dialog, QEvent::MouseButtonPress, sky, Qt::RightButton, Qt::RightButton);
        WindowMouse(dialog, QEvent::MouseButtonRelease, sky, Qt::RightButton, Qt::NoButton);
        EXPECT_EQ(SwatchColor(*dialog.lblTrans), 0xFF0000);
        WindowMouseMove(dialog, dialog.lblTrans->geometry().center());
        EXPECT_EQ(dialog.lblTrans->toolTip(), QString("Color = %1").arg(0xFF0000));
        WindowClick(dialog, dialog.Command2->geometry().center());  // the overlay's own colours
        EXPECT_EQ(dialog.Picture2->Image().pixelColor(5, 100), QColor(Qt::red)) << "the ground, colour 1";
        ProcessPendingEvents();
        SaveWindowPicture(dialog, "CreateOverFromPic_after_pick");
        WindowClick(dialog, dialog.OKButton->geometry().center());
        EXPECT_TRUE(dialog.isHidden());
    });
    mnuOverlayFromPic_Click(*form);
    cDIB dib;
    ASSERT_EQ(dib.CreateFromBitmapFile(Overlays() + "Sunset.bmp"), 4);
    // Index 0 is the picked sky. The others follow the order in which the colours appear from left
    // to right, not their areas: ground at column 0, cloud at 20, sun at 90, although the cloud is
    // the smallest.
    const std::pair<QPoint, int> expected[] = {{{5, 8}, 0}, {{5, 100}, 1}, {{30, 25}, 2}, {{120, 50}, 3}};
    for (const auto& [at, index] : expected) EXPECT_EQ(IndexAt(dib, at.x(), at.y()), index) << at.x() << "," << at.y();
}
