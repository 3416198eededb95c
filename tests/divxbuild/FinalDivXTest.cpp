// The final file: "FinalDivX.bat" byte for byte, how the output is named, how
// the run is judged, what is opened and what the clean-up leaves.

#include "BuildFixture.h"

#include "canvas/CanvasState.h"
#include "divxbuild/CreateDivX.h"
#include "divxbuild/FinalDivX.h"
#include "divxbuild/HighlightBitmaps.h"
#include "divxbuild/MuxerProjectCopy.h"
#include "platform/files.h"
#include "support/DesktopWithoutOpener.h"
#include "support/FailingOpener.h"

#include <functional>
#include <iostream>
#include <map>
#include <QAction>
#include <QDirIterator>

namespace {

class FinalDivXTest : public BuildTest {
protected:
    // Output naming with the project at projectPath (made, in a folder that exists).
    QString Output(const QString& projectPath) {
        Shared().ProjectPath = projectPath;
        std::optional<QString> output = ChooseOutputFile(*form);
        return output.value_or("<none>");
    }

    static DialogAnswer Chosen(const QString& path) {
        DialogAnswer answer;
        answer.accepted = true;
        answer.files = {path};
        return answer;
    }

    static QStringList WorkFiles() { return QDir(WorkFolder()).entryList(QDir::Files, QDir::Name); }

    // Builds run by the stand-ins from now on; where fails, the muxer leaves
    // its complaint in log, and the final run fails with it.
    void BuildsThatFail(bool fails, const QString& log) {
        SetRunAndWaitRecorder([this, fails, log](const QString& commandLine, WindowStyle) {
            WriteOutputs(commandLine);
            if (fails && commandLine.endsWith("FinalDivX.bat")) WriteTestFile(log, "dangling reference\n");
            return Succeeded();
        });
    }

    // Every file below folder, hidden ones too, with its bytes.
    static std::map<QString, QByteArray> FilesBelow(const QString& folder) {
        std::map<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files[path] = ReadTestFile(path);
        }
        return files;
    }

    // Runs body with folder (there) taking no new file, given the system's
    // reason: a folder nobody may write, where the system holds this user to
    // that (all but root), else a file system of its own made read-only. False
    // where neither can be made here.
    static bool WithFolderTakingNoFiles(const QString& folder, const std::function<void(const QString&)>& body) {
        if (::geteuid() != 0) {
            const QFile::Permissions before = QFile::permissions(folder);
            EXPECT_TRUE(QFile::setPermissions(folder, kNobodyWrites));
            body(SystemErrorText(EACCES));
            QFile::setPermissions(folder, before);
            return true;
        }
        return InSmallFileSystemOfThisThread(folder,
                                             [&] {
                                                 if (!RemountReadOnly(folder)) return false;
                                                 body(SystemErrorText(EROFS));
                                                 return true;
                                             })
            .value_or(false);
    }

    static constexpr QFile::Permissions kNobodyWrites =
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

    // The whole build after the check, as the command runs it.
    void Build() {
        ASSERT_TRUE(CreateOverlays(*form));
        ASSERT_TRUE(ReplaceAviNamesForOverlaysSaveAndReverse(*form));
        CreateDivXwithOverlays(*form);
    }
};

}  // namespace

