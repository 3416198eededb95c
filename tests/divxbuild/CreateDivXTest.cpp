// The "Create DivX" command: the check and its question, the work folder and the
// muxer's copy in it, the step boxes, the overlay switch and how the command is
// reached.

#include "BuildFixture.h"

#include "divxbuild/CreateDivX.h"
#include "options/ToolPathDialog.h"
#include "platform/files.h"
#include "support/DamagedPictures.h"
#include "support/TestFiles.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <iostream>
#include <optional>
#include <QAction>
#include <QFileInfo>

namespace {

const QStringList kSteps = {"Befor check for errors", "After check for errors", "Before DivXMux",
                            "Before create overlays", "Before replace",         "Before create"};

class CreateDivXTest : public BuildTest {
protected:
    void SetUp() override {
        BuildTest::SetUp();
        WriteTestFile(AppPath() + "/DivXMux.exe", "#!/bin/sh\n");
        QFile::setPermissions(AppPath() + "/DivXMux.exe",
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    }

    // The build project with a title whose movie is missing, which the check reports.
    void OpenProjectWithErrors() {
        OpenBuildProject();
        QFile::remove(AppPath() + "/movie.avi");
    }

    QStringList Shown() const {
        QStringList texts;
        for (const DialogRequest& request : Dialogs().Shown()) texts << request.text;
        return texts;
    }

    // The build project whose menu 40 has the picture "pics\sky.jpg" as its
    // background, of which cli.exe is to make its menu video.
    void OpenProjectWithAPictureMenu() {
        ASSERT_TRUE(MakeTestFolder(AppPath() + "/pics"));
        ASSERT_TRUE(MakePictureFixture(AppPath() + "/pics/sky.jpg", 64, 48, qRgb(0, 0, 200)));
        QByteArray xml = BuildProject();
        xml.replace(R"(menus\menu2.avi)", R"(pics\sky.jpg)");
        OpenBuildProject(xml);
        Settings().checkFirst = false;
        Settings().MethodForPicToMenu = 1;
    }

    bool Built() const { return runs.contains(Work("FinalDivX.bat")); }
    static QStringList WorkFiles() { return QDir(WorkFolder()).entryList(QDir::Files); }
};

}  // namespace

TEST_F(CreateDivXTest, TheStepBoxesComeInTheirOrderAndOnlyWithTheDebugSwitch) {
    OpenBuildProject();
    Settings().ShowDebugMessage = true;
    for (const QString& step : kSteps) Dialogs().ExpectMessage(step);
    mnuCreateDivX_Click(*form);
    EXPECT_EQ(Shown(), kSteps);
    for (const DialogRequest& request : Dialogs().Shown()) EXPECT_EQ(request.title, "Orvelline");
    EXPECT_TRUE(Built());

    Settings().checkFirst = false;
    for (const QString& step : kSteps.mid(2)) Dialogs().ExpectMessage(step);
    mnuCreateDivX_Click(*form);
    EXPECT_EQ(Shown().mid(6), kSteps.mid(2)) << "no check, and neither of its boxes";

    Settings().ShowDebugMessage = false;
    runs.clear();
    mnuCreateDivX_Click(*form);
    EXPECT_EQ(Shown().size(), 10);
    EXPECT_TRUE(Built());
}

TEST_F(CreateDivXTest, ACheckWithErrorsAsksWhetherToGoOnAndNoLeavesEverythingAsItWas) {
    OpenProjectWithErrors();
    QDir(WorkFolder()).removeRecursively();
    Settings().ShowDebugMessage = true;
    Dialogs().ExpectMessage("Befor check for errors");
    Dialogs().ExpectMessage("movie.avi");
    Dialogs().ExpectMessage("There was errors while checking. Continue to create DivX?", vbNo);
    mnuCreateDivX_Click(*form);
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Dialogs().Shown().last().style, vbYesNo | vbDefaultButton2);
    EXPECT_FALSE(FolderExists(WorkFolder())) << "not even the work folder";
    EXPECT_TRUE(runs.isEmpty());

    Dialogs().ExpectMessage("Befor check for errors");
    Dialogs().ExpectMessage("movie.avi");
    Dialogs().ExpectMessage("There was errors while checking", vbYes);
    for (const QString& step : kSteps.mid(1)) Dialogs().ExpectMessage(step);
    mnuCreateDivX_Click(*form);
    EXPECT_TRUE(Built());
}

