// A generator window never makes a menu video under the name of a file the open
// project uses: the project file, a title's movie or a menu's background, by
// any path that reaches it, for the first page's video or a later page's. It
// tells which element uses the file, writes nothing and leaves the file as it was.
// The files of the pages' names that it may replace are kept until its Create
// completes: a Create that fails gives them back as they were, and takes the
// pages it made before back out of the project. What a killed copy left in the
// folder a Create writes to goes with that Create, and nothing else there does.

#include "divxbuild/MenuVideoBuilders.h"
#include "generators/pageeditor/GeneratorCreate.h"
#include "generators/pageeditor/MenuVideoMaking.h"
#include "generators/pageeditor/PageEditorFixture.h"
#include "mainwindow/ProjectChecks.h"
#include "options/ToolPathDialog.h"
#include "platform/avifile.h"
#include "platform/commandline.h"
#include "platform/files.h"
#include "platform/replacedfiles.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "services/SharedState.h"
#include "support/FileFaults.h"
#include "support/MediaFixtures.h"
#include "support/SecondCopy.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <csignal>
#include <iostream>
#include <optional>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// The project of these tests: title 3 of movie.avi (two pages of chapters),
// title 50 of pages_2.avi, seven more titles of movie.avi, menu 30 on menu.avi, saved as project.avi, and a
// folder reached through a link.
class MenuVideoNameFixture : public PageEditorTest {
protected:
    void SetUp() override {
        PageEditorTest::SetUp();
        CopyProgramData("frames");  // the picture buttons' border
        MakeMenuVideosFromTheStills();
        // Nine titles, so that the title menu has two pages too.
        const QByteArray project = CreateTestProject(TitlesOf("pages_2.avi", 50, 50) + TitlesOf("movie.avi", 52, 64));
        ASSERT_TRUE(QFile::copy(Folder() + "/movie.avi", Folder() + "/pages_2.avi"));
        ASSERT_TRUE(QFile::link(Folder() + "/movie.avi", Folder() + "/link.avi"));
        // A folder reached through a link: ".." after it leads to the project's folder.
        ASSERT_TRUE(QDir().mkpath(Folder() + "/sub") && QDir().mkpath(Folder() + "/elsewhere"));
        ASSERT_TRUE(QFile::link(Folder() + "/sub", Folder() + "/elsewhere/sdir"));
        Open(project);
        // A project saved under a name a menu video could take.
        Shared().ProjectPath = Folder() + "/project.avi";
        WriteTestFile(Shared().ProjectPath, "the project");
    }

    static QString Folder() { return TestProgramFolder(); }
    static QString ProjectXml() { return TreeToXmlString(Project().Tree().Item(1)); }
};

struct Refusal {
    Generator window;
    QString name;  // as given to Create, in the program folder
    QString used;  // the file told, in the program folder
    QString user;  // what the message says uses it
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name.toStdString(); }

