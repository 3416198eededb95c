#include "Form1Fixture.h"
#include "support/FileFaults.h"
#include "support/OtherAccount.h"
#include "support/ProgramState.h"
#include "support/SecondCopy.h"
#include "support/TestFiles.h"

#include "canvas/Rulers.h"
#include "mainwindow/Splitter.h"
#include "platform/files.h"
#include "platform/wholefile.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "properties/frmPropText.h"
#include "properties/Properties.h"

#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <iostream>
#include <memory>
#include <QAction>
#include <string>

TEST_F(Form1Test, ClosingWritesTheLayoutAndTheNextStartRestoresIt) {
    QRect geometry;
    {
        auto form = Start();
        form->resize(1000, 600);
        ProcessPendingEvents();
        form->lblDiax->move(300, form->lblDiax->y());
        form->lblDiax_MouseUp(1, 0, 0, 0);
        form->lblDiax2->move(750, form->lblDiax2->y());
        form->lblDiax2_MouseUp(1, 0, 0, 0);
        form->frmProp->move(form->Client()->width() - 200, 90);
        form->frmProp->Properties1->SetMiddleWidth(60);
        geometry = form->geometry();
        EXPECT_TRUE(form->close());
    }
    ResetProgramState();  // a restart
    Form1 form;
    form.show();
    ProcessPendingEvents();
    EXPECT_EQ(form.size(), geometry.size());
    EXPECT_EQ(form.lblDiax->x(), 300);
    EXPECT_EQ(form.lblDiax2->x(), 750);
    EXPECT_EQ(ControlTag(*form.lblDiax2), QString::number(form.Client()->width() - 750));
    EXPECT_EQ(form.frmProp->pos(), QPoint(form.Client()->width() - 200, 90));
    EXPECT_EQ(form.frmProp->Properties1->MiddleWidth(), 60);
    EXPECT_EQ(form.frmPropMenu->Properties1->MiddleWidth(), 85);
}

TEST_F(Form1Test, RulersSwitchedOffStayOffAfterAStartAndAClose) {
    WriteProgramFile("Orvelline.ini", "[General]\r\nShowRulers=0\r\n");
    {
        auto form = Start();
        EXPECT_EQ(Settings().RulerSize, 0);
        EXPECT_FALSE(form->Item("mnuViewRullers")->isChecked());
        EXPECT_TRUE(form->close());
    }
    EXPECT_TRUE(ReadTestFile(SettingsFilePath()).contains("ShowRulers=0"));
}

TEST_F(Form1Test, FirstStartTakesTheDefaultPlaces) {
    auto form = std::make_unique<Form1>();
    EXPECT_EQ(form->size(), QSize(875, 533));  // 13125 x 8000 twips
    EXPECT_EQ(ControlTag(*form->frmProp), "173");
    EXPECT_EQ(ControlTag(*form->frmPropMenu), "173");
    EXPECT_EQ(ControlTag(*form->frmPropText), "599");
    EXPECT_EQ(form->frmProp->size(), QSize(169, 293));
    EXPECT_TRUE(form->Item("mnuHelpOnTop")->isChecked());
    EXPECT_EQ(form->Item("mnuRecent", 0)->text(), "No files");
    EXPECT_FALSE(form->Item("mnuRecent", 0)->isEnabled());
}

TEST_F(Form1Test, SettingsTickTheLanguageAndListTheRecentFiles) {
    WriteProgramFile("English.Orvelline.exe.xml", "<Language/>");
    WriteProgramFile("Deutsch.Orvelline.exe.xml",
                     "<Language><Form1_Design Form1=\"Hauptfenster\"/><Private Creator=\"Ann\"/></Language>");
    WriteProgramFile("Orvelline.ini",
                     "[General]\r\nLang=Deutsch\r\nHelpOnTop=0\r\n"
                     "[RecentFiles]\r\nFilesCount=2\r\nFile1=/p/one.xml\r\nFile2=/p/two.xml\r\n");
    auto form = Start();
    for (QAction* item : form->ItemArray("mnuLangDef"))
        EXPECT_EQ(item->isChecked(), item->text() == "Deutsch") << qPrintable(item->text());
    EXPECT_FALSE(form->Item("mnuHelpOnTop")->isChecked());
    EXPECT_EQ(form->Status1->Panel("last")->Text(), "Language by Ann");
    EXPECT_FALSE(form->Item("mnuRecent", 0)->isVisible());
    QAction* const first = form->Item("mnuRecent", 1);
    QAction* const second = form->Item("mnuRecent", 2);
    ASSERT_TRUE(first && second) << "two recent files listed";
    EXPECT_EQ(first->text(), "/p/one.xml");
    EXPECT_EQ(ControlTag(*second), "/p/two.xml");
}

