/*
 * Drives the options dialog against a started main window. A test sets fields of the global
 * Settings(), builds the dialog, works its widgets or click methods, and then compares Settings(),
 * the bytes of the settings file and the autosave timer with what OK or Cancel should leave.
 * Message, colour and folder dialogs are scripted through Dialogs(), so their answers have to be
 * queued before the click that raises them. Settings() and the file are shared by the dialogs a
 * test opens, so what one stores is where the next begins. The second fixture repeats this with a
 * menu open on the canvas.
 */
#include "canvas/LabelExBorder.h"
#include "mainwindow/AutoSave.h"
#include "mainwindow/Form1Fixture.h"
#include "menus/ButtonsFixture.h"
#include "options/frmCliPath.h"
#include "options/frmOptions.h"
#include "options/frmVirtualDubPath.h"
#include "overlays/OverlayMenus.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "services/FrameNew.h"
#include "support/FileEvents.h"
#include "support/FileFaults.h"
#include "support/TestInput.h"

#include <functional>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// Reads the file afresh on each call, so a test sees the bytes on disk and not the values held in
// Settings(). The tests take an empty result to mean that nothing has been written yet.
QByteArray SettingsText() { return ReadTestFile(SettingsFilePath()); }

// The keys an OK writes, in their order, with the values of a fresh start.
const QByteArray kDefaultKeys =
    "DefOverlayPos=1\nAutoSaveMin=0\nDonNotInvolveCliExe=0\nShowDOScli=0\n"
    "NewDivXSaveToFolder=1\nDefOverlay=|Rectangle\ndefLang=en\ncheckFirst=-1\n"
    "deleteTemp=-1\ndeleteBmp=0\ndeleteDivX=-1\naddPauseDivX=-1\naddPauseOverlays=-1\n"
    "RunDivX=-1\nreplaceExistDivX=0\nDoubleClickInButtonsAction=1\n"
    "defOverlayColor1=255\ndefOverlayColor2=65535\ndefOverlayColor3=16777215\n"
    "defButtonColor=255\nMethodForPicToMenu=0\nUseOnlyVD=0\n";

// Queues the answer to a coming colour dialog. Colours are numbers with red in the low byte: 255
// is red, 65280 is green and 16711680 is blue. With accepted set to false the answer plays a
// Cancel.
void ExpectColorDialog(int32_t answer, bool accepted = true) {
    DialogAnswer chosen;
    chosen.accepted = accepted;
    chosen.color = static_cast<uint32_t>(answer);
    Dialogs().Expect(DialogKind::Color, "", chosen);
}

// The colour the last colour dialog started with.
int32_t LastColorDialogStart() {
    // The record is walked from its end, so the newest colour dialog is found even when message
    // boxes were shown after it. With none on record the result is -1, which no 24-bit colour
    // equals.
    for (qsizetype i = Dialogs().Shown().size() - 1; i >= 0; --i)
        if (Dialogs().Shown()[i].kind == DialogKind::Color) return static_cast<int32_t>(Dialogs().Shown()[i].color);
    return -1;
}

// The address and the point select the two-argument overload, so this function does not call
// itself.
void Click(QWidget& widget) { Click(&widget, {3, 3}); }

// The main window belongs to the fixture and so outlives the dialogs, which are locals of the test
// bodies and hold a reference to it.
class frmOptionsTest : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        form = Start();
        // The count is read by the test of Label12, where a beep tells a click that switched
        // something from one that was ignored.
        SetBeepRecorder([this] { ++beeps; });
    }

    // Settings() is loaded into the controls while the dialog is built, so a test has to change
    // the settings before it calls this. The dialog is not shown and not run modally; the caller
    // owns it.
    std::unique_ptr<frmOptions> Open() {
        auto dialog = std::make_unique<frmOptions>(*form);
        // QDialog emits finished for OK, Cancel and reject() alike, so closedWith holds the result
        // of the dialog closed last.
        QObject::connect(dialog.get(), &QDialog::finished, [this](int result) { closedWith = result; });
        return dialog;
    }

    std::unique_ptr<Form1> form;
    int beeps = 0;
    // Means that no dialog has closed yet. QDialog::Rejected is 0 and QDialog::Accepted is 1, so
    // neither can be mistaken for it. It is not put back between the dialogs of one test.
    int closedWith = -1;
};

}  // namespace

// A first OK writes the full block of keys although nothing was changed. AutoSaveMin is 0 in that
// block, which is why the timer has to stay off.
TEST_F(frmOptionsTest, PlainOkWritesTheOptionsAsTheyWere) {
    EXPECT_TRUE(SettingsText().isEmpty());
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Options");
    dialog->OKButton->click();
    EXPECT_EQ(closedWith, QDialog::Accepted);
    EXPECT_EQ(SettingsText(), "[General]\n" + kDefaultKeys);
    EXPECT_FALSE(form->tmrAutoSave->isActive());

    // Through the main window's command, the seam of our own modal windows.
    Dialogs().ExpectWindow("frmOptions", [](QDialog& window) {
        // This runs while mnuOptions_Click() is still inside the modal window, and the click on OK
        // is what ends it. The cast holds because the window expected here is a frmOptions.
        static_cast<frmOptions&>(window).chkRunDivX->setChecked(false);
        static_cast<frmOptions&>(window).OKButton->click();
    });
    form->mnuOptions_Click();
    EXPECT_FALSE(Settings().RunDivX);
    // Booleans are stored as -1 for true and 0 for false, so the cleared box turns RunDivX=-1 into
    // RunDivX=0.
    EXPECT_TRUE(SettingsText().contains("\nRunDivX=0\n"));
}

