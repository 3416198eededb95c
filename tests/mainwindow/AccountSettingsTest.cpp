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
#include "platform/files.h"
#include "platform/ownfiles.h"
#include "support/BuiltProgram.h"
#include "support/FileFaults.h"
#include "support/OtherAccount.h"
#include "support/SecondCopy.h"
#include "support/TestFiles.h"

#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <functional>
#include <iostream>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileDialog>
#include <QLibrary>
#include <QLineEdit>
#include <QStandardPaths>
#include <vector>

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

mode_t ModeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

bool OthersMayWrite(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && (status.st_mode & (S_IWGRP | S_IWOTH));
}

class AccountSettingsTest : public Form1Test {
protected:
    void SetUp() override {
        if (IsSecondCopy()) UseFirstCopysProgramFolder();
    }

    // Why other accounts cannot be tried here; nothing where they can.
    static std::optional<std::string> NoOtherAccounts() {
        if (std::optional<std::string> why = CannotActAs(kAccount)) return why;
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
// (started from a folder where a third account planted a settings file, and
// the logging rules Qt reads at its start, under that name, then from
// another), at a read-only folder, at a file, and with a home it may not
// write: its settings file is its own, under ~/.config where the value is not
// an absolute path, begun from the owner's and told at its first start, in
// folders open to it alone that its start made whatever its umask (000 here);
// where it cannot be made, the start says so in a box. The third account's files
// are never opened, by the program or by Qt, nothing is made where the
// program was started, and the owner's file stays as it was.
TEST_F(AccountSettingsTest, TheBuiltProgramKeepsTheAccountsSettingsInAFileOfItsOwnWhereverItStarts) {
    if (const std::optional<std::string> why = NoOtherAccounts()) GTEST_SKIP() << *why;
    const QString shared = AppPath(), owners = ShareProgramFolder();
    const QString planted = shared + "/planted", elsewhere = shared + "/elsewhere";
    const QString plantedFile = SettingsFileIn(planted + "/relx");
    ASSERT_TRUE(MakeTestFolder(QFileInfo(plantedFile).path()));
    WriteTestFile(plantedFile,
                  "[General]\nShowRulers=-1\n[Tools]\nSub2DivX=" + QFile::encodeName(planted) + "/planted.sh\n");
    for (const QString& path : {planted, planted + "/relx", QFileInfo(plantedFile).path()})
        ASSERT_TRUE(GiveTo(path, kPlanter, 0755));
    ASSERT_TRUE(GiveTo(plantedFile, kPlanter, 0644));
    const QString plantedRules = planted + "/relx/QtProject/qtlogging.ini";
    ASSERT_TRUE(MakeTestFolder(QFileInfo(plantedRules).path()));
    WriteTestFile(plantedRules, "[Rules]\n*.debug=true\n");
    for (const QString& path : {QFileInfo(plantedRules).path(), plantedRules})
        ASSERT_TRUE(GiveTo(path, kPlanter, 0755));
    ASSERT_TRUE(MakeTestFolder(elsewhere));
    ASSERT_TRUE(GiveTo(elsewhere, kAccount, 0755));
    const QStringList plantedBefore = NamesBelow(planted);
    FileEvents plantedEvents(plantedFile);
    FileEvents rulesEvents(plantedRules);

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
             ASSERT_TRUE(MakeTestFolder(home + "/config"));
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
         // nor keep a runtime folder in
         [](const QString&) {
             return QStringList{"--unset=XDG_CONFIG_HOME", "--unset=XDG_RUNTIME_DIR"};
         },
         [](const QString& home) { ASSERT_TRUE(MakeTestFolder(home)); },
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
            const mode_t umaskBefore = ::umask(0);  // the program takes it as it starts
            const bool started =
                StartBuiltAsTheAccount(program, c.from[start], AsAccount(kAccount, home, c.environment(home)));
            ::umask(umaskBefore);
            ASSERT_TRUE(started);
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
            for (const QString& made : {QFileInfo(own).path(), QFileInfo(QFileInfo(own).path()).path()})
                EXPECT_EQ(ModeOf(made), 0700u) << made.toStdString();
            if (start == 0) EXPECT_EQ(ReadTestFile(own), kOwnersSettings) << "begun as a copy of the owner's";
            else
                EXPECT_TRUE(ReadTestFile(own).contains("[RecentFiles]")) << "written at its Exit";
        }
        EXPECT_EQ(ReadTestFile(owners), kOwnersSettings);
        EXPECT_EQ(OwnerOf(owners), 0u);
    }
    EXPECT_EQ(plantedEvents.Opened(), 0) << "the third account's file is never opened";
    EXPECT_EQ(rulesEvents.Opened(), 0) << "nor the logging rules it put there for Qt";
    EXPECT_EQ(NamesBelow(planted), plantedBefore);
    EXPECT_EQ(NamesBelow(elsewhere), QStringList()) << "nothing made where the program was started";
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
        ASSERT_TRUE(MakeTestFolder(QFileInfo(own).path()));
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
    NoHome,      // the account has no home, and so no file: nothing read or written
};

// A start of the account's copy, and what it is told.
struct StartTold {
    const char* what;
    // The account's configuration folder, given the program folder and its home.
    std::function<QString(const QString& shared, const QString& home)> configuration;
    // What makes the case, in the first copy, given the program folder and the home.
    std::function<void(const QString& shared, const QString& home)> prepare;
    Own own;
    // The system's reason, or the program's, "%1" standing for the program
    // folder, "%2" for the account's settings file.
    QString why;
    bool homeOfItsOwn = true;
    QString toMend = QString();  // what the account is told to run to mend it, "%2" standing as above
    // The process given the account's folders first, as the program's start
    // does, its other folders the defaults in its home.
    bool givenFolders = false;
};

// The start's box, given the owner's settings file and the account's.
QString Told(const StartTold& c, const QString& owners, const QString& own) {
    switch (c.own) {
    case Own::NotMade:
        return "The settings file of this account could not be made\n" + own + "\n\n" + c.why +
               "\n\nThe program starts with its default settings.";
    case Own::BegunEmpty:
        return "The program's settings file holds the settings of the program folder's owner alone:\n" + owners +
               "\n\nThat file could not be read:\n" + c.why +
               "\n\nThis account keeps its settings in a file of its own, begun with the default settings:\n" + own;
    case Own::Refused:
        return "The settings are not read from\n" + own + "\n\n" + c.why +
               "\n\nThe program starts with its default settings, and keeps no change of them." +
               (c.toMend.isEmpty() ? QString()
                                   : "\n\nMake it writable by this account alone:\nchmod go-w '" + c.toMend + "'");
    case Own::NoHome:
        return "This account has no home folder, and so no settings file.\n\nThe program starts with its default "
               "settings, and keeps no change of them.";
    }
    return QString();
}

QString InHome(const QString&, const QString& home) { return home + "/.config"; }
QString ConfigInHome(const QString&, const QString& home) { return home + "/config"; }

// The account's settings file in its place before the start, given to account with mode.
void PlaceOwnFile(const QString& own, uid_t account, mode_t mode) {
    ASSERT_TRUE(MakeTestFolder(QFileInfo(own).path()));
    WriteTestFile(own, "[General]\nShowRulers=0\n");
    ASSERT_TRUE(GiveTo(own, account, mode));
}

