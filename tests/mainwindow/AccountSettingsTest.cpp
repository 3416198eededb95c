// The settings of an account of a shared installation (a program folder of one
// account, the owner, started by others): every other account keeps them in a
// file of its own in its configuration folder, whatever the environment it
// starts in, whatever the owner lets others do with the program folder's file;
// a file there that is not the account's own is never read as its own, and the
// start says which file could not be made or read, and why.
//
// The accounts are user ids of their own, which only the superuser can take.

#include "Form1Fixture.h"

#include "divxbuild/frmNewMenu.h"
#include "generators/pageeditor/PageSettings.h"
#include "media/frmChap.h"
#include "support/BuiltProgram.h"
#include "support/OtherAccount.h"
#include "support/SecondCopy.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <csignal>
#include <functional>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>

namespace {

constexpr uid_t kAccount = 4221;  // an account that is not the program folder's owner
constexpr uid_t kPlanter = 4222;  // a third, which puts files where the other may take them for its own
// In the account's copy: which case of the running test it is.
constexpr char kAccountCase[] = "ORVELLINE_ACCOUNT_CASE";

const QByteArray kOwnersSettings = "[General]\nShowRulers=0\n";

// Where the account's settings file is kept, below its configuration folder.
QString SettingsFileIn(const QString& configuration) { return configuration + "/Orvelline/Orvelline.ini"; }

uid_t OwnerOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_uid : uid_t(-1);
}

bool OthersMayWrite(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && (status.st_mode & (S_IWGRP | S_IWOTH));
}

// The names in a folder and below it, with the bytes of each file.
QStringList Below(const QString& folder) {
    QStringList paths;
    for (QDirIterator below(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
         below.hasNext();) {
        const QString path = below.next();
        paths << path + (below.fileInfo().isFile() ? " " + ReadTestFile(path) : QByteArray());
    }
    paths.sort();
    return paths;
}

// Lets account read and write the file, or enter and write in the folder, by
// an access control list beside its mode.
bool AllowByAccessList(const QString& path, uid_t account) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return false;
    const uint16_t owner = (status.st_mode >> 6) & 7, group = (status.st_mode >> 3) & 7, others = status.st_mode & 7;
    const uint16_t granted = S_ISDIR(status.st_mode) ? 7 : 6;
    struct [[gnu::packed]] Entry {
        uint16_t tag, permissions;
        uint32_t id;
    };
    constexpr uint32_t kNone = 0xFFFFFFFF;
    const struct [[gnu::packed]] {
        uint32_t version = 2;
        Entry entries[5];
    } list{2,
           {{0x01, owner, kNone},
            {0x02, granted, account},
            {0x04, group, kNone},
            {0x10, granted, kNone},
            {0x20, others, kNone}}};
    return ::setxattr(QFile::encodeName(path).constData(), "system.posix_acl_access", &list, sizeof list, 0) == 0;
}

class AccountSettingsTest : public Form1Test {
protected:
    void SetUp() override {
        if (IsSecondCopy()) UseFirstCopysProgramFolder();
    }

    // Why other accounts cannot be tried here; nothing where they can.
    static std::optional<std::string> NoOtherAccounts() {
        if (::geteuid() != 0) return "only the superuser can start the program as another account";
        if (!OthersPassAbove(AppPath())) return "other accounts cannot reach " + AppPath().toStdString();
        return std::nullopt;
    }

    // The program folder, the superuser's, as an installation for all has it,
    // with the owner's settings in a plain file only the owner writes; their path.
    static QString ShareProgramFolder() {
        EXPECT_EQ(::chmod(QFile::encodeName(AppPath()).constData(), 0755), 0);
        QFile::remove(AppPath() + "/Orvelline.ini");
        return WriteProgramFile("Orvelline.ini", kOwnersSettings);
    }

    // The built program started as the account from folder; false when it did not start.
    static bool StartBuiltAsTheAccount(QProcess& program, const QString& folder, const QStringList& launcher) {
        QFile::remove(AppPath() + "/Orvelline");  // copied anew at each start
        program.setWorkingDirectory(folder);
        return LaunchBuiltProgram(program, std::nullopt, launcher);
    }

    // Ends the started program as the session's end does, its settings written.
    static void EndAsAtExit(QProcess& program) {
        ASSERT_TRUE(WaitUntilItHandlesEveryEndSignal(program)) << "a message at the start";
        ::kill(pid_t(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(kProcessWaitMs));
        EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
    }
};

}  // namespace