// Apart from deleteDivX, which is true by default, the values that have a key in kDefaultKeys are
// moved off their defaults here, so a control that ignored its setting would fail the checks
// below.
TEST_F(frmOptionsTest, LoadingShowsEveryOptionAndOkStoresItBack) {
    ProgramSettings& s = Settings();
    s.AutoSaveMin = 12;
    s.NewDivXSaveToFolder = TestProgramFolder();
    s.MethodForPicToMenu = 1;
    s.UseOnlyVD = true;
    s.DonNotInvolveCliExe = true;
    s.ShowDOScli = true;
    s.checkFirst = false;
    s.deleteTemp = false;
    s.deleteBmp = true;
    s.deleteDivX = true;
    s.addPauseDivX = false;
    s.addPauseOverlays = false;
    s.RunDivX = false;
    s.replaceExistDivX = true;
    s.DoubleClickInButtonsAction = 0;
    s.DefOverlayPos = 0;
    s.defLang = "de";
    s.defOverlayColor1 = 1;
    s.defOverlayColor2 = 2;
    s.defOverlayColor3 = 3;
    s.defButtonColor = 4;
    s.GuideLineColor = 5;
    auto dialog = Open();
    EXPECT_TRUE(dialog->chkAutoSave->isChecked());
    EXPECT_EQ(dialog->txtAutoSaveMin->text(), "12");
    EXPECT_TRUE(dialog->Option3->isChecked());
    EXPECT_EQ(dialog->txtSaveDivXToFolder->text(), TestProgramFolder());
    EXPECT_TRUE(dialog->optUseCli->isChecked());
    for (QCheckBox* box : {dialog->chkOnlyVD, dialog->chkDonNotInvolveCliExe, dialog->chkShowDOScli,
                           dialog->chkDeleteBmp, dialog->chkDeleteDivX})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    // Five settings were made false above and five boxes must be empty here; chkErrors is the one
    // that goes with checkFirst.
    for (QCheckBox* box : {dialog->chkErrors, dialog->chkDeleteTemp, dialog->chkAddPauseDivX,
                           dialog->chkAddPauseOverlays, dialog->chkRunDivX})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    // The radio buttons follow numbers and flags: replaceExistDivX true picks optReplace,
    // DoubleClickInButtonsAction 0 picks optNothing and DefOverlayPos 0 picks optOverlayPos6.
    EXPECT_TRUE(dialog->optReplace->isChecked());
    EXPECT_TRUE(dialog->optNothing->isChecked());
    EXPECT_TRUE(dialog->optOverlayPos6->isChecked());
    // The setting holds the bare code "de", while the list shows the code followed by a name, so
    // loading has to match on the code.
    EXPECT_EQ(dialog->Combo1->currentText(), "de GERMAN");
    EXPECT_EQ(dialog->Combo1->count(), form->Combo2->count());
    const int32_t colours[] = {1, 2, 3};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(frmOptions::BackColor(*dialog->lblColor[k]), colours[k]);
    EXPECT_EQ(frmOptions::BackColor(*dialog->lblButtonColor), 4);
    EXPECT_EQ(frmOptions::BackColor(*dialog->lblGuideColor), 5);
    // Red sits in the low byte, so the number 2 must be painted as QColor(2, 0, 0). With red and
    // blue swapped it would come out as QColor(0, 0, 2).
    EXPECT_EQ(dialog->lblColor[1]->palette().color(QPalette::Window), QColor(2, 0, 0));
    // isVisibleTo() answers as if the dialog were on screen. isVisible() would be false for both
    // pages, because Open() does not show the dialog.
    EXPECT_TRUE(dialog->fmOptions[0]->isVisibleTo(dialog.get()));
    EXPECT_FALSE(dialog->fmOptions[1]->isVisibleTo(dialog.get()));

    // A copy is needed, since Settings() gives the live object that OK writes to; a reference
    // would compare the values with themselves.
    const ProgramSettings before = Settings();
    dialog->OKButton->click();
    const QByteArray written = SettingsText();
    for (const char* key : {"AutoSaveMin=12\n", "MethodForPicToMenu=1\n", "UseOnlyVD=-1\n", "checkFirst=0\n",
                            "replaceExistDivX=-1\n", "DoubleClickInButtonsAction=0\n", "DefOverlayPos=0\n",
                            "defLang=de\n", "defOverlayColor3=3\n", "defButtonColor=4\n"})
        EXPECT_TRUE(written.contains(key)) << key;
    EXPECT_TRUE(written.contains("NewDivXSaveToFolder=" + TestProgramFolder().toUtf8() + "\n"));
    // OK leaves the guide colour out of the file unless it was picked in this dialog, although 5
    // was loaded into the swatch.
    EXPECT_FALSE(written.contains("GuideLineColor"));
    EXPECT_EQ(Settings().AutoSaveMin, before.AutoSaveMin);
    EXPECT_EQ(Settings().NewDivXSaveToFolder, before.NewDivXSaveToFolder);
    EXPECT_TRUE(form->tmrAutoSave->isActive());
}

TEST_F(frmOptionsTest, LoadingMapsEachStoredValueToItsChoice) {
    // The option is a pointer to member because each case builds its own dialog, so the button to
    // look at does not exist yet when the table is made.
    struct Case {
        QString folder;
        QRadioButton* frmOptions::*option;
        QString text;
    };
    // The setting does double duty. A text whose leading number is 1 or 2 picks Option1 or Option2
    // and leaves the folder box empty; other text is a folder for Option3. So "2.0" counts as 2
    // and " 1x" as 1, while "3" is shown as a folder named 3.
    const Case folders[] = {
        {"1", &frmOptions::Option1, ""},          {"2", &frmOptions::Option2, ""},  {"2.0", &frmOptions::Option2, ""},
        {" 1x", &frmOptions::Option1, ""},        {"3", &frmOptions::Option3, "3"}, {"", &frmOptions::Option3, ""},
        {"/data", &frmOptions::Option3, "/data"},
    };
    for (const Case& c : folders) {
        Settings().NewDivXSaveToFolder = c.folder;
        auto dialog = Open();
        EXPECT_TRUE(((*dialog).*c.option)->isChecked()) << c.folder.toStdString();
        EXPECT_EQ(dialog->txtSaveDivXToFolder->text(), c.text);
    }
    // The value 7, for which there is no button of its own, lands on the same choice as 2.
    const std::pair<int32_t, QRadioButton * frmOptions::*> doubleClicks[] = {{0, &frmOptions::optNothing},
                                                                             {1, &frmOptions::optToMenu},
                                                                             {2, &frmOptions::optToAction},
                                                                             {7, &frmOptions::optToAction}};
    for (const auto& [value, option] : doubleClicks) {
        Settings().DoubleClickInButtonsAction = value;
        // The dialog is a temporary that lives to the end of the full expression, and isChecked()
        // has returned its bool by then.
        EXPECT_TRUE(((*Open()).*option)->isChecked()) << value;
    }
    // Zero and a negative number both mean no autosave. The text then offers 3 minutes as a start
    // and not the stored number.
    for (int32_t minutes : {0, -2}) {
        Settings().AutoSaveMin = minutes;
        auto dialog = Open();
        EXPECT_FALSE(dialog->chkAutoSave->isChecked());
        EXPECT_EQ(dialog->txtAutoSaveMin->text(), "3");
    }
    // Both settings are read as zero or not zero: 5 gives optUseCli just as 1 does in the test
    // above, and optOverlayPosSame where 0 gives optOverlayPos6.
    Settings().MethodForPicToMenu = 5;
    Settings().DefOverlayPos = 5;
    auto dialog = Open();
    EXPECT_TRUE(dialog->optUseCli->isChecked());
    EXPECT_TRUE(dialog->optOverlayPosSame->isChecked());
}

