// The user's files through every Create that runs an encoder: the setup,
// chapter and title windows' Creates, the wizard and Create DivX (whose menu
// of a picture becomes a video), with cli.exe, in its visible batch too, and
// with VirtualDubMod. An encoder that writes side files where it runs, beside
// its input and beside its output leaves every file of the user's as it was
// and none of its own anywhere, and the videos play; so too for two copies of
// the program, of two program folders, making menu videos in one folder at
// once. A "tmp" that is a link to a folder of the user's, as a user makes it to
// move the work to a larger disk, is not the program's: it works in a folder of
// the account's own, and every file of the user's there stays through Create
// DivX and each Create.

#include "EndToEndFixture.h"

#include "generators/pageeditor/GeneratorCreate.h"
#include "mainwindow/ProjectFile.h"
#include "platform/avifile.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"
#include "support/EndTest.h"
#include "support/MenuFixtures.h"
#include "support/SecondCopy.h"
#include "support/StartedFrom.h"

#include <sys/stat.h>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

namespace {

struct EncoderSetting {
    const char* name;
    int method;  // MethodForPicToMenu
    bool visible;
};
const EncoderSetting kEncoders[] = {
    {"cli.exe", 1, false}, {"cli.exe in its visible batch", 1, true}, {"VirtualDubMod", 0, false}};

class UsersFilesTest : public EndToEndTest {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        CopyProgramData("frames");  // the picture buttons' border
        ASSERT_TRUE(QDir().mkpath(Disc()) && QDir().mkpath(Start()));
        InstallEncoders();
        Dialogs().AllowMessage("Press any key to continue . . .");  // the visible batches' pauses
    }

    static QString Disc() { return AppPath() + "/My Disc"; }
    static QString Start() { return AppPath() + "/start"; }
    static QString Cache() { return TestCacheHome(); }
    // The account's own work folder, where "tmp" is not the program's.
    static QString Own() { return Cache() + "/Orvelline/tmp"; }

    // The box that tells where the account's own work folder was made, and
    // why "tmp", a folder or link of the user's, is not used.
    static QString OwnFolderBox() {
        return "The work folder of the program folder cannot be used:\n" + AppPath() +
               "/tmp\nIt is not a folder the program made for its work (a folder of yours or of another account, a "
               "link, or a copy of the work folder), and the program touches nothing in it.\nTo build there again, "
               "move it away.\n\nThis account builds in a work folder of its own:\n" +
               Own();
    }

    // The program folder's cli.exe and VirtualDubMod.exe, which the default
    // settings run: ours, each leaving side files, then running after.
    static void InstallEncoders(const QByteArray& after = {}) {
        WriteSideFileEncoder(AppPath() + "/cli.exe", CLI_EXE, EncoderKind::Cli, after);
        WriteSideFileEncoder(AppPath() + "/VirtualDubMod.exe", VIRTUALDUBMOD_EXE, EncoderKind::VirtualDub, after);
    }

    // A project in the program folder of a movie with nine chapters of a frame
    // each, whose menu is a picture, opened as the user opens it.
    void OpenProjectWithAPictureMenu() {
        ASSERT_TRUE(MakePictureFixture(AppPath() + "/page.jpg", 160, 120, qRgb(30, 60, 120)));
        const QString project = AppPath() + "/project.xml";
        const QString xml = QString::fromUtf8(CreateTestProject())
                                .replace(AppPath() + "/menu.avi", "page.jpg")
                                .replace(QRegularExpression(R"x(startFrame="(\d+)" type="video")x"),
                                         R"x(startFrame="\1" endFrame="\1" type="video")x");
        WriteTestFile(project, xml.toUtf8());
        OpenFile(*form, project);
        ASSERT_EQ(Shared().ProjectPath, project);
    }

    // The files of folder whose names begin with start.
    static QStringList Made(const QString& folder, const QString& start) {
        QStringList made;
        for (const QString& name : QDir(folder).entryList({start + "*"}, QDir::Files)) made << folder + "/" + name;
        return made;
    }

    // Every file below the program folder that an encoder left.
    static QStringList FilesLeftByAnEncoder() {
        QStringList left;
        for (QDirIterator files(AppPath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); files.hasNext();)
            if (const QString file = files.next();
                kSideFiles.contains(files.fileName()) && ReadTestFile(file) == kLeftByTheEncoder)
                left << file;
        return left;
    }