TEST_F(Form1Test, AnOutdatedLanguageFileShowsTheWarningPicture) {
    WriteProgramFile("English.Orvelline.exe.xml",
                     "<Language><Private Creator=\"Ann\" ProgramVersion=\"4.1.0\"/></Language>");
    auto form = Start();
    StatusPanel* last = form->Status1->Panel("last");
    EXPECT_EQ(last->Text(), "Language by Ann (4.1.0)");
    EXPECT_TRUE(last->HasPicture());
}

// A run killed as its new settings take their name leaves them beside the file
// under a temporary name; the next start takes that away, while the temporary
// of another copy of the program writing its settings at that moment stays, and
// that copy's settings then take their place.
TEST_F(Form1Test, TheNextStartRemovesTheSettingsAKilledRunLeftButNotAnotherCopysBeingWritten) {
    const QByteArray others = "[General]\r\nShowRulers=0\r\n";
    if (IsSecondCopy()) {
        UseFirstCopysProgramFolder();
        const FileWriteResult written = ReplaceFile(SettingsFilePath(), [&](const ByteSink& sink) {
            sink(std::string_view(others.constData(), size_t(others.size())));
            std::cout << "writing" << std::endl;
            std::string line;
            std::getline(std::cin, line);  // until the first copy has started
        });
        EXPECT_TRUE(written) << written.failure.toStdString();
        return;
    }
    const QString settings = WriteProgramFile("Orvelline.ini", "[General]\r\nLeft=100\r\n");
    const auto Beside = [] { return QDir(TestProgramFolder()).entryList({"Orvelline.ini.*"}, QDir::Files); };
    const std::unique_ptr<QProcess> copy = StartSecondCopy();
    QByteArray said;
    while (!said.contains("writing\n") && copy->waitForReadyRead(60000)) said += copy->readAll();
    const QStringList writing = Beside();
    ASSERT_EQ(writing.size(), 1) << said.toStdString();

    const int killed = StatusOfChild([] {
        StopAtRename(SECCOMP_RET_KILL_PROCESS);
        return SaveValues() ? 1 : 0;
    });
    ASSERT_TRUE(WIFSIGNALED(killed)) << killed;
    ASSERT_EQ(Beside().size(), 2);

    Start().reset();
    EXPECT_EQ(Beside(), writing);
    copy->closeWriteChannel();
    ExpectPassed(*copy);
    EXPECT_EQ(Beside(), QStringList());
    EXPECT_EQ(ReadTestFile(settings), others);
}

// Orvelline.ini a link into another folder: the settings are written beside
// the file it leads to, where a run killed as they take their name leaves its
// part; the next start removes it there.
TEST_F(Form1Test, TheNextStartRemovesTheSettingsAKilledRunLeftBesideTheFileALinkLeadsTo) {
    const QString elsewhere = TestProgramFolder() + "/elsewhere";
    ASSERT_TRUE(MakeTestFolder(elsewhere));
    WriteTestFile(elsewhere + "/settings.ini", "[General]\r\nLeft=100\r\n");
    ASSERT_TRUE(QFile::link(elsewhere + "/settings.ini", SettingsFilePath()));
    const auto Beside = [&] { return QDir(elsewhere).entryList(QDir::Files); };
    const int killed = StatusOfChild([] {
        StopAtRename(SECCOMP_RET_KILL_PROCESS);
        return SaveValues() ? 1 : 0;
    });
    ASSERT_TRUE(WIFSIGNALED(killed)) << killed;
    ASSERT_EQ(Beside().size(), 2);

    const auto form = Start();
    EXPECT_EQ(Beside(), QStringList{"settings.ini"});
    EXPECT_TRUE(QFileInfo(SettingsFilePath()).isSymLink());
}

