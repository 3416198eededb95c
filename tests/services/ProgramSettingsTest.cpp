#include "platform/app.h"
#include "platform/files.h"
#include "services/LangDoc.h"
#include "services/ProgramSettings.h"
#include "support/CommaLocale.h"
#include "support/FileEvents.h"
#include "support/FileFaults.h"
#include "support/NamesOfNoFile.h"
#include "support/OtherAccount.h"
#include "support/ProgramState.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <functional>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void WriteSettings(const QByteArray& text) { WriteTestFile(SettingsFilePath(), text); }
QByteArray SettingsText() { return ReadTestFile(SettingsFilePath()); }

// A start of the program: fresh state, then the settings read in.
void StartProgram(QWidget* mainWindow = nullptr) {
    ResetProgramState();
    LoadValues(mainWindow);
}

// A start told in one box that the settings are not read from their file,
// for why: they take their defaults, and a settings write and the close after
// it tell nothing more.
// The start says why the settings file is not read, then what mends it
// where that is the owner's own to change (empty where not).
void StartRefusedAndWriteWithoutAWord(const QString& why, const QString& toMend = QString()) {
    const qsizetype shown = Dialogs().Shown().size();
    Dialogs().ExpectMessage(
        "The settings are not read from\n" + SettingsFilePath() + "\n\n" + why +
        "\n\nThe program starts with its default settings, and keeps no change of them." +
        (toMend.isEmpty() ? QString() : "\n\nMake it writable by this account alone:\nchmod go-w '" + toMend + "'"));
    StartProgram();
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Settings().Left, ProgramSettings().Left);
    IniFileWrites write = OpenSettingsWrites("General");
    write.PutString("HelpOnTop", "0");
    StoreSettings(write, "not kept", nullptr);
    EXPECT_EQ(SaveValues(), std::nullopt);
    EXPECT_EQ(Dialogs().Shown().size(), shown + 1) << "one box";
}

QByteArray FirstCloseText() {
    return "[General]\n"
           "Lang=English\n"
           "PropTextX=599\nPropTextY=61\n"
           "PropX=173\nPropY=63\nPropWidth=169\nPropHeight=293\nPropPined=0\nPropMiddle=70\n"
           "PropMenuX=173\nPropMenuY=36\nPropMenuWidth=169\nPropMenuHeight=281\nPropMenuPined=-1\nPropMenuMiddle=85\n"
           "LastFolderUsed=" +
           AppPath().toUtf8() +
           "\n"
           "ShowRulers=-1\n"
           "Left=100\nTop=100\nWidth=13125\nHeight=8000\nDiax=263\nDiax2=692\n"
           "[RecentFiles]\n"
           "FilesCount=0\n";
}

}  // namespace

TEST(ProgramSettings, FirstStartTakesTheDefaultsAndTheFirstCloseWritesThem) {
    StartProgram();
    EXPECT_FALSE(QFile::exists(SettingsFilePath()));
    const ProgramSettings& s = Settings();
    EXPECT_EQ(s.Left, 100);
    EXPECT_EQ(s.Top, 100);
    EXPECT_EQ(s.Width, 13125);
    EXPECT_EQ(s.Height, 8000);
    EXPECT_EQ(s.Diax, 263);
    EXPECT_EQ(s.Diax2, 692);
    EXPECT_EQ(s.Prop.X, 173);
    EXPECT_EQ(s.Prop.Y, 63);
    EXPECT_EQ(s.Prop.Width, 169);
    EXPECT_EQ(s.Prop.Height, 293);
    EXPECT_FALSE(s.Prop.AutoHide);
    EXPECT_EQ(s.PropMenu.Y, 36);
    EXPECT_EQ(s.PropMenu.Height, 281);
    EXPECT_TRUE(s.PropMenu.AutoHide);
    EXPECT_EQ(s.PropMenu.ActiveHeight, 281);
    EXPECT_EQ(s.PropText.X, 599);
    EXPECT_EQ(s.PropText.Y, 61);
    EXPECT_EQ(s.RulerSize, 27);
    EXPECT_TRUE(s.HelpOnTop);
    EXPECT_EQ(s.GuideLineColor, 255);
    EXPECT_EQ(s.LastFolderUsed, AppPath());
    EXPECT_EQ(s.DefOverlay, "|Rectangle");
    EXPECT_EQ(s.defOverlayColor3, 16777215);
    EXPECT_EQ(s.DefOverlayPos, 1);
    EXPECT_TRUE(s.deleteTemp);
    EXPECT_FALSE(s.deleteBmp);
    EXPECT_TRUE(s.RecentFiles.isEmpty());
    EXPECT_EQ(CurrentLang(), "English.Orvelline.exe");

    SaveValues();
    EXPECT_EQ(SettingsText(), FirstCloseText());
}