    // Runs create, started from the start folder, with each encoder, among the
    // user's files of the side files' names in the program, start and output
    // folders. create makes videos of names beginning with its argument and
    // gives the videos it made.
    void ExpectNoSideFileThrough(const std::function<QStringList(const QString& name)>& create) {
        QMap<QString, QByteArray> users;
        for (const QString& folder : {AppPath(), Start(), Disc()}) users.insert(WriteUsersFilesOfSideFileNames(folder));
        int run = 0;
        for (const EncoderSetting& encoder : kEncoders) {
            SCOPED_TRACE(encoder.name);
            Settings().MethodForPicToMenu = encoder.method;
            Settings().ShowDOScli = encoder.visible;
            QStringList videos;
            {
                const StartedFrom started(Start());
                videos = create(QString("run%1").arg(++run));
            }
            Dialogs().VerifyAllShown();
            EXPECT_FALSE(videos.isEmpty());
            for (const QString& video : videos) ExpectPlayable(video);
            ExpectAsTheyWere(users);
            EXPECT_EQ(FilesLeftByAnEncoder(), QStringList());
        }
    }

    // The wizard's project of the movie name (".avi") in the disc's folder, made
    // as it comes: the pages made.
    QStringList CreateWithTheWizard(const QString& name) {
        MediaFixture fixture;
        fixture.frames = 101;  // beyond the frame the title menu shows
        fixture.audioNames = {"Audio - en", "Audio - de"};
        const QString movie = Disc() + "/" + name + ".avi";
        EndTestUnless(MakeAviFixture(movie, fixture), movie.toStdString() + " was not made");
        if (Shared().FileChanged) Dialogs().ExpectMessage("File is not saved. Save it now?", vbNo);
        RunWizard({movie}, [](frmWizard& wizard) {
            for (int page = 1; page <= 3; ++page) wizard.btnNext->click();
        });
        Dialogs().ExpectMessage("Menu creation finished");
        form->Item("mnuNewWizard")->trigger();
        return Made(Disc(), name + ".avi_");
    }

    // A generator window's Create of pages named name in folder; the pages made.
    QStringList CreateIn(Generator window, const QString& name, const QString& folder = Disc()) {
        frmSetup setup(*form);
        EXPECT_NE(CreateWith(window, *form, setup, folder + "/" + name), "");
        return Made(folder, name);
    }
};

}  // namespace

TEST_F(UsersFilesTest, TheSetupWindowsCreateLeavesNoSideFile) {
    OpenProjectWithAPictureMenu();
    ExpectNoSideFileThrough([&](const QString& name) { return CreateIn(Generator::Setup, name); });
}

TEST_F(UsersFilesTest, TheChapterWindowsCreateLeavesNoSideFile) {
    OpenProjectWithAPictureMenu();
    ExpectNoSideFileThrough([&](const QString& name) { return CreateIn(Generator::Chapters, name); });
}

TEST_F(UsersFilesTest, TheTitleWindowsCreateLeavesNoSideFile) {
    OpenProjectWithAPictureMenu();
    ExpectNoSideFileThrough([&](const QString& name) { return CreateIn(Generator::Titles, name); });
}

TEST_F(UsersFilesTest, TheWizardLeavesNoSideFile) {
    ExpectNoSideFileThrough([&](const QString& name) { return CreateWithTheWizard(name); });
}

// The picture menu becomes a video in the work folder, which keeps what the
// build leaves there.
TEST_F(UsersFilesTest, CreateDivXLeavesNoSideFile) {
    OpenProjectWithAPictureMenu();
    Settings().deleteTemp = false;
    ExpectNoSideFileThrough([&](const QString&) {
        const QStringList before = Made(AppPath(), "project");
        form->Item("mnuCreateDivX")->trigger();
        QStringList built = Made(AppPath(), "project");
        for (const QString& file : before) built.removeAll(file);
        return built.filter(".divx");
    });
}