class MenuVideoNameTest : public MenuVideoNameFixture, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MenuVideoNameTest, AFileTheProjectUsesIsToldAndLeftAsItWas) {
    const Refusal& refusal = GetParam();
    const QString used = Folder() + "/" + refusal.used;
    const QByteArray bytes = ReadTestFile(used);
    const QStringList files = QDir(Folder()).entryList(QDir::Files | QDir::System);
    const QString project = ProjectXml();
    Dialogs().ExpectMessage("A menu video may not replace a file the project uses: " + used + "\r\n" + refusal.user);
    EXPECT_EQ(CreateWith(refusal.window, *form, Window(), Folder() + "/" + refusal.name), "");
    Dialogs().VerifyAllShown();
    EXPECT_EQ(ReadTestFile(used), bytes);
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::System), files) << "nothing written";
    EXPECT_EQ(QDir(Folder() + "/tmp").entryList({"picformenu*"}, QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(ProjectXml(), project);
}

std::string RefusalName(const ::testing::TestParamInfo<Refusal>& info) {
    static const char* const kWindows[] = {"Setup", "Chapters", "Titles"};
    QString name = QString(info.param.name).remove(".avi");
    for (QChar& c : name)
        if (!c.isLetterOrNumber()) c = '_';
    return kWindows[int(info.param.window)] + std::string("_") + name.toStdString();
}

const char kTitle3[] = "Is used as MediaSource in title 3";
const char kMenu30[] = "Is used as MediaSource in menu 30";
const char kProject[] = "Is the project file";

INSTANTIATE_TEST_SUITE_P(
    , MenuVideoNameTest,
    ::testing::Values(Refusal{Generator::Setup, "movie.avi", "movie.avi", kTitle3},
                      Refusal{Generator::Setup, "menu", "menu.avi", kMenu30},
                      Refusal{Generator::Setup, "project.avi", "project.avi", kProject},
                      Refusal{Generator::Setup, "link.avi", "link.avi", kTitle3},
                      Refusal{Generator::Setup, "elsewhere/sdir/../movie.avi", "elsewhere/sdir/../movie.avi", kTitle3},
                      Refusal{Generator::Setup, "sub/../menu.avi", "sub/../menu.avi", kMenu30},
                      Refusal{Generator::Chapters, "movie.avi", "movie.avi", kTitle3},
                      Refusal{Generator::Chapters, "menu.avi", "menu.avi", kMenu30},
                      Refusal{Generator::Chapters, "project.avi", "project.avi", kProject},
                      Refusal{Generator::Chapters, "link.avi", "link.avi", kTitle3},
                      Refusal{Generator::Chapters, "pages", "pages_2.avi", "Is used as MediaSource in title 50"},
                      Refusal{Generator::Chapters, "elsewhere/sdir/../pages", "elsewhere/sdir/../pages_2.avi",
                              "Is used as MediaSource in title 50"},
                      Refusal{Generator::Titles, "movie.avi", "movie.avi", kTitle3},
                      Refusal{Generator::Titles, "menu.avi", "menu.avi", kMenu30},
                      Refusal{Generator::Titles, "project.avi", "project.avi", kProject},
                      Refusal{Generator::Titles, "link.avi", "link.avi", kTitle3},
                      Refusal{Generator::Titles, "elsewhere/sdir/../project.avi", "elsewhere/sdir/../project.avi",
                              kProject}),
    RefusalName);

// How a Create goes on after the save dialog's question about the earlier file
// of its name was answered Yes.
enum class Ending {
    Completes,
    FullDisk,
    FailingEncoder,
    EncoderPathCancelled,
    SecondPageFails,
    EncoderEndedFromOutside
};

struct Replacing {
    Generator window;
    Ending ending;
};

class ReplacedMenuVideoTest : public MenuVideoNameFixture, public ::testing::WithParamInterface<Replacing> {
protected:
    void TearDown() override {
        SetRunAndWaitRecorder(nullptr);
        MenuVideoNameFixture::TearDown();
    }
};

TEST_P(ReplacedMenuVideoTest, AFailedCreateGivesTheEarlierFilesBackAndACompletedOneReplacesThem) {
    const auto [window, ending] = GetParam();
    const QString first = Folder() + "/old.avi";
    const QString second = Folder() + "/old_2.avi";  // the second page of a chapter or title menu
    WriteTestFile(first, "an earlier menu video");
    WriteTestFile(second, "an earlier second page");
    const QString project = ProjectXml();
    DialogAnswer yes;
    yes.accepted = true;
    yes.files = {first};
    Dialogs().Expect(DialogKind::SaveFile, QString(), yes);
    std::optional<FileSizeLimit> fullDisk;
    switch (ending) {
    case Ending::Completes: break;
    case Ending::FullDisk: fullDisk.emplace(4096); break;
    case Ending::FailingEncoder: UseAFailingEncoder(); break;
    case Ending::EncoderPathCancelled:
        Settings().DonNotInvolveCliExe = false;
        Settings().cliPath = Folder() + "/gone/cli.exe";
        Dialogs().ExpectWindow("frmCliPath",
                               [](QDialog& dialog) { static_cast<ToolPathDialog&>(dialog).CancelButton->click(); });
        break;
    case Ending::SecondPageFails: EncodeTheFirstPageOnly(); break;
    case Ending::EncoderEndedFromOutside: EndTheEncoderFromOutside(Folder()); break;
    }
    const bool completes = ending == Ending::Completes;
    const bool cancelled = ending == Ending::EncoderPathCancelled;
    // One box, with the video maker's report: for a full disk, of the page's
    // picture, the first file it refuses. A cancel is told as one, and not as a warning.
    const QString stopped = "The menu video was not made, so the creation stopped: ";
    if (cancelled) Dialogs().ExpectMessage("Menu creation was cancelled.");
    else if (!completes)
        Dialogs().ExpectMessage(fullDisk ? "\r\nAn error occurred whilst creating the AVI: Can not write file " +
                                               Folder() + "/tmp/picformenu.orvelline.run-"
                                         : stopped);
    const QString menu = CreateWith(window, *form, Window(), "");
    fullDisk.reset();
    Dialogs().VerifyAllShown();
    EXPECT_TRUE(Dialogs().Shown().first().overwritePrompt) << "the question asked";
    EXPECT_EQ(menu.isEmpty(), !completes);
    if (cancelled) {
        EXPECT_EQ(Dialogs().Shown().size(), 3) << "the save dialog, the encoder's, then one box";
        EXPECT_EQ(Dialogs().Shown().last().text, "Menu creation was cancelled.");
        EXPECT_EQ(Dialogs().Shown().last().style, vbOKOnly);
    } else if (!completes) {
        EXPECT_TRUE(Dialogs().Shown().last().text.startsWith(stopped));
    }
    if (ending == Ending::FullDisk) {
        EXPECT_TRUE(Dialogs().Shown().last().text.endsWith("/picformenu.bmp: " + SystemErrorText(EFBIG)));
    }
    if (ending == Ending::SecondPageFails) {
        EXPECT_TRUE(Dialogs().Shown().last().text.endsWith("\r\nThe menus made before it were removed again."));
    }
    if (ending == Ending::EncoderEndedFromOutside) {
        EXPECT_TRUE(Dialogs().Shown().last().text.endsWith(Folder() + "/stopped.sh " + EndedFromOutside()))
            << "the encoder and the signal, not a cancel: " << Dialogs().Shown().last().text.toStdString();
    }

    const bool secondMade = completes && window != Generator::Setup;
    EXPECT_EQ(ReadTestFile(first) == "an earlier menu video", !completes);
    if (completes) { EXPECT_TRUE(AviFile::Open(first)) << "the new video"; }
    EXPECT_EQ(ReadTestFile(second) == "an earlier second page", !secondMade);
    EXPECT_EQ(QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden).filter(".kept-"), QStringList());
    if (completes) return;
    // Not a menu of a run that stopped is left, with a button that leads nowhere.
    EXPECT_EQ(ProjectXml(), project);
    EXPECT_TRUE(CheckForErrors(*form, false));
}