TEST_F(FinalDivXTest, TheBatchRunsTheMuxerOverTheCopyFromTheProjectsFolder) {
    OpenBuildProject();
    const QByteArray head =
        "ECHO OFF\r\n"
        "ECHO *************************\r\n"
        "ECHO ** Creating final DivX **\r\n"
        "ECHO *************************\r\n"
        "ECHO ON\r\n";
    const QString p = AppPath();
    const struct {
        QString project;
        bool pause;
        QString lines;  // lines 6 to the end
    } cases[] = {
        {p + "/MyDisc.xml", true,
         "\r\ncd \"" + p + "\"\r\n\"" + p + "/tmp/divxmux.exe\" -x \"" + p + "/tmp/MyDisc.xml\" -t \"" + p +
             "/tmp\" -o \"" + p + "/out.divx\"\r\npause\r\n"},
        {p + "/MyDisc.xml", false,
         "\r\ncd \"" + p + "\"\r\n\"" + p + "/tmp/divxmux.exe\" -x \"" + p + "/tmp/MyDisc.xml\" -t \"" + p +
             "/tmp\" -o \"" + p + "/out.divx\"\r\n\r\n"},
        {"D:/Discs/MyDisc.xml", false,
         "D:\r\ncd \"D:/Discs\"\r\n\"" + p + "/tmp/divxmux.exe\" -x \"" + p + "/tmp/MyDisc.xml\" -t \"" + p +
             "/tmp\" -o \"" + p + "/out.divx\"\r\n\r\n"},
        {"MyDisc.xml", false,
         "\r\ncd \"" + p + "\"\r\n\"" + p + "/tmp/divxmux.exe\" -x \"" + p + "/tmp/MyDisc.xml\" -t \"" + p +
             "/tmp\" -o \"" + p + "/out.divx\"\r\n\r\n"},
    };
    for (const auto& test : cases) {
        Shared().ProjectPath = test.project;
        Settings().addPauseDivX = test.pause;
        EXPECT_EQ(CrLfText(FinalDivXLines(p + "/out.divx")), head + test.lines.toUtf8()) << test.project.toStdString();
    }
}

TEST_F(FinalDivXTest, TheOutputIsNamedBesideTheProjectInAFolderOrInTheSaveDialog) {
    const QString p = AppPath();
    QDir().mkpath(p + "/Out");
    QDir().mkpath(p + "/b.c");
    EXPECT_EQ(Output(p + "/MyDisc.xml"), p + "/MyDisc.divx");
    WriteTestFile(p + "/MyDisc.divx", "old");
    EXPECT_EQ(Output(p + "/MyDisc.xml"), p + "/MyDisc_1.divx");
    WriteTestFile(p + "/MyDisc_1.divx", "old");
    QDir().mkpath(p + "/MyDisc_2.divx");
    EXPECT_EQ(Output(p + "/MyDisc.xml"), p + "/MyDisc_3.divx") << "a folder of the name takes it too";
    ASSERT_TRUE(QFile::link(p + "/nowhere/MyDisc.divx", p + "/MyDisc_3.divx"));
    EXPECT_EQ(Output(p + "/MyDisc.xml"), p + "/MyDisc_4.divx") << "and a link that leads nowhere";
    EXPECT_EQ(Output(p + "/b.c/disc"), p + "/b.c/disc.divx") << "cut at the file name's last dot only";
    EXPECT_EQ(Output(p + "/film.avi.xml"), p + "/film.avi.divx");

    Settings().NewDivXSaveToFolder = p + "/Out";
    EXPECT_EQ(Output(p + "/MyDisc.xml"), p + "/Out/MyDisc.divx");

    Settings().NewDivXSaveToFolder = p + "/Gone";
    Dialogs().ExpectMessage("The folder " + p + "/Gone for the DivX file does not exist.");
    CreateDivXwithOverlays(*form);  // no project: nothing at all
    Shared().ProjectLoaded = true;
    Shared().ProjectPath = p + "/MyDisc.xml";
    HoldWorkFolder();  // the work folder made as a build makes it
    CreateDivXwithOverlays(*form);
    Dialogs().VerifyAllShown();
    EXPECT_EQ(runs, QStringList{Work("DoOverlays.bat")}) << "no final run";

    Settings().NewDivXSaveToFolder = "2";
    Settings().LastFolderUsed = p + "/Out";
    Dialogs().Expect(DialogKind::SaveFile, QString(), Chosen(p + "/film.avi"));
    EXPECT_EQ(Output(p + "/MyDisc.xml"), p + "/film.avi") << "used as chosen";
    const DialogRequest save = Dialogs().Shown().last();
    EXPECT_EQ(save.title, "Select the output DivX file");
    EXPECT_EQ(save.filter, "*.divx|*.divx");
    EXPECT_EQ(save.initDir, p + "/Out");
    EXPECT_EQ(save.defaultExt, "divx");
    EXPECT_TRUE(save.overwritePrompt);
    Dialogs().Expect(DialogKind::SaveFile, QString(), DialogAnswer());
    EXPECT_EQ(Output(p + "/MyDisc.xml"), "<none>");
    EXPECT_EQ(Settings().LastFolderUsed, p + "/Out");
}

