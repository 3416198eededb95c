/*
 * Drives the chapter dialog through its real controls and checks what it shows and what it leaves
 * behind. The fixture writes and loads a small project before each test; the tests then set texts,
 * click buttons or press keys and read back labels, lists and shared state. The project has to be
 * open before a dialog is made, because loading fills the title list from it. An expected message
 * is registered before the action that raises it. The user's decision is read from
 * Shared().DialogOK and IsApply, and the step size from the settings file.
 */
#include "ChapterSupport.h"
#include "NewTitleSupport.h"
#include "platform/controls.h"
#include "platform/help.h"
#include "project/XmlToTreeView.h"
#include "services/clsIniFile.h"
#include "services/LangDoc.h"
#include "support/TestFiles.h"
#include "support/TestInput.h"

#include <QApplication>
#include <QGroupBox>
#include <QPointer>
#include <QSlider>
#include <QTextBrowser>
#include <QTimer>

namespace {

// Title 6 plays movie.avi and has three chapters: one named by its lookup, one
// without a video track and one whose lookup names nothing. Title 14 names a
// movie elsewhere; title 16 has no MediaSource.
const QByteArray kThreeChaptersProject =
    R"(<RidUZazadOdorezi objectID="1"><TranslationTable objectID="3"><TranslationLookup objectID="4">)"
    R"(<Translation objectID="5" languageCode="en" value="Opening"/></TranslationLookup></TranslationTable>)"
    R"(<Media objectID="2"><Title objectID="6"><MediaSource objectID="7" location="movie.avi"/>)"
    R"(<Chapter objectID="8" translationLookupID="4"><MediaTrack objectID="9" type="Video" startFrame="0")"
    R"( endFrame="979"/></Chapter><Chapter objectID="10"><MediaTrack objectID="11" type="audio"/></Chapter>)"
    R"(<Chapter objectID="12" translationLookupID="99"><MediaTrack objectID="13" type="video" startFrame="980")"
    R"( endFrame="2999"/></Chapter></Title>)"
    R"(<Title objectID="14"><MediaSource objectID="15" location="/nowhere/elsewhere.avi"/></Title>)"
    R"(<Title objectID="16"/></Media></RidUZazadOdorezi>)";

// Every test starts from the same project. One that needs another calls OpenProject again before
// it makes its dialog.
class frmChapTest : public ::testing::Test {
protected:
    void SetUp() override { OpenProject(kThreeChaptersProject); }

    // A failed ASSERT_TRUE returns from this function only. During SetUp googletest then skips the
    // test body, but a test that calls this itself runs on, with ProjectPath unchanged.
    static void OpenProject(const QByteArray& xml) {
        ASSERT_TRUE(LoadXmlFileToTree(WriteProgramFile("project.xml", xml), Project().Tree()));
        Shared().ProjectPath = TestProgramFolder() + "/project.xml";
    }

    // The reference is good until Cancel, Escape or the close box unloads the dialog; OK and Apply
    // hide it but keep it loaded.
    static frmChap& Dialog() { return LoadChapterDialog(nullptr); }

    // Columns count from 0 here, while the language file numbers them from 1, so ListView1_4 is
    // the header at index 3.
    static QStringList Headers(const ListView& list) {
        QStringList headers;
        for (int i = 0; i < list.columnCount(); ++i) headers << list.headerItem()->text(i);
        return headers;
    }

    // Opens the settings anew on each call, so the result is what was stored, not what the text
    // field shows. The fallback is a word no step size can be, which keeps an absent entry from
    // passing as a stored one.
    static QString StepFramesSetting() {
        clsIniFile settings;
        settings.SetSectionName("General");
        return settings.GetString("StepFrames", "missing");
    }
};

}  // namespace