// Made once the test runs: the system's reasons are in the language the program takes at its start.
const std::vector<StartTold>& StartsTold() {
    static const std::vector<StartTold> told = {
        {"its configuration folder read-only", ConfigInHome,
         [](const QString&, const QString& home) {
             ASSERT_TRUE(MakeTestFolder(home + "/config"));
             ASSERT_TRUE(GiveTo(home + "/config", kAccount, 0555));
         },
         Own::NotMade, SystemErrorText(EACCES)},
        {"a file where its configuration folder would be", ConfigInHome,
         [](const QString&, const QString& home) {
             WriteTestFile(home + "/config", "a file");
             ASSERT_TRUE(GiveTo(home + "/config", kAccount, 0644));
         },
         Own::NotMade, SystemErrorText(ENOTDIR)},
        // Left to the settings' start, which says why: not refused as a folder too.
        {"a file where its configuration folder would be, the process given its folders", ConfigInHome,
         [](const QString&, const QString& home) {
             WriteTestFile(home + "/config", "a file");
             ASSERT_TRUE(GiveTo(home + "/config", kAccount, 0644));
         },
         Own::NotMade, SystemErrorText(ENOTDIR), true, QString(), true},
        {"a home it may not write", InHome,
         [](const QString&, const QString& home) { ASSERT_TRUE(MakeTestFolder(home)); }, Own::NotMade,
         SystemErrorText(EACCES), false},
        {"the owner's file unreadable", InHome,
         [](const QString& shared, const QString&) {
             ASSERT_EQ(::chmod(QFile::encodeName(shared + "/Orvelline.ini").constData(), 0), 0);
         },
         Own::BegunEmpty, SystemErrorText(EACCES)},
        {"the owner's file a named pipe", InHome,
         [](const QString& shared, const QString&) {
             QFile::remove(shared + "/Orvelline.ini");
             ASSERT_EQ(::mkfifo(QFile::encodeName(shared + "/Orvelline.ini").constData(), 0644), 0);
         },
         Own::BegunEmpty, "Is a named pipe (FIFO)"},
        {"its own file another account's, in a folder all may write",
         [](const QString& shared, const QString&) { return shared + "/for-all"; },
         [](const QString& shared, const QString&) {
             ASSERT_TRUE(MakeTestFolder(shared + "/for-all"));
             ASSERT_TRUE(GiveTo(shared + "/for-all", kPlanter, 01777));
             PlaceOwnFile(SettingsFileIn(shared + "/for-all"), kPlanter, 0644);
         },
         Own::Refused, "The folder belongs to another account:\n%1/for-all"},
        {"its own file one others may write", InHome,
         [](const QString&, const QString& home) { PlaceOwnFile(SettingsFileIn(home + "/.config"), kAccount, 0666); },
         Own::Refused, "Other accounts may write the file.", true, "%2"},
        {"no home: no record in the system's account list, and HOME unset", InHome,
         [](const QString&, const QString&) {}, Own::NoHome, QString()},
    };
    return told;
}

// In the account's copy: the start tells what the case has it told, whole,
// and begins with the default settings, neither the owner's nor those of a
// file that is not the account's own; a file begun empty is there, one not
// made is not, and a refused one, or none for want of a home, is told at the
// start alone, neither at a settings write nor at the Exit, and stays as it
// was.
void StartAsTheAccountAndExpectTold(const StartTold& c, const std::function<std::unique_ptr<Form1>()>& start) {
    const QString own = SettingsFileIn(c.configuration(AppPath(), qEnvironmentVariable("HOME")));
    const QString told = Told(c, AppPath() + "/Orvelline.ini", own).replace("%1", AppPath()).replace("%2", own);
    if (c.givenFolders) {
        GiveTheProcessTheAccountsFolders(AppPath());
        EXPECT_EQ(qEnvironmentVariable("XDG_CONFIG_HOME"), c.configuration(AppPath(), qEnvironmentVariable("HOME")));
    }
    Dialogs().ExpectMessage(told);
    const std::unique_ptr<Form1> form = start();
    Dialogs().VerifyAllShown();
    ASSERT_FALSE(Dialogs().Shown().isEmpty());
    EXPECT_EQ(Dialogs().Shown().last().text, told);
    EXPECT_EQ(Settings().RulerSize, RulerThickness) << "the default settings";
    EXPECT_EQ(QFileInfo::exists(own), c.own != Own::NotMade && c.own != Own::NoHome);
    if (c.own == Own::BegunEmpty) { EXPECT_EQ(ReadTestFile(own), QByteArray()); }
    if (c.own != Own::Refused && c.own != Own::NoHome) return;
    const QByteArray before = ReadTestFile(own);
    form->Item("mnuHelpOnTop")->trigger();  // a settings write
    EXPECT_TRUE(form->close());
    EXPECT_EQ(Dialogs().Shown().size(), 1) << "one box";
    EXPECT_EQ(ReadTestFile(own), before);
}

}  // namespace