// With replaceExistDivX the new file takes the name of an existing one, which
// stays as it was until the muxer has made the new file (see BuildRoadTest).
TEST_F(FinalDivXTest, AnExistingOutputGivesItsNameWhenAskedAndStaysUntilTheNewFileIsMade) {
    const QString p = AppPath();
    Settings().replaceExistDivX = true;
    WriteTestFile(p + "/MyDisc.divx", "old");
    EXPECT_EQ(Output(p + "/MyDisc.xml"), p + "/MyDisc.divx");
    EXPECT_EQ(ReadTestFile(p + "/MyDisc.divx"), "old");
    QDir().mkpath(p + "/Held.divx/inside");
    EXPECT_EQ(Output(p + "/Held.xml"), p + "/Held.divx") << "a folder of the name";
    EXPECT_TRUE(FolderExists(p + "/Held.divx/inside"));
}

// An output name that is a file the project uses, by any path that reaches it,
// stops the build before anything is deleted or run: a title's movie named like
// the project with replaceExistDivX, or a file chosen in the save dialog.
TEST_F(FinalDivXTest, AnOutputThatIsAFileTheProjectUsesStopsTheBuildBeforeAnythingIsTouched) {
    const QString p = AppPath();
    QByteArray xml = BuildProject();
    xml.replace(R"(location="movie.avi")", R"(location="project.divx")");
    MakeMedia();
    ASSERT_TRUE(QFile::rename(p + "/movie.avi", p + "/project.divx"));
    OpenProject(xml);
    HoldWorkFolder();  // the work folder made as a build makes it
    ASSERT_TRUE(QDir().mkpath(p + "/elsewhere"));
    ASSERT_TRUE(QFile::link(p + "/menus", p + "/elsewhere/mdir"));  // "../" after it leads to the project's folder
    const QString title = "Is used as MediaSource in title 6";
    const struct {
        const char* where;
        bool replace;
        QString chosen;  // in the save dialog
        QString told;
        QString user;
    } cases[] = {
        {"1", true, QString(), p + "/project.divx", title},
        {"2", false, p + "/project.divx", p + "/project.divx", title},
        {"2", false, p + "/elsewhere/mdir/../project.divx", p + "/elsewhere/mdir/../project.divx", title},
        {"2", false, p + "/elsewhere/mdir/menu2.avi", p + "/elsewhere/mdir/menu2.avi",
         "Is used as MediaSource in menu 40"},
        {"2", false, p + "/project.xml", p + "/project.xml", "Is the project file"},
    };
    const QByteArray movie = ReadTestFile(p + "/project.divx"), project = ReadTestFile(p + "/project.xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told.toStdString());
        Settings().NewDivXSaveToFolder = c.where;
        Settings().replaceExistDivX = c.replace;
        if (!c.chosen.isEmpty()) Dialogs().Expect(DialogKind::SaveFile, QString(), Chosen(c.chosen));
        Dialogs().ExpectMessage("The DivX file was not created.\r\nIts name is that of a file the project uses: " +
                                c.told + "\r\n" + c.user);
        runs.clear();
        Build();
        Dialogs().VerifyAllShown();
        EXPECT_EQ(runs, QStringList{Work("DoOverlays.bat")}) << "no final run";
        EXPECT_EQ(ReadTestFile(p + "/project.divx"), movie);
        EXPECT_EQ(ReadTestFile(p + "/project.xml"), project);
        EXPECT_TRUE(FileExists(p + "/menus/menu2.avi"));
    }
}

