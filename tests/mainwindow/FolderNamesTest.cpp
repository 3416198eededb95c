// Projects in folders named as Linux allows: a backslash or a line break in a
// folder's name. A path the system gives is used as it stands, a location a
// project stores is kept as it stands and read with "\" as a separator, and a
// location a project file could not read back is refused at once with a message
// naming the character.

#include "mainwindow/AutoSave.h"
#include "mainwindow/NewProject.h"
#include "mainwindow/ProjectChecks.h"
#include "media/AddTitle.h"
#include "project/MediaSources.h"
#include "project/ProjectWindowFixture.h"
#include "project/TreeViewToXml.h"
#include "services/ProgramSettings.h"
#include "support/BuiltProgram.h"
#include "support/MediaFixtures.h"
#include "support/ProcessSignal.h"
#include "support/SecondCopy.h"

#include <signal.h>
#include <iostream>
#include <QDirIterator>
#include <QEventLoop>

namespace {

// The hand-written project, its title's movie stored as a location "movies\a.avi".
QByteArray ProjectWithStoredMovie() {
    return QByteArray(HandWrittenProject()).replace(R"(location="movie.avi")", R"(location="movies\a.avi")");
}

// The same with its menu's video stored as "menus\menu.avi", its tracks within
// the ten frames of a fixture's movie and its button within its picture.
QByteArray BuildableProjectWithStoredMovies() {
    return ProjectWithStoredMovie()
        .replace(R"(C:\menus\menu.avi)", R"(menus\menu.avi)")
        .replace(R"(left="10" top="20" width="100" height="40")", R"(left="8" top="8" width="20" height="12")")
        .replace(R"(endFrame="1000")", R"(endFrame="9")")
        .replace(R"(endFrame="500")", R"(endFrame="4")")
        .replace(R"(endFrame="100")", R"(endFrame="9")");
}

class FolderNamesTest : public ProjectWindowTest {
protected:
    void SetUp() override {
        if (IsSecondCopy()) UseFirstCopysProgramFolder();
        ProjectWindowTest::SetUp();
    }

    static QString InFolder(const QString& name) { return TestProgramFolder() + "/" + name; }
    static QStringList Copies() { return QDir(TestProgramFolder()).entryList({"_tmpFile_*.xml"}, QDir::Files); }
    // A movie below the program folder, and its folder.
    static void MakeMovie(const QString& name) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(InFolder(name)).path()));
        ASSERT_TRUE(MakeAviFixture(InFolder(name), MediaFixture()));
    }
    // The file the title's movie location names from the project's folder.
    static QString StoredMovie() { return PathOfLocation(Project().GetPropertyInNode(GetNodeByKey("k7"), "location")); }
    static QDateTime At(int minute) { return QDateTime(QDate(2007, 2, 21), QTime(14, minute, 9)); }
    // Create DivX of the open project as F12 runs it, with the program's own
    // muxer, its batches without a pause; the file it built beside the project.
    static QString BuildDivX(Form1& window) {
        const QString muxer = InFolder("DivXMux.exe");
        if (!QFileInfo::exists(muxer)) { EXPECT_TRUE(QFile::copy(DIVXMUX_EXE, muxer)); }
        Settings().addPauseOverlays = false;
        Settings().addPauseDivX = false;
        Settings().RunDivX = false;
        const QDir folder(InFolder("d\\back"));
        const QStringList before = folder.entryList({"*.divx"});
        window.Item("mnuCreateDivX")->trigger();
        QStringList built = folder.entryList({"*.divx"});
        for (const QString& name : before) built.removeAll(name);
        EXPECT_EQ(built.size(), 1) << built.join(' ').toStdString();
        return folder.filePath(built.value(0));
    }
    // The files below folder, by their paths from it.
    static QStringList FilesBelow(const QString& folder) {
        QStringList files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
        return files;
    }
};