// The account's start where its own settings file cannot be made (its
// configuration folder read-only or a file, its home not its to write), where
// the owner's cannot be read (a mode that lets nobody read it, a named pipe),
// where the file in its place is not the account's own (another account's,
// or one others may write), and where it has no home at all: the box says
// which file, and why, or why there is none, and the settings begin with
// their defaults.
TEST_F(AccountSettingsTest, TheStartSaysWhichSettingsFileCouldNotBeMadeOrReadAndWhy) {
    if (IsSecondCopy())
        return StartAsTheAccountAndExpectTold(StartsTold()[qEnvironmentVariableIntValue(kAccountCase)],
                                              [this] { return Start(); });
    if (const std::optional<std::string> why = NoOtherAccounts()) GTEST_SKIP() << *why;
    const QString shared = AppPath();
    WriteProgramFile("English.Orvelline.exe.xml", "<Language/>");
    int number = 0;
    for (const StartTold& c : StartsTold()) {
        SCOPED_TRACE(c.what);
        ShareProgramFolder();
        const QString home = shared + QString("/home%1").arg(number);
        if (c.homeOfItsOwn) { ASSERT_TRUE(MakeHome(home, kAccount)); }
        c.prepare(shared, home);
        const QString configuration = c.configuration(shared, home);
        QStringList environment{
            configuration == home + "/.config" ? "--unset=XDG_CONFIG_HOME" : "XDG_CONFIG_HOME=" + configuration,
            QString("%1=%2").arg(kAccountCase).arg(number++)};
        if (c.own == Own::NoHome) environment << "--unset=HOME";
        if (c.givenFolders)  // the test run's, which are not the account's
            environment << "--unset=XDG_CACHE_HOME"
                        << "--unset=XDG_DATA_HOME"
                        << "--unset=XDG_STATE_HOME"
                        << "--unset=XDG_RUNTIME_DIR";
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
    ASSERT_TRUE(MakeTestFolder(QFileInfo(own).path()));
    WriteTestFile(own, "[General]\nStepFrames=7\npic2aviFPS1=12.5\ncliPath=/own/cli.exe\n[Tools]\nSub2DivX=" +
                           QFile::encodeName(converter) + "\n[TitleMenu]\nMenuName=Own titles\n");
    for (const QString& path : {home + "/config", QFileInfo(own).path()}) ASSERT_TRUE(GiveTo(path, kAccount, 0755));
    ASSERT_TRUE(GiveTo(own, kAccount, 0644));
    FileEvents ownersEvents(owners);
    ExpectPassed(*StartSecondCopy(AsAccount(kAccount, home, {"XDG_CONFIG_HOME=" + home + "/config"})));
    EXPECT_EQ(ownersEvents.Opened(), 0) << "the owner's file is never opened";
}

namespace {

constexpr uid_t kTheAccount = 4321;  // the account whose settings are at stake
constexpr uid_t kTheirs = 4322;      // another, which puts files where the first may look
constexpr uid_t kMember = 4323;      // an account of a group it shares with the program folder
constexpr gid_t kSharedGroup = 4329;

// The launcher that starts what follows it as user, with the groups setpriv's
// option gives it ("--clear-groups", "--groups=N"), in the environment env's
// arguments make.
QStringList AsUser(uid_t user, const QString& groups, const QStringList& environment) {
    const QString id = QString::number(user);
    return QStringList{"setpriv", "--reuid=" + id, "--regid=" + id, groups, "env"} + environment;
}

// The launcher that starts what follows it in a mount namespace of its own,
// where each mount (mount's arguments) is made first.
QStringList WithMounts(const QList<QStringList>& mounts) {
    QStringList steps;
    for (const QStringList& mount : mounts) {
        QStringList quoted;
        for (const QString& argument : mount) quoted << "'" + argument + "'";
        steps << "mount " + quoted.join(' ');
    }
    steps << "exec \"$@\"";
    return {"unshare", "--mount", "--", "sh", "-c", steps.join(" && "), "sh"};
}

// The mount that gives each user of homes its home in the system's account
// list, written to file, whose other records stay the system's.
QStringList AccountListWith(const QString& file, const QMap<uid_t, QString>& homes) {
    QByteArray list;
    for (const QByteArray& line : ReadTestFile("/etc/passwd").split('\n'))
        if (!line.isEmpty() && !homes.contains(uid_t(line.split(':').value(2).toUInt()))) list += line + '\n';
    for (auto home = homes.begin(); home != homes.end(); ++home)
        list += QString("account%1:x:%1:%1::%2:/bin/sh\n").arg(home.key()).arg(home.value()).toUtf8();
    WriteTestFile(file, list);
    EXPECT_TRUE(
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    return {"--bind", file, "/etc/passwd"};
}

// The mount that gives each group of members those members by name in the
// system's group list, written to file, whose other records stay the system's.
QStringList GroupListWith(const QString& file, const QMap<gid_t, QStringList>& members) {
    QByteArray list;
    for (const QByteArray& line : ReadTestFile("/etc/group").split('\n'))
        if (!line.isEmpty() && !members.contains(gid_t(line.split(':').value(2).toUInt()))) list += line + '\n';
    for (auto group = members.begin(); group != members.end(); ++group)
        list += QString("group%1:x:%1:%2\n").arg(group.key()).arg(group.value().join(',')).toUtf8();
    WriteTestFile(file, list);
    EXPECT_TRUE(
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    return {"--bind", file, "/etc/group"};
}

const QByteArray kPlanted = "[General]\nShowRulers=0\n[Tools]\nSub2DivX=/planted/Sub2DivX.exe\n";

// A place another account may change on the way to the account's settings file.
struct PlaceOfOthers {
    const char* what;
    // XDG_CONFIG_HOME, given the program folder; empty: ~/.config.
    std::function<QString(const QString& shared)> configuration;
    // Makes the case in the first copy, given the program folder and the account's home.
    std::function<void(const QString& shared, const QString& home)> prepare;
    // The start's reason, given the program folder.
    std::function<QString(const QString& shared)> why;
    // The account that starts: the program folder's owner, with it open to all, or another.
    bool owner = false;
    // What the start then tells it to run, given the program folder; nothing where it does not.
    std::function<QString(const QString& shared)> toDo = [](const QString&) { return QString(); };
};

// Gives path to owner and group, with mode.
void GiveToGroup(const QString& path, uid_t owner, gid_t group, mode_t mode) {
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// A folder of the superuser's, of that mode, for the case.
void MakeFolderOfTheSuperuser(const QString& folder, mode_t mode) {
    ASSERT_TRUE(MakeTestFolder(folder));
    ASSERT_TRUE(GiveTo(folder, 0, mode));
}

// A link at path to target, another account's (placed by it) or the account's.
void PlaceLink(const QString& target, const QString& path, uid_t account) {
    ASSERT_TRUE(MakeTestFolder(QFileInfo(path).path()));
    ASSERT_TRUE(QFile::link(target, path));
    ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), account, account), 0);
}

QString Open(const QString& shared) { return shared + "/open"; }

// What the account is told to run where others may change a folder of its own.
QString WhatToDo(const QString& folder) {
    return "\n\nMake it writable by this account alone:\nchmod go-w '" + folder + "'";
}

QString MendTheGroupFolders(const QString& shared) {
    return "\n\nMake them writable by this account alone:\nchmod go-w '" + shared + "/group' '" + shared +
           "/group/Orvelline'";
}

const PlaceOfOthers kPlacesOfOthers[] = {
    {"another account's link to the account's own file, in a folder all may write", Open,
     [](const QString& shared, const QString& home) {
         MakeFolderOfTheSuperuser(Open(shared), 01777);
         PlaceLink(home + "/notes.txt", Open(shared) + "/Orvelline/Orvelline.ini", kTheirs);
         ASSERT_TRUE(GiveTo(Open(shared) + "/Orvelline", kTheirs, 0755));
     },
     [](const QString& shared) { return "The folder belongs to another account:\n" + Open(shared) + "/Orvelline"; }},
    {"another account's link leading nowhere, in a folder all may write", Open,
     [](const QString& shared, const QString& home) {
         MakeFolderOfTheSuperuser(Open(shared), 01777);
         PlaceLink(home + "/made", Open(shared) + "/Orvelline", kTheirs);
     },
     [](const QString& shared) { return "Other accounts may change the folder:\n" + Open(shared); }},
    {"another account's file in folders of the account's that its group may write, each told",
     [](const QString& shared) { return shared + "/group"; },
     [](const QString& shared, const QString&) {
         for (const QString& folder : {shared + "/group", shared + "/group/Orvelline"}) {
             ASSERT_TRUE(MakeTestFolder(folder));
             GiveToGroup(folder, kTheAccount, kSharedGroup, 02775);
         }
         WriteTestFile(shared + "/group/Orvelline/Orvelline.ini", kPlanted);
         ASSERT_TRUE(GiveTo(shared + "/group/Orvelline/Orvelline.ini", kTheirs, 0664));
     },
     [](const QString& shared) {
         return "Other accounts may change the folder:\n" + shared + "/group\nOther accounts may change the folder:\n" +
                shared + "/group/Orvelline";
     },
     false, MendTheGroupFolders},
    {"the account's link to its own file, in a folder of its own that others may rename",
     [](const QString& shared) { return Open(shared) + "/mine"; },
     [](const QString& shared, const QString& home) {
         MakeFolderOfTheSuperuser(Open(shared), 0777);
         PlaceLink(home + "/notes.txt", Open(shared) + "/mine/Orvelline/Orvelline.ini", kTheAccount);
         for (const QString& folder : {Open(shared) + "/mine", Open(shared) + "/mine/Orvelline"})
             ASSERT_TRUE(GiveTo(folder, kTheAccount, 0700));
     },
     [](const QString& shared) { return "Other accounts may change the folder:\n" + Open(shared); }},
    {"its own file a link into another account's group folder, where that account's writer left a part",
     [](const QString&) { return QString(); },
     [](const QString& shared, const QString& home) {
         const QString theirs = shared + "/theirs";
         ASSERT_TRUE(MakeTestFolder(theirs));
         GiveToGroup(theirs, kTheirs, kSharedGroup, 02775);
         for (const char* name : {"Orvelline.ini", "Orvelline.ini.orvelline.1.part"}) {
             WriteTestFile(theirs + "/" + name, kPlanted);
             GiveToGroup(theirs + "/" + name, kTheirs, kSharedGroup, 0664);
         }
         PlaceLink(theirs + "/Orvelline.ini", home + "/.config/Orvelline/Orvelline.ini", kTheAccount);
         for (const QString& folder : {home + "/.config", home + "/.config/Orvelline"})
             ASSERT_TRUE(GiveTo(folder, kTheAccount, 0700));
     },
     [](const QString& shared) { return "The folder belongs to another account:\n" + shared + "/theirs"; }},
    {"another account's file in the owner's program folder, which all may write",
     [](const QString&) { return QString(); },
     [](const QString& shared, const QString&) {
         ASSERT_TRUE(GiveTo(shared, kTheAccount, 0777));
         WriteTestFile(shared + "/Orvelline.ini", kPlanted);
         ASSERT_TRUE(GiveTo(shared + "/Orvelline.ini", kTheirs, 0644));
     },
     [](const QString& shared) {
         return "Other accounts may change the program folder, and so the program itself:\n" + shared;
     },
     true, WhatToDo},
};

// In the account's copy: one box at the start says why its settings are not
// read; they take their defaults, the subtitle converter's path among them,
// and neither a settings write nor the Exit tells it again.
void StartWhereOthersMayChangeTheWay(const PlaceOfOthers& c, const std::function<std::unique_ptr<Form1>()>& start) {
    const QString told = "The settings are not read from\n" + SettingsFilePath() + "\n\n" + c.why(AppPath()) +
                         "\n\nThe program starts with its default settings, and keeps no change of them." +
                         c.toDo(AppPath());
    Dialogs().ExpectMessage(told);
    const std::unique_ptr<Form1> form = start();
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Settings().RulerSize, RulerThickness) << "the default settings";
    EXPECT_EQ(OpenSettings("Tools").GetString("Sub2DivX", QString()), QString());
    form->Item("mnuHelpOnTop")->trigger();  // a settings write
    EXPECT_TRUE(form->close());
    ASSERT_EQ(Dialogs().Shown().size(), 1) << "one box";
    EXPECT_EQ(Dialogs().Shown().first().text, told);
}

}  // namespace