TEST(ProgramSettings, SecondStartRestoresWhatTheFirstClosed) {
    StartProgram();
    ProgramSettings& s = Settings();
    s.Left = 1500;
    s.Width = 9000.5f;
    s.Diax = 263.5f;
    s.Prop = {40, 50, 200, 300, 0, false, 90};
    s.PropMenu = {60, 70, 210, 22, 333, true, 95.5};
    s.RulerSize = 0;
    s.LastFolderUsed = "/home/u/movies/project.xml";
    s.RecentFiles = {"/home/u/a.xml", "/home/u/b b.xml"};
    SaveValues();

    StartProgram();
    EXPECT_EQ(s.Left, 1500);
    EXPECT_EQ(s.Width, 9000.5f);
    EXPECT_EQ(s.Diax, 263.5f);
    EXPECT_EQ(s.Prop.X, 40);
    EXPECT_EQ(s.Prop.Height, 300);
    EXPECT_EQ(s.Prop.MiddleWidth, 90);
    // Shrunk to its caption bar while auto-hide was on: the full height was kept.
    EXPECT_EQ(s.PropMenu.Height, 333);
    EXPECT_EQ(s.PropMenu.ActiveHeight, 333);
    EXPECT_EQ(s.PropMenu.MiddleWidth, 96);  // written as the nearest integer, half to even
    EXPECT_EQ(s.RulerSize, 0);
    EXPECT_EQ(s.LastFolderUsed, "/home/u/movies/project.xml");
    EXPECT_EQ(s.RecentFiles, QStringList({"/home/u/a.xml", "/home/u/b b.xml"}));
}

// Whatever the account's umask, the settings file the program makes is its
// account's alone to write, so that the next start reads it and the next close
// writes it again; what else the umask leaves stays.
TEST(ProgramSettings, ASettingsFileMadeUnderAnyUmaskIsTheAccountsOwn) {
    for (const auto& [umask, mode] : {std::pair{mode_t(0), 0644}, {mode_t(002), 0644}, {mode_t(077), 0600}}) {
        SCOPED_TRACE(umask);
        QFile::remove(SettingsFilePath());
        struct Umask {
            mode_t previous;
            ~Umask() { ::umask(previous); }
        } given{::umask(umask)};
        StartProgram();
        Settings().Left = 1500;
        EXPECT_EQ(SaveValues(), std::nullopt);
        struct stat made {};
        ASSERT_EQ(::stat(QFile::encodeName(SettingsFilePath()).constData(), &made), 0);
        EXPECT_EQ(made.st_mode & 0777, mode_t(mode));
        StartProgram();
        EXPECT_EQ(Settings().Left, 1500);
        EXPECT_EQ(SaveValues(), std::nullopt);
    }
}

TEST(ProgramSettings, NumbersKeepTheirDotUnderALocaleWithADecimalComma) {
    CommaLocale comma;
    SKIP_WITHOUT_COMMA_LOCALE(comma);
    WriteSettings("[General]\nDiax=263.5\nLeft=1.5E2\n");
    StartProgram();
    EXPECT_EQ(Settings().Diax, 263.5f);
    EXPECT_EQ(Settings().Left, 150);
    SaveValues();
    EXPECT_TRUE(SettingsText().contains("\nDiax=263.5\n"));
    EXPECT_TRUE(SettingsText().contains("\nLeft=150\n"));
}

