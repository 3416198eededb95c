/*
 * Drives the main window's menu and toolbar commands and checks what they show, start, store and
 * change in the project. The fixture opens a small project and puts recorders in place of program
 * starts and beeps, so a test reads these from its own fields. A test queues the file dialogs,
 * windows and messages it expects before it triggers a command, then compares the project tree,
 * the settings file and the list of what was shown. Two tests share a helper that runs choices of
 * the user's against a settings file that cannot take them.
 */
#include "divxbuild/frmNewMenu.h"
#include "dvdsubedit/frmButtonsFromDVDSubEdit.h"
#include "mainwindow/OpenProjectFixture.h"
#include "media/frmChap.h"
#include "media/NewTitleSupport.h"
#include "menus/frmNewLang.h"
#include "platform/files.h"
#include "platform/help.h"
#include "platform/process.h"
#include "platform/regularfile.h"
#include "platform/sound.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "support/FileFaults.h"
#include "support/TestInput.h"
#include "wizard/frmWizard.h"

#include <functional>
#include <QComboBox>
#include <QDir>
#include <QTextBrowser>
#include <vector>

namespace {

// A project with its translation table and media; NextObjectID is 4 once it is open.
const QByteArray kProject = R"(<RidUZazadOdorezi objectID="1"><TranslationTable objectID="3"/>)"
                            R"(<Media objectID="2"/></RidUZazadOdorezi>)";

// The answer of a file dialog closed with these files, in the order given; a default DialogAnswer
// stands for Cancel in the tests below.
DialogAnswer Files(const QStringList& files) {
    DialogAnswer answer;
    answer.accepted = true;
    answer.files = files;
    return answer;
}

// "key text image" of a node and, indented, of its children.
QStringList Outline(const TreeNode* node) {
    // A child with an empty key comes out with two spaces before its text, which is how the
    // property lines expected below are written. Grandchildren are not walked.
    QStringList lines{node->Key() + " " + node->Text() + " " + node->Image()};
    for (const TreeNode* child = node->Child(); child; child = child->Next())
        lines << " " + child->Key() + " " + child->Text() + " " + child->Image();
    return lines;
}

// The next window is frmNewLang, in which the entry is chosen and Ok pressed.
void ExpectNewLang(const QString& entry) {
    // The entry is captured by value, because the window opens only after this function has
    // returned.
    Dialogs().ExpectWindow("frmNewLang", [entry](QDialog& window) {
        auto& newLang = static_cast<frmNewLang&>(window);
        // An empty entry leaves what the window has chosen by itself. An entry the list lacks
        // gives index -1, which clears the choice.
        if (!entry.isEmpty()) newLang.Combo1->setCurrentIndex(newLang.Combo1->findText(entry));
        newLang.Command1->click();
    });
}

// A choice of the user's that the program writes into the settings file at once.
struct SettingsChoice {
    const char* what;
    // Run again each time the choices are gone through, so it queues its own expected windows and
    // messages on every call.
    std::function<void()> choose;
    std::function<bool()> applied;  // whether it holds this time
    int boxes;                      // what the choice shows, its box included
    // The end of the box, which follows the system's reason after a blank line.
    QString consequence;
};

// Where the settings file cannot take them (a file near the most the program
// reads, marked read-only, or past the file-size limit), each choice is told in
// one box with the system's reason and what follows, it applies this time, and
// the file stays as it was.
void ExpectChoicesToldWhereTheFileRefusesThem(const std::vector<SettingsChoice>& choices) {
    const QString settings = SettingsFilePath();
    const QString heading = "The settings could not be written to\n" + settings + "\n\n";
    // Each choice told once with reason, the file as it was; true when all went so.
    const auto Refused = [&](const QString& reason) {
        // Read once before the first choice, so whatever one choice writes shows at that choice
        // and at the ones after it.
        const QByteArray earlier = ReadTestFile(settings);
        // The wording of the box is checked by EXPECT on the spot; whether the choice applied, how
        // many dialogs came and the file's bytes are gathered here and handed back to the caller.
        bool asItMust = true;
        for (const SettingsChoice& c : choices) {
            SCOPED_TRACE(c.what);
            // Shown() goes on growing through the test, so this choice's dialogs are those from
            // this index on.
            const qsizetype shown = Dialogs().Shown().size();
            c.choose();
            Dialogs().VerifyAllShown();
            // Only boxes that begin with the heading count as telling the failure; a file dialog
            // or another message of the same choice is counted below, through boxes.
            QStringList told;
            for (qsizetype i = shown; i < Dialogs().Shown().size(); ++i)
                if (Dialogs().Shown()[i].text.startsWith(heading)) told << Dialogs().Shown()[i].text;
            EXPECT_EQ(told.size(), 1);
            // value(0) is an empty string when nothing was told, so the two checks below fail
            // instead of reading past the end of the list.
            const QString box = told.value(0);
            EXPECT_TRUE(box.startsWith(heading + reason)) << box.toStdString();
            EXPECT_TRUE(box.endsWith("\n\n" + c.consequence)) << box.toStdString();
            // Once one choice has failed, applied is not called for the later ones. That matters
            // for an applied with a side effect, such as the one that takes the last entry off
            // starts.
            asItMust = asItMust && c.applied() && Dialogs().Shown().size() == shown + c.boxes &&
                       ReadTestFile(settings) == earlier;
        }
        return asItMust;
    };
    // Lines of the user's own up to a byte short of the most the program reads.
    QByteArray nearTheCeiling = "[General]\n";
    while (nearTheCeiling.size() + 80 < kSettingsFileCeiling) nearTheCeiling += "; " + QByteArray(77, 'c') + '\n';
    // The loop adds lines of 80 bytes and stops before one would reach the ceiling; this line
    // fills the rest but one byte. With 54 bytes left, 51 c's between the semicolon and the line
    // feed make 53, which leaves no room for a new key.
    nearTheCeiling += ';' + QByteArray(kSettingsFileCeiling - 3 - nearTheCeiling.size(), 'c') + '\n';
    WriteTestFile(settings, nearTheCeiling);
    // Compared as a beginning only, so the text after the bracket is left open. The space between
    // number and unit is a no-break space; an ordinary one would not match.
    EXPECT_TRUE(Refused(SystemErrorText(EFBIG) + ": 4.0\u00A0MiB ("));
    ExpectWritesRefused({WriteFault::ReadOnlyFile, WriteFault::FileSizeLimit}, settings, "[General]\nLeft=100\n", 30,
                        Refused);
}

}  // namespace

