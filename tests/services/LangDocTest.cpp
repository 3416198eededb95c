/*
 * Exercises texts that come from XML language files in the program folder. LoadNewLang reads the
 * file for a base name and makes its document the current one. LoadTextForDesign puts the
 * attributes of the section named after a window, with _Design added, on that window's controls;
 * GetMsg looks up s and a number in the owner's _Module section and otherwise returns the English
 * text it was given. The current document and its name are shared by the whole process, so the
 * fixture begins with LoadStartupLang. AppendDesignSection goes the other way, from a window to a
 * section.
 */
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/listview.h"
#include "platform/paths.h"
#include "platform/xml.h"
#include "properties/frmProp.h"
#include "properties/Properties.h"
#include "services/FrameNew.h"
#include "services/LabelEx.h"
#include "services/LangDoc.h"
#include "support/NamesOfNoFile.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <functional>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A window with one control of each kind the language document addresses.
class frmTest : public QWidget {
public:
    // The layout comes first because Add puts its control into layout(). The object names given
    // here are the keys of the language entries; the window's own name is both the start of its
    // section name and the key of its title.
    frmTest() {
        setObjectName("frmTest");
        setWindowTitle("Designed caption");
        auto* layout = new QVBoxLayout(this);
        auto* menuBar = new QMenuBar(this);
        layout->setMenuBar(menuBar);
        mnuFile = menuBar->addMenu("File");
        mnuFile->setObjectName("mnuFile");
        mnuOpen = mnuFile->addAction("Open");
        mnuOpen->setObjectName("mnuOpen");

        Toolbar1 = new Toolbar(this);
        Toolbar1->setObjectName("Toolbar1");
        // Buttons are addressed by position, counted from 1: Toolbar1_2 means the second one,
        // while an entry called open must not reach it although that is its object name.
        for (const char* key : {"new", "open", "save"}) Toolbar1->addAction(key)->setObjectName(key);
        layout->addWidget(Toolbar1);

        cmdOK = Add<QPushButton>("cmdOK", "OK");
        cmdOK->setToolTip("Designed tip");
        lblKeep = Add<QLabel>("lblKeep", "Keep me");
        lblEmpty = Add<QLabel>("lblEmpty", "Will be emptied");
        for (int i = 0; i < 2; ++i) {
            Option1[i] = Add<QRadioButton>("Option1", i == 0 ? "First" : "Second");
            // Both buttons have the same object name. Index tells them apart and makes their keys
            // Option1_0 and Option1_1.
            Option1[i]->setProperty("Index", i);
        }

        TabStrip1 = Add<TabStrip>("TabStrip1");
        for (const char* tab : {"A", "B", "C", "D"}) TabStrip1->addTab(tab);
        tabArr = Add<TabStrip>("tabArr");
        // With an Index the key holds the index first and the tab number second, so the single tab
        // of this strip is tabArr_2_1.
        tabArr->setProperty("Index", 2);
        tabArr->addTab("Only");

        lstTracks = Add<ListView>("lstTracks");
        lstTracks->setHeaderLabels({"Type", "Name", "ID"});

        Properties1 = Add<Properties>("Properties1");
        Properties1->AddLine("width", "100");

        docked = Add<frmProp>("frmProp");
    }

    // The new control is a child of the window, which deletes it. The text is set where the type
    // has a setText that takes a QString; for a type without one the branch is discarded at
    // compile time, so the call still builds and text may stay null.
    template <typename Control>
    Control* Add(const char* name, const char* text = nullptr) {
        auto* control = new Control(this);
        control->setObjectName(name);
        if constexpr (requires { control->setText(QString()); }) control->setText(text);
        layout()->addWidget(control);
        return control;
    }

    // None of these pointers owns its object; Qt's parent links do, and they end with the window.
    QMenu* mnuFile;
    QAction* mnuOpen;
    Toolbar* Toolbar1;
    QPushButton* cmdOK;
    QLabel* lblKeep;
    QLabel* lblEmpty;
    QRadioButton* Option1[2];
    TabStrip* TabStrip1;
    TabStrip* tabArr;
    ListView* lstTracks;
    Properties* Properties1;  // a user control whose inner controls are named Label1, Text1 ...
    frmProp* docked;          // a window docked inside this one keeps its own texts
};