TEST(ProgramSettings, EachValueIsReadByItsKind) {
    struct Case {
        const char* line;
        std::function<void(const ProgramSettings&)> check;
    };
    const Case cases[] = {
        {"PropPined=yes", [](auto& s) { EXPECT_FALSE(s.Prop.AutoHide); }},
        {"PropPined=1", [](auto& s) { EXPECT_TRUE(s.Prop.AutoHide); }},
        {"PropPined=2",
         [](auto& s) {
             EXPECT_TRUE(s.Prop.AutoHide);
             EXPECT_EQ(s.Prop.ActiveHeight, 293);
         }},
        {"DoubleClickInButtonsAction=3", [](auto& s) { EXPECT_EQ(s.DoubleClickInButtonsAction, 1); }},
        {"DoubleClickInButtonsAction=-1", [](auto& s) { EXPECT_EQ(s.DoubleClickInButtonsAction, 1); }},
        {"DoubleClickInButtonsAction=2.5", [](auto& s) { EXPECT_EQ(s.DoubleClickInButtonsAction, 2); }},
        {"DoubleClickInButtonsAction=0", [](auto& s) { EXPECT_EQ(s.DoubleClickInButtonsAction, 0); }},
        {"GuideLineColor=&HFF", [](auto& s) { EXPECT_EQ(s.GuideLineColor, 255); }},
        {"defButtonColor=16777216", [](auto& s) { EXPECT_EQ(s.defButtonColor, 16777216); }},
        {"Diax=263,5", [](auto& s) { EXPECT_EQ(s.Diax, 263); }},
        {"Left=-20.25", [](auto& s) { EXPECT_EQ(s.Left, -20.25f); }},
        {"AutoSaveMin=12abc", [](auto& s) { EXPECT_EQ(s.AutoSaveMin, 12); }},
        {"AutoSaveMin=", [](auto& s) { EXPECT_EQ(s.AutoSaveMin, 0); }},
        {"ShowRulers=", [](auto& s) { EXPECT_EQ(s.RulerSize, 0); }},
        {"HelpOnTop=0", [](auto& s) { EXPECT_FALSE(s.HelpOnTop); }},
        {"DefOverlay=", [](auto& s) { EXPECT_EQ(s.DefOverlay, ""); }},
        {"defLang=DE", [](auto& s) { EXPECT_EQ(s.defLang, "de"); }},
        {"DefOverlayPos=-1", [](auto& s) { EXPECT_EQ(s.DefOverlayPos, 1); }},
        {"MethodForPicToMenu=5", [](auto& s) { EXPECT_EQ(s.MethodForPicToMenu, 1); }},
        {"deleteBmp=-1", [](auto& s) { EXPECT_TRUE(s.deleteBmp); }},
        {"RunDivX=off", [](auto& s) { EXPECT_FALSE(s.RunDivX); }},
        {"PropMenuMiddle=85.75", [](auto& s) { EXPECT_EQ(s.PropMenu.MiddleWidth, 85.75); }},
        {"cliPath=  /opt/cli.exe", [](auto& s) { EXPECT_EQ(s.cliPath, "/opt/cli.exe"); }},
    };
    for (const Case& c : cases) {
        WriteSettings(QByteArray("[General]\n") + c.line + "\n");
        StartProgram();
        SCOPED_TRACE(c.line);
        c.check(Settings());
    }
}