TEST_F(frmOptionsTest, MinutesAreTheLeadingWholeNumberAndSwitchTheTimer) {
    struct Case {
        bool checked;
        QString text;
        int32_t minutes;
    };
    // The number is rounded, with a half going to the even neighbour: "2.5" gives 2 and "3.5"
    // gives 4. Text after the number is dropped, text without a number counts as 0, and a number
    // too large for int32_t stops at the limit, so "1e12" gives 2147483647. The lowest value is
    // written as a difference because 2147483648 does not fit an int before the minus is applied.
    const Case cases[] = {
        {true, "2.5", 2},
        {true, "3.5", 4},
        {true, "10 min", 10},
        {true, "abc", 0},
        {true, "-5", -5},
        {true, "1e12", 2147483647},
        {true, "-1e12", -2147483647 - 1},
        {false, "25", 0},
    };
    // A cleared box stores 0 whatever the text says, hence the 0 for "25". Each pass opens a new
    // dialog on the minutes that the pass before it stored.
    for (const Case& c : cases) {
        auto dialog = Open();
        dialog->chkAutoSave->setChecked(c.checked);
        dialog->txtAutoSaveMin->setText(c.text);
        dialog->OKButton->click();
        EXPECT_EQ(Settings().AutoSaveMin, c.minutes) << c.text.toStdString();
        // The timer follows the stored number and not the check box: with the box checked, "abc"
        // and "-5" still leave it off.
        EXPECT_EQ(form->tmrAutoSave->isActive(), c.minutes > 0) << c.text.toStdString();
        EXPECT_TRUE(SettingsText().contains("\nAutoSaveMin=" + QByteArray::number(c.minutes) + "\n"));
    }
}

TEST_F(frmOptionsTest, ControlsEnableOneAnotherWithoutChangingValues) {
    auto dialog = Open();
    dialog->chkDeleteBmp->setChecked(true);
    // deleteTemp is true by default, so the box is already checked and this call emits no signal.
    // The two boxes it covers were therefore disabled while the dialog loaded. Being disabled does
    // not cost chkDeleteBmp its check mark.
    dialog->chkDeleteTemp->setChecked(true);
    EXPECT_FALSE(dialog->chkDeleteBmp->isEnabled());
    EXPECT_FALSE(dialog->chkDeleteDivX->isEnabled());
    EXPECT_TRUE(dialog->chkDeleteBmp->isChecked());
    dialog->chkDeleteTemp->setChecked(false);
    EXPECT_TRUE(dialog->chkDeleteDivX->isEnabled());

    // With optUseCli chosen and chkDonNotInvolveCliExe checked, chkOnlyVD and chkShowDOScli are
    // disabled, while Command2, which explains that box, stays usable. Clearing the box gives
    // chkShowDOScli back.
    dialog->optUseCli->setChecked(true);
    dialog->chkDonNotInvolveCliExe->setChecked(true);
    EXPECT_FALSE(dialog->chkOnlyVD->isEnabled());
    EXPECT_TRUE(dialog->Command2->isEnabled());
    EXPECT_FALSE(dialog->chkShowDOScli->isEnabled());
    dialog->chkDonNotInvolveCliExe->setChecked(false);
    EXPECT_TRUE(dialog->chkShowDOScli->isEnabled());
    dialog->optUseVirtualDubMod->setChecked(true);
    // The list type is spelled out because the pointers are of different widget classes, from
    // which a braced list alone cannot deduce one element type.
    for (QWidget* control :
         std::initializer_list<QWidget*>{dialog->chkDonNotInvolveCliExe, dialog->Command2, dialog->chkShowDOScli})
        EXPECT_FALSE(control->isEnabled());
    EXPECT_TRUE(dialog->chkOnlyVD->isEnabled());

    // Option1 is checked by default, so the list begins with Option2 and no entry repeats the one
    // before it. Each step is then a real change that emits a signal; choosing a checked button
    // again would test nothing.
    const std::pair<QRadioButton*, bool> folders[] = {
        {dialog->Option2, false}, {dialog->Option1, true}, {dialog->Option2, false}, {dialog->Option3, true}};
    for (const auto& [option, enabled] : folders) {
        option->setChecked(true);
        EXPECT_EQ(dialog->optReplace->isEnabled(), enabled);
        EXPECT_EQ(dialog->optAdd_->isEnabled(), enabled);
    }

    // Autosave is off by default, so the box is switched on first to make the second call a change
    // that the dialog gets to hear of.
    dialog->chkAutoSave->setChecked(true);
    dialog->chkAutoSave->setChecked(false);
    EXPECT_FALSE(dialog->txtAutoSaveMin->isEnabled());
    EXPECT_FALSE(dialog->Label4->isEnabled());

    dialog->TabStrip1->setCurrentIndex(3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dialog->fmOptions[i]->isVisibleTo(dialog.get()), i == 3) << i;

    // The box starts checked, and of the three changes below two clear it. Two messages are queued
    // for those; checking it again must raise none.
    Dialogs().ExpectMessage("I don't recommend to uncheck this").ExpectMessage("I don't recommend to uncheck this");
    dialog->chkDeleteDivX->setChecked(false);
    dialog->chkDeleteDivX->setChecked(true);
    dialog->chkDeleteDivX->setChecked(false);
    Dialogs().ExpectMessage(
        "Program will not invlolve file cli.exe when creating a menu from picture. At this case "
        "program will create an avi file/menu that is playable at hardware players, but DivX "
        "player will not show correctly the avi file/menu.");
    // Called directly because optUseVirtualDubMod, chosen above, has Command2 disabled, and
    // click() does nothing on a disabled button.
    dialog->Command2_Click();
}