// The account's settings file reached through a folder another account may
// change (a folder all may write, or the account's group, or its own folder in
// one that others may write), through a link placed there (to a file of the
// account's, or leading nowhere), or through its own link into another
// account's folder, and the owner's in its program folder open to all: one
// box at the start says why, naming each folder of the account's to mend
// (two of its group's at once) and the one command that mends them; the
// settings take their defaults, and nothing is written, made or deleted, in
// the account's own folders or in the others'.
TEST_F(AccountSettingsTest, NoSettingsAreReachedThroughAPlaceAnotherAccountMayChange) {
    if (IsSecondCopy())
        return StartWhereOthersMayChangeTheWay(kPlacesOfOthers[qEnvironmentVariableIntValue(kAccountCase)],
                                               [this] { return Start(); });
    if (const std::optional<std::string> why = NoOtherAccounts()) GTEST_SKIP() << *why;
    const QString shared = AppPath();
    WriteProgramFile("English.Orvelline.exe.xml", "<Language/>");
    int number = 0;
    for (const PlaceOfOthers& c : kPlacesOfOthers) {
        SCOPED_TRACE(c.what);
        ShareProgramFolder();
        for (const char* folder : {"open", "group", "theirs"}) QDir(shared + "/" + folder).removeRecursively();
        const QString home = shared + QString("/home-of-others-%1").arg(number);
        ASSERT_TRUE(MakeHome(home, kTheAccount));
        WriteTestFile(home + "/notes.txt", "the account's notes\n");
        ASSERT_TRUE(GiveTo(home + "/notes.txt", kTheAccount, 0644));
        c.prepare(shared, home);
        const QString temporary = home + "-temporary";
        ASSERT_TRUE(MakeHome(temporary, kTheAccount));
        const QStringList before = NamesBelow(home) + NamesBelow(shared + "/open") + NamesBelow(shared + "/group") +
                                   NamesBelow(shared + "/theirs") +
                                   QStringList{ReadTestFile(shared + "/Orvelline.ini")};
        const QString configuration = c.configuration(shared);
        ExpectPassed(*StartSecondCopy(
            AsUser(kTheAccount, QString("--groups=%1").arg(kSharedGroup),
                   {configuration.isEmpty() ? "--unset=XDG_CONFIG_HOME" : "XDG_CONFIG_HOME=" + configuration,
                    "HOME=" + home, "TMPDIR=" + temporary, "XDG_RUNTIME_DIR=" + temporary,
                    QString("%1=%2").arg(kAccountCase).arg(number++)})));
        EXPECT_EQ(NamesBelow(home) + NamesBelow(shared + "/open") + NamesBelow(shared + "/group") +
                      NamesBelow(shared + "/theirs") + QStringList{ReadTestFile(shared + "/Orvelline.ini")},
                  before);
        EXPECT_EQ(QDir(shared).entryList({"Orvelline.ini.*"}, QDir::AllEntries | QDir::Hidden), QStringList());
        if (c.owner) { ASSERT_TRUE(GiveTo(shared, 0, 0755)); }
    }
}

namespace {

// Who starts beside the program folder's owner, and what it is told at its first start.
struct AccountBesideTheOwner {
    const char* what;
    // Makes the program folder and its settings file the owner's, given the program folder.
    std::function<void(const QString& shared)> share;
    // The launcher of its copy, given its home, the account list's file and the case's number.
    std::function<QStringList(const QString& home, const QString& list, int number)> launcher;
    // What follows the program folder's file in the box: why it was not copied, or nothing.
    std::function<QString(const QString& shared)> notCopied;
    bool ownersFile = true;  // the program folder holds a settings file, which the box names
};

const QByteArray kOwners = "[General]\nShowRulers=0\n[Tools]\nSub2DivX=/owner/Sub2DivX.exe\n";

void GiveProgramFolder(const QString& shared, uid_t owner, gid_t group, mode_t folderMode, mode_t fileMode) {
    QFile::remove(shared + "/Orvelline.ini");
    WriteTestFile(shared + "/Orvelline.ini", kOwners);
    GiveToGroup(shared, owner, group, folderMode);
    GiveToGroup(shared + "/Orvelline.ini", owner, group, fileMode);
}

const AccountBesideTheOwner kBesideTheOwner[] = {
    {"an account of its own, its home in the system's account list alone",
     [](const QString& shared) { GiveProgramFolder(shared, 0, 0, 0755, 0644); },
     [](const QString& home, const QString& list, int number) {
         return WithMounts({AccountListWith(list, {{kTheAccount, home}})}) +
                AsUser(kTheAccount, "--clear-groups",
                       {"--unset=HOME", "--unset=XDG_CONFIG_HOME", "TMPDIR=" + home + "-temporary",
                        QString("%1=%2").arg(kAccountCase).arg(number)});
     },
     [](const QString&) { return QString(); }},
    {"a member of the group that may write the program folder and its settings file",
     [](const QString& shared) { GiveProgramFolder(shared, 0, kSharedGroup, 02775, 0664); },
     [](const QString& home, const QString&, int number) {
         return AsUser(kMember, QString("--groups=%1").arg(kSharedGroup),
                       {"--unset=XDG_CONFIG_HOME", "HOME=" + home, "TMPDIR=" + home + "-temporary",
                        QString("%1=%2").arg(kAccountCase).arg(number)});
     },
     [](const QString& shared) {
         return "That file is not copied, as it may not be the owner's:\nOther accounts may change the program folder, "
                "and "
                "so the program itself:\n" +
                shared + "\n\n";
     }},
    {"the superuser", [](const QString& shared) { GiveProgramFolder(shared, kTheAccount, kTheAccount, 0755, 0644); },
     [](const QString& home, const QString& list, int number) {
         return WithMounts({AccountListWith(list, {{0, home}})}) +
                QStringList{"env", "--unset=HOME", "--unset=XDG_CONFIG_HOME", "TMPDIR=" + home + "-temporary",
                            QString("%1=%2").arg(kAccountCase).arg(number)};
     },
     [](const QString&) { return QString(); }},
    {"an account of its own beside an owner without a settings file",
     [](const QString& shared) {
         GiveProgramFolder(shared, 0, 0, 0755, 0644);
         QFile::remove(shared + "/Orvelline.ini");
     },
     [](const QString& home, const QString& list, int number) {
         return WithMounts({AccountListWith(list, {{kTheAccount, home}})}) +
                AsUser(kTheAccount, "--clear-groups",
                       {"--unset=HOME", "--unset=XDG_CONFIG_HOME", "TMPDIR=" + home + "-temporary",
                        QString("%1=%2").arg(kAccountCase).arg(number)});
     },
     [](const QString&) { return QString(); }, false},
};

// In the account's copy: its first start makes its own settings file in its
// home, begun as a copy of the owner's where that is the owner's own, and
// says so in one box that gives the rule; its Exit writes there.
void StartBesideTheOwner(const AccountBesideTheOwner& c, const std::function<std::unique_ptr<Form1>()>& start) {
    const QString own = ReadTestFile(AppPath() + "/homes/" + qEnvironmentVariable(kAccountCase)).trimmed() +
                        "/.config/Orvelline/Orvelline.ini";
    const QString notCopied = c.notCopied(AppPath());
    const bool copied = c.ownersFile && notCopied.isEmpty();
    const QString told = "This account keeps its settings in a file of its own, " +
                         QString(copied ? "begun as a copy of that one:\n" : "begun with the default settings:\n") +
                         own;
    Dialogs().ExpectMessage(c.ownersFile ? "The program's settings file holds the settings of the program folder's "
                                           "owner alone:\n" +
                                               AppPath() + "/Orvelline.ini\n\n" + notCopied + told
                                         : told);
    const std::unique_ptr<Form1> form = start();
    Dialogs().VerifyAllShown();
    if (!c.ownersFile) { EXPECT_FALSE(Dialogs().Shown().last().text.contains("owner alone")) << "no file named"; }
    EXPECT_EQ(SettingsFilePath(), own);
    EXPECT_EQ(Settings().RulerSize == 0, copied) << "the owner's settings where copied";
    EXPECT_TRUE(form->close());
    EXPECT_EQ(Dialogs().Shown().size(), 1);
    EXPECT_TRUE(ReadTestFile(own).contains("[RecentFiles]")) << "written at the Exit";
}

}  // namespace

// Only the program folder's owner keeps its settings in the program folder's
// file: an account of its own (whose home is that of its record in the
// system's account list, $HOME unset), a member of a group that may write the
// program folder and its file, and the superuser each keep theirs in a file
// of their own in their home, begun as the owner's where that is the owner's
// own, and the first start says so in words true for each. The owner's file
// stays as it was.
TEST_F(AccountSettingsTest, OnlyTheProgramFoldersOwnerKeepsItsSettingsThere) {
    if (IsSecondCopy())
        return StartBesideTheOwner(kBesideTheOwner[qEnvironmentVariableIntValue(kAccountCase)],
                                   [this] { return Start(); });
    if (const std::optional<std::string> why = NoOtherAccounts()) GTEST_SKIP() << *why;
    const QString shared = AppPath();
    WriteProgramFile("English.Orvelline.exe.xml", "<Language/>");
    ASSERT_TRUE(MakeTestFolder(shared + "/homes"));
    const uid_t accounts[] = {kTheAccount, kMember, 0, kTheAccount};
    int number = 0;
    for (const AccountBesideTheOwner& c : kBesideTheOwner) {
        SCOPED_TRACE(c.what);
        const uid_t account = accounts[number];
        const QString home = shared + QString("/home-beside-%1").arg(number);
        for (const QString& folder : {home, home + "-temporary"}) ASSERT_TRUE(MakeHome(folder, account));
        WriteTestFile(shared + "/homes/" + QString::number(number), home.toUtf8());  // where the copy finds it
        c.share(shared);
        ExpectPassed(*StartSecondCopy(c.launcher(home, shared + "/homes/passwd", number++)));
        EXPECT_EQ(QFile::exists(shared + "/Orvelline.ini"), c.ownersFile);
        if (c.ownersFile) { EXPECT_EQ(ReadTestFile(shared + "/Orvelline.ini"), kOwners); }
        EXPECT_EQ(OwnerOf(home + "/.config/Orvelline/Orvelline.ini"), account);
        ASSERT_TRUE(GiveTo(shared, 0, 0755));
    }
}

