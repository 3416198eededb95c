// The dialogs that ask for an encoder's path: what OK takes and stores, what
// Cancel, the close box and browsing leave, and the link.

#include "options/frmCliPath.h"
#include "options/frmVirtualDubPath.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/sound.h"
#include "services/LangDoc.h"
#include "services/LinkLabel.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"
#include "support/DialogScript.h"
#include "support/TestFiles.h"
#include "support/TestInput.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Puts both path dialogs through the same checks by way of Kinds(). Beeps and opened links arrive
// in the two recorders, while the outcome of a dialog is compared in three places:
// Shared().DialogOK, the setting in memory and the settings file.
class ToolPathDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetBeepRecorder([this] { ++beeps; });
        SetOpenRequestRecorder([this](const QString& target) { opened << target; });
    }
    void TearDown() override {
        // The recorders hold a pointer to this fixture, so they have to be taken away before it is
        // destroyed.
        SetBeepRecorder(nullptr);
        SetOpenRequestRecorder(nullptr);
    }

    // Both dialogs, each with the setting and the key it stores.
    struct Kind {
        const char* key;
        // A pointer to the member, so that one loop can set and read either setting as
        // Settings().*kind.path.
        QString ProgramSettings::*path;
        // Builds a new dialog on each call, because a dialog takes its starting state from the
        // settings when it is made.
        std::function<std::unique_ptr<ToolPathDialog>()> make;
    };
    static std::vector<Kind> Kinds() {
        return {
            {"cliPath", &ProgramSettings::cliPath, [] { return std::make_unique<frmCliPath>(); }},
            {"virtualDubPath", &ProgramSettings::virtualDubPath, [] { return std::make_unique<frmVirtualDubPath>(); }}};
    }

    static QString StoredKey(const char* key) {
        const QByteArray settings = ReadTestFile(SettingsFilePath());
        for (const QByteArray& line : settings.split('\n'))
            if (line.startsWith(QByteArray(key) + '=')) return QString::fromUtf8(line.mid(qstrlen(key) + 1)).trimmed();
        return "<none>";
    }

    // The controls that Tab visits, from first on.
    static QList<QWidget*> TabOrder(QWidget* first) {
        // Qt's focus chain is a ring, so the walk ends when it comes back to first. Widgets that
        // Tab skips, such as plain labels, are in the ring as well and are filtered out by their
        // focus policy.
        QList<QWidget*> order{first};
        for (QWidget* next = first->nextInFocusChain(); next != first; next = next->nextInFocusChain())
            if (next->focusPolicy() & Qt::TabFocus) order << next;
        return order;
    }

    int beeps = 0;
    QStringList opened;
};

}  // namespace

TEST_F(ToolPathDialogTest, OkRefusesWhatNamesNoFileWithABeepAndStays) {
    WriteProgramFile("cli.exe", "x");
    QDir(AppPath()).mkdir("tools");
    // cli.exe exists, so both patterns would match a real file if they were treated as wildcards,
    // and "cli.ex" is a beginning of its name. The folder exists too, but is not a file.
    const QString refused[] = {
        "", "   ", AppPath() + "/tools", AppPath() + "/*.exe", AppPath() + "/cli.ex", AppPath() + "/c?i.exe"};
    for (const Kind& kind : Kinds()) {
        Settings().*kind.path = "stored";
        auto dialog = kind.make();
        dialog->show();
        int expectedBeeps = beeps;
        for (const QString& text : refused) {
            dialog->Text1->setText(text);
            dialog->OKButton->click();
            // Counts exactly one more beep for each refused text; a silent refusal or a double
            // beep both fail.
            EXPECT_EQ(beeps, ++expectedBeeps) << text.toStdString();
            EXPECT_TRUE(dialog->isVisible()) << text.toStdString();
            EXPECT_FALSE(Shared().DialogOK);
            EXPECT_EQ(Settings().*kind.path, "stored");
        }
        EXPECT_FALSE(QFile::exists(SettingsFilePath()));
    }
}

TEST_F(ToolPathDialogTest, OkStoresTheTrimmedPathOfAnyFileUnderANewKey) {
    // The name is neither cli.exe nor VirtualDubMod.exe: OK asks that the file exists, not what it
    // is called.
    const QString file = WriteProgramFile("encoder of mine.bin", "x");
    // The settings file starts without a [General] section and with a key of another section, so
    // storing a path has to add the section and leave File1 alone.
    WriteProgramFile("Orvelline.ini", "[RecentFiles]\r\nFile1=a.xml\r\n");
    for (const Kind& kind : Kinds()) {
        auto dialog = kind.make();
        dialog->show();
        dialog->Text1->setText("  " + file + " ");
        dialog->OKButton->click();
        EXPECT_EQ(beeps, 0);
        EXPECT_TRUE(Shared().DialogOK);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(Settings().*kind.path, file);
        EXPECT_EQ(StoredKey(kind.key), file);
    }
    EXPECT_TRUE(ReadTestFile(SettingsFilePath()).contains("[General]"));
    EXPECT_EQ(StoredKey("File1"), "a.xml");
}