TEST_F(frmOptionsTest, BlueIsRefusedForOverlayColoursAsOftenAsItIsChosen) {
    auto dialog = Open();
    const QString refusal = "Please do not use the Blue color.";
    // One click uses up these five answers in the order they are queued: blue, refusal, blue,
    // refusal, then 16711681. That last colour is blue with a red part of 1, which shows that the
    // refusal is tied to the exact value 16711680.
    ExpectColorDialog(16711680);
    Dialogs().ExpectMessage(refusal);
    ExpectColorDialog(16711680);
    Dialogs().ExpectMessage(refusal);
    ExpectColorDialog(16711681);
    Click(*dialog->lblColor[1]);
    EXPECT_EQ(Settings().defOverlayColor2, 16711681);
    EXPECT_EQ(frmOptions::BackColor(*dialog->lblColor[1]), 16711681);
    EXPECT_EQ(LastColorDialogStart(), 65535) << "reopened at the stored colour, not the refused blue";

    // A cancel after a refusal ends the asking, and the overlay colour stays at the 255 it had
    // before.
    ExpectColorDialog(16711680);
    Dialogs().ExpectMessage(refusal);
    ExpectColorDialog(0, false);
    dialog->lblColor_Click(0);
    EXPECT_EQ(Settings().defOverlayColor1, 255);
    EXPECT_EQ(frmOptions::BackColor(*dialog->lblColor[0]), 255);

    // No refusal is queued here: the button colour and the guide colour may be blue.
    ExpectColorDialog(16711680);
    ExpectColorDialog(16711680);
    Click(*dialog->lblButtonColor);
    Click(*dialog->lblGuideColor);
    EXPECT_EQ(frmOptions::BackColor(*dialog->lblButtonColor), 16711680);
    EXPECT_EQ(frmOptions::BackColor(*dialog->lblGuideColor), 16711680);
}

// lblColor_Click() puts the colour into Settings() at once, ahead of OK, so Cancel does not take
// it back and the next dialog loads it again. The file stays untouched, since writing it is left
// to OK.
TEST_F(frmOptionsTest, AnOverlayColourStaysAfterCancelUntilTheProgramEnds) {
    auto dialog = Open();
    ExpectColorDialog(0x00FF00);
    dialog->lblColor_Click(2);
    dialog->CancelButton->click();
    EXPECT_EQ(closedWith, QDialog::Rejected);
    EXPECT_EQ(Settings().defOverlayColor3, 0x00FF00);
    EXPECT_TRUE(SettingsText().isEmpty());
    EXPECT_EQ(frmOptions::BackColor(*Open()->lblColor[2]), 0x00FF00);

    // Everything else on Cancel, Esc or the close box is dropped.
    auto other = Open();
    other->chkRunDivX->setChecked(false);
    // Esc and the close box of a QDialog both end in reject(), so one call covers them.
    other->reject();
    EXPECT_TRUE(Settings().RunDivX);
    EXPECT_TRUE(SettingsText().isEmpty());
}

TEST_F(frmOptionsTest, ButtonColourStartsAtTheStoredOneAndGuideColourAtTheSwatch) {
    auto dialog = Open();
    ExpectColorDialog(111);
    dialog->lblButtonColor_Click();
    ExpectColorDialog(222);
    dialog->lblButtonColor_Click();
    // The first pick, 111, went to the swatch alone. The second dialog therefore opens at 255,
    // which Settings() still holds.
    EXPECT_EQ(LastColorDialogStart(), 255);
    ExpectColorDialog(333);
    dialog->lblGuideColor_Click();
    ExpectColorDialog(444);
    dialog->lblGuideColor_Click();
    // The second guide dialog opens at 333, the swatch as the first pick left it. Two picks in a
    // row are needed to tell the two ways of starting apart.
    EXPECT_EQ(LastColorDialogStart(), 333);
    // The answer carries the colour 0, and since it is a cancel the swatch must stay at 444.
    ExpectColorDialog(0, false);
    dialog->lblGuideColor_Click();
    EXPECT_EQ(frmOptions::BackColor(*dialog->lblGuideColor), 444);
    EXPECT_EQ(Settings().defButtonColor, 255) << "stored only by OK";
}