// The first start, its configuration folder full, cannot make the account's
// own settings file and says why; the Exit, with room again, makes it as the
// first start would have, a copy of the owner's with the session's settings
// written over it, without a word.
TEST_F(AccountSettingsTest, AFirstStartOnAFullDiskIsMadeGoodAtTheExit) {
    const QString home = AppPath() + "/home-full";
    if (IsSecondCopy()) {
        const QString own = home + "/.config/Orvelline/Orvelline.ini";
        FillFileSystem(home + "/.config");
        Dialogs().ExpectMessage("The settings file of this account could not be made\n" + own + "\n\n" +
                                SystemErrorText(ENOSPC) + "\n\nThe program starts with its default settings.");
        const std::unique_ptr<Form1> form = Start();
        Dialogs().VerifyAllShown();
        ASSERT_TRUE(QFile::remove(home + "/.config/filler"));
        EXPECT_TRUE(form->close());
        EXPECT_EQ(Dialogs().Shown().size(), 1);
        const QByteArray made = ReadTestFile(own);
        EXPECT_TRUE(made.contains("\nSub2DivX=/owner/Sub2DivX.exe\n")) << made.toStdString();
        EXPECT_TRUE(made.contains("\n[RecentFiles]\n")) << made.toStdString();
        return;
    }
    if (const std::optional<std::string> why = NoOtherAccounts()) GTEST_SKIP() << *why;
    WriteProgramFile("English.Orvelline.exe.xml", "<Language/>");
    GiveProgramFolder(AppPath(), 0, 0, 0755, 0644);
    for (const QString& folder : {home, home + "/.config", home + "-temporary"})
        ASSERT_TRUE(MakeHome(folder, kTheAccount));
    ExpectPassed(
        *StartSecondCopy(WithMounts({{"-t", "tmpfs", "-o", QString("size=64k,mode=0700,uid=%1,gid=%1").arg(kTheAccount),
                                      "orvelline-test", home + "/.config"}}) +
                         AsUser(kTheAccount, "--clear-groups",
                                {"--unset=XDG_CONFIG_HOME", "HOME=" + home, "TMPDIR=" + home + "-temporary"})));
}

namespace {

// Where Qt keeps its own settings and the program its account's, and who starts.
struct QtsFolders {
    const char* what;
    // Makes the case in the first copy, given the account's home, another
    // account's and the case's folder; the environment the account starts in,
    // and the folder where another account put links to the account's notes
    // in place of Qt's files and the program's settings, where it did.
    std::function<QStringList(const QString& home, const QString& theirs, const QString& folder, QString& planted)>
        prepare;
    // Where Qt keeps its settings, given the home; empty: nowhere.
    std::function<QString(const QString& home)> qts;
    QMap<gid_t, QStringList> groups = {};  // the members of groups, as the group list names them
    bool superuser = false;                // who starts: the superuser, else the account
};

// Puts in folder another account's links to notes where Qt keeps its logging
// rules and its dialogs' settings, and the program its settings.
void PlantLinksInPlaceOfSettings(const QString& folder, const QString& notes) {
    for (const QString& held : {folder + "/QtProject", folder + "/Orvelline"}) {
        ASSERT_TRUE(MakeTestFolder(held));
        ASSERT_TRUE(GiveTo(held, kTheirs, 0755));
    }
    for (const char* name : {"/QtProject/qtlogging.ini", "/QtProject.conf", "/Orvelline/Orvelline.ini"})
        PlaceLink(notes, folder + name, kTheirs);
}

// Logging rules of the account's own, in its configuration folder.
void PlaceOwnLoggingRules(const QString& configuration, uid_t account) {
    ASSERT_TRUE(MakeTestFolder(configuration + "/QtProject"));
    for (const QString& folder : {configuration, configuration + "/QtProject"})
        ASSERT_TRUE(GiveTo(folder, account, 0700));
    WriteTestFile(configuration + "/QtProject/qtlogging.ini", "[Rules]\n");
    ASSERT_TRUE(GiveTo(configuration + "/QtProject/qtlogging.ini", account, 0600));
}

const QtsFolders kQtsFolders[] = {
    {"~/.config that all may write",
     [](const QString& home, const QString&, const QString&, QString& planted) {
         planted = home + "/.config";
         EXPECT_TRUE(MakeTestFolder(planted));
         EXPECT_TRUE(GiveTo(planted, kTheAccount, 0777));
         PlantLinksInPlaceOfSettings(planted, home + "/notes.txt");
         return QStringList{"--unset=XDG_CONFIG_HOME", "HOME=" + home};
     },
     [](const QString&) { return QString(); }},
    {"XDG_CONFIG_HOME a folder all may write",
     [](const QString& home, const QString&, const QString& folder, QString& planted) {
         planted = folder + "/open";
         MakeFolderOfTheSuperuser(planted, 01777);
         PlantLinksInPlaceOfSettings(planted, home + "/notes.txt");
         return QStringList{"XDG_CONFIG_HOME=" + planted, "HOME=" + home};
     },
     [](const QString&) { return QString(); }},
    {"XDG_CONFIG_HOME a folder of the account's that its group may write, the group holding another account",
     [](const QString& home, const QString&, const QString&, QString& planted) {
         planted = home + "/config";
         EXPECT_TRUE(MakeTestFolder(planted));
         GiveToGroup(planted, kTheAccount, kTheAccount, 02775);
         PlantLinksInPlaceOfSettings(planted, home + "/notes.txt");
         return QStringList{"XDG_CONFIG_HOME=" + planted, "HOME=" + home};
     },
     [](const QString&) { return QString(); },
     {{gid_t(kTheAccount), {QString("account%1").arg(kTheirs)}}}},
    {"HOME another account's home",
     [](const QString& home, const QString& theirs, const QString&, QString& planted) {
         PlaceOwnLoggingRules(home + "/.config", kTheAccount);
         planted = theirs + "/.config";
         EXPECT_TRUE(MakeTestFolder(planted));
         EXPECT_TRUE(GiveTo(planted, kTheirs, 0755));
         PlantLinksInPlaceOfSettings(planted, home + "/notes.txt");
         return QStringList{"--unset=XDG_CONFIG_HOME", "HOME=" + theirs};
     },
     [](const QString& home) { return home + "/.config"; }},
    {"the superuser, HOME unset",
     [](const QString& home, const QString&, const QString&, QString&) {
         PlaceOwnLoggingRules(home + "/.config", 0);
         return QStringList{"--unset=XDG_CONFIG_HOME", "--unset=HOME"};
     },
     [](const QString& home) { return home + "/.config"; },
     {},
     true},
};

}  // namespace