// The built program as the account, with XDG_CONFIG_HOME unset, relative
// (started from a folder where a third account planted a settings file under
// that name, then from another), at a read-only folder, at a file, and with a
// home it may not write: its settings file is its own, under ~/.config where
// the value is not an absolute path, begun from the owner's and told at its
// first start; where it cannot be made, the start says so in a box. The third
// account's file is never opened, nothing is made where the program was
// started, and the owner's file stays as it was.
TEST_F(AccountSettingsTest, TheBuiltProgramKeepsTheAccountsSettingsInAFileOfItsOwnWhereverItStarts) {
    if (const std::optional<std::string> why = NoOtherAccounts()) GTEST_SKIP() << *why;
    const QString shared = AppPath(), owners = ShareProgramFolder();
    const QString planted = shared + "/planted", elsewhere = shared + "/elsewhere";
    const QString plantedFile = SettingsFileIn(planted + "/relx");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(plantedFile).path()));
    WriteTestFile(plantedFile,
                  "[General]\nShowRulers=-1\n[Tools]\nSub2DivX=" + QFile::encodeName(planted) + "/planted.sh\n");
    for (const QString& path : {planted, planted + "/relx", QFileInfo(plantedFile).path()})
        ASSERT_TRUE(GiveTo(path, kPlanter, 0755));
    ASSERT_TRUE(GiveTo(plantedFile, kPlanter, 0644));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(GiveTo(elsewhere, kAccount, 0755));
    const QStringList plantedBefore = Below(planted);
    FileEvents plantedEvents(plantedFile);

    const auto XdgUnset = [](const QString&) { return QStringList{"--unset=XDG_CONFIG_HOME"}; };
    const auto XdgInHome = [](const QString& home) { return QStringList{"XDG_CONFIG_HOME=" + home + "/config"}; };
    const struct {
        const char* what;
        std::function<QStringList(const QString& home)> environment;
        std::function<void(const QString& home)> prepare;
        QString configuration;  // below the home
        bool made;              // whether the file can be made there
        QStringList from;       // the folders it starts from, one start each
        bool homeOfItsOwn = true;
    } cases[] = {
        {"XDG_CONFIG_HOME unset", XdgUnset, {}, ".config", true, {elsewhere}},
        {"XDG_CONFIG_HOME relative",
         [](const QString&) { return QStringList{"XDG_CONFIG_HOME=relx"}; },
         {},
         ".config",
         true,
         {planted, elsewhere}},
        {"XDG_CONFIG_HOME at a read-only folder",
         XdgInHome,
         [](const QString& home) {
             ASSERT_TRUE(QDir().mkpath(home + "/config"));
             ASSERT_TRUE(GiveTo(home + "/config", kAccount, 0555));
         },
         "config",
         false,
         {elsewhere}},
        {"XDG_CONFIG_HOME at a file",
         XdgInHome,
         [](const QString& home) {
             WriteTestFile(home + "/config", "a file");
             ASSERT_TRUE(GiveTo(home + "/config", kAccount, 0644));
         },
         "config",
         false,
         {elsewhere}},
        {"a home it may not write",
         XdgUnset,
         [](const QString& home) { ASSERT_TRUE(QDir().mkpath(home)); },
         ".config",
         false,
         {elsewhere},
         false},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString home = shared + QString("/home%1").arg(++number);
        if (c.homeOfItsOwn) { ASSERT_TRUE(MakeHome(home, kAccount)); }
        if (c.prepare) c.prepare(home);
        const QString own = SettingsFileIn(home + "/" + c.configuration);
        for (qsizetype start = 0; start < c.from.size(); ++start) {
            SCOPED_TRACE(c.from[start].toStdString());
            FileEvents ownersEvents(owners);
            QProcess program;
            ASSERT_TRUE(StartBuiltAsTheAccount(program, c.from[start], AsAccount(kAccount, home, c.environment(home))));
            if (start == 0) {  // told where its settings are kept, or why they cannot be
                EXPECT_TRUE(WaitUntilItWaitsAtAMessageAfterTheFile(program, ownersEvents));
                program.kill();
                program.waitForFinished(kProcessWaitMs);
            } else {
                EndAsAtExit(program);
            }
            if (!c.made) {
                EXPECT_FALSE(QFileInfo::exists(own));
                continue;
            }
            EXPECT_EQ(OwnerOf(own), kAccount);
            EXPECT_FALSE(OthersMayWrite(own));
            if (start == 0) EXPECT_EQ(ReadTestFile(own), kOwnersSettings) << "begun as a copy of the owner's";
            else
                EXPECT_TRUE(ReadTestFile(own).contains("[RecentFiles]")) << "written at its Exit";
        }
        EXPECT_EQ(ReadTestFile(owners), kOwnersSettings);
        EXPECT_EQ(OwnerOf(owners), 0u);
    }
    EXPECT_EQ(plantedEvents.Opened(), 0) << "the third account's file is never opened";
    EXPECT_EQ(Below(planted), plantedBefore);
    EXPECT_EQ(Below(elsewhere), QStringList()) << "nothing made where the program was started";
}