// Two copies of the program, each from its own program folder, each with an
// encoder that writes side files, making a menu video in one folder at once:
// each encoder, its side files written, waits for the other's before it ends.
TEST_F(UsersFilesTest, TwoCopiesMakingVideosInOneFolderAtOnceLeaveNoSideFile) {
    const QString first = IsSecondCopy() ? qEnvironmentVariable(kSharedProgramFolder) : AppPath();
    const QString meeting = first + "/meeting";
    const QString disc = first + "/My Disc";
    const QByteArray meet = IsSecondCopy() ? "echo met >\"$0\"" : "read met <\"$0\"";
    InstallEncoders("timeout 60 sh -c '" + meet + "' \"" + QFile::encodeName(meeting) + "\"\n");
    OpenProjectWithAPictureMenu();
    const QString video = disc + (IsSecondCopy() ? "/second.avi" : "/first.avi");
    Settings().MethodForPicToMenu = IsSecondCopy() ? 0 : 1;  // VirtualDubMod, cli.exe
    if (IsSecondCopy()) {
        EXPECT_EQ(CreateIn(Generator::Setup, "second", disc), QStringList{video});
        return;
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(meeting).constData(), 0600), 0);
    const QMap<QString, QByteArray> users = WriteUsersFilesOfSideFileNames(disc);
    const std::unique_ptr<QProcess> copy = StartSecondCopy();
    EXPECT_EQ(CreateIn(Generator::Setup, "first", disc), QStringList{video});
    ExpectPassed(*copy);
    for (const QString& made : {video, disc + "/second.avi"}) {
        ExpectPlayable(made);
        const auto file = AviFile::Open(made);
        ASSERT_TRUE(file) << made.toStdString();
        EXPECT_EQ(file->StreamInfo(0).handler, "DIVX");
        EXPECT_EQ(file->StreamInfo(0).length, 126u) << "five seconds of the page and its first frame";
    }
    ExpectAsTheyWere(users);
    QStringList inDisc = kSideFiles + QStringList({"first.avi", "second.avi"});
    inDisc.sort();
    EXPECT_EQ(QDir(disc).entryList(QDir::Files), inDisc);
    EXPECT_EQ(FilesLeftByAnEncoder(), QStringList()) << "in either program folder, the second's below the first's";
}