std::string EndingName(const ::testing::TestParamInfo<Replacing>& info) {
    static const char* const kWindows[] = {"Setup", "Chapters", "Titles"};
    static const char* const kEndings[] = {"Completes",       "FullDisk",
                                           "FailingEncoder",  "EncoderPathCancelled",
                                           "SecondPageFails", "EncoderEndedFromOutside"};
    return std::string(kWindows[int(info.param.window)]) + "_" + kEndings[int(info.param.ending)];
}

INSTANTIATE_TEST_SUITE_P(, ReplacedMenuVideoTest,
                         ::testing::Values(Replacing{Generator::Setup, Ending::Completes},
                                           Replacing{Generator::Setup, Ending::FullDisk},
                                           Replacing{Generator::Setup, Ending::FailingEncoder},
                                           Replacing{Generator::Setup, Ending::EncoderPathCancelled},
                                           Replacing{Generator::Chapters, Ending::Completes},
                                           Replacing{Generator::Chapters, Ending::FullDisk},
                                           Replacing{Generator::Chapters, Ending::EncoderPathCancelled},
                                           Replacing{Generator::Chapters, Ending::SecondPageFails},
                                           Replacing{Generator::Chapters, Ending::EncoderEndedFromOutside},
                                           Replacing{Generator::Titles, Ending::Completes},
                                           Replacing{Generator::Titles, Ending::FullDisk},
                                           Replacing{Generator::Titles, Ending::EncoderPathCancelled},
                                           Replacing{Generator::Titles, Ending::SecondPageFails}),
                         EndingName);