// The main window with kProject open. No program is started and no sound is made unless a test
// takes the recorders away.
class Form1CommandsTest : public OpenProjectTest {
protected:
    void SetUp() override {
        OpenProjectTest::SetUp();
        // The count starts afresh before the open. With ids 1 to 3 in the project the next one is
        // 4, from which the tests work out the keys they expect.
        Project().NextObjectID = 0;
        Open(kProject);
        // Notes each start as "program | arguments", which ends in " | " when there are no
        // arguments, and answers with startSucceeds so that a test can play a failed start.
        SetStartProgramRecorder([this](const QString& program, const QStringList& arguments) {
            starts << program + " | " + arguments.join(' ');
            return startSucceeds;
        });
        SetBeepRecorder([this] { ++beeps; });
    }

    // Looked up at each call and not kept, since a test may open another project or clear the
    // tree.
    static TreeNode* Root() { return Project().Tree().Item(1); }
    // Reads the value through the settings, not from the program's variables; the marker tells a
    // key that is absent from one stored empty.
    static QString Stored(const QString& section, const QString& key) {
        return OpenSettings(section).GetString(key, "<missing>");
    }

    QStringList starts;
    // Read at the moment of the start, so a test sets it before it runs the command.
    bool startSucceeds = true;
    int beeps = 0;
};