// Qt keeps its own settings (its file dialogs' history, the logging rules it
// reads at its start) only in a configuration folder of the account's own,
// the folder of the home the system's account list gives it, whatever $HOME
// says. Where that folder is one others may change (by its mode, or by a
// group that holds another account), another account's links there in place
// of Qt's files and the program's settings leave the account's notes they
// lead to unread and as they were, and nothing is made there: neither at the
// start of the built program nor by a file dialog. Where it is the account's
// own, Qt reads its rules and keeps its dialogs' settings there; nothing is
// read from another account's home, and the superuser without $HOME makes
// nothing at the root of the file system.
TEST_F(AccountSettingsTest, QtKeepsItsOwnSettingsOnlyInAConfigurationFolderOfTheAccountsOwn) {
    if (IsSecondCopy()) {
        GiveTheProcessTheAccountsFolders(AppPath());  // as the program's start does
        // A dialog that went wrong here would write at the root of the file
        // system: Qt's folders are looked at alone.
        if (kQtsFolders[qEnvironmentVariableIntValue(kAccountCase)].superuser) {
            EXPECT_EQ(QDir::homePath(), AccountHome());
            EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                      AccountHome() + "/.config");
            return;
        }
        // It reads its settings as it is made, and writes them as it goes.
        QFileDialog dialog(nullptr, "Open", QDir::homePath());
        return;
    }
    if (const std::optional<std::string> why = NoOtherAccounts()) GTEST_SKIP() << *why;
    const QString shared = AppPath();
    ShareProgramFolder();
    CopyProgramData(QString());  // before the watch on the language file
    int number = 0;
    for (const QtsFolders& c : kQtsFolders) {
        SCOPED_TRACE(c.what);
        const QString folder = shared + QString("/qt%1").arg(number++);
        const QString home = folder + "/home", theirs = folder + "/theirs", notes = home + "/notes.txt";
        const uid_t account = c.superuser ? 0 : kTheAccount;
        ASSERT_TRUE(MakeTestFolder(folder));
        for (const QString& made : {home, home + "-temporary"}) ASSERT_TRUE(MakeHome(made, account));
        ASSERT_TRUE(MakeTestFolder(theirs));
        ASSERT_TRUE(GiveTo(theirs, kTheirs, 0755));
        WriteTestFile(notes, "the account's notes\n");
        ASSERT_TRUE(GiveTo(notes, account, 0644));
        QString planted;
        const QStringList environment =
            c.prepare(home, theirs, folder, planted) +
            QStringList{"TMPDIR=" + home + "-temporary", QString("%1=%2").arg(kAccountCase).arg(number - 1)};
        QList<QStringList> mounts{AccountListWith(folder + "/passwd", {{account, home}, {kTheirs, theirs}})};
        if (!c.groups.isEmpty()) mounts << GroupListWith(folder + "/group", c.groups);
        const QStringList launcher =
            WithMounts(mounts) +
            (c.superuser ? QStringList{"env"} + environment : AsUser(kTheAccount, "--clear-groups", environment));
        const QStringList plantedBefore = planted.isEmpty() ? QStringList() : NamesBelow(planted);
        const QString qts = c.qts(home);
        FileEvents notesEvents(notes);
        std::optional<FileEvents> rulesEvents;
        if (!qts.isEmpty()) rulesEvents.emplace(qts + "/QtProject/qtlogging.ini");

        FileEvents language(ProgramFilePath("English.Orvelline.exe.xml"));
        QProcess program;
        ASSERT_TRUE(StartBuiltAsTheAccount(program, home, launcher));
        ASSERT_TRUE(StopsAtAMessage(program, language).has_value());
        program.kill();
        program.waitForFinished(kProcessWaitMs);
        if (rulesEvents) { EXPECT_GT(rulesEvents->Opened(), 0) << "the start reads the account's own logging rules"; }
        EXPECT_EQ(notesEvents.Opened(), 0) << "the start";
        if (!planted.isEmpty()) { EXPECT_EQ(NamesBelow(planted), plantedBefore); }

        // The test's own copy reads the logging rules where its environment says, before its test.
        QStringList plantedForTheDialog;
        if (!planted.isEmpty()) {
            QFile::remove(planted + "/QtProject/qtlogging.ini");
            plantedForTheDialog = NamesBelow(planted);
        }
        notesEvents.Restart();
        ExpectPassed(*StartSecondCopy(launcher));
        EXPECT_EQ(notesEvents.Opened(), 0) << "the file dialog";
        EXPECT_EQ(ReadTestFile(notes), "the account's notes\n");
        if (!planted.isEmpty()) { EXPECT_EQ(NamesBelow(planted), plantedForTheDialog); }
        if (!qts.isEmpty() && !c.superuser) {
            EXPECT_EQ(OwnerOf(qts + "/QtProject.conf"), account) << "the dialog's settings kept in the account's own";
        }
    }
}

namespace {

// Starts the built program with launcher from home and waits until it stops at
// the message of its start, which it tells once: false, with a failure, where
// it went past its start without one. Ended there.
bool StartsAndTellsAtTheStart(const QString& home, const QStringList& launcher) {
    FileEvents language(ProgramFilePath("English.Orvelline.exe.xml"));
    QProcess program;
    QFile::remove(AppPath() + "/Orvelline");  // copied anew at each start
    program.setWorkingDirectory(home);
    EXPECT_TRUE(LaunchBuiltProgram(program, std::nullopt, launcher));
    const std::optional<bool> told = StopsAtAMessage(program, language);
    program.kill();
    program.waitForFinished(kProcessWaitMs);
    EXPECT_TRUE(told.value_or(true)) << "the start went on without a message";
    return told.value_or(false);
}

// The launcher that starts what follows it as the account, its home that of
// its record in the account list written to list (a third account's, theirs,
// there too), in environment.
QStringList AsTheAccountWithItsHome(const QString& home, const QString& theirs, const QString& list,
                                    const QStringList& environment) {
    return WithMounts({AccountListWith(list, {{kTheAccount, home}, {kTheirs, theirs}})}) +
           AsUser(kTheAccount, "--clear-groups",
                  QStringList{"--unset=XDG_CONFIG_HOME", "--unset=XDG_CACHE_HOME", "HOME=" + home,
                              "TMPDIR=" + home + "-temporary", "XDG_RUNTIME_DIR=" + home} +
                      environment);
}

// Another account that puts a link at link to target, again each time it is
// gone, until it is killed: in a process of its own with that user id. Its
// process id once it has begun; -1 when it could not.
pid_t StartReplanter(uid_t account, const QString& target, const QString& link) {
    const QByteArray to = QFile::encodeName(target), at = QFile::encodeName(link);
    return StartChild([&](int ready) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(account) != 0 || ::setuid(account) != 0 ||
            ::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::write(ready, "r", 1) != 1)
            return;
        for (;;) ::symlink(to.constData(), at.constData());
    });
}

// A font file of the system's, for an account to keep one of its own; empty where the system has none.
QString AnyFont() {
    QDirIterator fonts("/usr/share/fonts", {"*.ttf"}, QDir::Files, QDirIterator::Subdirectories);
    return fonts.hasNext() ? fonts.next() : QString();
}

}  // namespace

// The account starts the built program with $XDG_CACHE_HOME and $XDG_DATA_HOME
// in folders all may write, where another account keeps putting a link to the
// account's notes in place of the cache fontconfig writes for the account's
// own fonts, and keeps fonts of its own: start after start, the process (Qt
// and fontconfig in it) neither writes through the link nor reads the other
// account's fonts, keeps its caches in the account's own cache folder, and
// tells so at the start.
TEST_F(AccountSettingsTest, TheBuiltProgramKeepsItsCachesAndDataOutOfFoldersOthersMayChange) {
    if (const std::optional<std::string> why = NoOtherAccounts()) GTEST_SKIP() << *why;
    const QString font = AnyFont();
    if (font.isEmpty()) GTEST_SKIP() << "the system has no font for the account to keep one of its own";
    ShareProgramFolder();
    CopyProgramData(QString());  // before the watch on the language file
    const QString folder = AppPath() + "/caches", home = folder + "/home", theirs = folder + "/theirs";
    const QString cache = folder + "/cache", data = folder + "/data", notes = home + "/notes.txt";
    for (const QString& made : {home, home + "-temporary"}) ASSERT_TRUE(MakeHome(made, kTheAccount));
    for (const QString& shared : {cache, data}) MakeFolderOfTheSuperuser(shared, 01777);
    for (const QString& theirsMade : {theirs, cache + "/fontconfig", data + "/fonts"}) {
        ASSERT_TRUE(MakeTestFolder(theirsMade));
        ASSERT_TRUE(GiveTo(theirsMade, kTheirs, 0777));
    }
    WriteTestFile(notes, "the account's notes\n");
    ASSERT_TRUE(GiveTo(notes, kTheAccount, 0644));
    const QString ownFonts = home + "/.fonts", theirFont = data + "/fonts/theirs.ttf";
    ASSERT_TRUE(MakeTestFolder(ownFonts) && GiveTo(ownFonts, kTheAccount, 0755));
    for (const auto& [copy, owner] : {std::pair{ownFonts + "/own.ttf", kTheAccount}, {theirFont, kTheirs}}) {
        ASSERT_TRUE(QFile::copy(font, copy));
        ASSERT_TRUE(GiveTo(copy, owner, 0644));
    }
    // fontconfig names the cache of a folder of fonts by the MD5 of the folder's name.
    const QString cacheName =
        QCryptographicHash::hash(QFile::encodeName(ownFonts), QCryptographicHash::Md5).toHex() + "-le64.cache-8";
    const pid_t replanter = StartReplanter(kTheirs, notes, cache + "/fontconfig/" + cacheName + ".NEW");
    ASSERT_GT(replanter, 0) << "the other account could not begin";
    FileEvents notesEvents(notes), theirFontEvents(theirFont);
    const QStringList launcher =
        AsTheAccountWithItsHome(home, theirs, folder + "/passwd", {"XDG_CACHE_HOME=" + cache, "XDG_DATA_HOME=" + data});
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        EXPECT_TRUE(StartsAndTellsAtTheStart(home, launcher));
    }
    ::kill(replanter, SIGKILL);
    WaitForChild(replanter);
    EXPECT_EQ(notesEvents.Opened(), 0);
    EXPECT_EQ(theirFontEvents.Opened(), 0) << "the other account's font";
    EXPECT_EQ(ReadTestFile(notes), "the account's notes\n");
    EXPECT_TRUE(QFileInfo::exists(home + "/.cache/fontconfig/" + cacheName)) << "the caches in the account's own";
}