// A folder no file can be made in is told before anything is made, with the
// system's words, in every generator window alike.
TEST_F(MenuVideoNameFixture, AFolderThatTakesNoFileIsToldInTheSystemsWords) {
    const QString folder = Folder() + "/out", video = folder + "/menu.avi";
    const QString project = ProjectXml();
    // The windows laid out beforehand, so that a Create refused at its name
    // draws nothing (a forked child has none of the painting threads).
    frmSetup& setup = Window();
    setup.Combo1->setCurrentIndex(0);
    frmVisualMenuForChapters chapters(*form);
    chapters.Combo1->setCurrentIndex(0);
    chapters.CompleteThumbnails();
    frmManyMovies& movies = LoadManyMovies(*form);
    for (int k = 0; k < movies.Movies().size(); ++k) movies.SetMovieFrame(k, 1);  // the movies are short
    frmPreviewMenu& titles = LoadPreviewMenu(*form);
    titles.LoadImages();
    const std::function<void(QString&)> creates[] = {
        [&](QString& name) {
            QString mainMenu;
            setup.CreateFile(name, mainMenu, false);
        },
        [&](QString& name) {
            QString setupButton;
            chapters.CreateFile(name, nullptr, nullptr, setupButton, false);
        },
        [&](QString& name) { titles.CreateFile(name, nullptr, nullptr, false); }};
    // Each window's Create with the video in folder; true when each told reason alone and made nothing.
    const auto Refused = [&](const QString& reason) {
        const QString told = "The menu video can not be made under this name: " + video + "\r\n" + reason;
        bool asItMust = true;
        for (const std::function<void(QString&)>& create : creates) {
            const qsizetype shown = Dialogs().Shown().size();
            Dialogs().ExpectMessage(told);
            QString name = video;
            create(name);
            EXPECT_EQ(Dialogs().Shown().size(), shown + 1);
            EXPECT_EQ(Dialogs().Shown().last().text, told);
            asItMust = asItMust && Dialogs().Shown().size() == shown + 1 && Dialogs().Shown().last().text == told;
        }
        Dialogs().VerifyAllShown();
        return asItMust && ProjectXml() == project && QDir(folder).entryList(QDir::Files).isEmpty();
    };
    EXPECT_TRUE(Refused(SystemErrorText(ENOENT)));
    WriteTestFile(folder, "a file");
    EXPECT_TRUE(Refused(SystemErrorText(ENOTDIR)));
    QFile::remove(folder);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    // Root the system lets make files in any folder.
    if (::geteuid() != 0) { EXPECT_TRUE(Refused(SystemErrorText(EACCES))) << "a folder nobody may write"; }
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const std::optional<bool> readOnly =
        InSmallFileSystem(folder, [&] { return RemountReadOnly(folder) && Refused(SystemErrorText(EROFS)); });
    EXPECT_NE(readOnly, std::optional(false));
    if (!readOnly) std::cout << "[  SKIPPED ] read-only file system: no file system of a test's own can be made here\n";
}

// A menu video in a folder whose name holds "\" could not be named by the
// menu's location in the project: each window refuses it with the one message
// that says so, before any page is encoded, and writes nothing.
TEST_F(MenuVideoNameFixture, AFolderWhoseNameHoldsABackslashIsRefusedBeforeAnyPageIsEncoded) {
    const QString folder = Folder() + "/disc\\menus";
    ASSERT_TRUE(QDir().mkpath(folder));
    int encodes = 0;
    DuringEachEncode([&encodes](int) {
        ++encodes;
        return false;
    });
    const auto noEncoder = qScopeGuard([] { SetRunAndWaitRecorder(nullptr); });
    const QString project = ProjectXml();
    const QString told =
        "A project file reads \"\\\" in a location as a separator of folders, so it cannot name this file, whose "
        "path holds that character:\n" +
        folder + "/menu.avi\nRename the folder or the file to a name without \"\\\", or move the file, and try again.";
    for (const Generator window : {Generator::Setup, Generator::Chapters, Generator::Titles}) {
        SCOPED_TRACE(int(window));
        const qsizetype shown = Dialogs().Shown().size();
        Dialogs().ExpectMessage(told);
        EXPECT_EQ(CreateWith(window, *form, Window(), folder + "/menu"), "");
        Dialogs().VerifyAllShown();
        ASSERT_EQ(Dialogs().Shown().size(), shown + 1) << "one box";
        EXPECT_EQ(Dialogs().Shown().last().text, told);
        EXPECT_EQ(encodes, 0);
        EXPECT_EQ(ProjectXml(), project);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
}

// A name longer than a name may be (255 bytes), of the first page or of a
// later one, is refused at once in the system's words, naming that page's file.
TEST_F(MenuVideoNameFixture, ANameLongerThanANameMayBeIsRefusedBeforeAnythingIsMade) {
    const QString fitsForOnePage = Folder() + "/" + QString(250, 'v') + ".avi";  // 254 bytes; "_2" makes 256
    const struct {
        Generator window;
        QString name;
        QString told;  // the file named
    } cases[] = {
        {Generator::Setup, Folder() + "/" + QString(252, 'v') + ".avi", Folder() + "/" + QString(252, 'v') + ".avi"},
        {Generator::Setup, Folder() + "/" + QString(128, QChar(0x0119)) + ".avi",
         Folder() + "/" + QString(128, QChar(0x0119)) + ".avi"},
        {Generator::Chapters, fitsForOnePage, Folder() + "/" + QString(250, 'v') + "_2.avi"},
        {Generator::Titles, fitsForOnePage, Folder() + "/" + QString(250, 'v') + "_2.avi"},
    };
    const QString project = ProjectXml();
    const QStringList files = QDir(Folder()).entryList(QDir::Files | QDir::System);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told.size());
        const QString told =
            "The menu video can not be made under this name: " + c.told + "\r\n" + SystemErrorText(ENAMETOOLONG);
        const qsizetype shown = Dialogs().Shown().size();
        Dialogs().ExpectMessage(told);
        EXPECT_EQ(CreateWith(c.window, *form, Window(), c.name), "");
        Dialogs().VerifyAllShown();
        EXPECT_EQ(Dialogs().Shown().size(), shown + 1);
        EXPECT_EQ(Dialogs().Shown().last().text, told);
        EXPECT_EQ(ProjectXml(), project);
        EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::System), files) << "nothing written";
    }
}