TEST_F(Form1CommandsTest, TheFirstAndAFurtherLanguageMenuAreTheSameElement) {
    ASSERT_EQ(Project().NextObjectID, 4);
    for (const auto& [entry, code] : {std::pair{"de GERMAN", "de"}, std::pair{"fa PERSIAN (farsi)", "fa"}}) {
        // Taken before the click, as the new element gets this id: its key is k4 in the first
        // round and k5 in the second.
        const QString id = QString::number(Project().NextObjectID);
        // Cleared in each round, so that the check below sees the change this menu made and not
        // the one before it.
        Shared().FileChanged = false;
        ExpectNewLang(entry);
        form->mnuAddLang_Click();
        EXPECT_EQ(Outline(Root()->LastChild()),
                  QStringList({"k" + id + " LanguageMenus menulang", "  objectID = " + id + " objectid",
                               QString("  languageCode = ") + code + " prop", "  startingMenuID = none prop",
                               "  rootMenuID = none prop"}));
        EXPECT_EQ(Project().NextObjectID, id.toInt() + 1);
        EXPECT_TRUE(Shared().FileChanged);
        EXPECT_FALSE(Root()->LastChild()->Expanded());
    }
}

// The stored code is " DE " and the entry chosen is "de GERMAN": they count as the same language,
// so neither case nor surrounding spaces tell two codes apart. The menu with an empty code comes
// first and must not end the search.
TEST_F(Form1CommandsTest, ALanguageThatHasItsMenuIsRefusedAndLeavesTheProjectUnchanged) {
    Project().NextObjectID = 0;
    Open(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"/>)"
         R"(<LanguageMenus objectID="3" languageCode="" startingMenuID="none" rootMenuID="none"/>)"
         R"(<LanguageMenus objectID="4" languageCode=" DE " startingMenuID="none" rootMenuID="none"/>)"
         R"(</RidUZazadOdorezi>)");
    const int count = Project().Tree().Count();
    ExpectNewLang("de GERMAN");
    Dialogs().ExpectMessage("This language exist");
    form->mnuAddLang_Click();
    EXPECT_EQ(Project().Tree().Count(), count);
    // The ids in the project run from 1 to 4, so the next is still 5: the refusal uses none up.
    EXPECT_EQ(Project().NextObjectID, 5);
    EXPECT_FALSE(Shared().FileChanged);
    EXPECT_EQ(Dialogs().Shown().last().style, vbOKOnly);
}