// The label acts like a button: a left press arms it, leaving it disarms it, coming back arms it
// again, and a release while armed flips ShowDebugMessage, writes that key, beeps and reports the
// new state.
TEST_F(frmOptionsTest, LabelTwelveSwitchesDebugMessagesOnAReleaseOverIt) {
    auto dialog = Open();
    QLabel& label = *dialog->Label12;
    EXPECT_EQ(label.size(), QSize(9, 9));
    // The last two arguments are those of a Qt mouse event: the button that caused it, then the
    // buttons held down. On a release nothing is held any more, and a move is caused by no button
    // while the left one stays down.
    const auto press = [&](Qt::MouseButton button = Qt::LeftButton) {
        SendMouse(&label, QEvent::MouseButtonPress, {4, 4}, button, button);
    };
    const auto move = [&](QPoint at) { SendMouse(&label, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); };
    const auto release = [&](QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        SendMouse(&label, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    };

    // The label is 9 by 9 pixels, so {10, 4} is outside it. Letting go there must change nothing
    // and leave the label with its plain frame and background.
    press();
    EXPECT_TRUE(dialog->Label12Armed());
    move({10, 4});
    EXPECT_FALSE(dialog->Label12Armed());
    release({10, 4});
    EXPECT_FALSE(Settings().ShowDebugMessage);
    EXPECT_EQ(label.frameShadow(), QFrame::Plain);
    EXPECT_EQ(label.palette().color(QPalette::Window), SystemColor(15));

    // A right click neither beeps nor raises a message; an unexpected message would have no answer
    // queued.
    press(Qt::RightButton);
    release({4, 4}, Qt::RightButton);
    EXPECT_EQ(beeps, 0);

    Dialogs().ExpectMessage("'Show Debug Messages' is ON");
    press();
    // The pointer leaves on the left and returns at {9, 9}. The pixels of the label end at 8, so
    // this point counts as inside only if the size itself is included in the range.
    move({-1, 4});
    move({9, 9});  // the edges count as inside
    EXPECT_TRUE(dialog->Label12Armed());
    release({9, 9});
    EXPECT_TRUE(Settings().ShowDebugMessage);
    // The switch writes its own key without waiting for OK, and no other key comes along, so the
    // file holds this single line.
    EXPECT_EQ(SettingsText(), "[General]\nShowDebugMessage=-1\n");
    EXPECT_EQ(beeps, 1);

    Dialogs().ExpectMessage("'Show Debug Messages' is OFF");
    press();
    release({4, 4});
    EXPECT_FALSE(Settings().ShowDebugMessage);
    EXPECT_EQ(SettingsText(), "[General]\nShowDebugMessage=0\n");
    dialog->OKButton->click();
    // ShowDebugMessage is not among the keys that OK writes, so the 0 stored by the switch has to
    // survive it.
    EXPECT_FALSE(SettingsText().contains("ShowDebugMessage=-1"));
}

TEST_F(frmOptionsTest, AnOutputFolderThatIsNoFolderKeepsTheDialogOpen) {
    const QString file = WriteProgramFile("notes.txt", "x");
    // In turn: no text, blanks, a file, a wildcard, a missing folder, and a good folder followed
    // by a space. The last shows that the text is taken as typed and not trimmed.
    for (const QString& text : {QString(), QString("   "), file, TestProgramFolder() + "/*", QString("/no/such/dir"),
                                TestProgramFolder() + " "}) {
        auto dialog = Open();
        // This unrelated change shows that the folder is checked before anything is stored: after
        // the refused OK, RunDivX must still be true.
        dialog->chkRunDivX->setChecked(false);
        dialog->Option3->setChecked(true);
        dialog->txtSaveDivXToFolder->setText(text);
        Dialogs().ExpectMessage("Error in folder where to save new DivXFile");
        dialog->OKButton->click();
        EXPECT_EQ(closedWith, -1) << text.toStdString();
        // The user is led to the fault: the page with the folder box comes up and the box takes
        // the focus. focusWidget() also answers for a dialog that is not on screen.
        EXPECT_EQ(dialog->TabStrip1->currentIndex(), 2);
        EXPECT_TRUE(dialog->fmOptions[2]->isVisibleTo(dialog.get()));
        EXPECT_EQ(dialog->focusWidget(), dialog->txtSaveDivXToFolder);
        EXPECT_TRUE(Settings().RunDivX);
        EXPECT_EQ(Settings().NewDivXSaveToFolder, "1");
        EXPECT_TRUE(SettingsText().isEmpty());
    }

    auto passes = Open();
    passes->Option3->setChecked(true);
    passes->txtSaveDivXToFolder->setText(TestProgramFolder());
    passes->OKButton->click();
    EXPECT_EQ(Settings().NewDivXSaveToFolder, TestProgramFolder());

    // The folder text matters under Option3 alone. With Option1 chosen the missing folder raises
    // no message and "1" is stored.
    auto ignored = Open();
    ignored->Option1->setChecked(true);
    ignored->txtSaveDivXToFolder->setText("/no/such/dir");
    ignored->OKButton->click();
    EXPECT_EQ(Settings().NewDivXSaveToFolder, "1");
}

TEST_F(frmOptionsTest, TheFolderBrowserStartsAtHomeAndFillsTheFolder) {
    auto dialog = Open();
    DialogAnswer picked;
    picked.accepted = true;
    picked.files << "/srv/divx";
    Dialogs().Expect(DialogKind::Folder, "", picked);
    dialog->Command1->click();
    EXPECT_EQ(Dialogs().Shown().last().title, "Please select a folder");
    EXPECT_EQ(Dialogs().Shown().last().initDir, QDir::homePath());
    // A pick fills the box and also moves the choice from Option1, the default, to Option3,
    // because the folder would have no effect otherwise.
    EXPECT_EQ(dialog->txtSaveDivXToFolder->text(), "/srv/divx");
    EXPECT_TRUE(dialog->Option3->isChecked());

    dialog->Option2->setChecked(true);
    // An answer left at its defaults plays a Cancel, which must change neither the option nor the
    // folder from the first pick.
    Dialogs().Expect(DialogKind::Folder, "", DialogAnswer());
    dialog->Command1->click();
    EXPECT_TRUE(dialog->Option2->isChecked());
    EXPECT_EQ(dialog->txtSaveDivXToFolder->text(), "/srv/divx");
}

TEST_F(frmOptionsTest, DefaultOverlaysAreTheShapesAndTheOverlayPictures) {
    // This also creates the overlay folder that the files below go into. The folder named sub.bmp,
    // the hidden file and c.txt must not be listed, while b.BMP must, whatever the case of its
    // extension.
    QDir().mkpath(OverlaysFolder() + "/sub.bmp");
    for (const char* name : {"b.BMP", "a.bmp", ".hidden.bmp", "c.txt"})
        WriteTestFile(OverlaysFolder() + '/' + name, "BM");
    const std::pair<QString, QString> cases[] = {
        {"|rectangle", "|Rectangle"},
        {"A.BMP", "a.bmp"},
        {"|OVAL", "|Oval"},
    };
    // The stored name is found without regard to case, and OK writes it back as the list spells
    // it: "A.BMP" is stored as "a.bmp".
    for (const auto& [stored, written] : cases) {
        Settings().DefOverlay = stored;
        auto dialog = Open();
        QStringList rows;
        for (int i = 0; i < dialog->List1->count(); ++i) rows << dialog->List1->item(i)->text();
        EXPECT_EQ(rows, (QStringList{"|Shape1", "|Oval", "|Rectangle", "=================", "a.bmp", "b.BMP"}));
        dialog->OKButton->click();
        EXPECT_EQ(Settings().DefOverlay, written);
        EXPECT_TRUE(SettingsText().contains("\nDefOverlay=" + written.toUtf8() + "\n"));
    }

    // The separator, or no choice at all, keeps what was stored.
    auto separator = Open();
    // Row 3 is the line of equal signs. It can be selected but is no overlay, so OK keeps the
    // "|Oval" left by the last case.
    separator->List1->setCurrentRow(3);
    separator->OKButton->click();
    EXPECT_EQ(Settings().DefOverlay, "|Oval");
    Settings().DefOverlay = "gone.bmp";
    Settings().defLang = "xx";
    auto nothing = Open();
    // Neither "gone.bmp" nor "xx" is in its list, so nothing is selected. OK then has to write the
    // stored values back and not an empty text.
    EXPECT_EQ(nothing->List1->selectedItems().size(), 0);
    EXPECT_EQ(nothing->Combo1->currentIndex(), -1);
    nothing->OKButton->click();
    EXPECT_TRUE(SettingsText().contains("\nDefOverlay=gone.bmp\ndefLang=xx\n"));
}

TEST_F(frmOptionsTest, WithoutAnOverlayFolderOnlyTheShapesAreListed) {
    auto dialog = Open();
    // The three shapes and the separator make four rows; the absent folder adds none and raises no
    // message.
    EXPECT_EQ(dialog->List1->count(), 4);
    EXPECT_EQ(dialog->List1->currentItem()->text(), "|Rectangle");
}

// Options that the settings file cannot take apply all the same, and the user is
// told once, with the system's reason, as Exit tells it; the file stays as it was.
TEST_F(frmOptionsTest, OptionsThatCannotBeSavedApplyAndAreToldOnceWithTheReason) {
    const auto Told = [](const QString& reason) {
        return "The settings could not be written to\n" + SettingsFilePath() + "\n\n" + reason +
               "\n\nThe options you chose apply until the program ends.";
    };
    // OK and the hidden debug switch; true when each went as it must.
    const auto OkAndSwitchAreTold = [&](const QString& reason) {
        const QByteArray earlier = ReadTestFile(SettingsFilePath());
        const qsizetype shown = Dialogs().Shown().size();
        // This lambda runs more than once in the test. Without the reset, ShowDebugMessage would
        // still be on from the round before and the switch would report OFF.
        ResetSettings();
        Dialogs().ExpectMessage(Told(reason));
        auto dialog = Open();
        dialog->chkAutoSave->setChecked(true);
        dialog->txtAutoSaveMin->setText("4");
        dialog->OKButton->click();
        // The failed write is told first and the new state after it, since the switch takes effect
        // in memory all the same.
        Dialogs().ExpectMessage(Told(reason)).ExpectMessage("'Show Debug Messages' is ON");
        auto hidden = Open();
        Click(hidden->Label12, {4, 4});
        Dialogs().VerifyAllShown();
        // The record of dialogs keeps growing, so shown marks where this round begins. Three
        // messages belong to it: one from OK and two from the switch.
        return closedWith == QDialog::Accepted && Settings().AutoSaveMin == 4 && form->tmrAutoSave->isActive() &&
               Settings().ShowDebugMessage && Dialogs().Shown().size() - shown == 3 &&
               Dialogs().Shown()[shown].text == Told(reason) && ReadTestFile(SettingsFilePath()) == earlier;
    };
    // With a folder at that path the file cannot be opened for writing, and the system's reason is
    // EISDIR. The folder has to go again before the next faults are tried on a real file.
    QDir().mkpath(SettingsFilePath());  // a folder where the file should be
    EXPECT_TRUE(OkAndSwitchAreTold(SystemErrorText(EISDIR)));
    QDir().rmdir(SettingsFilePath());
    ExpectWritesRefused({WriteFault::ReadOnlyFile, WriteFault::FileSizeLimit, WriteFault::FullDisk}, SettingsFilePath(),
                        "[General]\nLeft=100\n", 30, OkAndSwitchAreTold);
}

// One OK of the Options box or of a tool-path dialog replaces the settings file
// once, and leaves the bytes that writing its keys one after another left: the
// sections of other writers, names in another case, a section twice, a
// byte-order mark, CR LF and comments as they were.
TEST_F(frmOptionsTest, OneOkReplacesTheSettingsFileOnceWithTheBytesOfOneKeyAfterAnother) {
    const QByteArray mark = "\xEF\xBB\xBF";
    // The section and DEFLANG are in another case than the program writes, and a second [General]
    // follows. The writer has to find the key regardless of case, replace it where it stands and
    // add new keys at the end of the first section.
    const QByteArray start = mark +
                             "; my settings\r\n[general]\r\nDEFLANG=de\r\nLeft=5\r\n\r\n[Tools]\r\nSub2DivX=/x\r\n"
                             "[General]\r\nlate=1\r\n";
    const QString tool = WriteProgramFile("encoder.bin", "x");
    // The rvalue reference lets a case build its dialog right in the call; the temporary lives
    // until the call is done. The blanks around the path must be gone from the file, unlike in the
    // folder box of the options, where a blank is kept.
    const auto PathOk = [&](ToolPathDialog&& dialog) {
        dialog.Text1->setText(" " + tool + " ");
        dialog.OKButton->click();
    };
    // In the bytes for frmOptions, defLang is cut out of the default block because it takes the
    // place of DEFLANG further up. The guide colour 0x00FF00 appears as 65280 ahead of that block.
    const struct {
        const char* window;
        std::function<void()> ok;
        QByteArray written;
    } cases[] = {
        {"frmOptions",
         [&] {
             auto dialog = Open();
             // Picking a guide colour adds a key beyond the default ones, and it has to go into
             // the same single replacement of the file.
             ExpectColorDialog(0x00FF00);
             dialog->lblGuideColor_Click();
             dialog->OKButton->click();
         },
         mark + "; my settings\n[general]\ndefLang=en\nLeft=5\nGuideLineColor=65280\n" +
             QByteArray(kDefaultKeys).replace("defLang=en\n", "") + "\n[Tools]\nSub2DivX=/x\n[General]\nlate=1\n"},
        {"frmCliPath", [&] { PathOk(frmCliPath(form.get())); },
         mark + "; my settings\n[general]\nDEFLANG=de\nLeft=5\ncliPath=" + tool.toUtf8() +
             "\n\n[Tools]\nSub2DivX=/x\n[General]\nlate=1\n"},
        {"frmVirtualDubPath", [&] { PathOk(frmVirtualDubPath(form.get())); },
         mark + "; my settings\n[general]\nDEFLANG=de\nLeft=5\nvirtualDubPath=" + tool.toUtf8() +
             "\n\n[Tools]\nSub2DivX=/x\n[General]\nlate=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        WriteTestFile(SettingsFilePath(), start);
        // The watcher is made after the starting bytes are written, so that write is not counted
        // and one OK must give exactly one replacement.
        FileEvents events(SettingsFilePath());
        c.ok();
        EXPECT_EQ(events.Replaced(), 1);
        EXPECT_EQ(SettingsText(), c.written);
    }
}

TEST_F(frmOptionsTest, PagesAndFramesCarryTheirCaptionsAndIndexes) {
    // The suffixes count differently: Label2_1 is the element with index 1, while TabStrip1_2 is
    // the second tab, index 1. An entry without a suffix, such as lblColor, does not reach the
    // elements of an array.
    WriteProgramFile("English.Orvelline.exe.xml",
                     "<L><frmOptions_Design FrameNew3=\"Farben\" Label2_1=\"Farbe 2\" TabStrip1_2=\"Menüs\" "
                     "lblColor=\"plain name ignored\"/></L>");
    // The language file has to be on disk before this call, and the dialog built after it, since
    // the captions are set as the dialog is made.
    LoadStartupLang();
    auto dialog = Open();
    EXPECT_EQ(dialog->FrameNew3->Caption(), "Farben");
    EXPECT_EQ(dialog->FrameNew5->Caption(), "Method for convert picture to valid menu");
    EXPECT_EQ(dialog->Label2[1]->text(), "Farbe 2");
    EXPECT_EQ(dialog->Label2[0]->text(), "Color 1");
    EXPECT_EQ(dialog->TabStrip1->tabText(1), "Menüs");
    EXPECT_EQ(dialog->lblColor[0]->text(), "");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dialog->fmOptions[i]->property("Index").toInt(), i);
    EXPECT_EQ(dialog->optToMenu->parentWidget(), dialog->FrameNew2);
}

// The boxes that empty the work folder keep their captions' words, the
// language file's among them, and name between the quotes the work folder
// this account builds in: "tmp" in the program folder, where its owner can use
// it, else the account's own under its cache folder, whatever its name holds,
// as the account's folders name it: a link there is named as the user made it.
TEST_F(frmOptionsTest, TheBoxesThatEmptyTheWorkFolderNameTheOneThisAccountWorksIn) {
    // The ampersand is there because Qt takes a single one in a caption as the mark of a shortcut
    // key. It must be doubled, "Tom && Jerry", for one to be seen.
    const QString tmp = AppPath() + "/tmp", cache = AppPath() + "/Tom & Jerry";
    const struct {
        const char* what;
        std::function<void()> make;
        QString shown;  // the work folder, as a caption shows it
    } cases[] = {
        {"tmp the program's", [] {}, tmp},
        {"tmp a file of the user's", [&] { WriteTestFile(tmp, "the user's"); }, TestCacheHome() + "/Orvelline/tmp"},
        {"tmp a file of the user's, the cache folder's name holding an ampersand",
         [&] {
             // A plain file where the folder tmp should be rules out the program folder, so the
             // work folder moves to the one below XDG_CACHE_HOME.
             WriteTestFile(tmp, "the user's");
             qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
         },
         AppPath() + "/Tom && Jerry/Orvelline/tmp"},
        {"tmp a file of the user's, the account's work folder a link to the user's documents",
         [&] {
             WriteTestFile(tmp, "the user's");
             // A failed ASSERT_TRUE leaves just this lambda, which has to return void for that;
             // the checks in the loop would still run.
             ASSERT_TRUE(MakeTestFolder(AppPath() + "/Documents") && MakeTestFolder(TestCacheHome() + "/Orvelline"));
             ASSERT_TRUE(QFile::link(AppPath() + "/Documents", TestCacheHome() + "/Orvelline/tmp"));
         },
         TestCacheHome() + "/Orvelline/tmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const auto dialog = Open();
        const std::pair<QCheckBox*, QString> boxes[] = {
            {dialog->chkDeleteDivX, "Delete *.divx files at \"%1\""},
            {dialog->chkDeleteBmp, "Delete *.bmp files at \"%1\""},
            {dialog->chkDeleteTemp, "Delete all temp files at \"%1\""},
        };
        // The text shows the real folder, while the Caption property keeps the original words with
        // their placeholder.
        for (const auto& [box, caption] : boxes) {
            EXPECT_EQ(box->text(), caption.arg(c.shown));
            EXPECT_EQ(box->property("Caption").toString(), caption.arg("<program's folder>\\tmp"));
        }
        QFile::remove(tmp);
        // Where this is the link, remove() deletes the link itself and not the folder it leads to.
        QFile::remove(TestCacheHome() + "/Orvelline/tmp");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(TestCacheHome()));
    }
    // The loop has cleared tmp, so the program folder serves again. The translated placeholder has
    // other words and a forward slash, so the path must replace what stands between the quotes and
    // not one fixed phrase.
    WriteProgramFile("English.Orvelline.exe.xml",
                     "<L><frmOptions_Design chkDeleteTemp=\"Alle Dateien in &quot;&lt;Programmordner&gt;/tmp&quot; "
                     "löschen\"/></L>");
    LoadStartupLang();
    EXPECT_EQ(Open()->chkDeleteTemp->text(), "Alle Dateien in \"" + tmp + "\" löschen");
}

// Whatever the length of the work folder's path, each box that names it shows
// its whole caption on the lines it needs, the rows below it make way, and
// the window holds them all.
TEST_F(frmOptionsTest, TheBoxesThatNameTheWorkFolderShowItWholeWhateverItsLength) {
    const QString tmp = AppPath() + "/tmp";
    // The paths run from short to very long. The last has folder names of 150 and 120 characters
    // without a blank, so its caption cannot be wrapped at spaces alone.
    const QString caches[] = {
        TestCacheHome(),
        AppPath() + "/a folder of the user's with a rather long name/and another one below it/cache",
        AppPath() + "/" + QString(150, u'x') + "/" + QString(120, u'y') + "/cache/with/many/levels/of/folders",
    };
    for (const QString& cache : caches) {
        SCOPED_TRACE(cache.size());
        WriteTestFile(tmp, "the user's");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        const auto dialog = Open();
        QWidget* page = dialog->fmOptions[0];
        // The order is from top to bottom on the page; the check that each row lies below the one
        // before it depends on it.
        const QList<QWidget*> rows{
            dialog->chkRunDivX,          dialog->chkDeleteDivX, dialog->chkDeleteBmp, dialog->chkAddPauseDivX,
            dialog->chkAddPauseOverlays, dialog->chkDeleteTemp, dialog->chkErrors,    dialog->Combo1};
        for (QCheckBox* box : {dialog->chkDeleteDivX, dialog->chkDeleteBmp, dialog->chkDeleteTemp}) {
            ASSERT_TRUE(box->text().contains(cache));
            // It takes at least the lines its caption would fill laid end to end.
            const QFontMetrics metrics(box->font());
            // Adding the width less one before dividing rounds up: 250 pixels of text in a box 100
            // wide give (250 + 99) / 100 = 3 lines. The check mark takes some of the width too, so
            // this is a lower bound.
            const int lines = (metrics.horizontalAdvance(box->text()) + box->width() - 1) / box->width();
            EXPECT_GE(box->height(), lines * metrics.height()) << box->objectName().toStdString();
        }
        for (qsizetype k = 0; k < rows.size(); ++k) {
            EXPECT_TRUE(page->rect().contains(rows[k]->geometry())) << rows[k]->objectName().toStdString();
            if (k > 0) {
                // bottom() is the last pixel line of the row above, so a greater y means that the
                // two do not overlap.
                EXPECT_GT(rows[k]->y(), rows[k - 1]->geometry().bottom()) << rows[k]->objectName().toStdString();
            }
        }
        // The extra height has to be passed on outward: the page stays within the dialog, and the
        // OK button moves below the tab pane without leaving the window.
        EXPECT_TRUE(dialog->rect().contains(page->geometry()));
        EXPECT_GT(dialog->OKButton->y(), dialog->TabPane->geometry().bottom());
        EXPECT_TRUE(dialog->rect().contains(dialog->OKButton->geometry()));
        QFile::remove(tmp);
    }
    // The environment belongs to the whole process, so the test folder is put back for whatever
    // runs next.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(TestCacheHome()));
}

// The options reach a menu open on the canvas at once: its buttons, its guide
// lines and the next button added.
class frmOptionsOnAMenuTest : public ButtonsTest {
protected:
    // The menu opened here brings the three buttons that the loop over labels 1 to 3 relies on.
    void SetUp() override {
        ButtonsTest::SetUp();
        OpenMenu();
    }
};

TEST_F(frmOptionsOnAMenuTest, OkRecoloursTheButtonsAndGuideLines) {
    frmOptions dialog(*form);
    // The three bytes of this colour differ, so a mix-up of red and blue on the way to the buttons
    // would show.
    ExpectColorDialog(0x123456);
    dialog.lblButtonColor_Click();
    dialog.OKButton->click();
    EXPECT_EQ(Settings().defButtonColor, 0x123456);
    for (int index = 1; index <= 3; ++index) EXPECT_EQ(Label(index)->property("ForeColor").toInt(), 0x123456);
    // The file keeps colours in decimal: 0x123456 is 1193046.
    EXPECT_TRUE(SettingsText().contains("\ndefButtonColor=1193046\n"));
    EXPECT_FALSE(SettingsText().contains("GuideLineColor"));

    // The first dialog left the guide colour alone and wrote no key for it. This one picks it, and
    // the key must now appear with 65280.
    frmOptions guides(*form);
    ExpectColorDialog(0x00FF00);
    guides.lblGuideColor_Click();
    guides.OKButton->click();
    EXPECT_EQ(Settings().GuideLineColor, 0x00FF00);
    EXPECT_TRUE(SettingsText().contains("\nGuideLineColor=65280\n"));
}

TEST_F(frmOptionsOnAMenuTest, AButtonAddedAfterOkTakesTheNewDefaultOverlay) {
    Dialogs().ExpectWindow("frmOptions", [](QDialog& window) {
        auto& options = static_cast<frmOptions&>(window);
        options.List1->setCurrentRow(1);  // |Oval
        // This choice is DefOverlayPos 0, and the new button's Position must come from it.
        options.optOverlayPos6->setChecked(true);
        options.OKButton->click();
    });
    form->mnuOptions_Click();
    const QString id = AddButton();
    // AddButton() gives the id of the new element as text. The "|" that marks a shape in the list
    // has become a "*" in the tag.
    EXPECT_EQ(Element(id.toInt())->Tag(), "<Orvelline Shape='*Oval' width='3' Position='6 6 -12 -12'/>");
    // The menu already had three buttons, so the overlay of the added one is number 4.
    EXPECT_EQ(Overlay(4)->FuncToCall(), "CreateOval");
    EXPECT_EQ(Overlay(4)->geometry(), QRect(4, 14, 112, 52));
}