// The dialog is never shown here, so this is its state straight after loading, before any title is
// chosen.
TEST_F(frmChapTest, TheWindowsControlsAsDesigned) {
    frmChap& dialog = Dialog();
    EXPECT_EQ(dialog.windowTitle(), "Create Chapters for Title");
    // The rows expected to be disabled run without a gap from Label6 to lblTime. The dialog opens
    // with optChapters chosen, so the controls for listing chapters by hand start locked.
    const struct {
        QWidget* control;
        QString text;
        QString toolTip;
        bool enabled;
    } controls[] = {
        {dialog.Label1, "Select a title", "", true},
        {dialog.chkAll, "All", "Create chapters for all tiltles", true},
        {dialog.Label2, "Runtime", "", true},
        {dialog.Label4, "Strat frame", "", true},
        {dialog.Label5, "End frame", "", true},
        {dialog.optChapters, "Exactly", "", true},
        {dialog.txtChapters, "20", "", true},
        {dialog.Label3, "chapters", "", true},
        {dialog.optPerMin, "Every minutes", "", true},
        {dialog.txtMinutes, "5", "", true},
        {dialog.Command9, "from .txt",
         "Import chapters from PgcDemux or ChapterXtractor .txt file (right click to clear)", true},
        {dialog.Option1, "Manually", "", true},
        {dialog.lblCountTime, "", "", true},
        {dialog.lblCountChapters, "", "", true},
        {dialog.Label6, "Start frame", "", false},
        {dialog.txtStartFrame, "0", "", false},
        {dialog.Label7, "End frame", "", false},
        {dialog.txtEndFrame, "",
         "Enter to Add - Ctrl+Enter to set movie to that frame - Shift+Enter = Next keyframe - 1", false},
        {dialog.Label8, "Name", "", false},
        {dialog.txtName, "1", "", false},
        {dialog.Command7, "Insert", "Insert chapter after the selected one in the list", false},
        {dialog.Command8, "Delete", "", false},
        {dialog.Command3, "4", "Play", false},
        {dialog.Command4, "<", "Stop playing", false},
        {dialog.Command5, "<<", "Move backward 30 frames", false},
        {dialog.Command6, ">>", "Move forward 30 frames", false},
        {dialog.lblStepFrames, "Step", "", false},
        {dialog.txtStepFrames, "30", "Set the step for moving frames", false},
        {dialog.lblFrame, "0", "", false},
        {dialog.lblTime, "0:00:00", "", false},
        {dialog.Command2, "Ok", "", true},
        {dialog.Command10, "Apply", "", true},
        {dialog.Command1, "Cancel", "", true},
        {dialog.Command11, "Help", "", true},
    };
    for (const auto& c : controls) {
        const QString name = c.control->objectName();
        // Labels, buttons and line edits share no base class with a text() method, but each has a
        // Qt property of that name, so one loop can read them all.
        const QVariant text = c.control->property("text");
        EXPECT_EQ(text.toString(), c.text) << name.toStdString();
        EXPECT_EQ(c.control->toolTip(), c.toolTip) << name.toStdString();
        EXPECT_EQ(c.control->isEnabled(), c.enabled) << name.toStdString();
        // Qt turns autoDefault on for push buttons inside a dialog, so it has to be switched off
        // for each one, or Enter in a text field would press a button.
        if (auto* button = qobject_cast<QPushButton*>(c.control)) {
            EXPECT_FALSE(button->autoDefault()) << name.toStdString() << ": Enter presses nothing";
        }
    }
    EXPECT_EQ(dialog.Frame1->title(), "Create chapters");
    EXPECT_TRUE(dialog.optChapters->isChecked());
    EXPECT_EQ(Headers(*dialog.lstTracks),
              (QStringList{"Track", "Name-Language", "Info", "TrackID", "startFrame", "endFrame"}));
    EXPECT_EQ(Headers(*dialog.ListView1), (QStringList{"A/A", "Start Frame", "End Frame", "Name"}));
    EXPECT_EQ(dialog.ListView1->toolTip(), "Double click to edit");
    EXPECT_TRUE(dialog.ListView1->FullRowSelect());
    // isHidden() asks whether the label itself was hidden. isVisible() would be false for every
    // control here, as the dialog is not on screen.
    EXPECT_TRUE(dialog.lblMovieInfo->isHidden());
    EXPECT_TRUE(dialog.lblEdit->isHidden());
    EXPECT_EQ(dialog.lblEdit->text(), "Edit");
    EXPECT_EQ(dialog.Timer1->interval(), 500);
    EXPECT_FALSE(dialog.Timer1->isActive());
    EXPECT_EQ(dialog.SliderMoveMultimedia->value(), 0);
    EXPECT_EQ(dialog.PlayerAlias, "video1");
    // A Qt combo box selects its first entry when it is filled, so the dialog has to clear that
    // choice again.
    EXPECT_EQ(dialog.Combo1->currentIndex(), -1) << "no title is chosen on loading";
    // An entry is the title's objectID, a bar and the location as the project spells it. Title 16
    // has no location and is left out.
    EXPECT_EQ(Entries(*dialog.Combo1), (QStringList{"6|movie.avi", "14|/nowhere/elsewhere.avi"}));
}