namespace {

// The account of a shared installation that is not its program folder's owner.
constexpr uid_t kOtherAccount = 4211;
// In its second copy: which of its runs, one after the other, this is.
constexpr char kAccountRun[] = "ORVELLINE_ACCOUNT_RUN";

// The names and bytes of the files in a folder, not below it.
QStringList FilesIn(const QString& folder) {
    QStringList files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files << name + " " + ReadTestFile(folder + "/" + name);
    return files;
}

// A run of the other account: its first start is told where its settings are
// kept and finds the owner's settings there; what it changes, by a command and
// at its Exit, the next start has, without a box.
void RunAsTheOtherAccount(const std::function<std::unique_ptr<Form1>()>& start, int run) {
    const QString own = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Orvelline/Orvelline.ini";
    if (run == 1)
        Dialogs().ExpectMessage(
            "The program's settings file holds the settings of the program folder's owner alone:\n" + AppPath() +
            "/Orvelline.ini\n\nThis account keeps its settings in a file of its own, begun as a copy of that one:\n" +
            own);
    auto form = start();
    Dialogs().VerifyAllShown();
    EXPECT_EQ(SettingsFilePath(), own);
    // The owner's rulers off at first; then this account's, the help window's as well.
    EXPECT_EQ(Settings().RulerSize != 0, run == 2);
    EXPECT_EQ(Settings().HelpOnTop, run == 1);
    if (run == 1) {
        form->Item("mnuHelpOnTop")->trigger();
        mnuViewRullers_Click(*form);  // kept at the Exit
    }
    EXPECT_TRUE(form->close());
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Dialogs().Shown().size(), run == 1 ? 1 : 0) << "no box at the Exit";
}

}  // namespace

// A program folder whose settings file only its owner may write, as an
// installation several accounts share has it: another account keeps its
// settings in a file of its own in its configuration folder, begun as a copy
// of the owner's and told once; what it changes is kept across its Exit and
// its next start, and the program folder stays as it was. Where the file can
// be written, the owner's runs, nothing changes: the settings are the program
// folder's, and nothing is made in the configuration folder.
TEST_F(Form1Test, AnotherAccountOfASharedProgramFolderKeepsItsSettingsInAFileOfItsOwn) {
    if (IsSecondCopy()) {
        UseFirstCopysProgramFolder();
        return RunAsTheOtherAccount([this] { return Start(); }, qEnvironmentVariableIntValue(kAccountRun));
    }
    if (const std::optional<std::string> why = CannotActAs(kOtherAccount)) GTEST_SKIP() << *why;
    const QString shared = AppPath();
    if (!OthersPassAbove(shared)) GTEST_SKIP() << "other accounts cannot reach " << shared.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0755), 0);
    const QByteArray owners = "[General]\nShowRulers=0\n";
    const QString settings = WriteProgramFile("Orvelline.ini", owners);
    WriteProgramFile("English.Orvelline.exe.xml", "<Language/>");
    const QStringList before = FilesIn(shared);
    const QString home = shared + "/home";
    ASSERT_TRUE(MakeHome(home, kOtherAccount));
    for (const int run : {1, 2}) {
        SCOPED_TRACE(run);
        ExpectPassed(*StartSecondCopy(AsAccount(
            kOtherAccount, home, {"XDG_CONFIG_HOME=" + home + "/config", QString("%1=%2").arg(kAccountRun).arg(run)})));
    }
    EXPECT_EQ(FilesIn(shared), before);
    const QString own = home + "/config/Orvelline/Orvelline.ini";
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(own).constData(), &status), 0);
    EXPECT_EQ(status.st_uid, kOtherAccount);
    EXPECT_TRUE(ReadTestFile(own).startsWith("[General]\nShowRulers=-1\nHelpOnTop=0\n"))
        << ReadTestFile(own).toStdString();

    const QString ownersConfiguration = shared + "/owner";
    ASSERT_TRUE(MakeTestFolder(ownersConfiguration));
    const QByteArray configuration = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ownersConfiguration));
    EXPECT_EQ(SettingsFilePath(), settings);
    Start()->close();
    EXPECT_TRUE(ReadTestFile(settings).contains("[RecentFiles]")) << "written at the owner's Exit";
    EXPECT_EQ(QDir(ownersConfiguration).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    if (configuration.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", configuration);
}