// The owner opens the program folder and its settings file to all, by their
// modes or by access control lists: the account, whose settings file of its
// own is there already, starts with its own settings, its recent files among
// them, keeps them at its Exit, and never opens the owner's file, which stays
// the owner's, byte for byte.
TEST_F(AccountSettingsTest, TheBuiltProgramLeavesTheOwnersFileOpenedToAllAndKeepsTheAccountsOwn) {
    if (const std::optional<std::string> why = NoOtherAccounts()) GTEST_SKIP() << *why;
    const QString shared = AppPath();
    const QByteArray accounts = "[General]\nShowRulers=-1\n[RecentFiles]\nFilesCount=1\nFile1=/p/own.xml\n";
    const struct {
        const char* what;
        std::function<bool(const QString& owners)> open;
    } cases[] = {
        {"by their modes",
         [&](const QString& owners) {
             return ::chmod(QFile::encodeName(shared).constData(), 0777) == 0 &&
                    ::chmod(QFile::encodeName(owners).constData(), 0666) == 0;
         }},
        {"by access control lists",
         [&](const QString& owners) {
             return AllowByAccessList(shared, kAccount) && AllowByAccessList(owners, kAccount);
         }},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString owners = ShareProgramFolder();
        ::removexattr(QFile::encodeName(shared).constData(), "system.posix_acl_access");
        const QString home = shared + QString("/home%1").arg(++number);
        ASSERT_TRUE(MakeHome(home, kAccount));
        const QString own = SettingsFileIn(home + "/.config");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(own).path()));
        WriteTestFile(own, accounts);
        for (const QString& path : {home + "/.config", QFileInfo(own).path()})
            ASSERT_TRUE(GiveTo(path, kAccount, 0755));
        ASSERT_TRUE(GiveTo(own, kAccount, 0644));
        ASSERT_TRUE(c.open(owners)) << "the owner could not open the file to all";
        const QByteArray before = ReadTestFile(owners);

        FileEvents ownersEvents(owners);
        QProcess program;
        ASSERT_TRUE(StartBuiltAsTheAccount(program, home, AsAccount(kAccount, home, {"--unset=XDG_CONFIG_HOME"})));
        EndAsAtExit(program);
        EXPECT_EQ(ownersEvents.Opened(), 0);
        EXPECT_EQ(ReadTestFile(owners), before);
        EXPECT_EQ(OwnerOf(owners), 0u);
        EXPECT_TRUE(ReadTestFile(own).contains("\nFile1=/p/own.xml\n")) << ReadTestFile(own).toStdString();
    }
}

namespace {

// What becomes of the account's own settings file at its start.
enum class Own {
    NotMade,     // it could not be made
    BegunEmpty,  // made, with the default settings: the owner's could not be read
    Refused,     // the file there is not the account's own: neither read nor written
};

// A start of the account's copy, and what it is told.
struct StartTold {
    const char* what;
    // The account's configuration folder, given the program folder and its home.
    std::function<QString(const QString& shared, const QString& home)> configuration;
    // What makes the case, in the first copy, given the program folder and the home.
    std::function<void(const QString& shared, const QString& home)> prepare;
    Own own;
    QString why;  // the system's reason, or the program's
    bool homeOfItsOwn = true;
};

// The start's box, given the owner's settings file and the account's.
QString Told(const StartTold& c, const QString& owners, const QString& own) {
    switch (c.own) {
    case Own::NotMade:
        return "The settings file of this account could not be made\n" + own + "\n\n" + c.why +
               "\n\nThe program starts with its default settings.";
    case Own::BegunEmpty:
        return "This account may not write the program's settings file\n" + owners + "\n\nIt could not be read:\n" +
               c.why + "\n\nIts settings are kept in a file of its own, begun with the default settings:\n" + own;
    case Own::Refused:
        return "The settings are not read from\n" + own + "\n\n" + c.why +
               "\n\nThe program starts with its default settings.";
    }
    return QString();
}

QString InHome(const QString&, const QString& home) { return home + "/.config"; }
QString ConfigInHome(const QString&, const QString& home) { return home + "/config"; }

// The account's settings file in its place before the start, given to account with mode.
void PlaceOwnFile(const QString& own, uid_t account, mode_t mode) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(own).path()));
    WriteTestFile(own, "[General]\nShowRulers=0\n");
    ASSERT_TRUE(GiveTo(own, account, mode));
}