// An earlier file of a name as long as a file's may be is kept aside as any
// other, and a Create replaces it: the temporary video made first takes a name
// cut short where its whole name would not fit.
TEST_F(MenuVideoNameFixture, ALongNameIsKeptAsideAndReplaced) {
    for (const int bytes : {240, 241, 247, 255}) {
        SCOPED_TRACE(bytes);
        const QString video = Folder() + "/" + QString(bytes - 4, 'v') + ".avi";
        WriteTestFile(video, "an earlier menu video");
        EXPECT_FALSE(CreateWith(Generator::Setup, *form, Window(), video).isEmpty());
        EXPECT_TRUE(AviFile::Open(video)) << "the new video";
        EXPECT_EQ(QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden).filter(".kept-"), QStringList());
        EXPECT_EQ(QDir(Folder()).entryList({"*.avi.avi"}, QDir::Files), QStringList()) << "no temporary video stays";
        QFile::remove(video);
    }
}

// A Create killed while it kept the user's pages aside left them in their
// folders, a half-made first page under its name. The next Create of that name
// tells the user once where they are, and they stay as they were.
TEST_F(MenuVideoNameFixture, PagesAKilledCreateKeptAsideAreToldOfOnceAndLeftAsTheyWere) {
    const QString first = Folder() + "/old.avi", second = Folder() + "/old_2.avi";
    WriteTestFile(first, "an earlier menu video");
    WriteTestFile(second, "an earlier second page");
    const int status = StatusOfChild([&] {
        ReplacedFiles replaced;
        replaced.KeepAside({first, second});
        WriteTestFile(first, "half made");
        ::raise(SIGKILL);
        return 1;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList left = QDir(Folder()).entryList(QDir::Dirs | QDir::Hidden).filter(".kept-");
    ASSERT_EQ(left.size(), 2);
    DialogAnswer yes;
    yes.accepted = true;
    yes.files = {first};
    Dialogs().Expect(DialogKind::SaveFile, QString(), yes);
    Dialogs().ExpectMessage(
        "A Create that did not finish kept these files aside, and they are still there as they "
        "were:\r\n" +
        Folder() + "/old.avi.orvelline.kept-");
    EXPECT_NE(CreateWith(Generator::Chapters, *form, Window(), ""), "");
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Dialogs().Shown().size(), 2) << "the question of the name, and the kept pages told once";
    EXPECT_TRUE(AviFile::Open(first)) << "the new video";
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Dirs | QDir::Hidden).filter(".kept-"), left);
    for (const QString& folder : left) {
        const QString page = folder.section(".orvelline.kept-", 0, 0);
        EXPECT_EQ(ReadTestFile(Folder() + "/" + folder + "/" + page),
                  page == "old.avi" ? "an earlier menu video" : "an earlier second page");
    }
}