// The work folder's copy is always the program folder's muxer: a copy of an
// earlier muxer is refreshed, and one the program folder no longer holds serves
// no build.
TEST_F(CreateDivXTest, TheMuxerIsCopiedIntoTheWorkFolderAsTheProgramsAndMessage10WhenThereIsNone) {
    OpenBuildProject();
    QDir(WorkFolder()).removeRecursively();
    mnuCreateDivX_Click(*form);
    EXPECT_TRUE(Built());
    EXPECT_FALSE(FileExists(Work("DivXMux.exe"))) << "deleteTemp takes the copy too";

    Settings().deleteTemp = false;
    mnuCreateDivX_Click(*form);
    ASSERT_TRUE(FileExists(Work("DivXMux.exe")));
    EXPECT_TRUE(QFileInfo(Work("DivXMux.exe")).isExecutable());
    WriteTestFile(AppPath() + "/DivXMux.exe", "a newer muxer");
    mnuCreateDivX_Click(*form);
    EXPECT_EQ(ReadTestFile(Work("DivXMux.exe")), "a newer muxer") << "the copy of the earlier muxer is refreshed";
    QFile::remove(AppPath() + "/DivXMux.exe");
    const QString message10 =
        "File DivXMux.exe not found at program's folder. Please, place a copy at folder\r\n" + AppPath();
    for (const char* copy : {"left", "deleted"}) {
        SCOPED_TRACE(copy);
        runs.clear();
        Dialogs().ExpectMessage(message10);
        mnuCreateDivX_Click(*form);
        Dialogs().VerifyAllShown();
        EXPECT_TRUE(runs.isEmpty()) << "the work folder's copy serves no build without the program's muxer";
        QFile::remove(Work("DivXMux.exe"));
    }
}

// A program that is not the muxer is never run as it: a file put in the work
// folder as the muxer's copy is replaced by the program folder's muxer; one of
// the name in another letter case, which the batches' muxer lines would also
// reach, stops the build and stays as it was: here a file of the user's in the
// work folder.
TEST_F(CreateDivXTest, AProgramInTheMuxersPlaceIsNeverRun) {
    QFile::remove(AppPath() + "/DivXMux.exe");
    ASSERT_TRUE(QFile::copy(DIVXMUX_EXE, AppPath() + "/DivXMux.exe"));
    OpenBuildProject();
    SetRunAndWaitRecorder({});
    Settings().deleteTemp = false;  // the muxer's copy stays to be looked at
    const QString ran = AppPath() + "/ran";
    const QByteArray program = "#!/bin/sh\necho \"$0\" >>'" + QFile::encodeName(ran) + "'\n";
    const auto plant = [&](const QString& name) { WriteTestProgram(Work(name), program); };
    const QString output = AppPath() + "/project.divx";

    plant("DivXMux.exe");
    mnuCreateDivX_Click(*form);
    EXPECT_TRUE(FileExists(output)) << "built with the program's muxer";
    EXPECT_TRUE(ReadTestFile(Work("DivXMux.exe")) == ReadTestFile(DIVXMUX_EXE)) << "the copy is the muxer";

    for (const char* name : {"divxmux.exe", "DIVXMUX.EXE"}) {
        SCOPED_TRACE(name);
        plant(name);
        QFile::remove(output);
        Dialogs().ExpectMessage("The DivX file was not created.\r\nThe work folder holds " + QString(name) +
                                ", which the build would run as its muxer, but it is not the program's DivXMux.exe. "
                                "Move it out of " +
                                WorkFolder() + " and try again.");
        mnuCreateDivX_Click(*form);
        Dialogs().VerifyAllShown();
        EXPECT_FALSE(FileExists(output));
        EXPECT_EQ(ReadTestFile(Work(name)), program) << "the user's file stays";
        ASSERT_TRUE(QFile::remove(Work(name)));
    }
    ASSERT_TRUE(QFile::copy(DIVXMUX_EXE, Work("divxmux.exe")));
    mnuCreateDivX_Click(*form);
    EXPECT_TRUE(FileExists(output)) << "a copy of the muxer under that name is the muxer";
    EXPECT_FALSE(QFile::exists(ran)) << ReadTestFile(ran).toStdString();
}