// Loads the dialog twice with the same language file: once with titles in the project and once
// without any Media element, where loading stops early.
TEST_F(frmChapTest, TextsFromTheLanguageFileButNotWithoutMedia) {
    WriteProgramFile("German.Orvelline.exe.xml",
                     R"(<Lang><frmChap_Design frmChap="Kapitel" Label1="Titel" chkAll="Alle" Frame1="Kapitel machen")"
                     R"( optPerMin="Alle Minuten" ListView1_1="Nr" ListView1_4="Titel" lstTracks_1="Spur"/>)"
                     R"(<frmChap_Module s6="Kein Media"/></Lang>)");
    // The language has to be loaded before a dialog is constructed, because the texts are read on
    // loading. Attributes the file lacks, such as ListView1_2, leave the designed text in place.
    ASSERT_TRUE(LoadNewLang("German.Orvelline.exe", nullptr));
    {
        // Built directly instead of through Dialog(), so the end of the block destroys it before
        // the project is replaced.
        frmChap dialog;
        EXPECT_EQ(dialog.windowTitle(), "Kapitel");
        EXPECT_EQ(dialog.Label1->text(), "Titel");
        EXPECT_EQ(dialog.chkAll->text(), "Alle");
        EXPECT_EQ(dialog.Frame1->title(), "Kapitel machen");
        EXPECT_EQ(dialog.optPerMin->text(), "Alle Minuten");
        EXPECT_EQ(Headers(*dialog.ListView1), (QStringList{"Nr", "Start Frame", "End Frame", "Titel"}));
        EXPECT_EQ(Headers(*dialog.lstTracks).first(), "Spur");
    }
    OpenProject(R"(<RidUZazadOdorezi objectID="1"><TranslationTable objectID="3"/></RidUZazadOdorezi>)");
    // The message is text s6 of the language file, so the language is in force even though the
    // window title below stays English.
    Dialogs().ExpectMessage("Kein Media");
    frmChap dialog;
    EXPECT_EQ(dialog.windowTitle(), "Create Chapters for Title") << "the load ended before the texts";
    EXPECT_EQ(dialog.Combo1->count(), 0);
}

// Covers both directions: the setting is read on loading and also fills the tool tips, and it is
// written back when the dialog is accepted.
TEST_F(frmChapTest, TheStepSizeComesFromTheSettingsAndGoesBackWithOkAndApply) {
    clsIniFile settings;
    settings.SetSectionName("General");
    // Only the leading number counts: blanks before it and words after it are dropped, and the
    // fraction stays, which gives 12.5.
    settings.PutString("StepFrames", " 12.5 frames");
    frmChap& dialog = Dialog();
    EXPECT_EQ(dialog.txtStepFrames->text(), "12.5");
    EXPECT_EQ(dialog.Command5->toolTip(), "Move backward 12.5 frames");
    EXPECT_EQ(dialog.Command6->toolTip(), "Move forward 12.5 frames");

    dialog.txtStepFrames->setText("40x");
    // Without a chosen title or this check box, OK and Apply are ignored and nothing would be
    // stored.
    dialog.chkAll->setChecked(true);
    dialog.Command10->click();
    EXPECT_EQ(StepFramesSetting(), "40");
    // A text with no leading number is stored as 0; it does not keep the 40 written just before.
    dialog.txtStepFrames->setText("abc");
    dialog.Command2->click();
    EXPECT_EQ(StepFramesSetting(), "0");
}

// Goes through three kinds of entry in turn: a readable movie, one that cannot be read and one
// without a bar. The order matters, because the later checks look for values left by the first.
TEST_F(frmChapTest, ChoosingATitleLoadsItsStreamsFramesResultsAndChapters) {
    WriteExampleMovie();
    frmChap& dialog = Dialog();
    dialog.Combo1->setCurrentIndex(0);
    ASSERT_EQ(dialog.lstTracks->ItemCount(), 3);
    // Item() counts rows from 1, so this is the last of the three; text() counts columns from 0,
    // so 1 is Name-Language.
    EXPECT_EQ(dialog.lstTracks->Item(3)->text(1), "Subtitle - ro-RO;02");
    EXPECT_EQ(dialog.lblRuntime->text(), "00:02:00.000");
    EXPECT_EQ(dialog.lblStartFrame->text(), "0");
    // Two minutes at 25 frames a second are 3000 frames, and counting from 0 makes 2999 the last.
    EXPECT_EQ(dialog.lblEndFrame->text(), "2999");
    EXPECT_FLOAT_EQ(dialog.MovieFPS, 25);
    // The field holds 20 chapters, and 3001 / 20 = 150.05 rounds up to 151. The tag carries the
    // bare number beside the readable text.
    EXPECT_EQ(dialog.lblCountTime->text(), "every 151 frames");
    EXPECT_EQ(ControlTag(*dialog.lblCountTime), "151");
    // The field holds 5 minutes: 5 * 60 * 25 = 7500 frames, more than the whole movie, which still
    // counts as one chapter.
    EXPECT_EQ(dialog.lblCountChapters->text(), "1 chapter(s) every 7500 frames");
    EXPECT_EQ(ControlTag(*dialog.lblCountChapters), "7500");
    // The project writes the track type once as "Video" and once as "video", and both are listed,
    // so its case does not matter.
    EXPECT_EQ(ChapterRows(dialog), (QStringList{"1:0-979 Opening", "2:980-2999 "}))
        << "a chapter without video track takes no number; a lookup naming nothing gives no name";

    Dialogs().ExpectMessage("Error geting info for file");
    dialog.Combo1->setCurrentIndex(1);
    // The tracks and chapters of the previous title have to go even when the new movie fails, or
    // they would appear to belong to it.
    EXPECT_EQ(dialog.lstTracks->ItemCount(), 0);
    EXPECT_EQ(dialog.lblEndFrame->text(), "2999") << "an unreadable movie leaves the labels";
    EXPECT_TRUE(ChapterRows(dialog).isEmpty());

    dialog.Combo1->addItem("7");
    Dialogs().ExpectMessage("Error");
    dialog.Combo1->setCurrentIndex(2);
    EXPECT_EQ(dialog.lblRuntime->text(), "00:02:00.000") << "an item without \"|\" changes nothing else";
}