// The build writes its project copy into the work folder under the project
// file's name and deletes the folder's files when done: a project whose files lie
// there, by whatever path, is refused before anything is written, the file named
// with why; so is an output there, before the build where its folder is set.
TEST_F(FinalDivXTest, AProjectOrOutputInTheWorkFolderIsRefusedBeforeAnythingIsWritten) {
    HoldWorkFolder();  // the work folder made as a build makes it
    const QString p = AppPath(), tmp = WorkFolder();
    MakeMedia();
    ASSERT_TRUE(QDir().mkpath(tmp + "/sub"));
    ASSERT_TRUE(QFile::copy(p + "/movie.avi", tmp + "/movie.avi"));
    ASSERT_TRUE(QFile::copy(p + "/menus/menu2.avi", tmp + "/menu2.avi"));
    ASSERT_TRUE(QFile::link(tmp, p + "/work"));
    ASSERT_TRUE(QFile::link(tmp + "/movie.avi", p + "/movie-link.avi"));
    ASSERT_TRUE(QFile::link(tmp + "/sub", p + "/sub"));  // "sub/.." is the work folder
    const QString inFolder =
        "A file of the project lies in the work folder, whose files every build replaces and "
        "deletes: ";
    const struct {
        const char* what;
        QString project;  // opened by this path
        QString movie;    // title 6
        QString menu;     // menu 40
        QString outputFolder;
        QString told;
    } cases[] = {
        {"the project file", tmp + "/project.xml", p + "/movie.avi", p + "/menus/menu2.avi", "1",
         inFolder + tmp + "/project.xml\r\nIs the project file"},
        {"the project file through a linked folder", p + "/work/project.xml", p + "/movie.avi", p + "/menus/menu2.avi",
         "1", inFolder + p + "/work/project.xml\r\nIs the project file"},
        {"a link to a title's movie", p + "/project.xml", "movie-link.avi", p + "/menus/menu2.avi", "1",
         inFolder + p + "/movie-link.avi\r\nIs used as MediaSource in title 6"},
        {"a menu's background after a linked folder's \"..\"", p + "/project.xml", p + "/movie.avi", "sub/../menu2.avi",
         "1", inFolder + p + "/sub/../menu2.avi\r\nIs used as MediaSource in menu 40"},
        {"the output's folder", p + "/project.xml", p + "/movie.avi", p + "/menus/menu2.avi", p + "/work",
         "The output lies in the work folder, whose files every build deletes: " + p + "/work/project.divx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray xml = BuildProject();
        xml.replace(R"(location="movie.avi")", "location=\"" + c.movie.toUtf8() + '"');
        xml.replace(R"(location="menus\menu2.avi")", "location=\"" + c.menu.toUtf8() + '"');
        WriteTestFile(QFileInfo(QFileInfo(c.project).path()).canonicalFilePath() + "/project.xml", xml);
        OpenFile(*form, c.project);
        ASSERT_EQ(Shared().ProjectPath, c.project);
        Settings().NewDivXSaveToFolder = c.outputFolder;
        const std::map<QString, QByteArray> before = FilesBelow(p);
        runs.clear();
        Dialogs().ExpectMessage("The DivX file was not created.\r\n" + c.told);
        mnuCreateDivX_Click(*form);
        Dialogs().VerifyAllShown();
        EXPECT_TRUE(runs.isEmpty());
        EXPECT_EQ(FilesBelow(p), before) << "every file as it was, nothing made";
        QFile::remove(tmp + "/project.xml");
    }

    // An output chosen at the end of the build is refused there.
    Settings().NewDivXSaveToFolder = "2";
    Dialogs().Expect(DialogKind::SaveFile, QString(), Chosen(p + "/work/film.divx"));
    Dialogs().ExpectMessage(
        "The DivX file was not created.\r\nThe output lies in the work folder, whose files "
        "every build deletes: " +
        p + "/work/film.divx");
    runs.clear();
    Build();
    Dialogs().VerifyAllShown();
    EXPECT_EQ(runs, QStringList{Work("DoOverlays.bat")}) << "no final run";

    // So is one chosen in a folder that takes no new files, before the muxer meets it.
    ASSERT_TRUE(QDir().mkpath(p + "/locked"));
    const bool made = WithFolderTakingNoFiles(p + "/locked", [&](const QString& reason) {
        Dialogs().Expect(DialogKind::SaveFile, QString(), Chosen(p + "/locked/film.divx"));
        Dialogs().ExpectMessage(
            "The DivX file was not created.\r\nThe folder for the DivX file does not take new files: " + p +
            "/locked\r\n" + reason);
        runs.clear();
        Build();
        Dialogs().VerifyAllShown();
        EXPECT_EQ(runs, QStringList{Work("DoOverlays.bat")}) << "no final run";
    });
    if (!made) std::cout << "[  SKIPPED ] a folder that takes no new files: none can be made here\n";
}

// The folder the DivX file goes to (the project's own, beside which it is
// made, or the one the options name) gone, or there but taking no new files,
// stops the build before anything runs.
TEST_F(FinalDivXTest, AnOutputFolderGoneOrReadOnlyStopsTheBuildBeforeAnythingRuns) {
    const QString p = AppPath();
    MakeMedia();
    QByteArray xml = BuildProject();
    for (const char* location : {"movie.avi", R"(menus\menu1.avi)", R"(menus\menu2.avi)"})
        xml.replace("location=\"" + QByteArray(location) + '"',
                    "location=\"" + (p + '/' + QString(location).replace('\\', '/')).toUtf8() + '"');
    ASSERT_TRUE(QDir().mkpath(p + "/disc"));
    WriteTestFile(p + "/disc/project.xml", xml);
    OpenFile(*form, p + "/disc/project.xml");
    ASSERT_EQ(Shared().ProjectPath, p + "/disc/project.xml");
    ASSERT_TRUE(QDir(p + "/disc").removeRecursively());
    const struct {
        QString setting;
        QString folder;
        bool readOnly;  // there, taking no new files; else gone
    } cases[] = {
        {"1", p + "/disc", false},
        {p + "/Gone", p + "/Gone", false},
        {"1", p + "/disc", true},
        {p + "/Out", p + "/Out", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        Settings().NewDivXSaveToFolder = c.setting;
        const auto refused = [&](const QString& told) {
            const std::map<QString, QByteArray> before = FilesBelow(p);
            runs.clear();
            Dialogs().ExpectMessage("The DivX file was not created.\r\n" + told);
            mnuCreateDivX_Click(*form);
            Dialogs().VerifyAllShown();
            EXPECT_TRUE(runs.isEmpty());
            EXPECT_EQ(FilesBelow(p), before) << "nothing made";
        };
        if (!c.readOnly) {
            refused("The folder " + c.folder + " for the DivX file does not exist.");
            continue;
        }
        ASSERT_TRUE(QDir().mkpath(c.folder));
        const bool made = WithFolderTakingNoFiles(c.folder, [&](const QString& reason) {
            refused("The folder for the DivX file does not take new files: " + c.folder + "\r\n" + reason);
        });
        if (!made) std::cout << "[  SKIPPED ] a folder that takes no new files: none can be made here\n";
    }
}

// A folder nobody may write takes the DivX file where the system lets its
// user make files there, as it lets root, whether the options name it or the
// user chooses it: the build makes the file and opens it.
TEST_F(FinalDivXTest, AFolderNobodyMayWriteTakesTheDivXFileWhereTheSystemLetsItsUserThrough) {
    if (::geteuid() != 0) GTEST_SKIP() << "the system lets only root make files in a folder nobody may write";
    OpenBuildProject();
    WriteTestFile(AppPath() + "/DivXMux.exe", "the muxer the build copies to the work folder");
    const QString out = AppPath() + "/Out";
    ASSERT_TRUE(QDir().mkpath(out));
    ASSERT_TRUE(QFile::setPermissions(out, kNobodyWrites));
    const struct {
        QString setting;
        QString output;
    } cases[] = {{out, out + "/project.divx"}, {"2", out + "/film.divx"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        Settings().NewDivXSaveToFolder = c.setting;
        if (c.setting == "2") Dialogs().Expect(DialogKind::SaveFile, QString(), Chosen(c.output));
        runs.clear();
        opened.clear();
        mnuCreateDivX_Click(*form);
        Dialogs().VerifyAllShown();
        EXPECT_EQ(runs, QStringList({Work("DoOverlays.bat"), Work("FinalDivX.bat")}));
        EXPECT_TRUE(FileExists(c.output));
        EXPECT_EQ(opened, QStringList{c.output});
    }
}

TEST_F(FinalDivXTest, AGoodBuildOpensTheResultDeletesTheEmptyLogAndEmptiesTheWorkFolder) {
    OpenBuildProject();
    WriteTestFile(AppPath() + "/project.log", "from before");
    SetRunAndWaitRecorder([&](const QString& commandLine, WindowStyle style) {
        runs << commandLine;
        styles << style;
        WriteOutputs(commandLine);
        if (commandLine.endsWith("FinalDivX.bat")) {
            EXPECT_FALSE(FileExists(AppPath() + "/project.log")) << "an old log is deleted before the run";
            WriteTestFile(AppPath() + "/project.log", "");
            WriteTestFile(Work("FinalDivX.log"), "transcript");
        }
        return Succeeded();
    });
    Build();
    EXPECT_EQ(runs, QStringList({Work("DoOverlays.bat"), Work("FinalDivX.bat")}));
    EXPECT_EQ(styles, QList<WindowStyle>({WindowStyle::NormalFocus, WindowStyle::NormalFocus}));
    EXPECT_EQ(opened, QStringList{AppPath() + "/project.divx"});
    EXPECT_FALSE(FileExists(AppPath() + "/project.log")) << "an empty log is deleted";
    EXPECT_EQ(WorkFiles(), QStringList()) << "deleteTemp: every file of the build goes";

    Settings().RunDivX = false;
    opened.clear();
    Build();
    EXPECT_EQ(opened, QStringList());
}

// Where no program can open a file (no xdg-open on the user's PATH, or one
// the system cannot start), F12 with "Run the DivX file after creation" builds
// the file and then tells once what could not be opened and why; a build that
// fails tells it of its log in the one box of its failure.
TEST_F(FinalDivXTest, AFileNoProgramCanOpenIsToldOnceWithWhy) {
    OpenBuildProject();
    const QString log = AppPath() + "/project.log";
    for (const auto opener : {DesktopWithoutOpener::kNone, DesktopWithoutOpener::kNotAProgram}) {
        SCOPED_TRACE(opener);
        const DesktopWithoutOpener desktop(opener);
        for (const bool fails : {false, true}) {
            SCOPED_TRACE(fails ? "a failed build" : "a build");
            BuildsThatFail(fails, log);
            const qsizetype shownBefore = Dialogs().Shown().size();
            Dialogs().ExpectMessage(fails ? "Creating final DivX failed at line 8 of " + Work("FinalDivX.bat") +
                                                ":\r\nthe muxer reported: dangling reference\r\n\r\nThe log: " + log +
                                                "\r\n\r\n" + desktop.Told(log)
                                          : desktop.Told(AppPath() + "/project.divx"));
            Build();
            Dialogs().VerifyAllShown();
            EXPECT_EQ(Dialogs().Shown().size(), shownBefore + 1) << "told once";
            EXPECT_TRUE(FileExists(AppPath() + "/project.divx")) << "built";
            QFile::remove(AppPath() + "/project.divx");
            QFile::remove(log);
        }
    }
}

// Where the desktop's opener starts and then fails (xdg-utils' own opener
// where no program is set for the kind of file: it says so and exits 4; or a
// program it needs is missing: exit 3), F12 with "Run the DivX file after
// creation" tells once, as the opener ends, that the file could not be opened,
// why in the opener's own words, and what to do; so does a failed build of
// its log, after the box of its failure.
TEST_F(FinalDivXTest, AnOpenerThatFailsIsToldOnceWithItsWords) {
    OpenBuildProject();
    const QString log = AppPath() + "/project.log";
    const struct {
        const char* what;
        QByteArray lines;
        QString how;  // given what it opened
    } openers[] = {
        {"no method for the kind of file", "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 4",
         "xdg-open: no method available for opening '%1'\nIt ended with exit status 4. Opening it failed."},
        {"a program it needs missing", "exit 3",
         "It ended with exit status 3. A program it needs to open it could not be found."},
    };
    for (const auto& opener : openers) {
        SCOPED_TRACE(opener.what);
        const DesktopWithFailingOpener desktop(opener.lines);
        for (const bool fails : {false, true}) {
            SCOPED_TRACE(fails ? "a failed build" : "a build");
            BuildsThatFail(fails, log);
            const QString opened = fails ? log : AppPath() + "/project.divx";
            const qsizetype shownBefore = Dialogs().Shown().size();
            if (fails)
                Dialogs().ExpectMessage("Creating final DivX failed at line 8 of " + Work("FinalDivX.bat") +
                                        ":\r\nthe muxer reported: dangling reference\r\n\r\nThe log: " + log);
            Dialogs().ExpectMessage(DesktopWithFailingOpener::Told(
                opened, QString(opener.how).arg(QString::fromUtf8(DefaultHandlerUrl(opened).toEncoded()))));
            Build();
            EXPECT_TRUE(ShownOnceTheEventsRun(shownBefore + (fails ? 2 : 1)));
            Dialogs().VerifyAllShown();
            EXPECT_EQ(Dialogs().Shown().size(), shownBefore + (fails ? 2 : 1)) << "told once";
            QFile::remove(AppPath() + "/project.divx");
            QFile::remove(log);
        }
    }
}

TEST_F(FinalDivXTest, AFailedFinalRunIsToldAndItsLogOpenedNeverTheResult) {
    OpenBuildProject();
    const QString output = AppPath() + "/project.divx";
    const struct {
        RunResult run;
        const char* log;  // what the muxer leaves beside the output
        bool writesOutput;
        QString message;
        QString shown;
    } cases[] = {
        {Succeeded(), "dangling reference: MediaSource 4\n", true,
         "Creating final DivX failed at line 8 of " + Work("FinalDivX.bat") +
             ":\r\nthe muxer reported: dangling reference: MediaSource 4\r\n\r\nThe log: " + AppPath() + "/project.log",
         AppPath() + "/project.log"},
        {RunResult{false, 8, 1, "divxmux.exe", "divxmux.exe ended with exit code 1", Work("FinalDivX.log"),
                   "cannot write the log " + AppPath() + "/project.log",
                   "cannot write output: Operation not permitted"},
         nullptr, false,
         "failed at line 8 of " + Work("FinalDivX.bat") +
             ":\r\ndivxmux.exe ended with exit code 1: cannot write output: Operation not permitted",
         Work("FinalDivX.log")},
        {Succeeded(), nullptr, false,
         "failed at line 8 of " + Work("FinalDivX.bat") + ":\r\nno file was made: " + output, QString()},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.message.toStdString());
        SetRunAndWaitRecorder([&](const QString& commandLine, WindowStyle) {
            if (!commandLine.endsWith("FinalDivX.bat")) {
                WriteOutputs(commandLine);
                return Succeeded();
            }
            for (const char* name : {"DivXMux.LOG", "FinalDivX.log", "DoOverlays.log"}) WriteTestFile(Work(name), "x");
            if (test.log) WriteTestFile(AppPath() + "/project.log", test.log);
            if (test.writesOutput) WriteTestFile(output, "x");
            return test.run;
        });
        opened.clear();
        QFile::remove(output);
        Dialogs().ExpectMessage(test.message);
        Build();
        Dialogs().VerifyAllShown();
        EXPECT_EQ(opened, test.shown.isEmpty() ? QStringList() : QStringList{test.shown});
        QStringList kept{"DivXMux.LOG"};
        if (test.shown.startsWith(WorkFolder())) kept << "FinalDivX.log";
        EXPECT_EQ(WorkFiles(), kept) << "a failed build keeps the muxer's log and the log shown";
        QFile::remove(AppPath() + "/project.log");
    }
}

// The clean-up takes the build's files as the options say, and never a file
// the build did not make or use there, whatever its name.
TEST_F(FinalDivXTest, TheCleanUpFollowsTheOptions) {
    const QStringList users{"clip.divx", "notes.txt", "photo.bmp"};
    const struct {
        bool deleteTemp, deleteBmp, deleteDivX, failed;
        QStringList left;
    } cases[] = {
        {true, false, false, false, {}},
        {true, true, true, true, {"divxmux.log"}},
        {false, true, false, false, {"4_m.avi.divx", "DivXMux.exe", "divxmux.log", "linkerfile4.txt", "x.DIVX"}},
        {false, false, true, false, {"DivXMux.exe", "a.bmp", "b.BMP", "divxmux.log", "linkerfile4.txt"}},
        {false,
         false,
         false,
         true,
         {"4_m.avi.divx", "DivXMux.exe", "a.bmp", "b.BMP", "divxmux.log", "linkerfile4.txt", "x.DIVX"}},
    };
    for (const auto& test : cases) {
        HoldWorkFolder();  // the work folder made as a build makes it
        for (const char* name :
             {"a.bmp", "b.BMP", "4_m.avi.divx", "x.DIVX", "linkerfile4.txt", "DivXMux.exe", "divxmux.log"})
            WriteTestFile(BuildFile(name), "x");
        for (const QString& name : users) WriteTestFile(Work(name), "the user's");
        QDir().mkpath(Work("folder"));
        Settings().deleteTemp = test.deleteTemp;
        Settings().deleteBmp = test.deleteBmp;
        Settings().deleteDivX = test.deleteDivX;
        CleanWorkFolder(test.failed, QString(), form.get());
        QStringList left = test.left + users;
        left.sort();
        EXPECT_EQ(WorkFiles(), left);
        EXPECT_TRUE(FolderExists(Work("folder")));
        QDir(WorkFolder()).removeRecursively();
    }
}

TEST_F(FinalDivXTest, WithTheSwitchDownTheMenuFilesOfAnEarlierBuildAreUsed) {
    OpenBuildProject();
    Settings().deleteTemp = false;
    form->EnableItems(true);
    QAction* overlaySwitch = form->Toolbar1Button("NoCreateOverlays");
    ASSERT_TRUE(overlaySwitch->isEnabled());
    overlaySwitch->setChecked(true);
    WriteTestFile(Work("DoOverlays.bat"), "an earlier build's");
    for (const char* menuFile : {"4_menu1.avi.divx", "44_menu2.avi.divx"}) WriteTestFile(Work(menuFile), "x");
    ASSERT_TRUE(ReplaceAviNamesForOverlaysSaveAndReverse(*form));
    CreateDivXwithOverlays(*form);
    EXPECT_EQ(runs, QStringList{Work("FinalDivX.bat")});
    EXPECT_EQ(WorkText("DoOverlays.bat"), "an earlier build's");

    overlaySwitch->setEnabled(false);
    runs.clear();
    CreateDivXwithOverlays(*form);
    EXPECT_EQ(runs, QStringList({Work("DoOverlays.bat"), Work("FinalDivX.bat")}))
        << "pressed but disabled counts as up";
}

TEST_F(FinalDivXTest, TheLogOfAChosenNameIsTheNameWithItsExtensionReplaced) {
    OpenBuildProject();
    Settings().NewDivXSaveToFolder = "2";
    const QString film = AppPath() + "/film.avi";
    WriteTestFile(AppPath() + "/film.log", "an earlier run's");
    WriteTestFile(AppPath() + "/fil.log", "someone else's");
    SetRunAndWaitRecorder([&](const QString& commandLine, WindowStyle) {
        WriteOutputs(commandLine);
        if (commandLine.endsWith("FinalDivX.bat")) {
            EXPECT_FALSE(FileExists(AppPath() + "/film.log"));
            WriteTestFile(AppPath() + "/film.log", "cannot write output: film.avi\n");
        }
        return Succeeded();
    });
    Dialogs().Expect(DialogKind::SaveFile, QString(), Chosen(film));
    Dialogs().ExpectMessage("the muxer reported: cannot write output: film.avi");
    Build();
    EXPECT_EQ(opened, QStringList{AppPath() + "/film.log"});
    EXPECT_EQ(ReadTestFile(AppPath() + "/fil.log"), "someone else's");
}

TEST_F(FinalDivXTest, ABatchThatCannotBeWrittenStopsTheBuild) {
    OpenBuildProject();
    for (const char* batch : {"DoOverlays.bat", "FinalDivX.bat"}) {
        SCOPED_TRACE(batch);
        ASSERT_TRUE(QDir().mkpath(Work(batch)));
        runs.clear();
        Dialogs().ExpectMessage("Can not write file " + Work(batch) + ": " + SystemErrorText(EISDIR));
        Build();
        Dialogs().VerifyAllShown();
        EXPECT_FALSE(runs.contains(Work(batch)));
        EXPECT_FALSE(runs.contains(Work("FinalDivX.bat")));
        QDir(Work(batch)).removeRecursively();
    }
}