// What each road does where "\\" would be read as a separator: the folders it
// would reach instead are there, and stay empty.
TEST_F(FolderNamesTest, AProjectInAFolderNamedWithABackslashOrALineBreakOpensSavesAndSavesAsThere) {
    for (const QString folder : {"d\\back\\nslash", "line\nbreak"}) {
        SCOPED_TRACE(folder.toStdString());
        const QString project = WriteProject(folder + "/p.xml", ProjectWithStoredMovie());
        MakeMovie(folder + "/movies/a.avi");
        ASSERT_TRUE(QDir().mkpath(InFolder("d/back/nslash")));

        OpenFile(*form, project);
        EXPECT_EQ(Shared().ProjectPath, project);
        EXPECT_EQ(form->windowTitle(), CaptionFor("p.xml"));
        EXPECT_EQ(StoredMovie(), InFolder(folder + "/movies/a.avi"));

        ChangeMenuName("Saved");
        ASSERT_TRUE(SaveFile(*form, false, false, QString()));
        EXPECT_TRUE(ReadTestFile(project).contains(R"(menuName="Saved")"));
        EXPECT_TRUE(ReadTestFile(project).contains(R"(location="movies\a.avi")"));

        ExpectFileDialog(DialogKind::SaveFile, InFolder(folder + "/q.xml"));
        ASSERT_TRUE(SaveFile(*form, true, false, QString()));
        Dialogs().VerifyAllShown();
        EXPECT_EQ(Shared().ProjectPath, InFolder(folder + "/q.xml"));
        EXPECT_EQ(form->windowTitle(), CaptionFor("q.xml"));
        EXPECT_TRUE(ReadTestFile(InFolder(folder + "/q.xml")).contains(R"(location="movies\a.avi")"));
        EXPECT_EQ(FilesBelow(InFolder("d/back")), QStringList()) << "nothing written elsewhere";
    }
}

// A save into another folder would have to store the movie's location through
// the folder named with a backslash: it is refused with a message naming the
// character, and writes no file.
TEST_F(FolderNamesTest, ALocationAProjectFileCannotReadBackIsRefusedAtSaveAs) {
    const QString project = WriteProject("d\\back/p.xml", ProjectWithStoredMovie());
    OpenFile(*form, project);
    ChangeMenuName("Unsaved");
    const QString refusal = "A project file reads \"\\\" in a location as a separator of folders";

    ExpectFileDialog(DialogKind::SaveFile, InFolder("other/q.xml"));
    Dialogs().ExpectMessage("The project could not be saved to\n" + InFolder("other/q.xml") + "\n\n" + refusal);
    EXPECT_FALSE(SaveFile(*form, true, false, QString()));
    Dialogs().VerifyAllShown();
    EXPECT_FALSE(QFileInfo::exists(InFolder("other/q.xml")));
    EXPECT_EQ(Shared().ProjectPath, project);
    EXPECT_TRUE(Shared().FileChanged);
}

// A movie chosen in a folder named with a backslash, as a new title or as the
// movie of a new project, would be stored as a location that reads back as
// another file: it is refused with a message naming the character, and the
// open project stays as it was.
TEST_F(FolderNamesTest, AMovieWhoseLocationCouldNotBeReadBackIsRefusedAsATitleOrANewProject) {
    OpenFile(*form, WriteProject("p.xml"));
    MakeMovie("d\\back/m.avi");
    const QString movie = InFolder("d\\back/m.avi");
    const QString before = TreeToXmlString(Project().Tree().Item(1));
    const std::function<bool()> roads[] = {
        [&] { return AddTitle(*form, movie); },
        [&] {
            QString titleID;
            return CreateNewFile(*form, movie, QString(), titleID, false);
        },
    };
    for (const auto& road : roads) {
        Dialogs().ExpectMessage(
            "A project file reads \"\\\" in a location as a separator of folders, so it cannot "
            "name this file, whose path holds that character:\n" +
            movie);
        EXPECT_FALSE(road());
        Dialogs().VerifyAllShown();
        EXPECT_EQ(TreeToXmlString(Project().Tree().Item(1)), before);
        EXPECT_FALSE(Shared().FileChanged);
    }
}