// A path the settings file cannot take is told, with the system's reason where
// there is one, and serves for this run.
TEST_F(ToolPathDialogTest, AFailedSettingsWriteIsToldWithTheReasonAndThePathServesThisRun) {
    const QString file = WriteProgramFile("cli.exe", "x");
    const QString brokenName = WriteProgramFile("cli\n.exe", "x");  // a line break the file cannot hold
    QDir(AppPath()).mkdir("Orvelline.ini");                         // a folder where the settings file should be
    const struct {
        QString path;
        // The end of the message expected for the case. A folder in the file's place gives the
        // system's EISDIR, while a path with a line break is turned down without any system error
        // and so without a reason.
        QString told;
    } cases[] = {{file, "\n\n" + SystemErrorText(EISDIR)}, {brokenName, ""}};
    for (const auto& c : cases) {
        // The order of the cases matters: the folder must stand during the first and be gone for
        // the second, where the line break alone has to stop the write.
        if (c.told.isEmpty()) QDir(AppPath()).rmdir("Orvelline.ini");
        for (const Kind& kind : Kinds()) {
            auto dialog = kind.make();
            dialog->Text1->setText(c.path);
            Dialogs().ExpectMessage("The settings could not be written to\n" + SettingsFilePath() + c.told +
                                    "\n\nThe path is used until the program ends.");
            dialog->OKButton->click();
            // Checked within the loop, so a message that stays away is noticed at the dialog that
            // owed it.
            Dialogs().VerifyAllShown();
            EXPECT_TRUE(Shared().DialogOK);
            EXPECT_EQ(Settings().*kind.path, c.path);
        }
    }
    // Both keys, cliPath and virtualDubPath, end in "Path", so one search covers them.
    EXPECT_FALSE(ReadTestFile(SettingsFilePath()).contains("Path="));
}

TEST_F(ToolPathDialogTest, CancelAndTheCloseBoxChangeNothingAndGiveFalse) {
    const QString chosen = WriteProgramFile("cli.exe", "x");
    for (const bool closeBox : {false, true}) {
        for (const Kind& kind : Kinds()) {
            Shared().DialogOK = true;  // as an earlier dialog left it
            Settings().*kind.path = "";
            auto dialog = kind.make();
            dialog->show();
            DialogAnswer answer;
            answer.accepted = true;
            answer.files = {chosen};
            // Browsing is answered with a real file, which OK would accept. The text box takes it
            // at once, but the setting must not follow until OK is pressed.
            Dialogs().Expect(DialogKind::OpenFile, QString(), answer);
            dialog->Command1->click();
            EXPECT_EQ(dialog->Text1->text(), chosen);
            if (closeBox) dialog->close();
            else
                dialog->CancelButton->click();
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_FALSE(Shared().DialogOK);
            EXPECT_EQ(Settings().*kind.path, "");
            EXPECT_FALSE(QFile::exists(SettingsFilePath()));
        }
    }
}

TEST_F(ToolPathDialogTest, BrowseStartsFromTheStoredPathAndOffersOnlyTheEncodersName) {
    const QString names[] = {"cli.exe", "VirtualDubMod.exe"};
    const QString titles[] = {"Locate file cli.exe", "Locate file VirtualDubMod.exe"};
    int index = 0;
    for (const Kind& kind : Kinds()) {
        // This file does not exist, yet the dialog shows the path all the same; existence matters
        // at OK and in the file window.
        Settings().*kind.path = "/stored/" + names[index];
        auto dialog = kind.make();
        dialog->Text1->setText("typed by hand");
        // A default answer is a cancelled file window.
        Dialogs().Expect(DialogKind::OpenFile, QString(), DialogAnswer());
        dialog->Command1->click();
        EXPECT_EQ(dialog->Text1->text(), "/stored/" + names[index]) << "a cancelled browse shows the stored path";
        const DialogRequest& request = Dialogs().Shown().last();
        EXPECT_EQ(request.title, titles[index]);
        // The filter's description and its pattern are the same file name, so no other file is
        // offered. The file window opens in the program folder, not in the folder of the stored
        // path, and without a suggested name.
        EXPECT_EQ(request.filter, names[index] + "|" + names[index]);
        EXPECT_TRUE(request.mustExist);
        EXPECT_EQ(request.initDir, AppPath());
        EXPECT_TRUE(request.defaultText.isEmpty());
        ++index;
    }
}