const StartTold kStartsTold[] = {
    {"its configuration folder read-only", ConfigInHome,
     [](const QString&, const QString& home) {
         ASSERT_TRUE(QDir().mkpath(home + "/config"));
         ASSERT_TRUE(GiveTo(home + "/config", kAccount, 0555));
     },
     Own::NotMade, "Permission denied"},
    {"a file where its configuration folder would be", ConfigInHome,
     [](const QString&, const QString& home) {
         WriteTestFile(home + "/config", "a file");
         ASSERT_TRUE(GiveTo(home + "/config", kAccount, 0644));
     },
     Own::NotMade, "Not a directory"},
    {"a home it may not write", InHome, [](const QString&, const QString& home) { ASSERT_TRUE(QDir().mkpath(home)); },
     Own::NotMade, "Permission denied", false},
    {"the owner's file unreadable", InHome,
     [](const QString& shared, const QString&) {
         ASSERT_EQ(::chmod(QFile::encodeName(shared + "/Orvelline.ini").constData(), 0), 0);
     },
     Own::BegunEmpty, "Permission denied"},
    {"the owner's file a named pipe", InHome,
     [](const QString& shared, const QString&) {
         QFile::remove(shared + "/Orvelline.ini");
         ASSERT_EQ(::mkfifo(QFile::encodeName(shared + "/Orvelline.ini").constData(), 0644), 0);
     },
     Own::BegunEmpty, "Is a named pipe (FIFO)"},
    {"its own file another account's, in a folder all may write",
     [](const QString& shared, const QString&) { return shared + "/for-all"; },
     [](const QString& shared, const QString&) {
         ASSERT_TRUE(QDir().mkpath(shared + "/for-all"));
         ASSERT_TRUE(GiveTo(shared + "/for-all", kPlanter, 01777));
         PlaceOwnFile(SettingsFileIn(shared + "/for-all"), kPlanter, 0644);
     },
     Own::Refused, "The file belongs to another account."},
    {"its own file one others may write", InHome,
     [](const QString&, const QString& home) { PlaceOwnFile(SettingsFileIn(home + "/.config"), kAccount, 0666); },
     Own::Refused, "Other accounts may write the file."},
};

// In the account's copy: the start tells what the case has it told, whole,
// and begins with the default settings, neither the owner's nor those of a
// file that is not the account's own; a file begun empty is there, one not
// made is not, and a refused one is refused at the Exit too, with the same
// reason, and stays as it was.
void StartAsTheAccountAndExpectTold(const StartTold& c, const std::function<std::unique_ptr<Form1>()>& start) {
    const QString own = SettingsFileIn(c.configuration(AppPath(), qEnvironmentVariable("HOME")));
    const QString told = Told(c, AppPath() + "/Orvelline.ini", own);
    Dialogs().ExpectMessage(told);
    const std::unique_ptr<Form1> form = start();
    Dialogs().VerifyAllShown();
    ASSERT_FALSE(Dialogs().Shown().isEmpty());
    EXPECT_EQ(Dialogs().Shown().last().text, told);
    EXPECT_EQ(Settings().RulerSize, RulerThickness) << "the default settings";
    EXPECT_EQ(QFileInfo::exists(own), c.own != Own::NotMade);
    if (c.own == Own::BegunEmpty) { EXPECT_EQ(ReadTestFile(own), QByteArray()); }
    if (c.own != Own::Refused) return;
    const QByteArray before = ReadTestFile(own);
    Dialogs().ExpectMessage("The settings could not be written to\n" + own + "\n\n" + c.why +
                            "\n\nThe window layout, the language and the recent files of this session are not kept.");
    EXPECT_TRUE(form->close());
    Dialogs().VerifyAllShown();
    EXPECT_EQ(ReadTestFile(own), before);
}

}  // namespace