// tmp leads to a folder of the user's on the larger disk. Create DivX with
// every temporary file deleted, and with its bitmaps and DivX files deleted,
// then each window's Create: the user's files there stay, the page's picture
// of the windows' Creates among them.
TEST_F(UsersFilesTest, AWorkFolderThatLeadsToAFolderOfTheUsersKeepsItsFiles) {
    const QString larger = AppPath() + "/larger disk/work";
    ASSERT_TRUE(QDir().mkpath(larger) && QFile::link(larger, AppPath() + "/tmp"));
    QMap<QString, QByteArray> users;
    for (const char* name : {"notes.txt", "photo.bmp", "clip.divx", "picformenu.bmp", "old.avi"})
        users[larger + "/" + name] = QByteArray("the user's ") + name;
    OpenProjectWithAPictureMenu();
    Dialogs().ExpectMessage(OwnFolderBox());  // at the first step
    const struct {
        const char* what;
        std::function<void()> step;
    } steps[] = {
        {"Create DivX, every temporary file deleted",
         [&] {
             Settings().deleteTemp = true;
             form->Item("mnuCreateDivX")->trigger();
         }},
        {"Create DivX, its bitmaps and DivX files deleted",
         [&] {
             Settings().deleteTemp = false;
             Settings().deleteBmp = Settings().deleteDivX = true;
             form->Item("mnuCreateDivX")->trigger();
         }},
        {"the setup window's Create", [&] { CreateIn(Generator::Setup, "setup"); }},
        {"the chapter window's Create", [&] { CreateIn(Generator::Chapters, "chapters"); }},
        {"the title window's Create", [&] { CreateIn(Generator::Titles, "titles"); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        for (auto file = users.cbegin(); file != users.cend(); ++file) WriteTestFile(file.key(), file.value());
        step.step();
        Dialogs().VerifyAllShown();
        ExpectAsTheyWere(users);
        EXPECT_EQ(WorkFolder(), Own());
    }
    EXPECT_EQ(Made(AppPath(), "project_").filter(".divx").size(), 1) << "both builds made their file";
}

// Folders of the user's where the work folder would be: "tmp" a folder of the
// user's own; the work folder with a build's files, kept under another name;
// and the account's own work folder, where "tmp" is the user's, kept under
// another name. Create DivX, the chapter and title windows' Creates and the
// wizard each work in a folder of the program's own and leave every file of
// those as it was; Create DivX makes the file it makes alone.
TEST_F(UsersFilesTest, FoldersOfTheUsersWhereTheWorkFolderWouldBeKeepTheirFiles) {
    const QString tmp = AppPath() + "/tmp";
    const QString output = AppPath() + "/project.divx";
    Settings().replaceExistDivX = true;
    const auto reopen = [&] {
        if (Shared().FileChanged) Dialogs().ExpectMessage("File is not saved. Save it now?", vbNo);
        OpenProjectWithAPictureMenu();
    };
    const auto built = [&] {
        QFile::remove(output);
        form->Item("mnuCreateDivX")->trigger();
        Dialogs().VerifyAllShown();
        return ReadTestFile(output);
    };
    reopen();
    const QByteArray alone = built();
    // A folder of the user's, holding files of the names a build gives its own.
    const auto usersFolder = [](const QString& folder) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
        for (const char* name : {"DoOverlays.bat", "project.xml", "linkerfile59.txt", "notes.txt"})
            WriteTestFile(folder + "/" + name, QByteArray("the user's ") + name);
    };
    const auto keptUnderAnotherName = [&](const QString& work) {
        Settings().deleteTemp = false;
        built();
        Settings().deleteTemp = true;
        EXPECT_TRUE(QDir().rename(work, work + ".backup"));
        return work + ".backup";
    };
    // The account's own work folder, made and told as a first build makes and tells it.
    const auto madeOwnFolder = [&] {
        Dialogs().ExpectMessage(OwnFolderBox());
        HoldWorkFolder();
        Dialogs().VerifyAllShown();
    };
    const struct {
        const char* what;
        std::function<QString()> keep;  // makes what the user keeps; the user's folder
        QString work;                   // where the Create works
    } cases[] = {
        {"tmp a folder of the user's",
         [&] {
             usersFolder(tmp);
             madeOwnFolder();
             return tmp;
         },
         Own()},
        {"the work folder kept under another name", [&] { return keptUnderAnotherName(tmp); }, tmp},
        {"the account's own work folder kept under another name",
         [&] {
             usersFolder(tmp);
             madeOwnFolder();
             const QString kept = keptUnderAnotherName(Own());
             madeOwnFolder();  // anew
             return kept;
         },
         Own()},
    };
    int run = 0;  // each Create's files of names of its own
    const struct {
        const char* what;
        std::function<void()> create;
    } creates[] = {
        {"Create DivX", [&] { EXPECT_EQ(built(), alone) << "the file it makes alone"; }},
        {"the chapter window's Create",
         [&] {
             for (const QString& video : CreateIn(Generator::Chapters, QString("chapters%1").arg(++run)))
                 ExpectPlayable(video);
         }},
        {"the title window's Create",
         [&] {
             for (const QString& video : CreateIn(Generator::Titles, QString("titles%1").arg(++run)))
                 ExpectPlayable(video);
         }},
        {"the wizard",
         [&] {
             const QStringList videos = CreateWithTheWizard(QString("wizard%1").arg(++run));
             EXPECT_FALSE(videos.isEmpty());
             for (const QString& video : videos) ExpectPlayable(video);
         }},
    };
    for (const auto& c : cases) {
        for (const auto& create : creates) {
            SCOPED_TRACE(std::string(c.what) + ", " + create.what);
            for (const QString& folder : {tmp, tmp + ".backup", Cache()}) QDir(folder).removeRecursively();
            reopen();
            const QString users = c.keep();
            QMap<QString, QByteArray> kept;
            for (const QString& name : QDir(users).entryList(QDir::Files | QDir::Hidden))
                kept[users + "/" + name] = ReadTestFile(users + "/" + name);
            ASSERT_FALSE(kept.isEmpty());
            create.create();
            Dialogs().VerifyAllShown();
            ExpectAsTheyWere(kept);
            EXPECT_EQ(QDir(users).entryList(QDir::Files | QDir::Hidden), kept.keys().replaceInStrings(users + "/", ""))
                << "nothing made there";
            EXPECT_EQ(WorkFolder(), c.work);
        }
    }
}