// Mixes entries that must take effect with entries that must not, so a lookup that matches too
// much fails. Tabs, columns and buttons count from 1, which makes TabStrip1_0 a miss, while the 0
// in Option1_0 is an Index. An empty value, as for lblEmpty, is a text to set; a missing entry
// leaves the control alone. The escaped ampersand arrives as the plain one that marks a shortcut
// key.
const QByteArray kGermanFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<Sprache>
  <Private Creator="Tester" ProgramVersion="4.1.0"/>
  <frmTest_Design frmTest="Testfenster"
    cmdOK="&amp;Annehmen" cmdOK_ToolTipText="Nimmt an"
    lblEmpty=""
    Option1="plain name, ignored" Option1_0="Erste" Option1_1_ToolTipText="Zweite Option"
    TabStrip1="ignored" TabStrip1_0="ignored" TabStrip1_1="Eins" TabStrip1_4="Vier" TabStrip1_2_ToolTipText="Zwei!"
    tabArr_2_1="Einzige"
    Label1_1="for the host's own Label1 only" cmdAddButtonAction="not for the docked window" Text1_1="not inside a user control"
    lstTracks_1="Art" lstTracks_3="Kennung" lstTracks_1_ToolTipText="ignored"
    Toolbar1_ToolTipText="ignored" Toolbar1_2="Öffnen" Toolbar1_2_ToolTipText="Projekt öffnen" open="a key, not a control"
    mnuFile="&amp;Datei" mnuOpen="Ö&amp;ffnen" mnuOpen_ToolTipText="menu items have no tooltip"/>
  <frmTest_Module s1="Eins" s3="" s12="Zwölf" s012="leading zero" s-2="negativ"/>
  <Module1_Module s1="Modul eins"/>
</Sprache>
)";

// A language that lacks most entries of the German one.
const QByteArray kSparseFile = R"(<Lang><frmTest_Design cmdOK="Sparse"/><frmTest_Module s2="Zwei"/></Lang>)";

class LangDocTest : public ::testing::Test {
protected:
    // Without this, a language loaded by one test would still answer GetMsg in the next one run in
    // the same process.
    void SetUp() override { LoadStartupLang(); }
};

}  // namespace