TEST_F(Form1CommandsTest, CancelOrOkWithoutAChoiceAddsNoLanguageMenu) {
    const int count = Project().Tree().Count();
    // The first window is left by its Cancel, the second one below by Ok with nothing chosen; both
    // must end without a new element.
    Dialogs().ExpectWindow("frmNewLang", [](QDialog& window) { static_cast<frmNewLang&>(window).Command2->click(); });
    form->mnuAddLang_Click();
    Settings().defLang = "xx";  // nothing chosen in advance
    ExpectNewLang(QString());
    form->mnuAddLang_Click();
    EXPECT_EQ(Project().Tree().Count(), count);
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(Form1CommandsTest, ChosenMoviesBecomeTitlesInTheDialogsOrder) {
    const QString folder = TestProgramFolder();
    // The names are out of alphabetical order, so a sorted list would be noticed, and one holds a
    // space, which must not split it in two.
    const QStringList movies = {MakeMovie("c.avi", {"Audio - en"}), MakeMovie("a b.avi", {"Audio - en"}),
                                MakeMovie("b.avi", {"Audio - en"})};
    Dialogs().Expect(DialogKind::OpenFile, "", Files(movies));
    ExpectNewTitleWindow(PressOk);
    // Cancelling the second movie's window skips that movie only; the third is still asked about.
    ExpectNewTitleWindow([](frmNewTitle& window) { window.Command3->click(); });
    ExpectNewTitleWindow(PressOk);
    form->mnuAddTitle_Click();

    const DialogRequest& request = Dialogs().Shown().first();
    EXPECT_EQ(request.title, "Select new titles/movies");
    EXPECT_EQ(request.filter, "*.avi;*.divx|*.avi;*.divx");
    EXPECT_TRUE(request.multiSelect && request.mustExist);
    // One file dialog and a title window for each of the three movies.
    EXPECT_EQ(Dialogs().Shown().size(), 4);
    QStringList locations;
    // From the Media element, whose id is 2, to each title, from there to its mediasource, and to
    // the location stored in it.
    for (const QString& id : Project().GetAllNodesInNode(Element(2), "title"))
        locations << Project().GetPropertyInNode(
            Element(Project().Get1NodeInNode(Element(id.toInt()), "mediasource").toInt()), "location");
    EXPECT_EQ(locations, QStringList({movies[0], movies[2]}));

    const QChar nul(0);
    // In memory the whole choice is kept: the folder, then the names, each ended by a NUL, and one
    // more NUL at the end. Only the folder may reach the settings file, as the checks after
    // SaveValues show.
    EXPECT_EQ(Settings().LastFolderUsed, folder + nul + "c.avi" + nul + "a b.avi" + nul + "b.avi" + nul + nul);
    SaveValues();
    EXPECT_EQ(Stored("General", "LastFolderUsed"), folder);
    EXPECT_FALSE(ReadTestFile(SettingsFilePath()).contains('\0'));

    // The next choice starts in that folder; cancelling it changes nothing.
    Dialogs().Expect(DialogKind::OpenFile, "", DialogAnswer());
    form->mnuAddTitle_Click();
    EXPECT_EQ(Dialogs().Shown().last().initDir, folder);
    // The first name after the folder is still there, so the cancelled dialog did not overwrite
    // the earlier choice.
    EXPECT_EQ(Settings().LastFolderUsed.section(nul, 1, 1), "c.avi");
}

TEST_F(Form1CommandsTest, AnObjectIDThatIsTakenEndsTheTitlesWithAMessage) {
    const QStringList movies = {MakeMovie("one.avi", {}), MakeMovie("two.avi", {})};
    Project().NextObjectID = 2;  // the Media element's
    Dialogs().Expect(DialogKind::OpenFile, "", Files(movies));
    ExpectNewTitleWindow(PressOk);
    Dialogs().ExpectMessage("Key is not unique");
    form->mnuAddTitle_Click();
    // The file dialog, the first movie's window and the message: the second movie is not asked
    // about once the key has clashed.
    EXPECT_EQ(Dialogs().Shown().size(), 3);
}

TEST_F(Form1CommandsTest, TheConverterInTheProgramFolderIsStartedWithoutTheSettings) {
    WriteProgramFile("Sub2DivX.exe");
    // The stored location names another file, so starting that one would show in starts. The
    // comparison below is of bytes, so even rewritten line ends would be noticed.
    const QByteArray ini = "[Tools]\r\nSub2DivX=/elsewhere/Sub2DivX.exe\r\n";
    WriteProgramFile("Orvelline.ini", ini);
    form->mnuSrt2Divx_Click();
    EXPECT_EQ(starts, QStringList{TestProgramFolder() + "/Sub2DivX.exe | "});
    EXPECT_EQ(ReadTestFile(SettingsFilePath()), ini);
}

TEST_F(Form1CommandsTest, TheStoredConverterIsStartedWhileItsFileIsThere) {
    QDir(TestProgramFolder()).mkdir("tools dir");
    const QString stored = WriteProgramFile("tools dir/Sub2DivX.exe");
    OpenSettings("Tools").PutString("Sub2DivX", stored);
    form->mnuSrt2Divx_Click();
    EXPECT_EQ(starts, QStringList{stored + " | "});

    // Gone: the user is asked again, and the choice replaces it.
    QFile::remove(stored);
    // The chosen file does not bear the name the filter asks for; it is started and stored all the
    // same.
    const QString chosen = WriteProgramFile("tools dir/Other.exe");
    Dialogs().Expect(DialogKind::OpenFile, "", Files({chosen}));
    form->mnuSrt2Divx_Click();
    const DialogRequest& request = Dialogs().Shown().last();
    EXPECT_EQ(request.title, "Select where Sub2DivX.exe is located");
    EXPECT_EQ(request.filter, "Sub2DivX.exe|Sub2DivX.exe");
    EXPECT_TRUE(request.mustExist);
    EXPECT_FALSE(request.multiSelect);
    EXPECT_EQ(starts.last(), chosen + " | ");
    EXPECT_EQ(Stored("Tools", "Sub2DivX"), chosen);
}

TEST_F(Form1CommandsTest, ACancelledConverterChoiceStoresAndStartsNothing) {
    Dialogs().Expect(DialogKind::OpenFile, "", DialogAnswer());
    form->mnuSrt2Divx_Click();
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_EQ(Stored("Tools", "Sub2DivX"), "<missing>");
}

TEST_F(Form1CommandsTest, AConverterThatDoesNotStartIsNamed) {
    const QString program = WriteProgramFile("Sub2DivX.exe");
    // The recorder still notes the start but answers that it failed, which makes the command show
    // the program's path.
    startSucceeds = false;
    Dialogs().ExpectMessage(program);
    form->mnuSrt2Divx_Click();
}

// Started for real, a converter the system cannot start is named with the
// system's reason.
TEST_F(Form1CommandsTest, AConverterThatCannotBeStartedIsToldWithTheReason) {
    // An empty recorder takes the fixture's away, so the command really tries to run the file.
    SetStartProgramRecorder({});
    // One text file fails in two ways: without an execute bit the system refuses it with EACCES;
    // with the bit it gets as far as the content, which has no form the system can run, and the
    // answer is ENOEXEC.
    const struct {
        const char* what;
        QFileDevice::Permissions permissions;
        QString why;  // the call that failed, and the system's words
    } cases[] = {
        {"not executable", QFileDevice::ReadOwner | QFileDevice::WriteOwner, "execve: " + SystemErrorText(EACCES)},
        {"no program", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner,
         "execve: " + SystemErrorText(ENOEXEC)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString program = WriteProgramFile("Sub2DivX.exe", "neither a script nor a program");
        ASSERT_TRUE(QFile::setPermissions(program, c.permissions));
        Dialogs().ExpectMessage("Cannot start " + program + "\r\n" + c.why);
        form->mnuSrt2Divx_Click();
        Dialogs().VerifyAllShown();
    }
}

TEST_F(Form1CommandsTest, TheHelpWindowBelongsToTheMainWindowOnlyWhileOnTop) {
    CopyProgramData("Orvelline.help");
    QAction* onTop = form->Item("mnuHelpOnTop");
    ASSERT_TRUE(onTop->isChecked());
    form->mnuHelpHelp_Click();
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(HelpWindow()->parentWidget(), form.get());

    onTop->trigger();  // a click
    EXPECT_FALSE(onTop->isChecked());
    EXPECT_FALSE(Settings().HelpOnTop);
    // The settings file holds a switch as 0 for off and -1 for on.
    EXPECT_EQ(Stored("General", "HelpOnTop"), "0");
    // The help is asked for again after each switch before its parent is looked at, so the test
    // says nothing of a help window that is already open when the switch changes.
    form->Toolbar1_ButtonClick(form->Toolbar1Button("help"));
    EXPECT_EQ(HelpWindow()->parentWidget(), nullptr);

    onTop->trigger();
    EXPECT_TRUE(onTop->isChecked());
    EXPECT_EQ(Stored("General", "HelpOnTop"), "-1");
    form->mnuHelpHelp_Click();
    EXPECT_EQ(HelpWindow()->parentWidget(), form.get());
}

// The converter's location and the help-on-top switch, each written when the
// user chooses it.
TEST_F(Form1CommandsTest, AChoiceTheSettingsFileCannotTakeIsToldAndTheFileStays) {
    // The converter lies below the program folder and not in it, where it would be started without
    // a question. As its location is never stored, the file dialog comes in every round.
    QDir(TestProgramFolder()).mkdir("tools dir");
    const QString converter = WriteProgramFile("tools dir/Sub2DivX.exe");
    QAction* onTop = form->Item("mnuHelpOnTop");
    // Set by choose and read by applied, because every round turns the switch over and the result
    // has to be compared with the state just before.
    bool wasOnTop = false;
    ExpectChoicesToldWhereTheFileRefusesThem({
        {"the converter's location",
         [&] {
             // This choice shows two dialogs, the file dialog and the box, hence the count of 2.
             // Its applied takes the entry off starts, so the next round has to add one of its
             // own.
             Dialogs().Expect(DialogKind::OpenFile, "", Files({converter}));
             Dialogs().ExpectMessage("Sub2DivX.exe is started this time");
             form->mnuSrt2Divx_Click();
         },
         [&] { return !starts.isEmpty() && starts.takeLast() == converter + " | "; }, 2,
         "Sub2DivX.exe is started this time, and you are asked where it is again next time."},
        {"help on top",
         [&] {
             wasOnTop = onTop->isChecked();
             Dialogs().ExpectMessage("Your choice for the help window");
             onTop->trigger();
         },
         [&] { return onTop->isChecked() != wasOnTop && Settings().HelpOnTop == onTop->isChecked(); }, 1,
         "Your choice for the help window applies until the program ends."},
    });
}

// The chapter dialog's step, a frame rate added in the new-menu dialog and the
// wizard's debug switch, each written as the user makes it.
TEST_F(Form1CommandsTest, AWindowsChoiceTheSettingsFileCannotTakeIsToldAndTheFileStays) {
    frmChap& chapters = LoadChapterDialog(form.get());
    frmNewMenu& newMenu = form->NewMenuDialog();
    frmWizard wizard(*form);
    // Raised before each use, so every round adds a rate it has not added before: 31, then 32 and
    // so on.
    int rate = 30;
    bool debugWasOn = false;
    ExpectChoicesToldWhereTheFileRefusesThem({
        {"the chapter dialog's step",
         [&] {
             chapters.txtStepFrames->setText("25");
             chapters.chkAll->setChecked(true);
             // Cleared first, so that a true found afterwards comes from this Apply.
             Shared().DialogOK = false;
             Dialogs().ExpectMessage("The step you set");
             chapters.Command10->click();  // Apply, which keeps the dialog
         },
         [&] { return Shared().DialogOK && chapters.txtStepFrames->text() == "25"; }, 1,
         "The step you set applies until this window closes."},
        {"a frame rate added in the new-menu dialog",
         [&] {
             newMenu.cmbfps->setEditText(QString::number(++rate));
             Dialogs().ExpectMessage("You can choose the frame rate");
             PressKey(newMenu.cmbfps->lineEdit(), Qt::Key_Return);
         },
         [&] { return newMenu.cmbfps->itemText(newMenu.cmbfps->count() - 1) == QString::number(rate); }, 1,
         "You can choose the frame rate you added now; the list does not keep it."},
        {"the wizard's debug switch",
         [&] {
             debugWasOn = Settings().ShowDebugMessage;
             Dialogs().ExpectMessage("Debug messages stay");
             Dialogs().ExpectMessage("'Show Debug Messages' is");
             // A press and a release at the same point of the label turn the debug switch over.
             // Two messages follow, the one about the settings file and the one telling the new
             // state, so the count is 2.
             wizard.Label18_MouseDown(Qt::LeftButton, Qt::LeftButton, 4, 4);
             wizard.Label18_MouseUp(Qt::LeftButton, Qt::NoButton, 4, 4);
         },
         [&] { return Settings().ShowDebugMessage != debugWasOn; }, 2,
         "Debug messages stay as you switched them until the program ends."},
    });
    Settings().ShowDebugMessage = false;  // the wizard's unload tells no steps
}

TEST_F(Form1CommandsTest, EveryToolbarKeyRunsItsCommand) {
    // With a path already set, the save key further down has a file to write to and needs no
    // dialog.
    Shared().ProjectPath = TestProgramFolder() + "/saved.xml";
    CopyProgramData("Orvelline.help");
    const struct {
        const char* key;
        DialogKind kind;
        const char* shows;  // part of the title, filter or text of what it shows
    } cases[] = {
        {"newXml", DialogKind::OpenFile, "Select the main title"},
        {"openXml", DialogKind::OpenFile, "*.xml"},
        {"saveAs", DialogKind::SaveFile, "*.xml"},
        {"addTitle", DialogKind::OpenFile, "Select new titles/movies"},
        {"addLang", DialogKind::Window, "frmNewLang"},
        {"addMenu", DialogKind::Window, "frmNewMenu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Each dialog is answered with Cancel, so no command goes further than showing it and the
        // project stays the same for the next key.
        Dialogs().Expect(c.kind, "", DialogAnswer());
        form->Toolbar1_ButtonClick(form->Toolbar1Button(c.key));
        const DialogRequest& shown = Dialogs().Shown().last();
        // Title, filter and text are joined, since the dialogs are told apart by different ones of
        // the three.
        EXPECT_TRUE((shown.title + shown.filter + shown.text).contains(c.shows));
    }
    form->Toolbar1_ButtonClick(form->Toolbar1Button("save"));  // a project with its file: no dialog
    EXPECT_TRUE(QFile::exists(Shared().ProjectPath));
    form->Toolbar1_ButtonClick(form->Toolbar1Button("help"));
    EXPECT_NE(HelpWindow(), nullptr);
    Dialogs().ExpectMessage("File DivXMux.exe not found at program's folder");
    form->Toolbar1_ButtonClick(form->Toolbar1Button("DivX"));  // the build, with no muxer to run
}

TEST_F(Form1CommandsTest, KeysThatDifferInCaseAndTheSwitchDoNothing) {
    // The help file is there, so a help window that does not appear below is due to the key and
    // not to a missing file.
    CopyProgramData("Orvelline.help");
    QAction* overlays = form->Toolbar1Button("NoCreateOverlays");
    overlays->setChecked(true);
    // The switch's own key runs no command, and handling it must leave the checked state alone.
    form->Toolbar1_ButtonClick(overlays);
    EXPECT_TRUE(overlays->isChecked());
    for (const char* key : {"NEWXML", "OpenXml", "Save", "saveas", "AddTitle", "addlang", "AddMenu", "divx", "Options",
                            "HELP", "other"}) {
        // A throwaway action will do, as the command is picked by the object name; each of these
        // names differs from a real key in case or is none.
        QAction button(key);
        button.setObjectName(key);
        form->Toolbar1_ButtonClick(&button);
    }
    EXPECT_TRUE(Dialogs().Shown().isEmpty());
    EXPECT_EQ(HelpWindow(), nullptr);
}

TEST_F(Form1CommandsTest, AfterOptionsTheOverlaySwitchIsOfferedOnlyWhileTheBuildFilesAreKept) {
    QAction* overlays = form->Toolbar1Button("NoCreateOverlays");
    // With a project open, after is the opposite of deleteTemp, and before is set to the other
    // value so that the change shows. Without one, after equals before, and before is set to what
    // the rule for an open project would not give.
    const struct {
        bool projectOpen;
        bool deleteTemp;
        bool before;
        bool after;
    } cases[] = {
        {true, true, true, false},
        {true, false, false, true},
        {false, false, false, false},  // without a project the switch is left alone
        {false, true, true, true},
    };
    for (const auto& c : cases) {
        form->EnableItems(c.projectOpen);
        // Set after EnableItems, so that nothing that call does to the switch can decide the
        // result.
        overlays->setEnabled(c.before);
        Settings().deleteTemp = c.deleteTemp;
        // The window is left by reject, so the switch is brought up to date after a cancelled
        // options window as well.
        Dialogs().ExpectWindow("frmOptions", [](QDialog& window) { window.reject(); });
        form->Toolbar1_ButtonClick(form->Toolbar1Button("options"));
        EXPECT_EQ(overlays->isEnabled(), c.after) << c.projectOpen << c.deleteTemp;
    }
}

TEST_F(Form1CommandsTest, CanvasCommandsActOnlyWhileTheCanvasIsShown) {
    QAction* add = form->ToolbarPicButton("buttonAdd");
    // The first three commands run with the canvas hidden and must change nothing; the same ones
    // act once it is shown.
    ASSERT_TRUE(form->PicCon->isHidden());
    form->mnuAddButton_Click();
    form->mnuShowMenuProp_Click();
    form->mnuShowButtonProp_Click();
    EXPECT_FALSE(add->isChecked());
    EXPECT_TRUE(form->frmPropMenu->isHidden());
    EXPECT_TRUE(form->frmProp->isHidden());

    form->PicCon->show();
    form->mnuAddButton_Click();
    EXPECT_TRUE(add->isChecked());
    form->mnuAddButton2_Click();
    EXPECT_FALSE(add->isChecked());
    form->Item("mnuAddButton")->setEnabled(true);  // as a menu on the canvas has it
    form->Item("mnuAddButton")->trigger();         // F8
    EXPECT_TRUE(add->isChecked());
    form->mnuShowMenuProp_Click();
    form->mnuShowButtonProp_Click();
    // The two windows have different types, and the list needs one common pointer type.
    for (QWidget* window : {static_cast<QWidget*>(form->frmPropMenu), static_cast<QWidget*>(form->frmProp)}) {
        EXPECT_FALSE(window->isHidden());
        // The property windows must open without becoming the active window, so the keyboard stays
        // with the window the user is working in.
        EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    }
}

TEST_F(Form1CommandsTest, WindowsThatAddToTheProjectBeepOnAnEmptyTree) {
    Project().Tree().Clear();
    form->mnuCreateVisualMenuForChapters_Click();
    form->mnuSetup_Click();
    form->mnuButtonsFromDVDSubEdit_Click();
    EXPECT_EQ(beeps, 3);
    // The import hides the main window when it opens, so a visible one shows that it stopped at
    // the beep.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->History().Count(), 0);
}

TEST_F(Form1CommandsTest, AfterTheGeneratorsTheSelectedNodeIsShownAgain) {
    Click(Element(2));
    for (const auto& command : {&Form1::mnuCreateVisualMenuForChapters_Click, &Form1::mnuSetup_Click}) {
        // The node shown and the node selected are made to differ: element 3 is clicked, then
        // element 2 is only marked as selected. Only a command that shows the selection again
        // brings the history to element 2.
        Click(Element(3));
        Element(2)->SetSelected(true);
        if (command == &Form1::mnuSetup_Click) {
            Dialogs().ExpectWindow("frmSetup", [](QDialog& window) { window.close(); });
        } else {
            Dialogs().AllowMessage("File to use as border for chapter preview not found.");  // no frames/ here
            Dialogs().ExpectWindow("frmVisualMenuForChapters", [](QDialog& window) { window.close(); });
        }
        (form.get()->*command)();
        // The entry at the history's current position is the node shown last.
        EXPECT_EQ(form->History().Entry(form->History().Pos()), Element(2));
    }
    EXPECT_EQ(beeps, 0);
}

TEST_F(Form1CommandsTest, TheMainWindowComesBackWhenTheDVDSubEditImportCloses) {
    form->mnuButtonsFromDVDSubEdit_Click();
    // The command returns while the import is still open, so the test has to find the window and
    // close it itself.
    frmButtonsFromDVDSubEdit* import = ButtonsFromDVDSubEditWindow();
    ASSERT_NE(import, nullptr);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(import->isVisible());
    import->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(beeps, 0);
}

TEST_F(Form1CommandsTest, TheMovieLabelShowsInTheStatusBar) {
    form->lblMovieInfo->setText("Closing movie...");
    EXPECT_EQ(form->Status1->Panel(1)->Text(), "Closing movie...");
    WriteProgramFile("Deutsch.Orvelline.exe.xml", R"(<L><Form1_Design lblMovieInfo="Film wird geladen"/></L>)");
    // Loading a language sets the label's text from the attribute of its name, and that text has
    // to reach the panel just as one set directly does. The language goes by its file name without
    // .xml.
    ASSERT_TRUE(LoadNewLang("Deutsch.Orvelline.exe", form.get()));
    EXPECT_EQ(form->Status1->Panel(1)->Text(), "Film wird geladen");
}

TEST_F(Form1CommandsTest, TheWizardShowsTheGeneratorsProgressWhileItIsOpen) {
    form->lblWizard->setText("before");  // no wizard: nobody to tell
    {
        frmWizard wizard(*form);
        // The wizard marks the label with this tag while it is open; the tag decides whether a new
        // text is passed on to it.
        EXPECT_EQ(ControlTag(*form->lblWizard), "1");
        form->lblWizard->setText("Rendering page 1");
        EXPECT_EQ(wizard.lblMsg2->text(), "Rendering page 1");
        // With the tag emptied the wizard is still there but is no longer told, so its label keeps
        // the text of page 1.
        SetControlTag(*form->lblWizard, "");
        form->lblWizard->setText("Rendering page 2");
        EXPECT_EQ(wizard.lblMsg2->text(), "Rendering page 1");
    }
    EXPECT_EQ(ControlTag(*form->lblWizard), "");
    // The wizard was destroyed at the end of the block, so this text must not be passed on to its
    // label.
    form->lblWizard->setText("after");
}