// Setting either number also selects the option it belongs to, so a test or user need not click
// the option first.
TEST_F(frmChapTest, TheNumbersSelectTheirModeAndRecalculate) {
    WriteExampleMovie();
    frmChap& dialog = Dialog();
    dialog.Combo1->setCurrentIndex(0);
    dialog.txtMinutes->setText("0.5");
    EXPECT_TRUE(dialog.optPerMin->isChecked());
    // Half a minute is 750 frames. The movie's 3000 frames hold four such steps exactly, and the
    // expected count is still 5.
    EXPECT_EQ(dialog.lblCountChapters->text(), "5 chapter(s) every 750 frames");
    dialog.txtChapters->setText("3");
    EXPECT_TRUE(dialog.optChapters->isChecked());
    // 3001 / 3 = 1000.33, rounded up to 1001.
    EXPECT_EQ(ControlTag(*dialog.lblCountTime), "1001");

    // The first three give no positive number, so both results become "?". 0.001 splits the
    // fields: as minutes it is 1.5 frames and is refused, as a chapter count it gives 3001 / 0.001
    // = 3001000.
    for (const char* text : {"0", "abc", "", "0.001"}) {
        dialog.txtMinutes->setText(text);
        EXPECT_EQ(dialog.lblCountChapters->text(), "?") << text;
        // The tag is emptied along with the label, so no step from an earlier valid number stays
        // behind.
        EXPECT_EQ(ControlTag(*dialog.lblCountChapters), "") << text;
        dialog.txtChapters->setText(text);
        EXPECT_EQ(dialog.lblCountTime->text(), QString(text) == "0.001" ? "every 3001000 frames" : "?") << text;
    }

    dialog.lblCountTime->setText("from points.txt file");
    // With this flag set, the new chapter count of 4 must not overwrite lblCountTime, while
    // lblCountChapters is still recalculated: one minute is 1500 frames, giving 3 chapters.
    dialog.IsFromTxt = true;
    dialog.txtMinutes->setText("1");
    dialog.txtChapters->setText("4");
    EXPECT_EQ(dialog.lblCountTime->text(), "from points.txt file") << "the import's summary stays";
    EXPECT_EQ(dialog.lblCountChapters->text(), "3 chapter(s) every 1500 frames");
}

// Manual mode is selected first to show that it gives way to optPerMin, not to the initial
// optChapters. Clearing the check box unlocks the controls but does not bring manual mode back.
TEST_F(frmChapTest, AllTitlesLocksTheTitleAndTheManualMode) {
    frmChap& dialog = Dialog();
    dialog.Option1->setChecked(true);
    dialog.chkAll->setChecked(true);
    EXPECT_FALSE(dialog.Combo1->isEnabled());
    EXPECT_FALSE(dialog.Option1->isEnabled());
    EXPECT_TRUE(dialog.optPerMin->isChecked());
    EXPECT_TRUE(dialog.lblMovieInfo->isHidden());
    dialog.chkAll->setChecked(false);
    EXPECT_TRUE(dialog.Combo1->isEnabled());
    EXPECT_TRUE(dialog.Option1->isEnabled());
    EXPECT_TRUE(dialog.optPerMin->isChecked());
}