TEST_F(LangDocTest, AppliesEveryKindOfEntryToItsControl) {
    WriteProgramFile("German.Orvelline.exe.xml", kGermanFile);
    auto window = MakeShownWindow<frmTest>(420, 520);
    // With a null window the document is loaded and no control is touched; the next call is what
    // applies the texts.
    ASSERT_TRUE(LoadNewLang("German.Orvelline.exe", nullptr));
    LoadTextForDesign(*window);
    ProcessPendingEvents();
    SaveWindowPicture(*window, "LangDoc_frmTest_German");

    EXPECT_EQ(window->windowTitle(), "Testfenster");
    EXPECT_EQ(window->cmdOK->text(), "&Annehmen");
    EXPECT_EQ(window->cmdOK->toolTip(), "Nimmt an");
    EXPECT_EQ(window->lblKeep->text(), "Keep me");
    EXPECT_EQ(window->lblEmpty->text(), "");
    EXPECT_EQ(window->Option1[0]->text(), "Erste");
    EXPECT_EQ(window->Option1[1]->text(), "Second");
    EXPECT_EQ(window->Option1[1]->toolTip(), "Zweite Option");
    // Entries 1 and 4 belong to indexes 0 and 3. B and C have no text entry and stay as designed,
    // although tab 2 does receive a tooltip, checked below at index 1.
    const QStringList tabs = {"Eins", "B", "C", "Vier"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(window->TabStrip1->tabText(i), tabs[i]) << i;
    EXPECT_EQ(window->TabStrip1->tabToolTip(1), "Zwei!");
    EXPECT_EQ(window->TabStrip1->toolTip(), "");
    EXPECT_EQ(window->tabArr->tabText(0), "Einzige");
    EXPECT_EQ(window->lstTracks->headerItem()->text(0), "Art");
    EXPECT_EQ(window->lstTracks->headerItem()->text(1), "Name");
    EXPECT_EQ(window->lstTracks->headerItem()->text(2), "Kennung");
    // The file has a tooltip for this column and one for the toolbar as a whole, and neither must
    // be applied.
    EXPECT_EQ(window->lstTracks->headerItem()->toolTip(0), "");
    // Text1_1 and cmdAddButtonAction in the file name controls inside Properties1 and inside the
    // docked window. This window's section must reach neither.
    EXPECT_EQ(window->Properties1->Caption(1, 1), "width");
    EXPECT_EQ(window->Properties1->Caption(1, 2), "100");
    EXPECT_EQ(window->docked->cmdAddButtonAction->text(), "+");
    const QList<QAction*> buttons = window->Toolbar1->actions();
    EXPECT_EQ(buttons[0]->text(), "new");
    EXPECT_EQ(buttons[1]->text(), "Öffnen");
    EXPECT_EQ(buttons[1]->toolTip(), "Projekt öffnen");
    EXPECT_EQ(window->Toolbar1->toolTip(), "");
    EXPECT_EQ(window->mnuFile->title(), "&Datei");
    EXPECT_EQ(window->mnuOpen->text(), "Ö&ffnen");
}

TEST_F(LangDocTest, WindowWithoutItsSectionKeepsItsDesignedTexts) {
    // The attribute carries the right window name but sits in another window's section. The
    // section is matched by its own name, so this one must not be found.
    WriteProgramFile("Sparse.Orvelline.exe.xml", R"(<Lang><frmOther_Design frmTest="wrong window"/></Lang>)");
    // The load succeeds all the same: a file need not have a section for a given window.
    ASSERT_TRUE(LoadNewLang("Sparse.Orvelline.exe", nullptr));
    frmTest window;
    LoadTextForDesign(window);
    EXPECT_EQ(window.windowTitle(), "Designed caption");
    EXPECT_EQ(window.cmdOK->text(), "OK");
    EXPECT_EQ(GetMsg("frmTest", 1, "One"), "One");
}

TEST_F(LangDocTest, MessagesComeFromTheOwnersSectionOrFallBackToEnglish) {
    EXPECT_EQ(GetMsg("frmTest", 1, "One"), "One");  // no language file at all
    WriteProgramFile("German.Orvelline.exe.xml", kGermanFile);
    ASSERT_TRUE(LoadNewLang("German.Orvelline.exe", nullptr));
    struct Case {
        const char* owner;
        int number;
        const char* english;
        QString expected;
    };
    // Number 3 is present but empty, and the empty text wins over the English; number 2 is absent
    // and falls back. 12 must find s12 and not s012, so the number goes into the key without
    // padding, and -2 becomes s-2. Module1 shows that an owner need not be a window.
    const Case cases[] = {
        {"frmTest", 1, "One", "Eins"},
        {"frmTest", 2, "Two", "Two"},
        {"frmTest", 3, "Three", ""},
        {"frmTest", 12, "Twelve", "Zwölf"},
        {"frmTest", -2, "Minus", "negativ"},
        {"frmOther", 1, "One", "One"},
        {"Module1", 1, "Module one", "Modul eins"},
        {"Module2", 1, "Capture one", "Capture one"},
    };
    for (const Case& c : cases) EXPECT_EQ(GetMsg(c.owner, c.number, c.english), c.expected) << c.owner << c.number;
}

TEST_F(LangDocTest, NewFileIsPreferredAndTheMainWindowIsRelabelled) {
    WriteProgramFile("German.Orvelline.exe.xml", kGermanFile);
    WriteProgramFile("German.Orvelline.exe.xml.New", R"(<L><frmTest_Design frmTest="From the new file"/></L>)");
    frmTest window;
    // Given a window, LoadNewLang applies the texts itself; no call of LoadTextForDesign follows.
    EXPECT_TRUE(LoadNewLang("German.Orvelline.exe", &window));
    EXPECT_EQ(CurrentLang(), "German.Orvelline.exe");
    EXPECT_EQ(window.windowTitle(), "From the new file");
    // The older file does have s1, so the English text shows that the new file replaces it whole
    // and the two are not merged.
    EXPECT_EQ(GetMsg("frmTest", 1, "One"), "One");
}

TEST_F(LangDocTest, MissingOrUnparseableFileChangesNothing) {
    WriteProgramFile("German.Orvelline.exe.xml", kGermanFile);
    // Ends inside an attribute value, so it cannot be parsed. The French name used below has no
    // file at all.
    WriteProgramFile("Broken.Orvelline.exe.xml", "<Lang><frmTest_Design frmTest=\"half");
    ASSERT_TRUE(LoadNewLang("German.Orvelline.exe", nullptr));
    // Built after a load with a null window, so it still has its designed texts. A failed load
    // that went on to relabel it from the German document would change the title.
    frmTest window;
    for (const char* baseName : {"French.Orvelline.exe", "Broken.Orvelline.exe"}) {
        EXPECT_FALSE(LoadNewLang(baseName, &window)) << baseName;
        EXPECT_EQ(CurrentLang(), "German.Orvelline.exe");
        EXPECT_EQ(window.windowTitle(), "Designed caption");
        EXPECT_EQ(GetMsg("frmTest", 1, "One"), "Eins");
    }
}

// A language file whose name leads to no file (a named pipe, a link to the
// device that never ends, a socket, a folder) is told, naming it and what it
// is, and changes nothing; so is the English file at the start.
TEST_F(LangDocTest, ALanguageFileThatIsNoFileIsToldAndChangesNothing) {
    WriteProgramFile("German.Orvelline.exe.xml", kGermanFile);
    ASSERT_TRUE(LoadNewLang("German.Orvelline.exe", nullptr));
    frmTest window;
    for (const NameOfNoFile& name : MakeNamesOfNoFile(AppPath(), "Language")) {
        if (!name.path.startsWith(AppPath())) continue;  // no language of the program folder
        SCOPED_TRACE(name.path.toStdString());
        // The expected message is registered before the load that raises it.
        Dialogs().ExpectMessage("The language file could not be read:\n" + name.path + "\n\n" + name.words);
        // completeBaseName drops just the last suffix, so a name ending in .exe.xml keeps its
        // .exe, which is the form LoadNewLang takes.
        EXPECT_FALSE(LoadNewLang(QFileInfo(name.path).completeBaseName(), &window));
        Dialogs().VerifyAllShown();
        EXPECT_EQ(CurrentLang(), "German.Orvelline.exe");
        EXPECT_EQ(window.windowTitle(), "Designed caption");
        EXPECT_EQ(GetMsg("frmTest", 1, "One"), "Eins");
    }
    const QString english = JoinPath(AppPath(), "English.Orvelline.exe.xml");
    // mkfifo fails when the name is taken, so success also shows that no English file was there.
    // Opening a pipe to read normally waits for a writer, so a loader that did not look at the
    // kind of file first would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(english).constData(), 0600), 0);
    Dialogs().ExpectMessage("The language file could not be read:\n" + english + "\n\nIs a named pipe (FIFO)");
    LoadStartupLang();
    // A failed start differs from a failed switch: German is not kept. The name becomes the
    // English one and messages fall back to the text in the call.
    EXPECT_EQ(CurrentLang(), "English.Orvelline.exe");
    EXPECT_EQ(GetMsg("frmTest", 1, "One"), "One");
}

TEST_F(LangDocTest, SwitchingToALanguageThatLacksAnEntryKeepsThePreviousText) {
    WriteProgramFile("German.Orvelline.exe.xml", kGermanFile);
    WriteProgramFile("Sparse.Orvelline.exe.xml", kSparseFile);
    frmTest window;
    ASSERT_TRUE(LoadNewLang("German.Orvelline.exe", &window));
    ASSERT_TRUE(LoadNewLang("Sparse.Orvelline.exe", &window));
    // A control keeps its text until something sets another, so the title the sparse file lacks
    // stays German. Messages are looked up in the current document at each call, so number 1 goes
    // back to English and not to Eins.
    EXPECT_EQ(window.windowTitle(), "Testfenster");
    EXPECT_EQ(window.cmdOK->text(), "Sparse");
    EXPECT_EQ(GetMsg("frmTest", 1, "One"), "One");
    EXPECT_EQ(GetMsg("frmTest", 2, "Two"), "Zwei");
}

// Start-up gives the main window its texts, adds controls, then loads the
// saved language: of the same document only what was added since takes texts.
TEST_F(LangDocTest, AStartUpsSecondLoadOfTheSameDocumentReachesOnlyWhatWasAddedSince) {
    const QString german = "German.Orvelline.exe";
    WriteProgramFile(german + ".xml", R"(<L><frmTest_Design cmdOK="Gut" mnuLate="Spät" Toolbar1_4="Neu"/></L>)");
    WriteProgramFile("Sparse.Orvelline.exe.xml", kSparseFile);
    ASSERT_TRUE(LoadNewLang(german, nullptr));
    frmTest window;
    {
        // Its lifetime marks the start-up phase. While it exists, a repeated load of the same
        // document may pass over controls that already have their texts; the end of the block
        // lifts that.
        const StartupTexts startup(window);
        LoadTextForDesign(window);
        EXPECT_EQ(window.cmdOK->text(), "Gut");
        window.cmdOK->setText("Set since");  // shows whether the button is visited again
        QAction* late = window.mnuFile->addAction("Late");
        late->setObjectName("mnuLate");
        // This makes four buttons, so Toolbar1_4 now has a target. At the first call the entry
        // matched nothing.
        QAction* button = window.Toolbar1->addAction("fourth");
        ASSERT_TRUE(LoadNewLang(german, &window));
        EXPECT_EQ(window.cmdOK->text(), "Set since");
        EXPECT_EQ(late->text(), "Spät");
        EXPECT_EQ(button->text(), "Neu");

        // Another document, or the same file changed on disk, reaches everything.
        ASSERT_TRUE(LoadNewLang("Sparse.Orvelline.exe", &window));
        EXPECT_EQ(window.cmdOK->text(), "Sparse");
        // Same base name, other content: the texts given earlier came from another document, so
        // the button must be visited again.
        WriteProgramFile(german + ".xml", R"(<L><frmTest_Design cmdOK="Besser" mnuLate="Später"/></L>)");
        window.cmdOK->setText("Set since");
        ASSERT_TRUE(LoadNewLang(german, &window));
        EXPECT_EQ(window.cmdOK->text(), "Besser");
        EXPECT_EQ(late->text(), "Später");
        window.cmdOK->setText("Set since");
        // The result is dropped on purpose. The call alone hands out a document the caller could
        // change, so the next load must no longer count on the texts being up to date, even though
        // the file is the same.
        LangDoc();  // handed out for changing
        ASSERT_TRUE(LoadNewLang(german, &window));
        EXPECT_EQ(window.cmdOK->text(), "Besser");
        // The load after the block meets the same file and an untouched document, so if the button
        // gets its text again there, it is because start-up has ended.
        window.cmdOK->setText("Set since");
    }
    // After start-up every load reaches every control.
    ASSERT_TRUE(LoadNewLang(german, &window));
    EXPECT_EQ(window.cmdOK->text(), "Besser");
}

TEST_F(LangDocTest, StartUpReadsTheEnglishFileOfTheProgramFolder) {
    CopyProgramData("English.Orvelline.exe.xml");
    // Another name is put in first, since SetUp has already run LoadStartupLang and its value
    // could satisfy the check below.
    CurrentLang() = "Other.Orvelline.exe";
    LoadStartupLang();
    EXPECT_EQ(CurrentLang(), "English.Orvelline.exe");
    EXPECT_EQ(LanguageName(CurrentLang()), "English");
    // pugixml returns a null node for a missing element, and its attributes read as empty. A file
    // without Private therefore fails the checks and does not crash the test.
    const pugi::xml_node info = LangDoc().document_element().child("Private");
    EXPECT_FALSE(XmlAttr(info, "Creator").isEmpty());
    // Ties the English file to the program: when the program's version changes, the one in the
    // file has to change with it.
    EXPECT_EQ(XmlAttr(info, "ProgramVersion"), AppVersionText());
}

TEST_F(LangDocTest, ReachesControlsInAFrameButNotTheFramesOwnCaptionLabel) {
    QWidget window;
    window.setObjectName("frmOptions");
    // Has the same name as the frame's member Label1. The entry Label1 is meant for this one; the
    // label inside the frame must show the frame's caption.
    auto* Label1 = new QLabel("Own label", &window);
    Label1->setObjectName("Label1");
    auto* FrameNew3 = new FrameNew(&window);
    FrameNew3->setObjectName("FrameNew3");
    auto* chkOnlyVD = new QCheckBox("Use only VirtualDubMod", FrameNew3);
    chkOnlyVD->setObjectName("chkOnlyVD");
    auto* Label8 = new LabelEx(FrameNew3);
    Label8->setObjectName("Label8");
    WriteProgramFile("German.Orvelline.exe.xml", R"(<L><frmOptions_Design
        Label1="Eigene Beschriftung" FrameNew3="Standardfarben" chkOnlyVD="Nur VirtualDubMod" Label8="2/5"/></L>)");
    ASSERT_TRUE(LoadNewLang("German.Orvelline.exe", nullptr));
    LoadTextForDesign(window);
    EXPECT_EQ(Label1->text(), "Eigene Beschriftung");
    // The entry under the frame's own name sets its Caption, and the frame passes that on to its
    // inner label. The check box and the label in the frame are reached by their plain names, as
    // if they lay directly in the window.
    EXPECT_EQ(FrameNew3->Caption(), "Standardfarben");
    EXPECT_EQ(FrameNew3->Label1->text(), "Standardfarben");
    EXPECT_EQ(chkOnlyVD->text(), "Nur VirtualDubMod");
    EXPECT_EQ(Label8->Caption(), "2/5");
}

// Empty texts, a user control's inner controls and a docked window's texts are
// not the window's own; reading the section back undoes another language.
TEST_F(LangDocTest, WrittenSectionHoldsEveryTextTheWindowTakesUnderItsName) {
    // The section is written from a window no language has touched. One already in German would
    // give German texts and have no entry for the label that German empties.
    frmTest designed;
    pugi::xml_document doc;
    AppendDesignSection(doc.append_child("Language"), designed);
    // The whole text is compared, so order counts: window, menu, toolbar, then the other controls
    // as they were created. Qt answers with an action's text when it has no tooltip, which is why
    // the buttons have tooltip entries equal to their texts; menu items get none. A control added
    // to frmTest needs its entries here.
    EXPECT_EQ(XmlText(doc),
              "<Language><frmTest_Design frmTest=\"Designed caption\" mnuFile=\"File\" mnuOpen=\"Open\" "
              "Toolbar1_1=\"new\" Toolbar1_1_ToolTipText=\"new\" Toolbar1_2=\"open\" Toolbar1_2_ToolTipText=\"open\" "
              "Toolbar1_3=\"save\" Toolbar1_3_ToolTipText=\"save\" cmdOK=\"OK\" cmdOK_ToolTipText=\"Designed tip\" "
              "lblKeep=\"Keep me\" lblEmpty=\"Will be emptied\" Option1_0=\"First\" Option1_1=\"Second\" "
              "TabStrip1_1=\"A\" TabStrip1_2=\"B\" TabStrip1_3=\"C\" TabStrip1_4=\"D\" tabArr_2_1=\"Only\" "
              "lstTracks_1=\"Type\" lstTracks_2=\"Name\" lstTracks_3=\"ID\"/></Language>");

    WriteProgramFile("German.Orvelline.exe.xml", kGermanFile);
    frmTest window;
    ASSERT_TRUE(LoadNewLang("German.Orvelline.exe", &window));
    // reset copies the tree, so the current document does not depend on the local one after the
    // test ends.
    LangDoc().reset(doc);
    LoadTextForDesign(window);
    EXPECT_EQ(window.windowTitle(), "Designed caption");
    EXPECT_EQ(window.cmdOK->text(), "OK");
    EXPECT_EQ(window.cmdOK->toolTip(), "Designed tip");
    EXPECT_EQ(window.lblEmpty->text(), "Will be emptied");
    EXPECT_EQ(window.Option1[0]->text(), "First");
    EXPECT_EQ(window.TabStrip1->tabText(0), "A");
    EXPECT_EQ(window.tabArr->tabText(0), "Only");
    EXPECT_EQ(window.lstTracks->headerItem()->text(2), "ID");
    EXPECT_EQ(window.Toolbar1->actions()[1]->text(), "open");
    EXPECT_EQ(window.Toolbar1->actions()[1]->toolTip(), "open");
    EXPECT_EQ(window.mnuFile->title(), "File");
    EXPECT_EQ(window.mnuOpen->text(), "Open");
}

// Loading the language in force again reads its file as it is now: a document
// parsed from the same bytes is kept, any other change is seen, and the window's
// texts are put on it either way.
TEST_F(LangDocTest, LoadingTheSameLanguageAgainSeesEveryChange) {
    const QString german = QStringLiteral("German.Orvelline.exe");
    // replace alters the array it is called on, so it works on a copy. Vier is as long as Eins,
    // which means the file size cannot give that change away.
    const auto germanWith = [](const char* s1) {
        return QByteArray(kGermanFile).replace(R"(s1="Eins")", QByteArray(R"(s1=")") + s1 + '"');
    };
    // between runs after the first load and before the second; message and title are what must
    // hold once the second is done.
    const struct {
        const char* what;
        std::function<void()> between;
        const char* message;
        const char* title;
    } cases[] = {
        {"nothing", [] {}, "Eins", "Testfenster"},
        {"the file rewritten at once, same size",
         [&] { WriteProgramFile("German.Orvelline.exe.xml", germanWith("Vier")); }, "Vier", "Testfenster"},
        {"the file rewritten, longer", [&] { WriteProgramFile("German.Orvelline.exe.xml", germanWith("Einsen")); },
         "Einsen", "Testfenster"},
        {"the document changed in memory",
         [] { LangDoc().document_element().child("frmTest_Module").attribute("s1").set_value("x"); }, "Eins",
         "Testfenster"},
        {"a newer file beside it",
         [] { WriteProgramFile("German.Orvelline.exe.xml.New", R"(<L><frmTest_Module s1="Neu"/></L>)"); }, "Neu",
         "Designed caption"},
    };
    // In the memory case the answer is Eins, so the altered document must not be taken for what
    // the file holds. The newer file has no design section, which is why its window keeps the
    // designed title.
    for (const auto& c : cases) {
        // Removes what the newer-file case leaves behind, so the cases do not depend on their
        // order.
        DeleteFile(JoinPath(AppPath(), german + ".xml.New"));
        WriteProgramFile("German.Orvelline.exe.xml", kGermanFile);
        ASSERT_TRUE(LoadNewLang(german, nullptr));
        c.between();
        // A window built after the first load has no translated text yet. In the case where
        // nothing changes, its German title shows that texts are applied even when the parsed
        // document is kept.
        frmTest window;
        EXPECT_TRUE(LoadNewLang(german, &window)) << c.what;
        EXPECT_EQ(GetMsg("frmTest", 1, "One"), c.message) << c.what;
        EXPECT_EQ(window.windowTitle(), c.title) << c.what;
    }
}