// The account's own configuration folder, fontconfig's configuration there,
// with one of Qt's own files another account's (the superuser's dialog
// settings, as a run under sudo leaves them, or another's logging rules): the
// built program's fontconfig reads its configuration there, Qt's file is never
// opened, and the start tells so.
TEST_F(AccountSettingsTest, TheBuiltProgramKeepsOnlyQtsFileOfAnotherAccountFromUse) {
    if (const std::optional<std::string> why = NoOtherAccounts()) GTEST_SKIP() << *why;
    ShareProgramFolder();
    CopyProgramData(QString());  // before the watch on the language file
    const struct {
        const char* name;  // Qt's file, in the configuration folder
        uid_t owner;
    } cases[] = {{"QtProject.conf", 0}, {"QtProject/qtlogging.ini", kTheirs}};
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = AppPath() + QString("/qts-file%1").arg(number++);
        const QString home = folder + "/home", configuration = home + "/.config";
        for (const QString& made : {home, home + "-temporary"}) ASSERT_TRUE(MakeHome(made, kTheAccount));
        const QString fonts = configuration + "/fontconfig/fonts.conf", qts = configuration + "/" + c.name;
        for (const QString& made : {QFileInfo(fonts).path(), configuration + "/QtProject"})
            ASSERT_TRUE(MakeTestFolder(made));
        WriteTestFile(fonts, "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
        WriteTestFile(qts, "[Rules]\n*.debug=true\n");
        for (const QString& own : {configuration, QFileInfo(fonts).path(), configuration + "/QtProject"})
            ASSERT_TRUE(GiveTo(own, kTheAccount, 0700));
        ASSERT_TRUE(GiveTo(fonts, kTheAccount, 0600));
        ASSERT_TRUE(GiveTo(qts, c.owner, 0644));
        FileEvents fontsEvents(fonts), qtsEvents(qts);
        EXPECT_TRUE(StartsAndTellsAtTheStart(home, AsTheAccountWithItsHome(home, folder, folder + "/passwd", {})));
        EXPECT_GT(fontsEvents.Opened(), 0) << "fontconfig's configuration";
        EXPECT_EQ(qtsEvents.Opened(), 0) << "Qt's file";
    }
}

