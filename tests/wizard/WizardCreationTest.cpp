// Create on the preview page: the menus made through the hidden designers,
// their files listed on the Finish page, the question before a file is
// replaced, and a cancelled file name that takes the Create back and leaves
// the wizard on its preview page.

#include "WizardDesignersFixture.h"

#include "canvas/CanvasState.h"
#include "canvas/Undo.h"
#include "generators/pageeditor/MenuVideoMaking.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/setupmenu/frmSetup.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ProjectChecks.h"
#include "mainwindow/ProjectFile.h"
#include "options/ToolPathDialog.h"
#include "platform/commandline.h"
#include "platform/files.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "support/FileFaults.h"
#include "support/SecondCopy.h"
#include "support/SessionEnd.h"

#include <signal.h>
#include <unistd.h>
#include <optional>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

namespace {

class WizardCreationTest : public WizardDesignersTest {
protected:
    void SetUp() override {
        if (IsSecondCopy()) UseFirstCopysProgramFolder();
        WizardDesignersTest::SetUp();
        AddMovies({Movie("a.avi", {"Audio - en", "Audio - de"}), Movie("b.avi", {"Audio - en"}, {"Subtitle"})});
        ChooseMenus(true, true, true);
        // A file name per movie for each kind of menu, which the tests take by index.
        ASSERT_EQ(Real().ChapterMenuFiles.size(), 2);
        ASSERT_EQ(Real().SetupMenuFiles.size(), 2);
    }
    QStringList Listed() {
        QStringList files;
        for (int i = 0; i < Real().List3->count(); ++i) files << Real().List3->item(i)->text();
        return files;
    }
    static void AnswerSaveDialog(const QString& file) {
        DialogAnswer answer;
        answer.accepted = !file.isEmpty();
        answer.files = {file};
        Dialogs().Expect(DialogKind::SaveFile, QString(), answer);
    }
};

TEST_F(WizardCreationTest, CreateMakesTheMenusAndListsTheFilesWritten) {
    frmWizard& wizard = Real();
    Dialogs().ExpectMessage("Menu creation finished");
    wizard.btnNext_Click();
    EXPECT_FALSE(wizard.Picture1[3]->isHidden());
    EXPECT_EQ(wizard.WizardPage, 3);
    EXPECT_EQ(wizard.btnNext->text(), "Close");
    EXPECT_FALSE(wizard.btnBack->isEnabled() || wizard.CancelButton->isEnabled());
    EXPECT_TRUE(wizard.isEnabled());
    const QStringList listed = Listed();
    // The title menu, then per movie its chapter menu and its setup menu.
    ASSERT_EQ(wizard.ChapterMenuFiles.size(), 2);
    ASSERT_EQ(wizard.SetupMenuFiles.size(), 2);
    EXPECT_EQ(listed, (QStringList{wizard.TitleMenuFile, wizard.ChapterMenuFiles[0], wizard.SetupMenuFiles[0],
                                   wizard.ChapterMenuFiles[1], wizard.SetupMenuFiles[1]}));
    ASSERT_FALSE(Dialogs().Shown().empty());
    EXPECT_EQ(Dialogs().Shown().last().text, "Menu creation finished");  // nothing left unmade
    for (const QString& file : listed) EXPECT_TRUE(FileExists(file)) << file.toStdString();
    EXPECT_TRUE(wizard.SetupDesigners[0]->Editor->txtMenuName->text().endsWith("a.avi "));
}

// Per movie its setup links, then its chapter pages' link to the title menu;
// the title buttons last: each link's Action takes the next objectID but one.
TEST_F(WizardCreationTest, TheLinksTakeTheirObjectIDsInTheirOrder) {
    Dialogs().ExpectMessage("Menu creation finished");
    Real().btnNext_Click();
    ProjectTree& project = Project();
    const TreeNode* language = GetNodeByKey("k" + project.Get1NodeInNode(ProjectRoot(), "LanguageMenus"));
    // The title menu, then per movie its chapter and its setup menu.
    const QStringList menus = project.GetAllNodesInNode(language, "DivXMediaMenu");
    ASSERT_EQ(menus.size(), 5);
    // The select action of a menu's button, counted from its last at -1.
    const auto select = [&](int menu, int button) {
        const QStringList buttons = project.GetAllNodesInNode(GetNodeByKey("k" + menus[menu]), "ButtonMenu");
        const QString id = buttons.value(button < 0 ? buttons.size() + button : button);
        return project.GetPropertyInNode(GetNodeByKey("k" + id), "selectAction").toInt();
    };
    QList<int> actions;
    for (int movie = 0; movie < 2; ++movie) {
        const int chapters = 1 + 2 * movie, setup = chapters + 1;
        actions << select(chapters, -1) << select(setup, -1) << select(chapters, -2);  // Setup, back, Main
    }
    actions << select(0, 0) << select(0, 1);
    for (qsizetype i = 1; i < actions.size(); ++i) EXPECT_GT(actions[i], actions[i - 1]) << i;
    for (int movie = 0; movie < 2; ++movie)
        EXPECT_EQ(actions[3 * movie + 2] - actions[3 * movie], 4) << "three links of movie " << movie << " in a row";
}

// Movie b's setup file is there: No, then a cancelled name takes out again
// what this Create made (the menus with what holds them, their files, the undo
// steps of their pages) and says so; b's own file stays. Create again asks
// about b's file alone, and a's menu name is made afresh, not grown.
TEST_F(WizardCreationTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    frmWizard& wizard = Real();
    const QString bSetup = wizard.SetupMenuFiles[1];
    WriteProgramFile("b.avi_Setup.avi", "old");
    const int nodes = Project().Tree().Count();
    const int32_t nextID = Project().NextObjectID;
    const bool changed = Shared().FileChanged;
    Dialogs().ExpectMessage("The file name for setup menu b.avi_Setup.avi exist. Replace it?", vbNo);
    AnswerSaveDialog(QString());
    Dialogs().ExpectMessage("Menu creation was cancelled.\r\nThe menus made before it were removed again.");
    wizard.btnNext_Click();
    EXPECT_EQ(wizard.WizardPage, 2);
    EXPECT_FALSE(wizard.Picture1[2]->isHidden());
    EXPECT_TRUE(wizard.isEnabled());
    EXPECT_EQ(wizard.SetupMenuFiles[1], bSetup);
    EXPECT_EQ(Project().Tree().Count(), nodes);
    EXPECT_EQ(Project().NextObjectID, nextID);
    EXPECT_EQ(Shared().FileChanged, changed);
    EXPECT_EQ(UndoStack().UndoTop, -1);
    EXPECT_FALSE(form->Item("mnuUndo")->isEnabled());
    EXPECT_EQ(Canvas().CurrentMenuID, 0);
    for (const QString& made :
         {wizard.TitleMenuFile, wizard.ChapterMenuFiles[0], wizard.SetupMenuFiles[0], wizard.ChapterMenuFiles[1]})
        EXPECT_FALSE(FileExists(made)) << made.toStdString();
    EXPECT_TRUE(FileExists(bSetup));
    const QString aName = wizard.SetupDesigners[0]->Editor->txtMenuName->text();

    Dialogs().ExpectMessage("The file name for setup menu b.avi_Setup.avi exist. Replace it?", vbNo);
    AnswerSaveDialog(TestProgramFolder() + "/other.avi");
    Dialogs().ExpectMessage("Menu creation finished");
    wizard.btnNext_Click();
    EXPECT_EQ(wizard.WizardPage, 3);
    EXPECT_EQ(wizard.SetupMenuFiles[1], TestProgramFolder() + "/other.avi");
    EXPECT_TRUE(Listed().contains(TestProgramFolder() + "/other.avi"));
    EXPECT_EQ(wizard.SetupDesigners[0]->Editor->txtMenuName->text(), aName);
}

// A name chosen with "..." for movie a's setup menu that is a file the project
// uses: the movie, the title menu's video made a moment before, or the movie
// through a link to it or to a folder on the way. Create tells which element uses it, without asking to
// replace it, and asks for another name; Cancel there takes the Create back,
// and the movie is as it was.
struct UsedName {
    const char* name;
    const char* user;
};

class WizardUsedNameTest : public WizardCreationTest, public ::testing::WithParamInterface<UsedName> {};

TEST_P(WizardUsedNameTest, IsToldAndNotReplaced) {
    frmWizard& wizard = Real();
    const QString folder = TestProgramFolder(), name = folder + "/" + GetParam().name;
    ASSERT_TRUE(QFile::link(folder + "/a.avi", folder + "/link.avi"));
    ASSERT_TRUE(QDir().mkpath(folder + "/sub") && QDir().mkpath(folder + "/elsewhere"));
    ASSERT_TRUE(QFile::link(folder + "/sub", folder + "/elsewhere/sdir"));  // "../" after it leads to folder
    wizard.TreeView1_NodeClick(NodeAt({2, 0}));                             // Setup, a.avi
    AnswerSaveDialog(name);
    wizard.Command4->click();
    const QByteArray movie = ReadTestFile(folder + "/a.avi");
    const int nodes = Project().Tree().Count();
    Dialogs().ExpectMessage("A menu video may not replace a file the project uses: " + name + "\r\n" + GetParam().user);
    AnswerSaveDialog(QString());
    Dialogs().ExpectMessage("Menu creation was cancelled");
    wizard.btnNext_Click();
    Dialogs().VerifyAllShown();
    EXPECT_EQ(wizard.WizardPage, 2);
    EXPECT_EQ(ReadTestFile(folder + "/a.avi"), movie);
    EXPECT_EQ(Project().Tree().Count(), nodes);
}

INSTANTIATE_TEST_SUITE_P(, WizardUsedNameTest,
                         ::testing::Values(UsedName{"a.avi", "Is used as MediaSource in title "},
                                           UsedName{"a.avi_Title.avi", "Is used as MediaSource in menu "},
                                           UsedName{"link.avi", "Is used as MediaSource in title "},
                                           UsedName{"elsewhere/sdir/../a.avi", "Is used as MediaSource in title "}));

// A name the encoders' command lines can not carry, chosen with "...": the
// setup designer refuses it, the other menus are made, and the closing
// message names the menu that was not.
TEST_F(WizardCreationTest, AMenuADesignerDidNotMakeIsNamedAtTheEnd) {
    frmWizard& wizard = Real();
    wizard.TreeView1_NodeClick(NodeAt({2, 0}));  // Setup, a.avi
    AnswerSaveDialog(TestProgramFolder() + "/a \"quoted\" menu.avi");
    wizard.Command4->click();
    Dialogs().ExpectMessage("can not be made under this name");
    Dialogs().ExpectMessage("Menu creation finished");
    wizard.btnNext_Click();
    EXPECT_TRUE(Dialogs().Shown().last().text.endsWith("Not made:\r\nSetup menu of a.avi"))
        << Dialogs().Shown().last().text.toStdString();
    EXPECT_FALSE(Listed().contains(wizard.SetupMenuFiles[0]));
    EXPECT_TRUE(Listed().contains(wizard.SetupMenuFiles[1]));
}

// A menu video the disk or the encoder refuses would fail every menu after it
// alike: the Create stops there, takes back what it made and gives back what it
// replaced, and says so once, with the video maker's reason; the preview page
// stays for the next Create.
TEST_F(WizardCreationTest, AVideoNotMadeStopsTheCreateWithOneAccount) {
    frmWizard& wizard = Real();
    const struct {
        const char* what;
        bool fullDisk;  // else the encoder fails on the fourth video, the chapter menu of b.avi
        QString* video;
        QString why;
        bool menusMadeBefore;
    } cases[] = {
        {"a full disk", true, &wizard.TitleMenuFile,
         "Can not write file " + TestProgramFolder() +
             "/tmp/picformenu.orvelline.run-XXXXXX/picformenu.bmp: " + SystemErrorText(EFBIG),
         false},
        {"an encoder that fails", false, &wizard.ChapterMenuFiles[1], kEncoderStopped, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTestFile(wizard.TitleMenuFile, "an earlier title menu");
        const int nodes = Project().Tree().Count();
        const qsizetype shown = Dialogs().Shown().size();
        std::optional<FileSizeLimit> fullDisk;
        if (c.fullDisk) fullDisk.emplace(4096);
        else
            EncodeThePagesBefore(4);
        Dialogs().ExpectMessage("The file name for title menu", vbYes);
        const QString told = "The menu video was not made, so the creation stopped: " + *c.video +
                             "\r\nAn error occurred whilst creating the AVI: " + c.why +
                             (c.menusMadeBefore ? "\r\nThe menus made before it were removed again." : "");
        Dialogs().ExpectMessage(told.section("XXXXXX", 0, 0));
        wizard.btnNext_Click();
        fullDisk.reset();
        SetRunAndWaitRecorder(nullptr);
        Dialogs().VerifyAllShown();
        EXPECT_EQ(Dialogs().Shown().size(), shown + 2) << "the question, then one box";
        // The page's picture lies in a folder of its own, named in part at random.
        EXPECT_EQ(
            QString(Dialogs().Shown().last().text).replace(QRegularExpression("run-[A-Za-z0-9]{6}/"), "run-XXXXXX/"),
            told);
        EXPECT_EQ(Dialogs().Shown().last().style, vbOKOnly | vbExclamation) << "a warning, as in the generator windows";
        EXPECT_EQ(wizard.WizardPage, 2);
        EXPECT_EQ(Project().Tree().Count(), nodes);
        EXPECT_EQ(ReadTestFile(wizard.TitleMenuFile), "an earlier title menu");
        for (const QString& file : {wizard.ChapterMenuFiles[0], wizard.SetupMenuFiles[0], wizard.ChapterMenuFiles[1]})
            EXPECT_FALSE(FileExists(file)) << file.toStdString();
        Settings().DonNotInvolveCliExe = true;
    }
}

// Cancel in the dialog that asks where the encoder is: the Create is taken back
// and told as a cancel, once, saying menus went again only when some were made.
TEST_F(WizardCreationTest, CancellingTheEncodersLocationCancelsTheCreateOnce) {
    frmWizard& wizard = Real();
    const QString cli = TestProgramFolder() + "/cli.exe";
    const struct {
        const char* what;
        int videosMade;  // before the encoder is gone
        QString told;
    } cases[] = {
        {"at the first video", 0, "Menu creation was cancelled."},
        {"at the second video", 1, "Menu creation was cancelled.\r\nThe menus made before it were removed again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTestFile(cli, "an encoder");
        Settings().DonNotInvolveCliExe = false;
        Settings().cliPath = cli;
        // The encoder makes its videos; after the last of them it is gone.
        SetRunAndWaitRecorder([&, runs = 0](const QString& commandLine, WindowStyle) mutable {
            const QStringList words = SplitCommandLine(commandLine);  // cli -i input -o output -q
            RunResult result;
            result.ok = QFile::rename(words.value(2), words.value(4));
            if (++runs == c.videosMade) QFile::remove(cli);
            return result;
        });
        if (c.videosMade == 0) QFile::remove(cli);
        const int nodes = Project().Tree().Count();
        const qsizetype shown = Dialogs().Shown().size();
        Dialogs().ExpectWindow("frmCliPath",
                               [](QDialog& dialog) { static_cast<ToolPathDialog&>(dialog).CancelButton->click(); });
        Dialogs().ExpectMessage(c.told);
        wizard.btnNext_Click();
        SetRunAndWaitRecorder(nullptr);
        Dialogs().VerifyAllShown();
        ASSERT_EQ(Dialogs().Shown().size(), shown + 2) << "the encoder's dialog, then one box";
        EXPECT_EQ(Dialogs().Shown().last().text, c.told);
        EXPECT_EQ(Dialogs().Shown().last().style, vbOKOnly) << "no warning: the user chose it";
        EXPECT_EQ(wizard.WizardPage, 2);
        EXPECT_EQ(Project().Tree().Count(), nodes);
        EXPECT_FALSE(FileExists(wizard.TitleMenuFile));
    }
}

// How the run is ended with no one there during the Create.
enum class RunEnd {
    SignalAtTheSecondVideo,   // a logout's SIGTERM while an encoder makes the second menu video
    SignalAtTheLinkStep,      // the same, taken once the menus are made and linked
    SessionAtTheSecondVideo,  // the session asks (no question allowed) and quits while the second video is made
};

std::string EndName(RunEnd end) {
    static const char* const kEnds[] = {"SignalAtTheSecondVideo", "SignalAtTheLinkStep", "SessionAtTheSecondVideo"};
    return kEnds[int(end)];
}

void PrintTo(RunEnd end, std::ostream* out) { *out << EndName(end); }

class WizardEndTest : public WizardCreationTest, public ::testing::WithParamInterface<RunEnd> {};

// The end after the user let the title menu's video replace a file of the same
// name: nothing of the Create outlives the run. The copy holds the project as
// it was before the Create, not a menu the Create had made; no video of it is
// on disk, and the user's file the title menu's video replaced is there again;
// no box is shown after the end, and the run ends.
TEST_P(WizardEndTest, NothingOfTheCreateOutlivesTheRun) {
    const QString before = TestProgramFolder() + "/before.xml";
    if (IsSecondCopy()) {
        form->ConnectEndRequests();
        frmWizard& wizard = Real();
        wizard.show();  // as its command shows it, over the main window
        WriteTestFile(wizard.TitleMenuFile, "an earlier title menu");
        Shared().FileChanged = true;
        SaveTreeToXmlFile(Project().Tree(), before, true);
        Dialogs().ExpectMessage("The file name for title menu", vbYes);
        switch (GetParam()) {
        case RunEnd::SignalAtTheSecondVideo: EndTheProgramDuringTheSecondEncode(); break;
        case RunEnd::SignalAtTheLinkStep:
            Dialogs().ExpectMessage("Menu creation finished", [] {
                ::kill(::getpid(), SIGTERM);
                QEventLoop().exec();  // the box's, until the end ends it
            });
            break;
        case RunEnd::SessionAtTheSecondVideo:
            DuringEachEncode([](int n) {
                if (n != 2) return false;
                SessionSavesYourself();
                SessionDies();
                return true;
            });
            break;
        }
        QMetaObject::invokeMethod(
            qApp, [&wizard] { wizard.btnNext_Click(); }, Qt::QueuedConnection);
        EXPECT_EQ(QApplication::exec(), 0);
        SetRunAndWaitRecorder(nullptr);
        return;
    }
    ExpectPassed(*StartSecondCopy());
    const QStringList copies = QDir(TestProgramFolder()).entryList({"_tmpFile_*.xml"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = TestProgramFolder() + "/" + copies.first();
    EXPECT_EQ(ReadTestFile(copy).toStdString(), ReadTestFile(before).toStdString());
    const frmWizard& wizard = Real();
    EXPECT_EQ(ReadTestFile(wizard.TitleMenuFile), "an earlier title menu");
    for (const QString& file : wizard.ChapterMenuFiles + wizard.SetupMenuFiles)
        EXPECT_FALSE(FileExists(file)) << file.toStdString();
    Shared().FileChanged = false;
    OpenFile(*form, copy);
    EXPECT_TRUE(CheckForErrors(*form, false));
    Shared().FileChanged = false;
}

INSTANTIATE_TEST_SUITE_P(, WizardEndTest,
                         ::testing::Values(RunEnd::SignalAtTheSecondVideo, RunEnd::SignalAtTheLinkStep,
                                           RunEnd::SessionAtTheSecondVideo),
                         [](const ::testing::TestParamInfo<RunEnd>& info) { return EndName(info.param); });

// No menu chosen: Create asks nothing, makes nothing and finishes.
TEST_F(WizardCreationTest, NoMenuChosenMakesNothing) {
    frmWizard& wizard = Real();
    wizard.btnBack_Click();
    wizard.btnBack_Click();
    ChooseMenus(false, false, false);
    const int nodesBefore = Project().Tree().Count();
    Dialogs().ExpectMessage("Menu creation finished");
    wizard.btnNext_Click();
    EXPECT_EQ(Dialogs().Shown().last().text, "Menu creation finished");
    EXPECT_EQ(wizard.WizardPage, 3);
    EXPECT_EQ(wizard.List3->count(), 0);
    EXPECT_EQ(Project().Tree().Count(), nodesBefore);
}

}  // namespace