// Follows one dialog through refusal, acceptance and cancelling, so each step starts from the
// state the last one left.
TEST_F(frmChapTest, OkApplyAndCancel) {
    frmChap& dialog = Dialog();
    dialog.show();
    dialog.Command2->click();
    EXPECT_FALSE(Shared().DialogOK) << "neither a title nor all titles: ignored";
    EXPECT_TRUE(dialog.isVisible());

    dialog.chkAll->setChecked(true);
    // Checking chkAll disables this option, so the test enables it by hand to reach manual mode
    // with an empty chapter list. One message is expected for each of the two buttons.
    dialog.Option1->setEnabled(true);
    dialog.Option1->setChecked(true);
    Dialogs().ExpectMessage("Add at least 1 chapter").ExpectMessage("Add at least 1 chapter");
    dialog.Command2->click();
    dialog.Command10->click();
    EXPECT_FALSE(Shared().DialogOK);
    EXPECT_TRUE(dialog.isVisible());

    dialog.optChapters->setChecked(true);
    dialog.Command10->click();
    EXPECT_TRUE(Shared().DialogOK);
    EXPECT_TRUE(dialog.IsApply);
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    dialog.Command2->click();
    EXPECT_TRUE(Shared().DialogOK);
    EXPECT_TRUE(dialog.IsApply) << "OK leaves IsApply as it was";
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(LoadedChapterDialog(), &dialog) << "OK and Apply keep the dialog loaded";

    // The QPointer becomes null when the dialog is destroyed, which the plain reference cannot
    // show.
    QPointer<frmChap> loaded(&dialog);
    dialog.show();
    dialog.Command1->click();
    EXPECT_FALSE(Shared().DialogOK);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(LoadedChapterDialog(), nullptr);
    // Cancel unloads the dialog at once but leaves its destruction to a deferred delete, which has
    // to be delivered here. After this line the reference named dialog must not be used.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(loaded.isNull());
    EXPECT_NE(&Dialog(), loaded.data()) << "the next use loads a new dialog";
}

// Escape has two meanings: with a row in EditItem it ends the edit and the dialog stays open,
// otherwise it cancels the dialog.
TEST_F(frmChapTest, EscapeEndsAnEditFirstAndTheCloseBoxCancels) {
    frmChap& dialog = Dialog();
    dialog.show();
    QTreeWidgetItem* row = dialog.ListView1->AddItem("1");
    // Sets up a running edit by hand: the row in EditItem, "Edit" as the button's caption and
    // "Insert" in its tag.
    dialog.EditItem = row;
    SetControlTag(*dialog.Command7, "Insert");
    dialog.Command7->setText("Edit");
    PressKey(dialog.txtChapters, Qt::Key_Escape);
    EXPECT_EQ(dialog.EditItem, nullptr);
    EXPECT_EQ(dialog.Command7->text(), "Insert");
    EXPECT_TRUE(dialog.isVisible());
    PressKey(dialog.txtChapters, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "Enter presses no button";

    // Set to true beforehand, so that false afterwards shows the key press cleared it. The close
    // box below is checked the same way.
    Shared().DialogOK = true;
    PressKey(dialog.txtChapters, Qt::Key_Escape);
    EXPECT_FALSE(Shared().DialogOK);
    EXPECT_EQ(LoadedChapterDialog(), nullptr);

    frmChap& next = Dialog();
    next.show();
    Shared().DialogOK = true;
    next.close();
    EXPECT_FALSE(Shared().DialogOK);
    EXPECT_EQ(LoadedChapterDialog(), nullptr);
}

TEST_F(frmChapTest, HelpAndF1ShowTheChapterPage) {
    // The help file has to be in the program folder before help is asked for.
    CopyProgramData("Orvelline.help");
    frmChap& dialog = Dialog();
    dialog.show();
    dialog.Command11->click();
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(HelpWindow()->windowTitle(), "Creating chapters for a title");
    // Closed first, so that the visible window further down can only come from F1.
    HelpWindow()->close();
    PressKey(dialog.txtChapters, Qt::Key_F1);
    EXPECT_TRUE(HelpWindow()->isVisible());
    EXPECT_TRUE(HelpWindow()->toPlainText().contains("Listing chapters by hand"));
}

// Saves a picture for a person to look at and states no expectation of its own. Pending events are
// handled first so that the window is laid out and painted.
TEST_F(frmChapTest, LooksRightWithATitleChosen) {
    WriteExampleMovie();
    frmChap& dialog = Dialog();
    dialog.Combo1->setCurrentIndex(0);
    dialog.txtChapters->setText("3");
    dialog.show();
    ProcessPendingEvents();
    SaveWindowPicture(dialog, "frmChap_title");
}