// The account's start where its own settings file cannot be made (its
// configuration folder read-only or a file, its home not its to write), where
// the owner's cannot be read (a mode that lets nobody read it, a named pipe),
// and where the file in its place is not the account's own (another
// account's, or one others may write): the box says which file, and why, and
// the settings begin with their defaults.
TEST_F(AccountSettingsTest, TheStartSaysWhichSettingsFileCouldNotBeMadeOrReadAndWhy) {
    if (IsSecondCopy())
        return StartAsTheAccountAndExpectTold(kStartsTold[qEnvironmentVariableIntValue(kAccountCase)],
                                              [this] { return Start(); });
    if (const std::optional<std::string> why = NoOtherAccounts()) GTEST_SKIP() << *why;
    const QString shared = AppPath();
    WriteProgramFile("English.Orvelline.exe.xml", "<Language/>");
    int number = 0;
    for (const StartTold& c : kStartsTold) {
        SCOPED_TRACE(c.what);
        ShareProgramFolder();
        const QString home = shared + QString("/home%1").arg(number);
        if (c.homeOfItsOwn) { ASSERT_TRUE(MakeHome(home, kAccount)); }
        c.prepare(shared, home);
        const QString configuration = c.configuration(shared, home);
        QStringList environment{
            configuration == home + "/.config" ? "--unset=XDG_CONFIG_HOME" : "XDG_CONFIG_HOME=" + configuration,
            QString("%1=%2").arg(kAccountCase).arg(number++)};
        if (!c.homeOfItsOwn) {  // its temporary files elsewhere
            ASSERT_TRUE(MakeHome(home + "-temporary", kAccount));
            environment << "TMPDIR=" + home + "-temporary";
        }
        ExpectPassed(*StartSecondCopy(AsAccount(kAccount, home, environment)));
    }
}

// Every reader of the program's settings, the start's among them, the chapter
// window's step, the new-menu dialog's frame rates, the generators' pages and
// the subtitle converter's path, reads the account's own file, also where the
// owner lets all write its file, and the owner's is never opened.
TEST_F(AccountSettingsTest, EveryReaderOfTheSettingsReadsTheAccountsOwnFile) {
    const QString home = AppPath() + "/home";
    if (IsSecondCopy()) {
        const auto form = Start();
        Dialogs().VerifyAllShown();
        EXPECT_EQ(Settings().cliPath, "/own/cli.exe");
        Dialogs().ExpectMessage("Media");  // no project
        EXPECT_EQ(LoadChapterDialog(form.get()).txtStepFrames->text(), "7");
        Dialogs().VerifyAllShown();
        EXPECT_EQ(frmNewMenu().cmbfps->itemText(3), "12.5");
        EXPECT_EQ(PageSection("TitleMenu").Text("MenuName", QString()), "Own titles");
        form->mnuSrt2Divx_Click();  // the owner's converter is nowhere: it would ask where it is
        Dialogs().VerifyAllShown();
        return;
    }
    if (const std::optional<std::string> why = NoOtherAccounts()) GTEST_SKIP() << *why;
    const QString owners = ShareProgramFolder();
    WriteTestFile(owners, "[General]\nStepFrames=3\npic2aviFPS1=99\ncliPath=/owner/cli.exe\n[Tools]\nSub2DivX=" +
                              QFile::encodeName(AppPath()) + "/nowhere/Sub2DivX.exe\n[TitleMenu]\nMenuName=Owner's\n");
    for (const auto& [path, mode] : {std::pair{AppPath(), 0777}, {owners, 0666}})
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    ASSERT_TRUE(MakeHome(home, kAccount));
    const QString converter = home + "/Sub2DivX.exe";
    WriteTestFile(converter, "#!/bin/sh\nexit 0\n");
    ASSERT_TRUE(GiveTo(converter, kAccount, 0755));
    const QString own = SettingsFileIn(home + "/config");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(own).path()));
    WriteTestFile(own, "[General]\nStepFrames=7\npic2aviFPS1=12.5\ncliPath=/own/cli.exe\n[Tools]\nSub2DivX=" +
                           QFile::encodeName(converter) + "\n[TitleMenu]\nMenuName=Own titles\n");
    for (const QString& path : {home + "/config", QFileInfo(own).path()}) ASSERT_TRUE(GiveTo(path, kAccount, 0755));
    ASSERT_TRUE(GiveTo(own, kAccount, 0644));
    FileEvents ownersEvents(owners);
    ExpectPassed(*StartSecondCopy(AsAccount(kAccount, home, {"XDG_CONFIG_HOME=" + home + "/config"})));
    EXPECT_EQ(ownersEvents.Opened(), 0) << "the owner's file is never opened";
}