TEST(ProgramSettings, RecentFilesAreReadWithoutGapsAndAtMostTen) {
    struct Case {
        QByteArray section;
        QStringList read;
        QByteArray written;
    };
    QByteArray twelve = "FilesCount=12\n";
    QStringList firstTen;
    QByteArray tenWritten = "FilesCount=10\n";
    for (int i = 1; i <= 12; ++i) {
        const QByteArray path = "/p/" + QByteArray::number(i) + ".xml";
        twelve += "File" + QByteArray::number(i) + "=" + path + "\n";
        if (i <= 10) {
            firstTen << path;
            tenWritten += "File" + QByteArray::number(i) + "=" + path + "\n";
        }
    }
    const Case cases[] = {
        {twelve, firstTen, tenWritten + "File11=/p/11.xml\nFile12=/p/12.xml\n"},
        {"FilesCount=3\nFile1=/a.xml\nFile2=   \nFile3=/c.xml\n",
         {"/a.xml", "/c.xml"},
         "FilesCount=2\nFile1=/a.xml\nFile2=/c.xml\nFile3=/c.xml\n"},
        {"FilesCount=2.5\nFile1=/1\nFile2=/2\nFile3=/3\nFile4=/4\n", {"/1", "/2"}, ""},
        {"FilesCount=3.5\nFile1=/1\nFile2=/2\nFile3=/3\nFile4=/4\n", {"/1", "/2", "/3", "/4"}, ""},
        {"FilesCount=-1\nFile1=/1\n", {}, ""},
        {"FilesCount=1\nFile1=  /with blanks/p.xml  \n",
         {"/with blanks/p.xml"},
         "FilesCount=1\nFile1=/with blanks/p.xml\n"},
        {"FilesCount=2\nFile1=/missing/file.xml\n", {"/missing/file.xml"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section.toStdString());
        WriteSettings("[RecentFiles]\n" + c.section);
        StartProgram();
        EXPECT_EQ(Settings().RecentFiles, c.read);
        if (c.written.isEmpty()) continue;
        SaveValues();
        const QByteArray text = SettingsText();
        EXPECT_TRUE(text.startsWith("[RecentFiles]\n" + c.written + "[General]\n")) << text.toStdString();
    }
}

TEST(ProgramSettings, BadValuesFallBackKeyByKeyAndKeepTheRecentFiles) {
    WriteSettings(
        "\x01\x02 binary garbage\n"
        "[General]\n"
        "this line means nothing\n"
        "PropX=99999999999\n"
        "PropY=5\n"
        "Left=1e40\n"
        "Top=250\n"
        "PropMiddle=1e12\n"
        "GuideLineColor=-3000000000\n"
        "AutoSaveMin=7\n"
        "=orphan value\n"
        "[RecentFiles\n"
        "[RecentFiles]\n"
        "FilesCount=1\n"
        "File1=/keep/me.xml\n");
    StartProgram();
    const ProgramSettings& s = Settings();
    EXPECT_EQ(s.Prop.X, 173);
    EXPECT_EQ(s.Prop.Y, 5);
    EXPECT_EQ(s.Left, 100);
    EXPECT_EQ(s.Top, 250);
    EXPECT_EQ(s.Prop.MiddleWidth, 70);
    EXPECT_EQ(s.GuideLineColor, 255);
    EXPECT_EQ(s.AutoSaveMin, 7);
    EXPECT_EQ(s.RecentFiles, QStringList({"/keep/me.xml"}));
}

TEST(ProgramSettings, SavedLanguageIsLoadedOrEnglishTakesItsPlace) {
    WriteTestFile(AppPath() + "/German.Orvelline.exe.xml", R"(<L><Form1_Design Form1="Hauptfenster"/></L>)");
    WriteTestFile(AppPath() + "/Eng.lish.Orvelline.exe.xml", "<L/>");
    WriteTestFile(AppPath() + "/Broken.Orvelline.exe.xml", "<L><unclosed>");
    struct Case {
        const char* lang;
        const char* current;
        const char* caption;
        const char* saved;
    };
    const Case cases[] = {
        {"German", "German.Orvelline.exe", "Hauptfenster", "German"},
        {"Klingon", "English.Orvelline.exe", "Designed", "English"},
        {"", "English.Orvelline.exe", "Designed", "English"},
        {"Broken", "English.Orvelline.exe", "Designed", "English"},
        // File names are told apart by case here: the saved name must match exactly.
        {"german", "English.Orvelline.exe", "Designed", "English"},
        // A language named with a dot keeps it, so that the next start finds its file.
        {"Eng.lish", "Eng.lish.Orvelline.exe", "Designed", "Eng.lish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        WriteSettings(QByteArray("[General]\nLang=") + c.lang + "\n");
        QWidget mainWindow;
        mainWindow.setObjectName("Form1");
        mainWindow.setWindowTitle("Designed");
        StartProgram(&mainWindow);
        EXPECT_EQ(CurrentLang(), c.current);
        EXPECT_EQ(mainWindow.windowTitle(), c.caption);
        SaveValues();
        EXPECT_TRUE(SettingsText().contains(QByteArray("\nLang=") + c.saved + "\n"));
    }
}

TEST(ProgramSettings, ClosingKeepsTheKeysOfOtherWriters) {
    WriteSettings(
        "[General]\nHelpOnTop=0\nGuideLineColor=65280\nStepFrames=25\nFile5=x\n"
        "[Tools]\nSub2DivX=/opt/s.exe\n[RecentFiles]\nFilesCount=0\n");
    StartProgram();
    SaveValues();
    const QByteArray text = SettingsText();
    for (const char* kept :
         {"HelpOnTop=0\n", "GuideLineColor=65280\n", "StepFrames=25\n", "[Tools]\nSub2DivX=/opt/s.exe\n"})
        EXPECT_TRUE(text.contains(kept)) << kept;
}

TEST(ProgramSettings, ReadOnlySettingsFileIsLeftAloneWithoutAMessage) {
    const QByteArray before = "[General]\nLeft=300\n[RecentFiles]\nFilesCount=1\nFile1=/a.xml\n";
    WriteSettings(before);
    QFile::setPermissions(SettingsFilePath(), QFile::ReadOwner | QFile::ReadGroup);
    StartProgram();
    EXPECT_EQ(Settings().Left, 300);
    Settings().Left = 900;
    Settings().RecentFiles.clear();
    SaveValues();
    QFile::setPermissions(SettingsFilePath(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(SettingsText(), before);
}

// A settings file whose name leads to no file (a named pipe, a link to the
// device that never ends, a socket, a folder) is told at the start, naming it
// and what it is, and the program starts with its defaults; the close puts no
// file in its place, and says why.
TEST(ProgramSettings, ASettingsFileThatIsNoFileIsToldAtTheStartAndLeftInPlace) {
    for (const NameOfNoFile& name : MakeNamesOfNoFile(TestProgramFolder(), "settings")) {
        if (!name.path.startsWith(TestProgramFolder())) continue;  // the device itself cannot be put in its place
        SCOPED_TRACE(name.path.toStdString());
        // In a user namespace of its own (unshare -r) /dev is an account's the namespace does not know, and
        // the program refuses a name there by its folder first.
        if (const uint owner = QFileInfo(QFileInfo(name.path).canonicalPath()).ownerId();
            owner != 0 && owner != ::geteuid()) {
            std::cout << "[  SKIPPED ] " << name.path.toStdString() << ": its folder is another account's here\n";
            continue;
        }
        ASSERT_EQ(::rename(QFile::encodeName(name.path).constData(), QFile::encodeName(SettingsFilePath()).constData()),
                  0);
        Dialogs().ExpectMessage("The settings could not be read from\n" + SettingsFilePath() + "\n\n" + name.words +
                                "\n\nThe program starts with its default settings.");
        StartProgram();
        Dialogs().VerifyAllShown();
        EXPECT_EQ(Settings().Left, ProgramSettings().Left);
        EXPECT_EQ(SaveValues(), name.words);
        EXPECT_FALSE(QFileInfo(SettingsFilePath()).isFile());
        ASSERT_EQ(::rename(QFile::encodeName(SettingsFilePath()).constData(), QFile::encodeName(name.path).constData()),
                  0);
    }
}

// A settings name that is a link leading nowhere reads as a missing file, and
// the close writes the file it names, as a write through a link to a file does,
// the link left in place; links in a loop cannot be followed to an end, which
// the start says: they are neither read nor written, and stay.
TEST(ProgramSettings, ASettingsLinkIsKeptWhetherItLeadsNowhereOrInALoop) {
    const QString kept = TestProgramFolder() + "/kept/settings.ini";
    ASSERT_TRUE(MakeTestFolder(QFileInfo(kept).path()));
    const struct {
        const char* what;
        QString target;
        QString told;  // empty: read as missing, written through
    } cases[] = {
        {"a link leading nowhere", "kept/settings.ini", QString()},
        {"links in a loop", "loop.ini",
         "The way to the file could not be looked at:\n" + SettingsFilePath() + "\n" + SystemErrorText(ELOOP)},
    };
    ASSERT_TRUE(QFile::link("Orvelline.ini", TestProgramFolder() + "/loop.ini"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(SettingsFilePath());
        ASSERT_TRUE(QFile::link(c.target, SettingsFilePath()));
        if (!c.told.isEmpty())
            Dialogs().ExpectMessage("The settings are not read from\n" + SettingsFilePath() + "\n\n" + c.told +
                                    "\n\nThe program starts with its default settings, and keeps no change of them.");
        StartProgram();
        Dialogs().VerifyAllShown();
        EXPECT_EQ(SaveValues(), std::nullopt);
        EXPECT_EQ(QFileInfo(SettingsFilePath()).symLinkTarget(), TestProgramFolder() + "/" + c.target);
    }
    EXPECT_TRUE(ReadTestFile(kept).startsWith("[General]\nLang=English\n"));
}

// Closing when the disk cannot take the new settings file, or past the file-size
// limit, leaves the earlier file byte for byte: not emptied, cut short, nor
// written in part (new recent files under an old count), and without a message.
TEST(ProgramSettings, ClosingOnAFullDiskOrPastTheSizeLimitLeavesTheEarlierFileByteForByte) {
    StartProgram();
    Settings().RecentFiles = {"/home/u/a.xml", "/home/u/b.xml"};
    SaveValues();
    const QByteArray earlier = SettingsText();
    Settings().Left = 900;
    Settings().RecentFiles.clear();
    for (int i = 1; i <= MaxRecentFiles; ++i)
        Settings().RecentFiles << QStringLiteral("/home/u/a longer folder/project %1.xml").arg(i);
    ExpectWritesRefused({WriteFault::FileSizeLimit, WriteFault::FullDisk, WriteFault::ReadOnlyFileSystem},
                        SettingsFilePath(), earlier, rlim_t(earlier.size() + 40), [&](const QString& reason) {
                            const std::optional<QString> failure = SaveValues();
                            EXPECT_EQ(failure, reason);
                            return failure == reason && SettingsText() == earlier &&
                                   QDir(AppPath()).entryList({"Orvelline*"}, QDir::Files | QDir::Hidden) ==
                                       QStringList{"Orvelline.ini"};
                        });
}

// A start reads the settings file once, however recently it was written, and a
// close reads it once more and replaces it once.
TEST(ProgramSettings, AStartReadsTheFileOnceAndACloseReplacesItOnce) {
    WriteSettings("[General]\nLeft=300\nHelpOnTop=0\n[RecentFiles]\nFilesCount=1\nFile1=/home/u/a.xml\n");
    FileEvents events(SettingsFilePath());
    StartProgram();
    EXPECT_EQ(Settings().Left, 300);
    EXPECT_EQ(Settings().RecentFiles, QStringList{"/home/u/a.xml"});
    EXPECT_EQ(events.Opened(), 1);
    events.Restart();
    EXPECT_EQ(SaveValues(), std::nullopt);
    EXPECT_EQ(events.Opened(), 1);
    EXPECT_EQ(events.Replaced(), 1);
}

// The owner's settings where other accounts may change the way to them: the
// program folder open to all, or the settings a link into a folder all may
// write, to a file of the owner's there (which, where the folder is sticky,
// no other account may remove or rename, and so is the owner's) or leading
// nowhere. One box at the start says why, and what the owner runs to close its
// own folder; the settings take their defaults, and neither a settings write
// nor the close says it again or writes anything anywhere.
TEST(ProgramSettings, TheOwnersSettingsWhereOthersMayChangeTheWayAreNeitherReadNorWritten) {
    const QString folder = TestProgramFolder(), open = folder + "/open";
    // A folder all may write with the sticky bit is one the accounts share: no chmod is told.
    const QString others = "Other accounts may change the folder:\n" + open;
    const struct {
        const char* what;
        std::function<void()> prepare;
        QString why;
        QString toMend = QString();
        mode_t openMode = 01777;
    } cases[] = {
        {"the program folder open to all",
         [&] {
             WriteSettings("[General]\nLeft=300\n");
             ASSERT_TRUE(QFile::setPermissions(
                 folder, QFile::permissions(folder) | QFile::WriteOther | QFile::ExeOther | QFile::ReadOther));
         },
         "Other accounts may change the program folder, and so the program itself:\n" + folder, folder},
        {"a link to a file of the owner's in a folder all may write, not sticky",
         [&] {
             WriteTestFile(open + "/notes.ini", "[General]\nLeft=300\n");
             ASSERT_TRUE(QFile::link(open + "/notes.ini", SettingsFilePath()));
         },
         others, open, 0777},
        {"a link leading nowhere in a folder all may write",
         [&] { ASSERT_TRUE(QFile::link(open + "/none.ini", SettingsFilePath())); }, others},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(MakeTestFolder(open));
        c.prepare();
        ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), c.openMode), 0);
        const QStringList before = NamesBelow(folder);
        StartRefusedAndWriteWithoutAWord(c.why, c.toMend);
        EXPECT_EQ(NamesBelow(folder), before);
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QFile::remove(SettingsFilePath());
        QDir(open).removeRecursively();
    }
}

// The owner's settings file where another account may write it, by its mode
// or by an access control list, or where it is another account's: the start
// says why, and, where the file is the owner's to change, what to run; the
// settings take their defaults, nothing is written, and nothing more is told.
TEST(ProgramSettings, ASettingsFileOthersMayWriteOrAnotherAccountOwnsIsNeitherReadNorWritten) {
    const QString file = SettingsFilePath();
    const QString othersWrite = "Other accounts may write the file.";
    const struct {
        const char* what;
        std::function<std::optional<std::string>()> give;  // why it cannot be given so here
        QString why;
        QString toMend;
    } cases[] = {
        {"writable by all",
         [&]() -> std::optional<std::string> {
             EXPECT_EQ(::chmod(QFile::encodeName(file).constData(), 0666), 0);
             return std::nullopt;
         },
         othersWrite, file},
        {"writable by another account by an access control list",
         [&]() -> std::optional<std::string> {
             if (const auto allowed = AllowByAccessList(file, ::geteuid() + 1); !allowed) return allowed.message();
             return std::nullopt;
         },
         othersWrite, file},
        {"another account's",
         [&]() -> std::optional<std::string> {
             if (std::optional<std::string> why = CannotActAs(4231)) return why;
             EXPECT_EQ(::chown(QFile::encodeName(file).constData(), 4231, 4231), 0);
             return std::nullopt;
         },
         "The file belongs to another account.", QString()},
    };
    std::string skipped;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(file);
        WriteSettings("[General]\nLeft=300\n");
        if (const std::optional<std::string> why = c.give()) {
            skipped += std::string(c.what) + ": " + *why + "; ";
            continue;
        }
        const QByteArray before = SettingsText();
        StartRefusedAndWriteWithoutAWord(c.why, c.toMend);
        EXPECT_EQ(SettingsText(), before);
    }
    if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// A run keeps to the refusal its start told, as another account that swaps
// things about would have it otherwise: a later look that finds the file
// refused for another reason tells nothing more, and one that finds it the
// owner's own writes nothing, so that the owner's settings are not replaced by
// the defaults the run began with.
TEST(ProgramSettings, ASettingsFileRefusedOnceInARunIsToldOnceAndNotWrittenInIt) {
    const QString folder = TestProgramFolder();
    WriteSettings("[General]\nLeft=300\n[RecentFiles]\nFilesCount=1\nFile1=/home/u/a.xml\n");
    const QByteArray before = SettingsText();
    const QByteArray name = QFile::encodeName(folder);
    ASSERT_EQ(::chmod(name.constData(), 0777), 0);
    const qsizetype shown = Dialogs().Shown().size();
    Dialogs().ExpectMessage("Other accounts may change the program folder, and so the program itself:\n" + folder);
    StartProgram();
    Dialogs().VerifyAllShown();
    ASSERT_EQ(::chmod(name.constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(SettingsFilePath()).constData(), 0666), 0);
    IniFileWrites write = OpenSettingsWrites("General");
    write.PutString("HelpOnTop", "0");
    StoreSettings(write, "not kept", nullptr);
    ASSERT_EQ(::chmod(QFile::encodeName(SettingsFilePath()).constData(), 0600), 0);
    EXPECT_EQ(SaveValues(), std::nullopt);
    EXPECT_EQ(Dialogs().Shown().size(), shown + 1) << "one box";
    EXPECT_EQ(SettingsText(), before);
}