// Folders that all may write in $XDG_CONFIG_DIRS, with Qt's logging rules in
// one, and in $XDG_DATA_DIRS: the built program reads nothing there, and tells
// so at its start; also where the account's own logging rules are ones others
// may write, which the start keeps from Qt while Qt reads its rules: the
// system's folders are judged by then.
TEST_F(AccountSettingsTest, TheBuiltProgramReadsNothingOfTheSystemsFoldersThatOthersMayChange) {
    CopyProgramData(QString());  // before the watch on the language file
    const QString open = AppPath() + "/open", rules = open + "/QtProject/qtlogging.ini";
    const QString configuration = AppPath() + "/config", ownRules = configuration + "/QtProject/qtlogging.ini";
    for (const QString& rulesFile : {rules, ownRules}) {
        ASSERT_TRUE(MakeTestFolder(QFileInfo(rulesFile).path()));
        WriteTestFile(rulesFile, "[Rules]\n*.debug=true\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(ownRules).constData(), 0666), 0);
    for (const QString& ownConfiguration : {QString(), configuration}) {
        SCOPED_TRACE(ownConfiguration.isEmpty() ? "the account's configuration folder" : "its rules others may write");
        FileEvents rulesEvents(rules), ownRulesEvents(ownRules);
        QStringList environment{"env", "XDG_CONFIG_DIRS=" + open + ":/etc/xdg",
                                "XDG_DATA_DIRS=" + open + ":/usr/share"};
        if (!ownConfiguration.isEmpty()) environment << "XDG_CONFIG_HOME=" + ownConfiguration;
        EXPECT_TRUE(StartsAndTellsAtTheStart(AppPath(), environment));
        EXPECT_EQ(rulesEvents.Opened(), 0);
        EXPECT_EQ(ownRulesEvents.Opened(), 0);
    }
}

namespace {

// What the process is not given at the start of the account's copy, and what it tells.
struct FoldersNotGiven {
    const char* what;
    // Makes the case in the first copy, given the account's home and the
    // case's folder; the environment the account starts in.
    std::function<QStringList(const QString& home, const QString& folder)> prepare;
    // The start's one box, given the home and the case's folder.
    std::function<QString(const QString& home, const QString& folder)> told;
    // What the process was given instead, given the home: the folders of the
    // variables it names, where each is looked at after the start.
    std::function<QMap<QString, QString>(const QString& home)> given;
    bool ownSettingsRead = true;  // the account's own settings file read, else refused
    QMap<gid_t, QStringList> groups = {};
    // A file that neither the start nor a file dialog opens, given the home; none where empty.
    std::function<QString(const QString& home)> unopened = [](const QString&) { return QString(); };
};

// Where the account's settings file is there, its own, asking for no rulers.
void PlaceOwnSettings(const QString& configuration) {
    const QString own = SettingsFileIn(configuration);
    ASSERT_TRUE(MakeTestFolder(QFileInfo(own).path()));
    for (const QString& folder : {configuration, QFileInfo(own).path()}) ASSERT_TRUE(GiveTo(folder, kTheAccount, 0700));
    WriteTestFile(own, "[General]\nShowRulers=0\n");
    ASSERT_TRUE(GiveTo(own, kTheAccount, 0600));
}

QString NotGiven(const QString& folder, const QString& why) {
    return "The program and the libraries it uses neither read nor write in the folder:\n" + folder + "\n\n" + why;
}

QString OthersChange(const QString& folder) { return "Other accounts may change the folder:\n" + folder; }

const QString kNotPrivate = "A runtime folder must be a folder of this account's own, open to it alone (mode 0700).";

// Reads a setting as GSettings reads it through dconf, as the GTK theme of the
// process does: dconf opens a flag of its own in the runtime folder for
// writing. Nothing where dconf is not installed.
void ReadADconfSetting() {
    QLibrary dconf("dconf", 1);
    const auto clientNew = reinterpret_cast<void* (*)()>(dconf.resolve("dconf_client_new"));
    const auto read = reinterpret_cast<void* (*)(void*, const char*)>(dconf.resolve("dconf_client_read"));
    if (clientNew && read) read(clientNew(), "/org/gnome/desktop/interface/font-name");
}

const FoldersNotGiven kFoldersNotGiven[] = {
    {"the cache and data folders all may write, and the default of the data folder the account's that all may write",
     [](const QString& home, const QString& folder) {
         PlaceOwnSettings(home + "/.config");
         for (const char* open : {"/cache", "/data"}) MakeFolderOfTheSuperuser(folder + open, 01777);
         EXPECT_TRUE(MakeTestFolder(home + "/.local/share"));
         EXPECT_TRUE(GiveTo(home + "/.local", kTheAccount, 0777));
         return QStringList{"XDG_CACHE_HOME=" + folder + "/cache", "XDG_DATA_HOME=" + folder + "/data"};
     },
     [](const QString& home, const QString& folder) {
         return NotGiven(folder + "/cache", OthersChange(folder + "/cache")) +
                "\n\nThey use this folder of the account's instead:\n" + home + "/.cache\n\n" +
                NotGiven(folder + "/data", OthersChange(folder + "/data")) + "\n\n" +
                NotGiven(home + "/.local/share", OthersChange(home + "/.local")) + "\n\n" +
                NotGiven(home + "/.local/state", OthersChange(home + "/.local")) +
                "\n\nMake it writable by this account alone:\nchmod go-w '" + home + "/.local'";
     },
     [](const QString& home) {
         return QMap<QString, QString>{
             {"XDG_CACHE_HOME", home + "/.cache"}, {"XDG_DATA_HOME", "/dev/null"}, {"XDG_STATE_HOME", "/dev/null"}};
     }},
    {"the cache folder a file",
     [](const QString& home, const QString&) {
         PlaceOwnSettings(home + "/.config");
         WriteTestFile(home + "/cachefile.txt", "the account's");
         EXPECT_TRUE(GiveTo(home + "/cachefile.txt", kTheAccount, 0600));
         return QStringList{"XDG_CACHE_HOME=" + home + "/cachefile.txt"};
     },
     [](const QString& home, const QString&) {
         return NotGiven(home + "/cachefile.txt", "What stands there is not a folder:\n" + home + "/cachefile.txt") +
                "\n\nThey use this folder of the account's instead:\n" + home + "/.cache";
     },
     [](const QString& home) {
         return QMap<QString, QString>{{"XDG_CACHE_HOME", home + "/.cache"}};
     }},
    {"the runtime folder all may write, where another account put a link to the account's notes in place of "
     "dconf's flag",
     [](const QString& home, const QString& folder) {
         PlaceOwnSettings(home + "/.config");
         MakeFolderOfTheSuperuser(folder + "/runtime", 01777);
         PlaceLink(home + "/notes.txt", folder + "/runtime/dconf/user", kTheirs);
         EXPECT_TRUE(GiveTo(folder + "/runtime/dconf", kTheirs, 0755));
         return QStringList{"XDG_RUNTIME_DIR=" + folder + "/runtime"};
     },
     [](const QString&, const QString& folder) {
         return NotGiven(folder + "/runtime", OthersChange(folder + "/runtime"));
     },
     [](const QString&) {
         return QMap<QString, QString>{{"XDG_RUNTIME_DIR", QString()}};
     },
     true,
     {},
     [](const QString& home) { return home + "/notes.txt"; }},
    {"the runtime folder the account's own, open to others' reading",
     [](const QString& home, const QString&) {
         PlaceOwnSettings(home + "/.config");
         EXPECT_TRUE(MakeTestFolder(home + "/runtime"));
         EXPECT_TRUE(GiveTo(home + "/runtime", kTheAccount, 0755));
         return QStringList{"XDG_RUNTIME_DIR=" + home + "/runtime"};
     },
     [](const QString& home, const QString&) { return NotGiven(home + "/runtime", kNotPrivate); },
     [](const QString&) {
         return QMap<QString, QString>{{"XDG_RUNTIME_DIR", QString()}};
     }},
    {"Qt's dialog settings the superuser's, in the account's own configuration folder",
     [](const QString& home, const QString&) {
         PlaceOwnSettings(home + "/.config");
         WriteTestFile(home + "/.config/QtProject.conf", "[FileDialog]\n");
         EXPECT_TRUE(GiveTo(home + "/.config/QtProject.conf", 0, 0644));
         return QStringList();
     },
     [](const QString& home, const QString&) {
         return "Qt neither reads nor writes its file:\n" + home +
                "/.config/QtProject.conf\n\nThe file belongs to another account.";
     },
     [](const QString&) {
         return QMap<QString, QString>{{"XDG_CONFIG_HOME", QString()}};
     },
     true,
     {},
     [](const QString& home) { return home + "/.config/QtProject.conf"; }},
    {"the configuration folder and the settings' folder its group may write, the group holding another account",
     [](const QString& home, const QString&) {
         PlaceOwnSettings(home + "/.config");
         for (const QString& folder : {home + "/.config", home + "/.config/Orvelline"})
             GiveToGroup(folder, kTheAccount, kTheAccount, 02775);
         return QStringList();
     },
     [](const QString& home, const QString&) {
         const QString configuration = home + "/.config";
         return "The settings are not read from\n" + SettingsFileIn(configuration) + "\n\n" +
                OthersChange(configuration) + "\n" + OthersChange(configuration + "/Orvelline") +
                "\n\nThe program starts with its default settings, and keeps no change of them.\n\n" +
                NotGiven(configuration, OthersChange(configuration)) +
                "\n\nMake them writable by this account alone:\nchmod go-w '" + configuration + "' '" + configuration +
                "/Orvelline'";
     },
     [](const QString&) {
         return QMap<QString, QString>{{"XDG_CONFIG_HOME", "/dev/null"}};
     },
     false,
     {{gid_t(kTheAccount), {QString("account%1").arg(kTheirs)}}}},
};

}  // namespace

// The start of the account's copy where the process is not given folders of
// the account's (cache, data and state folders others may change, and their
// defaults too; a cache folder that is a file; a runtime folder all may
// write, where another account put a link in place of dconf's flag, or one of
// the account's that others may read; one of Qt's own files another
// account's; the configuration folder its group shares with another account):
// one box tells each folder or file not used and why, with the settings
// file's refusal where there is one,
// what is used instead, and the one command that mends every folder of the
// account's at fault; the account's own settings are read wherever they stay
// its own. Nothing is told again in the run.
TEST_F(AccountSettingsTest, TheStartTellsInOneBoxEachFolderItDoesNotUseAndWhatMendsThem) {
    if (IsSecondCopy()) {
        const FoldersNotGiven& c = kFoldersNotGiven[qEnvironmentVariableIntValue(kAccountCase)];
        GiveTheProcessTheAccountsFolders(AppPath());  // as the program's start does
        const QString home = AccountHome();
        Dialogs().ExpectMessage(c.told(home, QFileInfo(home).path()));
        const std::unique_ptr<Form1> form = Start();
        Dialogs().VerifyAllShown();
        ASSERT_EQ(Dialogs().Shown().size(), 1);
        EXPECT_EQ(Dialogs().Shown().first().text, c.told(home, QFileInfo(home).path())) << "the box whole";
        EXPECT_EQ(Settings().RulerSize == 0, c.ownSettingsRead) << "the account's own settings";
        const QMap<QString, QString> given = c.given(home);
        for (auto variable = given.begin(); variable != given.end(); ++variable)
            EXPECT_EQ(qEnvironmentVariable(variable.key().toLatin1().constData()), variable.value())
                << variable.key().toStdString();
        if (given.contains("XDG_CACHE_HOME")) {
            EXPECT_EQ(CacheFolder(), given["XDG_CACHE_HOME"]) << "where it builds";
        }
        QFileDialog(nullptr, "Open", QDir::homePath());  // which reads Qt's settings and writes them
        ReadADconfSetting();
        form->Item("mnuHelpOnTop")->trigger();  // a settings write
        EXPECT_TRUE(form->close());
        EXPECT_EQ(Dialogs().Shown().size(), 1) << "one box";
        return;
    }
    if (const std::optional<std::string> why = NoOtherAccounts()) GTEST_SKIP() << *why;
    if (!QLibrary("dconf", 1).load())
        std::cout << "[  SKIPPED ] no setting read through dconf, which is not installed (libdconf1)\n";
    ShareProgramFolder();
    WriteProgramFile("English.Orvelline.exe.xml", "<Language/>");
    int number = 0;
    for (const FoldersNotGiven& c : kFoldersNotGiven) {
        SCOPED_TRACE(c.what);
        const QString folder = AppPath() + QString("/not-given%1").arg(number), home = folder + "/home";
        for (const QString& made : {home, home + "-temporary"}) ASSERT_TRUE(MakeHome(made, kTheAccount));
        QList<QStringList> mounts{AccountListWith(folder + "/passwd", {{kTheAccount, home}})};
        if (!c.groups.isEmpty()) mounts << GroupListWith(folder + "/group", c.groups);
        const QStringList environment = c.prepare(home, folder);
        std::optional<FileEvents> unopened;
        if (const QString file = c.unopened(home); !file.isEmpty()) unopened.emplace(file);
        ExpectPassed(*StartSecondCopy(
            WithMounts(mounts) + AsUser(kTheAccount, "--clear-groups",
                                        QStringList{"--unset=XDG_CONFIG_HOME", "--unset=XDG_CACHE_HOME", "HOME=" + home,
                                                    "TMPDIR=" + home + "-temporary", "XDG_RUNTIME_DIR=" + home,
                                                    QString("%1=%2").arg(kAccountCase).arg(number)} +
                                            environment)));
        if (unopened) { EXPECT_EQ(unopened->Opened(), 0) << "neither read nor written"; }
        ++number;
    }
}