// A file of the user's in place of the account's own work folder, where "tmp"
// is one too: the owner's work folder is then the account's own.
TEST_F(CreateDivXTest, AFileInPlaceOfTheWorkFolderEndsTheBuildWithTheSystemsReason) {
    OpenBuildProject();
    QDir(WorkFolder()).removeRecursively();
    WriteTestFile(AppPath() + "/tmp", "a file");
    const QString own = TestCacheHome() + "/Orvelline/tmp";
    ASSERT_TRUE(MakeTestFolder(QFileInfo(own).path()));
    WriteTestFile(own, "a file");
    Dialogs().ExpectMessage("The work folder cannot be made: " + own + "\r\n" + SystemErrorText(ENOTDIR));
    mnuCreateDivX_Click(*form);
    EXPECT_TRUE(runs.isEmpty());
}

// Something other than a file of the program's own where the builds' record
// goes stops the build at once, saying what is there, before the build writes
// anything; a named pipe holds nothing up, with a reader or without, and is
// given nothing. With it gone, the next build runs.
TEST_F(CreateDivXTest, ARecordThatIsNoFileOfItsOwnStopsTheBuildAtOnceWithWhatIsThere) {
    OpenBuildProject();
    Settings().checkFirst = false;
    const QString record = Work(".orvelline.build");
    const QString users = AppPath() + "/notes.txt";
    WriteTestFile(users, "the user's");
    const auto pipe = [&record] { ASSERT_EQ(::mkfifo(QFile::encodeName(record).constData(), 0600), 0); };
    const struct {
        const char* what;
        std::function<void()> make;
        bool reader;  // the pipe held open for reading meanwhile
        QString why;
    } cases[] = {
        {"a folder", [&record] { ASSERT_TRUE(MakeTestFolder(record)); }, false, SystemErrorText(EISDIR)},
        {"a link to a file of the user's", [&] { ASSERT_TRUE(QFile::link(users, record)); }, false, "Is a link"},
        {"a named pipe a reader holds", pipe, true, "Is a named pipe (FIFO)"},
        {"a named pipe", pipe, false, "Is a named pipe (FIFO)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const int reader = c.reader ? ::open(QFile::encodeName(record).constData(), O_RDONLY | O_NONBLOCK) : -1;
        runs.clear();
        Dialogs().ExpectMessage(
            "The DivX file was not created.\r\nThe build's record of its files cannot be written: " + record + "\r\n" +
            c.why);
        mnuCreateDivX_Click(*form);
        Dialogs().VerifyAllShown();
        EXPECT_TRUE(runs.isEmpty());
        EXPECT_EQ(WorkFiles(), QStringList()) << "nothing of the build written";
        EXPECT_EQ(ReadTestFile(users), "the user's");
        if (reader >= 0) {
            char told = 0;
            EXPECT_LE(::read(reader, &told, 1), 0) << "nothing written into the pipe";
            ::close(reader);
        }
        ASSERT_TRUE(QFile::remove(record) || QDir(record).removeRecursively());
    }
    mnuCreateDivX_Click(*form);
    EXPECT_TRUE(Built());
}

// A record that turns into a named pipe while the build runs stops it with the
// reason where the next file of the build is named, and the program goes on:
// the muxer's copy of the project (the menu files of an earlier build reused)
// or the overlays' batch.
TEST_F(CreateDivXTest, ARecordThatTurnsIntoAPipeDuringTheBuildStopsItWithTheReason) {
    OpenBuildProject();
    Settings().checkFirst = false;
    Settings().ShowDebugMessage = true;
    form->EnableItems(true);
    const QString record = Work(".orvelline.build");
    const struct {
        const char* next;
        bool reused;        // the overlay switch down, with an earlier build's menu files there
        QStringList steps;  // the step boxes up to the one at which the record is swapped
    } cases[] = {{"the project's copy", true, {"Before replace"}},
                 {"the overlays' batch", false, {"Before create overlays", "Before replace", "Before create"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        form->Toolbar1Button("NoCreateOverlays")->setChecked(c.reused);
        if (c.reused)
            for (const char* name : {"4_menu1.avi.divx", "44_menu2.avi.divx"})
                WriteTestFile(Work(name), "an earlier build's");
        runs.clear();
        Dialogs().AllowMessage("Before").AllowMessage("After");
        for (const QString& step : c.steps.first(c.steps.size() - 1)) Dialogs().ExpectMessage(step);
        Dialogs().ExpectMessage(c.steps.last(), [&record] {
            ASSERT_TRUE(QFile::remove(record));
            ASSERT_EQ(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);
        });
        Dialogs().ExpectMessage(
            "The DivX file was not created.\r\nThe build's record of its files cannot be written: " + record +
            "\r\nIs a named pipe (FIFO)");
        mnuCreateDivX_Click(*form);
        Dialogs().VerifyAllShown();
        EXPECT_TRUE(runs.isEmpty());
        QFile::remove(record);  // where the clean-up after the stop did not rewrite it
    }
}

// A work folder the disk cannot take more of ends the build with the file it
// could not write and the system's reason: the muxer's copy, the first highlight
// bitmap, or, with the menu files of an earlier build reused, the muxer's copy
// of the project.
TEST_F(CreateDivXTest, AFullWorkFolderEndsTheBuildWithTheFileAndTheSystemsReason) {
    OpenBuildProject();
    Settings().checkFirst = false;
    Settings().deleteTemp = false;
    form->EnableItems(true);
    const QString full = ": " + SystemErrorText(ENOSPC);
    const struct {
        const char* what;
        QStringList there;  // in the work folder before the disk is full
        QString file;       // the file that cannot be written
        bool copied;        // as a copy of the program folder's muxer
    } cases[] = {
        {"the muxer to copy", {}, "DivXMux.exe", true},
        {"a highlight bitmap", {"DivXMux.exe"}, "Orvelline_menu1.avi10_4_0.bmp", false},
        {"the project's copy", {"DivXMux.exe", "4_menu1.avi.divx", "44_menu2.avi.divx"}, "project.xml", false},
    };
    // The account's own work folder on a disk of its own, made as a build makes it: "tmp" is a file of the
    // user's, and the account's cache folder a small disk.
    QDir(WorkFolder()).removeRecursively();
    WriteTestFile(AppPath() + "/tmp", "the user's");
    ASSERT_TRUE(MakeTestFolder(TestCacheHome()));
    const std::optional<bool> ran = InFileSystemsOfThisThread({TestCacheHome()}, {"tmpfs", "size=64k,mode=0700"}, [&] {
        Dialogs().ExpectMessage("This account builds in a work folder of its own");
        HoldWorkFolder();
        Dialogs().VerifyAllShown();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            for (const QString& name : WorkFiles()) QFile::remove(Work(name));
            for (const QString& name : c.there) WriteTestFile(Work(name), "an earlier build's");
            form->Toolbar1Button("NoCreateOverlays")->setChecked(c.there.size() == 3);
            FillFileSystem(WorkFolder());
            Dialogs().ExpectMessage(
                (c.copied ? "Can not copy " + AppPath() + "/DivXMux.exe to " : "Can not write file ") + Work(c.file) +
                full);
            runs.clear();
            mnuCreateDivX_Click(*form);
            Dialogs().VerifyAllShown();
            EXPECT_TRUE(runs.isEmpty());
        }
        return true;
    });
    EXPECT_NE(ran, std::optional(false));
    if (!ran) std::cout << "[  SKIPPED ] full disk: no file system of a test's own can be made here\n";
}

TEST_F(CreateDivXTest, TheOverlaySwitchDownReusesTheMenuFilesOfAnEarlierBuildOnlyWhenAllAreThere) {
    OpenBuildProject();
    Settings().deleteTemp = false;
    Settings().deleteDivX = false;
    Settings().checkFirst = false;
    form->EnableItems(true);
    QAction* overlaySwitch = form->Toolbar1Button("NoCreateOverlays");
    overlaySwitch->setChecked(true);
    const QStringList overlaysMade{Work("DoOverlays.bat"), Work("FinalDivX.bat")};
    const struct {
        const char* what;
        QStringList menuFiles;  // what an earlier build left in the work folder
        bool enabled;
        QStringList runs;
    } cases[] = {
        {"no earlier build", {}, true, overlaysMade},
        {"one menu file gone", {"4_menu1.avi.divx"}, true, overlaysMade},
        {"all there", {"4_menu1.avi.divx", "44_menu2.avi.divx"}, true, {Work("FinalDivX.bat")}},
        {"pressed but disabled counts as up", {"4_menu1.avi.divx", "44_menu2.avi.divx"}, false, overlaysMade},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        QDir(WorkFolder()).removeRecursively();
        HoldWorkFolder();  // the work folder made as a build makes it
        for (const QString& name : test.menuFiles) WriteTestFile(Work(name), "an earlier build's");
        overlaySwitch->setEnabled(test.enabled);
        runs.clear();
        mnuCreateDivX_Click(*form);
        EXPECT_EQ(runs, test.runs);
        const bool reused = test.runs.size() == 1;
        EXPECT_EQ(QDir(WorkFolder()).entryList({"*.bmp"}).size(), reused ? 0 : 2) << "bitmaps with the overlays";
        EXPECT_TRUE(FileExists(Work("project.xml"))) << "the copy is written";
        if (reused) { EXPECT_EQ(WorkText("4_menu1.avi.divx"), "an earlier build's"); }
    }
}

TEST_F(CreateDivXTest, FileIDsThatAreNotPlainDigitsAreRefusedBeforeAnythingIsWritten) {
    // Each objectID with the references to it, as a hand-edited project may hold
    // them: the checks, which compare IDs as numbers, pass it.
    const struct {
        const char* element;
        QStringList attributes;  // that hold the objectID
        const char* id;
        const char* value;
        bool refused;
    } cases[] = {
        {"MediaSource", {"objectID", "mediaSourceID"}, "44", " 44 -q", true},
        {"MediaSource", {"objectID", "mediaSourceID"}, "44", "44&quot; -q &quot;", true},
        {"MediaSource", {"objectID", "mediaSourceID"}, "44", "044", false},
        {"MediaTrack", {"objectID", "backgroundVideoID"}, "45", "45 &amp; x", true},
        {"MediaTrack", {"objectID", "overlayID"}, "33", "+33", true},
        {"DivXMediaMenu", {"objectID", "menuID"}, "40", "40x", true},
        {"DivXMediaMenu", {"objectID", "menuID"}, "40", "40", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.value);
        QByteArray xml = BuildProject();
        for (const QString& attribute : test.attributes)
            xml.replace((attribute + "=\"" + test.id + "\"").toUtf8(),
                        (attribute + "=\"" + test.value + "\"").toUtf8());
        OpenBuildProject(xml);
        runs.clear();
        if (test.refused) {
            const QString shown = QString(test.value).replace("&quot;", "\"").replace("&amp;", "&").trimmed();
            Dialogs().ExpectMessage(
                QString("The %1 element with the objectID \"%2\" cannot name the files of the build")
                    .arg(test.element, shown));
        }
        mnuCreateDivX_Click(*form);
        Dialogs().VerifyAllShown();
        if (test.refused) {
            EXPECT_TRUE(runs.isEmpty());
            EXPECT_EQ(WorkFiles(), QStringList{"DivXMux.exe"}) << "nothing written but the muxer's copy";
        } else {
            EXPECT_TRUE(Built());
        }
        QDir(WorkFolder()).removeRecursively();
    }
}

TEST_F(CreateDivXTest, AProjectFolderOrNameHoldingADoubleQuoteIsRefusedAtTheStart) {
    OpenBuildProject();
    Settings().checkFirst = false;
    Settings().ShowDebugMessage = true;
    const QString folder = AppPath() + "/My \"Disc\"";
    ASSERT_TRUE(MakeTestFolder(folder));
    const struct {
        QString project;
        QString message;
    } cases[] = {
        {folder + "/project.xml",
         "The project folder " + folder +
             " holds a double quote or a control character, which a command line cannot carry. Rename the folder"},
        {AppPath() + "/My \"Disc\".xml", "The project's file name My \"Disc\".xml holds a double quote"},
        {AppPath() + "/Disc\t2.xml", "The project's file name Disc\t2.xml holds"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.project.toStdString());
        Shared().ProjectPath = test.project;
        Dialogs().ExpectMessage("Before DivXMux");
        Dialogs().ExpectMessage(test.message);  // and no step box of a stage
        mnuCreateDivX_Click(*form);
        Dialogs().VerifyAllShown();
        EXPECT_TRUE(runs.isEmpty());
        EXPECT_EQ(WorkFiles(), QStringList{"DivXMux.exe"}) << "nothing written but the muxer's copy";
    }
}

// A project in a folder named with a backslash builds from where its folder
// is; a "\" its file stores in a location separates folders, as it reads.
TEST_F(CreateDivXTest, AProjectInAFolderNamedWithABackslashBuildsFromThere) {
    Settings().checkFirst = false;
    const QString folder = AppPath() + "/d\\back";
    MakeMedia();
    ASSERT_TRUE(MakeTestFolder(folder + "/menus") && MakeTestFolder(folder + "/sub"));
    for (const QString file : {"menus/menu1.avi", "menus/menu2.avi"})
        ASSERT_TRUE(QFile::rename(AppPath() + "/" + file, folder + "/" + file));
    ASSERT_TRUE(QFile::rename(AppPath() + "/movie.avi", folder + "/sub/movie.avi"));
    ASSERT_TRUE(MakeTestFolder(AppPath() + "/d/back"));  // where "\" as a separator would lead
    QByteArray xml = BuildProject();
    ASSERT_TRUE(xml.contains(R"(location="movie.avi")"));
    OpenFile(*form, WriteProgramFile("d\\back/project.xml",
                                     xml.replace(R"(location="movie.avi")", R"(location="sub\movie.avi")")));
    mnuCreateDivX_Click(*form);
    Dialogs().VerifyAllShown();
    EXPECT_TRUE(runs.contains(Work("FinalDivX.bat")));
    EXPECT_EQ(QDir(AppPath() + "/d/back").entryList(QDir::Files), QStringList());
}

// A DivX file's name longer than a name may be (255 bytes) is refused before
// anything is built: at the start for the project's name, as it would be
// numbered; right after the save dialog for a name chosen there.
TEST_F(CreateDivXTest, AnOutputNameLongerThanANameMayBeIsRefusedBeforeAnythingIsBuilt) {
    OpenBuildProject();
    Settings().checkFirst = false;
    const QString p = AppPath() + "/";
    const QString fits(250, 'y');  // "<fits>.divx" is 255 bytes
    WriteTestFile(p + fits + ".divx", "an earlier build");
    const QString twoByte(126, QChar(0x0119));
    const QString hint = "\r\nSave the project under a shorter name.";
    const struct {
        const char* what;
        QString project;
        QString chosen;  // in the save dialog, when not empty
        QString output;
        QStringList runs;
    } cases[] = {
        {"a project name of 255 bytes", p + QString(251, 'x') + ".xml", "", p + QString(251, 'x') + ".divx", {}},
        {"a name that fits until it is numbered", p + fits + ".xml", "", p + fits + "_1.divx", {}},
        {"131 letters of two bytes", p + twoByte + ".xml", "", p + twoByte + ".divx", {}},
        {"a name chosen in the save dialog",
         p + "disc.xml",
         p + QString(252, 'z') + ".divx",
         p + QString(252, 'z') + ".divx",
         {Work("DoOverlays.bat")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shared().ProjectPath = c.project;
        Settings().NewDivXSaveToFolder = c.chosen.isEmpty() ? "1" : "2";
        if (!c.chosen.isEmpty()) {
            DialogAnswer chosen;
            chosen.accepted = true;
            chosen.files = {c.chosen};
            Dialogs().Expect(DialogKind::SaveFile, QString(), chosen);
        }
        const QString told = "The DivX file was not created.\r\nThe DivX file cannot take this name: " + c.output +
                             "\r\n" + SystemErrorText(ENAMETOOLONG) + (c.chosen.isEmpty() ? hint : QString());
        Dialogs().ExpectMessage(told);
        runs.clear();
        mnuCreateDivX_Click(*form);
        Dialogs().VerifyAllShown();
        EXPECT_EQ(Dialogs().Shown().last().text, told);
        EXPECT_EQ(runs, c.runs);
        if (c.runs.isEmpty()) { EXPECT_TRUE(WorkFiles().isEmpty()) << "nothing written"; }
    }
}

TEST_F(CreateDivXTest, FrameValuesThatAreNotWholeNumbersStopTheBuildAtItsFirstStep) {
    const struct {
        const char* from;
        const char* to;
        QString track;
    } cases[] = {
        {R"(objectID="11" mediaSourceID="9" trackID="00dc" startFrame="0")",
         R"(objectID="11" mediaSourceID="9" trackID="00dc" startFrame="0.")", "11 has startFrame \"0.\""},
        {R"(startFrame="1" endFrame="1")", R"(startFrame="1" endFrame="99x")", "33 has endFrame \"99x\""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.to);
        QByteArray xml = BuildProject();
        ASSERT_TRUE(xml.contains(test.from));
        OpenBuildProject(xml.replace(test.from, test.to));
        Dialogs().ExpectMessage("Not a whole frame number from 0 to 2147483647");
        Dialogs().ExpectMessage("There was errors while checking. Continue to create DivX?", vbYes);
        Dialogs().ExpectMessage("The MediaTrack " + test.track + ", which is not a whole frame number");
        mnuCreateDivX_Click(*form);
        Dialogs().VerifyAllShown();
        EXPECT_TRUE(runs.isEmpty());
        EXPECT_EQ(WorkFiles(), QStringList{"DivXMux.exe"});
    }
}

TEST_F(CreateDivXTest, HighlightsThatCannotBeDrawnEndTheBuildBeforeTheCopy) {
    const struct {
        const char* from;
        const char* to;
        QString told;
    } cases[] = {
        {"Position='0 0 0 0'", "Position='0 0 0'", "does not hold four numbers"},
        {R"(menus\menu1.avi)", R"(menus\gone.jpg)",
         "The DivX file was not created.\r\nThe frame size of the background of menu 10 cannot be read from " +
             AppPath() + "/menus/gone.jpg: " + SystemErrorText(ENOENT)},
    };
    Settings().checkFirst = false;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.to);
        QByteArray xml = BuildProject();
        OpenBuildProject(xml.replace(test.from, test.to));
        Dialogs().ExpectMessage(test.told);
        mnuCreateDivX_Click(*form);
        Dialogs().VerifyAllShown();
        EXPECT_FALSE(FileExists(Work("project.xml")));
        EXPECT_TRUE(runs.isEmpty());
    }
}

// A menu's background picture of which no menu video can be made (an encoder
// that fails, a picture gone or past the ceiling) ends the build with one box:
// that no DivX file was made, the picture, the menu that has it as its
// background and why, as the video maker tells it.
TEST_F(CreateDivXTest, APictureNoMenuVideoCanBeMadeOfEndsTheBuildWithOneBox) {
    ASSERT_TRUE(MakeTestFolder(AppPath() + "/pics"));
    QByteArray xml = BuildProject();
    xml.replace(R"(menus\menu2.avi)", R"(pics\sky.jpg)");
    OpenBuildProject(xml);
    Settings().checkFirst = false;
    Settings().MethodForPicToMenu = 1;
    Settings().cliPath = "/bin/true";
    const QString picture = AppPath() + "/pics/sky.jpg";
    const DamagedPicture large = PicturesPastTheCeiling().back();
    const struct {
        const char* what;
        std::optional<QByteArray> picture;  // the file's bytes, a picture of the fixtures where empty; none: gone
        QString why;
    } cases[] = {
        {"an encoder that fails", QByteArray(), "An error occurred whilst creating the AVI: cli.exe stopped"},
        {"a picture that is gone", std::nullopt,
         "An error occurred whilst creating the AVI: Can not read the picture " + picture + ": " +
             SystemErrorText(ENOENT)},
        {large.what, large.bytes,
         "An error occurred whilst creating the AVI: Can not read the picture " + picture + ": " + large.why},
    };
    runAnswer.error = "cli.exe stopped";
    runAnswer.ok = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(AppPath() + "/pics/sky.jpg");
        if (c.picture && c.picture->isEmpty()) {
            ASSERT_TRUE(MakePictureFixture(AppPath() + "/pics/sky.jpg", 64, 48, qRgb(0, 0, 200)));
        } else if (c.picture) {
            WriteTestFile(AppPath() + "/pics/sky.jpg", *c.picture);
        }
        const qsizetype shown = Dialogs().Shown().size();
        const QString told = "The DivX file was not created.\r\nNo menu video could be made of the picture " + picture +
                             "\r\nIs used as MediaSource in menu 40\r\n" + c.why;
        Dialogs().ExpectMessage(told);
        mnuCreateDivX_Click(*form);
        Dialogs().VerifyAllShown();
        ASSERT_EQ(Dialogs().Shown().size(), shown + 1) << "one box";
        EXPECT_TRUE(Dialogs().Shown().last().text.startsWith(told)) << Dialogs().Shown().last().text.toStdString();
        EXPECT_EQ(Dialogs().Shown().last().style, vbOKOnly | vbExclamation);
        EXPECT_FALSE(FileExists(Work("project.xml")));
        EXPECT_EQ(Project().GetPropertyInNode(Element(44), "location"), R"(pics\sky.jpg)");
    }
}

// With no file descriptor left when the menu video's picture is read, the box
// gives the system's reason, not that the picture is none.
TEST_F(CreateDivXTest, APictureReadWithNoFileDescriptorLeftIsToldWithTheSystemsReason) {
    OpenProjectWithAPictureMenu();
    Settings().cliPath = "/bin/true";
    Settings().ShowDebugMessage = true;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const auto restore = [&saved] { ::setrlimit(RLIMIT_NOFILE, &saved); };
    Dialogs().AllowMessage("Before").AllowMessage("After");
    Dialogs().ExpectMessage("Before create avi", [&saved] {
        // Every descriptor from the lowest free one on is beyond the limit.
        rlimit none = saved;
        none.rlim_cur = rlim_t(::fcntl(0, F_DUPFD_CLOEXEC, 0));
        ::close(int(none.rlim_cur));
        ::setrlimit(RLIMIT_NOFILE, &none);
    });
    Dialogs().ExpectMessage("An error occurred whilst creating the AVI: Can not read the picture " + AppPath() +
                                "/pics/sky.jpg: " + SystemErrorText(EMFILE),
                            restore);
    mnuCreateDivX_Click(*form);
    restore();
    Dialogs().VerifyAllShown();
}

// Cancel where the encoder of a picture's menu video is asked for ends the
// build as a cancel, told once.
TEST_F(CreateDivXTest, CancellingTheEncodersLocationCancelsTheBuild) {
    OpenProjectWithAPictureMenu();
    Settings().DonNotInvolveCliExe = false;
    Settings().cliPath = AppPath() + "/gone/cli.exe";
    Dialogs().ExpectWindow("frmCliPath",
                           [](QDialog& dialog) { static_cast<ToolPathDialog&>(dialog).CancelButton->click(); });
    Dialogs().ExpectMessage("Create DivX was cancelled.");
    mnuCreateDivX_Click(*form);
    Dialogs().VerifyAllShown();
    ASSERT_EQ(Dialogs().Shown().size(), 2) << "the encoder's dialog, then one box";
    EXPECT_EQ(Dialogs().Shown().last().text, "Create DivX was cancelled.");
    EXPECT_EQ(Dialogs().Shown().last().style, vbOKOnly);
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_FALSE(FileExists(Work("project.xml")));
    EXPECT_EQ(Project().GetPropertyInNode(Element(44), "location"), R"(pics\sky.jpg)");
}

TEST_F(CreateDivXTest, TheMenuItemF12AndTheToolbarButtonRunTheBuild) {
    OpenBuildProject();
    form->EnableItems(true);
    QAction* item = form->Item("mnuCreateDivX");
    EXPECT_EQ(item->shortcut(), QKeySequence("F12"));
    item->trigger();
    EXPECT_TRUE(Built());
    runs.clear();
    form->Toolbar1_ButtonClick(form->Toolbar1Button("DivX"));
    EXPECT_TRUE(Built());
    runs.clear();
    form->Toolbar1_ButtonClick(form->Toolbar1Button("NoCreateOverlays"));
    EXPECT_TRUE(runs.isEmpty());
}

// A program folder the build cannot name stops it before any bitmap, menu
// file or copy of the project is made: one that no command line can carry, and
// one whose work folder the project copy cannot name by its path as a location
// (a "\" in it), as it names the menu videos there.
TEST_F(CreateDivXTest, AProgramFolderTheBuildCannotNameStopsTheBuild) {
    const QString root = AppPath();
    const struct {
        const char* name;
        QString before, after;  // the folder in the message
    } cases[] = {
        {"Program \"Files\"", "The program folder ", " holds a double quote or a control character"},
        {"Program\\Files",
         "The DivX file was not created.\r\nA project file reads \"\\\" in a location as a separator of folders, so it "
         "cannot name this file, whose path holds that character:\n",
         "/tmp\nRename the folder or the file to a name without \"\\\", or move the file, and try again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = root + "/" + c.name;
        ASSERT_TRUE(MakeTestFolder(folder));
        ASSERT_TRUE(QFile::copy(root + "/DivXMux.exe", folder + "/DivXMux.exe"));
        SetAppPathForTests(folder);
        OpenBuildProject();
        Settings().checkFirst = false;
        runs.clear();
        Dialogs().ExpectMessage(c.before + folder + c.after);
        mnuCreateDivX_Click(*form);
        Dialogs().VerifyAllShown();
        EXPECT_TRUE(runs.isEmpty());
        EXPECT_EQ(QDir(folder + "/tmp").entryList(QDir::Files), QStringList{"DivXMux.exe"}) << "only the muxer's copy";
    }
}