// A run with unsaved work of a project in a folder named with a backslash,
// whose movie lies below it by a relative location, is killed: its auto-save
// copy keeps the project's locations, the next start names it as a copy of
// that project, and the work taken back reads the movie the project names,
// passes the check and builds the file the project saved with that work builds.
TEST_F(FolderNamesTest, ACopyOfAProjectInAFolderNamedWithABackslashIsTakenBackWholeAfterAKill) {
    const QString project = InFolder("d\\back/p.xml");
    if (IsSecondCopy()) {
        Settings().AutoSaveMin = 1;
        OpenFile(*form, project);
        ChangeMenuName("Copied");
        tmrAutoSave_Timer(*form, At(1));
        std::cout << "ready" << std::endl;
        QEventLoop().exec();  // until it is killed
        return;
    }
    WriteProject("d\\back/p.xml", BuildableProjectWithStoredMovies());
    MakeMovie("d\\back/movies/a.avi");
    MakeMovie("d\\back/menus/menu.avi");
    const std::unique_ptr<QProcess> killed = StartSecondCopy();
    ASSERT_TRUE(OutputCame(*killed, "ready\n"));
    EXPECT_TRUE(SendSignal(*killed, SIGKILL));
    ASSERT_TRUE(killed->waitForFinished(kProcessWaitMs));
    const QStringList copies = Copies();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(ReadTestFile(InFolder(copies.first())).contains(R"(location="movies\a.avi")"));

    Dialogs().ExpectMessage(InFolder(copies.first()) + "\n    a copy of " + project + "\n\nOpen one");
    auto next = Start();
    Dialogs().VerifyAllShown();
    OpenFile(*next, InFolder(copies.first()));
    EXPECT_EQ(MenuName(), "Copied");
    EXPECT_EQ(ProjectOfWorkTakenBack(), project) << "its Save starts where the user keeps the project";
    EXPECT_EQ(StoredMovie(), InFolder("d\\back/movies/a.avi"));
    EXPECT_TRUE(CheckForErrors(*next, false));
    Dialogs().VerifyAllShown();
    const QString built = BuildDivX(*next);

    ExpectFileDialog(DialogKind::SaveFile, project);
    ASSERT_TRUE(SaveFile(*next, false, false, QString()));
    EXPECT_EQ(Shared().ProjectPath, project);
    const QString saved = BuildDivX(*next);
    EXPECT_NE(built, saved);
    EXPECT_EQ(ReadTestFile(built), ReadTestFile(saved));
    EXPECT_TRUE(ReadTestFile(project).contains(R"(location="movies\a.avi")"));
}

// A project path with a line break: the start message shows it on one line,
// and Exit writes the recent files as the menu shows them but that one, with
// the count of those written.
TEST_F(FolderNamesTest, APathWithALineBreakIsShownOnOneLineAndLeftOutOfTheRecentFiles) {
    const QString copy = WriteProject("_tmpFile_1_21.02.2007_14.01.09.xml");
    WriteProgramFile("_tmpFileList_9_9.txt",
                     ("_tmpFile_1_21.02.2007_14.01.09.xml\t" + InFolder("My\\nprojects/p.xml") + "\n").toUtf8());
    Dialogs().ExpectMessage(copy + "\n    a copy of " + InFolder("My\u21B5projects/p.xml") + "\n\nOpen one");
    auto window = Start();
    Dialogs().VerifyAllShown();

    const QStringList projects = {WriteProject("a.xml"), WriteProject("My\nprojects/p.xml"), WriteProject("b.xml")};
    for (const QString& path : projects) OpenFile(*window, path);
    EXPECT_TRUE(window->close());
    const QByteArray ini = ReadTestFile(SettingsFilePath());
    EXPECT_TRUE(ini.contains("[RecentFiles]\nFilesCount=2\nFile1=" + projects[2].toUtf8() +
                             "\nFile2=" + projects[0].toUtf8() + "\n"))
        << ini.toStdString();
}

}  // namespace