// Copies of the program, each making a menu video in one folder, stopped as
// they write its temporary AVI: one killed, the other still running. The next
// Create there, of another name, removes what the killed copy left, and only
// it: the running copy's temporary stays, and so does every file of the
// user's whose name looks like the program's own. A file the program did not
// write stays even where it bears a part's very name, in the program folder too.
TEST_F(MenuVideoNameFixture, TheNextCreateInAFolderRemovesWhatAKilledCopyLeftThereOfAnyName) {
    if (IsSecondCopy()) UseFirstCopysProgramFolder();
    const QString folder = AppPath() + "/discs";
    if (IsSecondCopy()) {
        std::string name;
        std::getline(std::cin, name);  // the video it makes
        EXPECT_TRUE(
            BuildAviFromFrames(folder + "/" + QString::fromStdString(name), FramesThatWaitAtTheSecond(), 25, ""));
        return;
    }
    ASSERT_TRUE(QDir().mkpath(folder + "/x.orvelline.1.part") &&
                QDir().mkpath(folder + "/notes.orvelline.kept-abc123"));
    // A copy making name, and the temporary AVI it began.
    QStringList before;
    const auto writing = [&](const char* name) {
        std::unique_ptr<QProcess> copy = StartSecondCopy();
        copy->write(QByteArray(name) + '\n');
        const QString temporary = TemporaryVideoBegun(*copy, folder, before);
        return std::make_pair(std::move(copy), temporary);
    };
    const auto [running, live] = writing("living.avi");
    const auto [killed, left] = writing("ck_2.avi");
    killed->kill();
    ASSERT_TRUE(killed->waitForFinished(60000));
    ASSERT_TRUE(QFile::exists(left)) << "left by the killed copy";
    ASSERT_TRUE(QFile::link(Folder() + "/menu.avi", folder + "/link.orvelline.1.part"));
    QStringList kept{live, folder + "/link.orvelline.1.part", Folder() + "/menu.avi"};
    for (const char* name : {"ck_2.avi.avi.avi", "ck_2.avi.ORVELLINE.1.avi.avi", "ck_2.avi.orvelline.1.AVI.avi",
                             "ck_2.avi.orvelline.10.avi.avi", "ck_2.avi.orvelline.0.part", "ck_2.avi.orvelline.1.avi",
                             "ck_2.avi.orvelline.1.part.old", ".orvelline.1.part", "ck_2.avi.orvelline..part",
                             "Family.Summer.avi.avi", "X.Summer.avi.avi", "movie1.avi_Title.avi.backup.avi.avi",
                             "out.divx.backup.part", "notes.orvelline.kept-abc123/notes.orvelline.1.part",
                             "ck_2.avi.orvelline.2.avi.avi", "holiday.divx.orvelline.1.part"})
        kept << WriteProgramFile(QStringLiteral("discs/") + name, "the user's");
    kept << WriteProgramFile("_tmpFile_1_02.03.2024_10.20.30.xml.orvelline.1.part", "<RidUZazadOdorezi/>");

    EXPECT_NE(CreateWith(Generator::Setup, *form, Window(), folder + "/setup.avi"), "");
    EXPECT_TRUE(AviFile::Open(folder + "/setup.avi"));
    EXPECT_NE(CreateWith(Generator::Setup, *form, Window(), Folder() + "/setup.avi"), "");
    EXPECT_FALSE(QFile::exists(left));
    for (const QString& file : kept) EXPECT_TRUE(QFileInfo(file).exists()) << file.toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/x.orvelline.1.part").isDir());
    running->closeWriteChannel();
    ExpectPassed(*running);
    EXPECT_TRUE(AviFile::Open(folder + "/living.avi")) << "the running copy's video is made";
}

// The page's picture is made in its run folder through the folder itself:
// a link put in the folder's place after it was made, to a folder of the
// user's, leads nothing of the run there, however the Create then ends. In a
// second copy, whose opens wait at the picture's for as long as it lives.
TEST_F(MenuVideoNameFixture, ThePagePictureIsMadeInItsRunFolderWhateverTakesTheFoldersName) {
    if (!IsSecondCopy()) return ExpectPassed(*StartSecondCopy());
    const QString keep = Folder() + "/keep", work = Folder() + "/tmp";
    ASSERT_TRUE(QDir().mkpath(keep));
    WriteTestFile(keep + "/notes.txt", "the user's");
    bool swapped = false;
    ASSERT_TRUE(BeforeAFileNamedIsMade("picformenu.bmp", [&] {
        const QStringList runs = QDir(work).entryList({"picformenu.orvelline.run-*"}, QDir::Dirs);
        if (runs.size() != 1) return;
        const QByteArray run = QFile::encodeName(work + "/" + runs.first());
        swapped = ::rename(run.constData(), (run + ".moved").constData()) == 0 &&
                  ::symlink(QFile::encodeName(keep).constData(), run.constData()) == 0;
    }));
    Dialogs().AllowMessage("");  // the Create may go no further
    CreateWith(Generator::Setup, *form, Window(), Folder() + "/made.avi");
    EXPECT_TRUE(swapped);
    EXPECT_EQ(QDir(keep).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"notes.txt"});
}

}  // namespace