TEST_F(ToolPathDialogTest, EnterAndEscPressNoButton) {
    WriteProgramFile("cli.exe", "x");
    for (const Kind& kind : Kinds()) {
        auto dialog = kind.make();
        dialog->show();
        // A valid path, so that a key reaching OK would close the dialog and store it. With a bad
        // path OK would refuse anyway, and the check would prove nothing.
        dialog->Text1->setText(AppPath() + "/cli.exe");
        // Qt tells the main Return key from the keypad's Enter, so both are tried, and also with
        // the OK button itself as the target.
        for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            for (QWidget* target : {static_cast<QWidget*>(dialog->Text1), static_cast<QWidget*>(dialog->OKButton)}) {
                PressKey(target, key);
                EXPECT_TRUE(dialog->isVisible()) << key;
            }
        }
        EXPECT_FALSE(Shared().DialogOK);
        EXPECT_EQ(Settings().*kind.path, "");
    }
}

TEST_F(ToolPathDialogTest, LayoutInTwipsFocusOrderAndPicture) {
    frmCliPath cli;
    EXPECT_EQ(cli.windowTitle(), "Locate file cli.exe");
    // The sizes compared are pixels, at 15 twips to the pixel: 310 by 141 stands for 4650 by 2115
    // twips.
    EXPECT_EQ(cli.size(), QSize(310, 141));
    EXPECT_EQ(cli.Label3->geometry(), QRect(12, 40, 290, 29));
    EXPECT_EQ(cli.Text1->geometry(), QRect(6, 72, 259, 21));
    EXPECT_EQ(cli.CancelButton->geometry(), QRect(216, 104, 81, 25));
    EXPECT_EQ(cli.Text1->text(), "");
    // The two dialogs differ in their order: this one goes from OK to Cancel, the text and browse,
    // the other from browse to the text, Cancel and OK.
    EXPECT_EQ(TabOrder(cli.OKButton), QList<QWidget*>({cli.OKButton, cli.CancelButton, cli.Text1, cli.Command1}));
    cli.show();
    // Pending paint and layout events have to run before the picture is taken.
    ProcessPendingEvents();
    SaveWindowPicture(cli, "frmCliPath");

    frmVirtualDubPath vd;
    EXPECT_EQ(vd.windowTitle(), "Locate VirtualDubMod.exe");
    EXPECT_EQ(vd.size(), QSize(308, 128));
    EXPECT_EQ(vd.Label1->geometry(), QRect(12, 8, 291, 45));
    EXPECT_EQ(vd.OKButton->geometry(), QRect(138, 96, 81, 25));
    EXPECT_EQ(TabOrder(vd.Command1), QList<QWidget*>({vd.Command1, vd.Text1, vd.CancelButton, vd.OKButton}));
    EXPECT_EQ(vd.findChild<LinkLabel*>(), nullptr) << "no link";
    vd.show();
    ProcessPendingEvents();
    SaveWindowPicture(vd, "frmVirtualDubPath");
}

TEST_F(ToolPathDialogTest, TheLinkOpensOurEncodersPageOrTheLanguageFilesAddress) {
    // The dialog names the page by its path in the program folder. Whether the program really has
    // such a page is checked in its source data.
    EXPECT_TRUE(QFile::exists(QString(ORVELLINE_SOURCE_DATA_DIR) + "/Orvelline.help/encoders.html"));
    {
        // This dialog is gone before the language file is loaded, since texts and link are taken
        // when a dialog is made. The one built later gets the new address.
        frmCliPath dialog;
        EXPECT_EQ(dialog.Label2->toolTip(), AppPath() + "/Orvelline.help/encoders.html");
        dialog.Label2->Open();
        EXPECT_EQ(opened, QStringList{EncodersHelpPage()});
    }
    // The link's target is its tooltip, so a language file that replaces Label2_ToolTipText also
    // changes what opens.
    WriteProgramFile(
        "English.Orvelline.exe.xml",
        R"(<Lang><frmCliPath_Design frmCliPath="Encoder?" Label2_ToolTipText="https://example.org/enc"/></Lang>)");
    LoadStartupLang();
    Shared().DialogOK = true;
    frmCliPath dialog;
    EXPECT_FALSE(Shared().DialogOK) << "loading sets it false";
    EXPECT_EQ(dialog.windowTitle(), "Encoder?");
    dialog.Label2->Open();
    EXPECT_EQ(opened.last(), "https://example.org/enc");
}
