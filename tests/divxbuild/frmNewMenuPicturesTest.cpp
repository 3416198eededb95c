// The new-menu dialog's menu videos from pictures, driven without showing the
// dialog as the build and the generators drive it, and the video of a menu.

#include "BuildFixture.h"

#include "divxbuild/CreateDivX.h"
#include "divxbuild/frmNewMenu.h"
#include "media/mAVIDecs.h"
#include "menus/MenusFixture.h"
#include "menus/NewMenu.h"
#include "platform/avifile.h"
#include "platform/batchrunner.h"
#include "platform/commandline.h"
#include "platform/outputfile.h"
#include "platform/picturebox.h"
#include "platform/replacedfiles.h"
#include "services/ProgramSettings.h"
#include "support/DamagedPictures.h"
#include "support/FileFaults.h"
#include "support/MenuFixtures.h"
#include "support/SecondCopy.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <unistd.h>
#include <csignal>
#include <iostream>
#include <optional>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>

namespace {

class NewMenuPicturesTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        OpenProject();
        Shared().ProjectFPS = 25;
        // The temporary AVI becomes the video as it is: fast, and the rate shows in it.
        Settings().MethodForPicToMenu = 1;
        Settings().DonNotInvolveCliExe = true;
        dialog = std::make_unique<frmNewMenu>();
        dialog->SetLanguages(MenuLanguageEntries(), 0);
        picture = AppPath() + "/page.jpg";
        EXPECT_TRUE(MakePictureFixture(picture, 64, 48, qRgb(40, 80, 160)));
    }

    static DialogAnswer Chosen(const QString& path) {
        DialogAnswer answer;
        answer.accepted = true;
        answer.files = {path};
        return answer;
    }

    QStringList VideoFiles() const { return QDir(AppPath()).entryList({"*.avi", "*.AVI"}, QDir::Files); }

    std::unique_ptr<frmNewMenu> dialog;
    QString picture;
};

}  // namespace

TEST_F(NewMenuPicturesTest, FrameRateFromTheRateBoxOrTheProjects) {
    const struct {
        QString text;
        const char* frames;  // 1 + 5 × the rounded rate
    } cases[] = {{"29.97", "151"}, {"50", "251"}, {"1", "6"},     {"12,5", "61"}, {"0", "126"},
                 {"51", "126"},    {"", "126"},   {"abc", "126"}, {"0.5", "126"}};
    for (const auto& test : cases) {
        dialog->cmbfps->setEditText(test.text);
        EXPECT_TRUE(dialog->CreateAviFromaPic(picture, AppPath() + "/menu", "")) << test.text.toStdString();
        EXPECT_EQ(dialog->lblVideo->text(), AppPath() + "/menu.avi");
        EXPECT_EQ(dialog->txtStartFrame->text(), "0");
        EXPECT_EQ(dialog->txtEndFrame->text(), test.frames) << test.text.toStdString();
        EXPECT_TRUE(dialog->cmdOK->isEnabled());
    }
    EXPECT_EQ(VideoFiles(), QStringList{"menu.avi"}) << "an old video of the name is replaced";
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(NewMenuPicturesTest, VideoNameGetsAviUnlessItEndsSoAndTheTemporaryFileFollowsIt) {
    Settings().DonNotInvolveCliExe = false;
    Settings().cliPath = "/bin/true";
    QStringList inputs;
    SetRunAndWaitRecorder([&](const QString& commandLine, WindowStyle) {
        const QStringList arguments = SplitCommandLine(commandLine);
        inputs << arguments.value(2);
        QFile::copy(arguments.value(2), arguments.value(4));
        RunResult result;
        result.ok = true;
        return result;
    });
    for (const QString& name : QStringList{"a.AVI", "b", "c.avi.x", "d.divx"}) {
        const QString path = AppPath() + "/" + name;
        const QString video = name == QString("a.AVI") ? path : path + ".avi";
        EXPECT_TRUE(dialog->CreateAviFromaPic(picture, path, ""));
        EXPECT_EQ(dialog->lblVideo->text(), video);
        // The video's name and ".avi.avi", in the encoder's own folder in the work folder.
        EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(
                                           QRegularExpression::escape(AppPath() + "/tmp/true.orvelline.run-") +
                                           "[A-Za-z0-9]{6}/" + QRegularExpression::escape(QFileInfo(video).fileName()) +
                                           "\\.avi\\.avi"))
                        .match(inputs.last())
                        .hasMatch())
            << inputs.last().toStdString();
    }
    EXPECT_EQ(VideoFiles(), QStringList({"a.AVI", "b.avi", "c.avi.x.avi", "d.divx.avi"}));
}

TEST_F(NewMenuPicturesTest, CancelledDialogsChangeNothing) {
    dialog->lblVideo->setText("/kept.avi");
    Settings().LastFolderUsed = "/last";

    Dialogs().Expect(DialogKind::OpenFile, QString(), DialogAnswer());
    EXPECT_FALSE(dialog->CreateAviFromaPic("", "", ""));
    EXPECT_EQ(Dialogs().Shown().last().title, "Select a picture");
    EXPECT_EQ(Dialogs().Shown().last().filter, "*.bmp;*.jpg;*.gif;*.tiff|*.bmp;*.jpg;*.gif;*.tiff");
    EXPECT_EQ(Dialogs().Shown().last().initDir, "/last");

    Dialogs().Expect(DialogKind::OpenFile, QString(), Chosen(picture));
    Dialogs().Expect(DialogKind::SaveFile, QString(), DialogAnswer());
    EXPECT_FALSE(dialog->CreateAviFromaPic("", "", ""));
    const DialogRequest save = Dialogs().Shown().last();
    EXPECT_EQ(save.title, "Select avi file name to create");
    EXPECT_EQ(save.defaultText, picture + ".avi");
    EXPECT_EQ(save.filter, "*.avi|*.avi");
    EXPECT_TRUE(save.overwritePrompt);
    EXPECT_EQ(Settings().LastFolderUsed, picture) << "the picture dialog was used";

    Settings().LastFolderUsed = "/last";
    Dialogs().Expect(DialogKind::SaveFile, QString(), DialogAnswer());
    EXPECT_FALSE(dialog->CreateAviFromaPic(picture, "", ""));
    EXPECT_EQ(Dialogs().Shown().last().defaultText, ".avi");

    Dialogs().Expect(DialogKind::SaveFile, QString(), DialogAnswer());
    EXPECT_FALSE(dialog->CreateAviFromPics({picture}, "", ""));
    EXPECT_EQ(Dialogs().Shown().last().defaultText, ".avi");

    // A picture that cannot be read ends it after the dialogs, and says so.
    WriteTestFile(AppPath() + "/broken.jpg", "not a picture");
    WriteTestFile(AppPath() + "/empty.jpg", "");
    WriteTestFile(AppPath() + "/huge.jpg", PicturesPastTheCeiling().back().bytes);
    for (const QString& name : QStringList{"broken.jpg", "empty.jpg", "huge.jpg", "missing.jpg"}) {
        Dialogs().ExpectMessage("An error occurred whilst creating the AVI: Can not read the picture " + AppPath() +
                                "/" + name + ": ");
        EXPECT_FALSE(dialog->CreateAviFromaPic(AppPath() + "/" + name, AppPath() + "/v.avi", ""));
    }

    EXPECT_EQ(dialog->lblVideo->text(), "/kept.avi");
    EXPECT_EQ(Settings().LastFolderUsed, "/last");
    EXPECT_TRUE(VideoFiles().isEmpty());
}

// A video in a folder whose name holds "\" could not be the menu's location:
// "from picture" and a series refuse it with the one message that says so
// before anything is made, and the dialog keeps the video it had.
TEST_F(NewMenuPicturesTest, AVideoWhosePathHoldsABackslashIsRefusedBeforeItIsMade) {
    const QString folder = AppPath() + "/disc\\menus";
    ASSERT_TRUE(QDir().mkpath(folder));
    dialog->lblVideo->setText("/kept.avi");
    const auto told = [](const QString& video) {
        return "A project file reads \"\\\" in a location as a separator of folders, so it cannot name this file, "
               "whose path holds that character:\n" +
               video + "\nRename the folder or the file to a name without \"\\\", or move the file, and try again.";
    };
    Dialogs().Expect(DialogKind::OpenFile, QString(), Chosen(picture));
    Dialogs().Expect(DialogKind::SaveFile, QString(), Chosen(folder + "/page.jpg"));
    Dialogs().ExpectMessage(told(folder + "/page.jpg.avi"));
    dialog->Command2->click();
    Dialogs().ExpectMessage(told(folder + "/series.avi"));
    EXPECT_FALSE(dialog->CreateAviFromPics({picture}, folder + "/series", ""));
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Dialogs().Shown().size(), 4) << "the two file dialogs and one box for each";
    EXPECT_EQ(Dialogs().Shown()[2].text, told(folder + "/page.jpg.avi"));
    EXPECT_EQ(dialog->lblVideo->text(), "/kept.avi");
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

TEST_F(NewMenuPicturesTest, ChosenPictureAndNameMakeTheVideo) {
    // A page as a generator renders it, to look at in the video's frame.
    QImage page(320, 240, QImage::Format_RGB32);
    page.fill(qRgb(20, 40, 110));
    QPainter painter(&page);
    painter.setBrush(QColor(230, 190, 40));
    painter.drawEllipse(QRect(20, 60, 120, 120));
    painter.setPen(Qt::white);
    painter.setFont(QFont("Arial", 20, QFont::Bold));
    painter.drawText(QRect(150, 80, 160, 80), Qt::AlignCenter, "Main menu");
    painter.end();
    WriteTestPicture(picture, page, "JPEG", 95);
    // The default method: VirtualDubMod re-encodes the temporary AVI.
    Settings().MethodForPicToMenu = 0;
    Settings().virtualDubPath = VIRTUALDUBMOD_EXE;
    Dialogs().Expect(DialogKind::OpenFile, QString(), Chosen(picture));
    Dialogs().Expect(DialogKind::SaveFile, QString(), Chosen(AppPath() + "/chosen.avi"));
    dialog->Command2->click();
    EXPECT_EQ(dialog->lblVideo->text(), AppPath() + "/chosen.avi");
    EXPECT_EQ(dialog->txtEndFrame->text(), "126");
    EXPECT_FALSE(dialog->Picture1->pixmap().isNull());

    dialog->show();
    ProcessPendingEvents();
    SaveWindowPicture(*dialog, "frmNewMenu_video_from_picture");
    PictureBox frame;
    int32_t first = -1;
    GetFrameFromAvi(AppPath() + "/chosen.avi", frame, first, true);
    frame.show();
    ProcessPendingEvents();
    SaveWindowPicture(frame, "frmNewMenu_video_from_picture_frame");
}

// "from picture" reads its picture once, as the canvas and the builders do: one
// cut short, damaged inside or past the ceiling is refused in the preview with what is wrong,
// before anything is made, and the dialog keeps its video; a JPEG that lacks
// only its end marker, every row of which its data give, makes the video.
TEST_F(NewMenuPicturesTest, FromPictureRefusesAPictureNotWholeWithWhy) {
    std::vector<DamagedPicture> pictures = DamagedPictures();
    pictures.push_back({"a GIF cut short", CutShortGif(), "The GIF file ends before its picture does"});
    for (DamagedPicture& large : PicturesPastTheCeiling()) pictures.push_back(std::move(large));
    dialog->lblVideo->setText("/kept.avi");
    for (const DamagedPicture& damaged : pictures) {
        SCOPED_TRACE(damaged.what);
        const QString path = AppPath() + "/damaged.jpg";
        WriteTestFile(path, damaged.bytes);
        const QString told =
            "An error occurred whilst creating the AVI: Can not read the picture " + path + ": " + damaged.why;
        Dialogs().Expect(DialogKind::OpenFile, QString(), Chosen(path));
        Dialogs().Expect(DialogKind::SaveFile, QString(), Chosen(AppPath() + "/menu.avi"));
        Dialogs().ExpectMessage(told);
        dialog->Command2->click();
        Dialogs().VerifyAllShown();
        EXPECT_EQ(Dialogs().Shown().last().text, told);
        EXPECT_TRUE(dialog->Picture1->pixmap().isNull());
        EXPECT_EQ(dialog->lblVideo->text(), "/kept.avi");
    }
    EXPECT_TRUE(VideoFiles().isEmpty());

    WriteTestFile(AppPath() + "/open.jpg", JpegWithoutItsEndMarker(64, 48));
    EXPECT_TRUE(dialog->CreateAviFromaPic(AppPath() + "/open.jpg", AppPath() + "/menu", ""));
    EXPECT_EQ(dialog->lblVideo->text(), AppPath() + "/menu.avi");
    EXPECT_FALSE(dialog->Picture1->pixmap().isNull());
}

TEST_F(NewMenuPicturesTest, PictureSizesNotAMultipleOfFourAreWarnedOf) {
    dialog->cmbfps->setEditText("1");
    const QString fits = AppPath() + "/fits.bmp";
    const QString odd = AppPath() + "/odd.bmp";
    ASSERT_TRUE(MakePictureFixture(fits, 720, 576, qRgb(1, 2, 3)));
    ASSERT_TRUE(MakePictureFixture(odd, 722, 576, qRgb(1, 2, 3)));
    EXPECT_TRUE(dialog->CreateAviFromaPic(fits, AppPath() + "/fits", ""));
    const QString tooWide = "Be sure that image size is not more than 720x576 pixels";
    Dialogs()
        .ExpectMessage("Picture width and height must be a multiple of 4 in order to have best results")
        .ExpectMessage(tooWide);  // the builder's own warning
    EXPECT_TRUE(dialog->CreateAviFromaPic(odd, AppPath() + "/odd", ""));
    Dialogs().VerifyAllShown();
    // The sequence is not measured here; only the builder warns, once per picture.
    Dialogs().ExpectMessage(tooWide).ExpectMessage(tooWide);
    EXPECT_TRUE(dialog->CreateAviFromPics({odd, odd}, AppPath() + "/seq", ""));
    EXPECT_EQ(dialog->txtEndFrame->text(), "3");
}

TEST_F(NewMenuPicturesTest, AVideoNotMadeLeavesNoVideoChosen) {
    Settings().DonNotInvolveCliExe = false;
    Settings().cliPath = "/bin/false";
    dialog->lblVideo->setText("/old.avi");
    Dialogs().ExpectMessage("An error occurred whilst creating the AVI: /bin/false ended with exit code 1");
    EXPECT_FALSE(dialog->CreateAviFromaPic(picture, AppPath() + "/menu.avi", ""));
    EXPECT_EQ(dialog->lblVideo->text(), "");
    EXPECT_TRUE(VideoFiles().isEmpty()) << "no temporary menu.avi.avi.avi beside the user's files";

    if (geteuid() == 0) GTEST_SKIP() << "a file cannot be kept from the superuser";
    const QString locked = AppPath() + "/locked";
    QDir().mkpath(locked);
    WriteTestFile(locked + "/menu.avi", "old video");
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    dialog->lblVideo->setText("/old.avi");
    Dialogs().ExpectMessage("Can not delete file " + locked + "/menu.avi");
    EXPECT_FALSE(dialog->CreateAviFromaPic(picture, locked + "/menu.avi", ""));
    EXPECT_EQ(dialog->lblVideo->text(), "");
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(ReadTestFile(locked + "/menu.avi"), "old video");
}

// The save dialog asked before an earlier video of the name is replaced; it
// stays until the new one is made, and a build that fails gives it back.
TEST_F(NewMenuPicturesTest, AVideoNotMadeGivesTheEarlierOneBack) {
    enum class Build { Made, DiskFull, EncoderFails };
    const QString video = AppPath() + "/chosen.avi";
    const struct {
        Build build;
        QString report;  // the builder's, after "An error occurred whilst creating the AVI: "
    } cases[] = {{Build::Made, ""},
                 {Build::DiskFull, "Can not write file " + video + "."},
                 {Build::EncoderFails, "/bin/false ended with exit code 1"}};
    Settings().cliPath = "/bin/false";
    for (const auto& test : cases) {
        WriteTestFile(video, "an earlier menu video");
        Settings().DonNotInvolveCliExe = test.build != Build::EncoderFails;
        Dialogs().Expect(DialogKind::OpenFile, QString(), Chosen(picture));
        Dialogs().Expect(DialogKind::SaveFile, QString(), Chosen(video));
        if (!test.report.isEmpty())
            Dialogs().ExpectMessage("An error occurred whilst creating the AVI: " + test.report);
        {
            std::optional<FileSizeLimit> diskFull;
            if (test.build == Build::DiskFull) diskFull.emplace(4096);
            dialog->Command2->click();
        }
        Dialogs().VerifyAllShown();
        if (test.build == Build::Made) {
            EXPECT_EQ(dialog->lblVideo->text(), video);
            EXPECT_TRUE(AviFile::Open(video)) << "the new video";
        } else {
            EXPECT_EQ(dialog->lblVideo->text(), "") << test.report.toStdString();
            EXPECT_EQ(ReadTestFile(video), QByteArray("an earlier menu video")) << test.report.toStdString();
        }
        EXPECT_EQ(QDir(AppPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).filter(".kept-"),
                  QStringList());
        EXPECT_EQ(VideoFiles(), QStringList{"chosen.avi"}) << "no temporary video stays";
    }
}

TEST_F(NewMenuPicturesTest, TheVideoOfAMenuByItsReferences) {
    OpenProject(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"><MenuTracks objectID="3">)"
                R"(<MediaSource objectID="4" location="menus\intro.avi"/>)"
                R"(<MediaSource objectID="5" location="D:\proj\menu.avi"/>)"
                R"(<MediaSource objectID="6" location="/srv/menu.avi"/>)"
                R"(<MediaTrack objectID="7" mediaSourceID="4" type="video"/>)"
                R"(<MediaTrack objectID="8" mediaSourceID="5" type="video"/>)"
                R"(<MediaTrack objectID="9" mediaSourceID="6" type="video"/>)"
                R"(<MediaTrack objectID="10" mediaSourceID="99" type="video"/>)"
                R"(</MenuTracks></Media><LanguageMenus objectID="11" languageCode="en">)"
                R"(<DivXMediaMenu objectID="12" backgroundVideoID="7"/>)"
                R"(<DivXMediaMenu objectID="13" backgroundVideoID="8"/>)"
                R"(<DivXMediaMenu objectID="14" backgroundVideoID="9"/>)"
                R"(<DivXMediaMenu objectID="15" backgroundVideoID="98"/>)"
                R"(<DivXMediaMenu objectID="16" backgroundVideoID="10"/>)"
                R"(</LanguageMenus></RidUZazadOdorezi>)");
    EXPECT_EQ(dialog->GetFileNameForMenu("12"), AppPath() + "/menus/intro.avi");
    EXPECT_EQ(dialog->GetFileNameForMenu("13"), "D:/proj/menu.avi");
    EXPECT_EQ(dialog->GetFileNameForMenu("14"), "/srv/menu.avi");
    EXPECT_EQ(dialog->GetFileNameForMenu("77"), "") << "no such menu: nothing said";
    Dialogs().ExpectMessage("Background ID for menu not found");
    EXPECT_EQ(dialog->GetFileNameForMenu("15"), "");
    Dialogs().ExpectMessage("Media source ID for menu not found");
    EXPECT_EQ(dialog->GetFileNameForMenu("16"), "");
}

// While another copy of the program holds the work folder (its build, or its
// own menu video), a video whose encoder would run in that work folder is
// refused at once with the build's message and touches none of the other's
// files; a plain rename, which needs no work folder, goes on.
TEST_F(NewMenuPicturesTest, WhileAnotherCopyHoldsTheWorkFolderEncodersOfFixedNamesAreRefused) {
    Settings().virtualDubPath = VIRTUALDUBMOD_EXE;
    Settings().cliPath = CLI_EXE;
    const struct {
        const char* encoder;
        int method;
        bool useOnlyVD, showDOScli, renameOnly, refused;
    } cases[] = {
        {"VirtualDubMod re-encoding", 0, false, false, false, true},
        {"VirtualDubMod alone", 0, true, false, false, true},
        {"cli.exe in its batch", 1, false, true, false, true},
        {"cli.exe hidden", 1, false, false, false, true},
        {"rename", 1, false, false, true, false},
    };
    const std::unique_ptr<FileLock> other = HoldWorkFolderAsAnotherCopy();
    ASSERT_TRUE(other);
    // The other copy's files of those names, in the middle of its run.
    const QStringList othersFiles{AppPath() + "/vDub.vcf", AppPath() + "/vDubTEST.vcf", AppPath() + "/__runcli__.bat",
                                  WorkFile("VD1.jpg")};
    for (const QString& file : othersFiles) WriteTestFile(file, "the other copy's");
    const QString video = AppPath() + "/menu.avi";
    for (const auto& test : cases) {
        Settings().MethodForPicToMenu = test.method;
        Settings().UseOnlyVD = test.useOnlyVD;
        Settings().ShowDOScli = test.showDOScli;
        Settings().DonNotInvolveCliExe = test.renameOnly;
        if (test.refused) Dialogs().ExpectMessage(WorkFolderRefusal());
        dialog->CreateAviFromaPic(picture, video, "");
        Dialogs().VerifyAllShown();
        EXPECT_EQ(dialog->lblVideo->text(), test.refused ? QString() : video) << test.encoder;
        EXPECT_EQ(FileExists(video), !test.refused) << test.encoder;
        for (const QString& file : othersFiles)
            EXPECT_EQ(ReadTestFile(file), "the other copy's") << test.encoder << ": " << file.toStdString();
        QFile::remove(video);
    }
}

// An encoder killed as it wrote a video leaves its part beside it; making the
// video of that name again removes it, but neither the part another copy of
// the program is writing for that name nor the user's files of names like it.
TEST_F(NewMenuPicturesTest, MakingAVideoAgainRemovesWhatAKilledEncoderLeftOfIt) {
    const QString video = AppPath() + "/menu.avi";
    if (IsSecondCopy()) {
        UseFirstCopysProgramFolder();
        OutputFile writing(AppPath() + "/menu.avi");
        QStringList reasons;
        ASSERT_TRUE(writing.Open(reasons)) << reasons.join(' ').toStdString();
        std::cout << "writing " << writing.TemporaryPath().toStdString() << std::endl;
        std::string line;
        std::getline(std::cin, line);  // until the first copy has looked
        return;
    }
    const std::unique_ptr<QProcess> copy = StartSecondCopy();
    QByteArray said;
    auto live = [&] { return QString::fromUtf8(said).section("writing ", 1).section('\n', 0, 0); };
    while (!said.contains("writing ") || !said.endsWith('\n')) {
        if (!copy->waitForReadyRead(60000)) break;
        said += copy->readAll();
    }
    ASSERT_TRUE(QFile::exists(live())) << said.toStdString();
    const QString stale = KilledEncodersPart(video);
    const QStringList kept{live(),
                           WriteProgramFile("menu.avi.part"),
                           WriteProgramFile("menu.avi.abc.part"),
                           WriteProgramFile("menu.avi.backup.part"),
                           WriteProgramFile("menu.avi.ABCDEF.part.old"),
                           WriteProgramFile("menu.avi.orvelline.part"),
                           WriteProgramFile("other.avi.ABCDEF.part")};

    EXPECT_TRUE(dialog->CreateAviFromaPic(picture, video, ""));
    EXPECT_TRUE(AviFile::Open(video));
    EXPECT_FALSE(QFile::exists(stale));
    for (const QString& file : kept) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    copy->closeWriteChannel();
    ExpectPassed(*copy);
}

// A copy of the program killed while it wrote a menu video's temporary AVI
// leaves it beside the user's files; making that video again removes it, but
// neither the temporary of another copy still making that video, nor the
// user's files and folders whose names look like the program's own.
TEST_F(NewMenuPicturesTest, MakingAVideoAgainRemovesTheTemporaryAKilledCopyLeftOfIt) {
    if (IsSecondCopy()) UseFirstCopysProgramFolder();
    const QString folder = AppPath() + "/videos";
    if (IsSecondCopy()) {
        EXPECT_TRUE(dialog->CreateAviFromPics(FramesThatWaitAtTheSecond(), folder + "/menu.avi", ""));
        return;
    }
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList before;
    const auto writing = [&](QProcess& copy) { return TemporaryVideoBegun(copy, folder, before); };
    const std::unique_ptr<QProcess> running = StartSecondCopy();
    const QString live = writing(*running);
    const std::unique_ptr<QProcess> killed = StartSecondCopy();
    const QString left = writing(*killed);
    killed->kill();
    ASSERT_TRUE(killed->waitForFinished(60000));
    ASSERT_TRUE(QFile::exists(left)) << "left by the killed copy";
    ASSERT_TRUE(QFile::exists(live)) << "the killed copy's video did not take the running copy's temporary";
    QStringList kept{live};
    for (const char* name : {"menu.avi.avi.avi", "menu.avi.ABCDEF.avi", "menu.avi.ABCD3F.avi.avi",
                             "menu.avi.backup.avi.avi", "menu.avi.ABCDEF.avi.avi.old", "Family.Summer.avi.avi",
                             "trip.backup.avi.avi", "menu.avi.kept-backup/menu.avi"}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(folder + "/" + name).path()));
        kept << WriteProgramFile(QStringLiteral("videos/") + name);
    }

    EXPECT_TRUE(dialog->CreateAviFromaPic(picture, folder + "/menu.avi", ""));
    EXPECT_FALSE(QFile::exists(left));
    for (const QString& file : kept) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    running->closeWriteChannel();
    ExpectPassed(*running);
    EXPECT_TRUE(AviFile::Open(folder + "/menu.avi")) << "the other copy's video is made";
}

namespace {

class PictureMenuBuildTest : public BuildTest {};

}  // namespace

// A build killed while it made a menu video of a picture leaves the video it
// had made before kept aside in the work folder. The next build clears what
// was kept there without a word, for the work folder's files are the
// program's own; what a running copy keeps aside there stays, and so do
// folders and files a user put there under names like the program's own.
TEST_F(PictureMenuBuildTest, TheNextBuildClearsWhatAKilledBuildKeptAsideInTheWorkFolder) {
    Settings().MethodForPicToMenu = 1;
    Settings().DonNotInvolveCliExe = true;  // the writer's video is the menu video
    Settings().deleteTemp = false;
    WriteTestFile(AppPath() + "/DivXMux.exe", "a muxer whose runs are recorded");
    ASSERT_TRUE(MakePictureFixture(AppPath() + "/page.jpg", 64, 48, qRgb(40, 80, 160)));
    OpenBuildProject(BuildProject().replace(R"(location="menus\menu1.avi")", R"(location="page.jpg")"));
    const QString video = Work("4_page.jpg.avi");
    const auto keptFolders = [] {
        return QDir(WorkFolder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).filter(".kept-");
    };
    WriteTestFile(video, "the video of the build before");
    const int status = StatusOfChild([&] {
        ReplacedFiles replaced;  // as the conversion keeps the earlier video aside
        if (!replaced.KeepAside({video}).isEmpty()) return 1;
        ::raise(SIGKILL);
        return 1;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(keptFolders().size(), 1);
    ReplacedFiles running;  // another copy's, still keeping
    WriteTestFile(Work("other.avi"), "another copy's video");
    ASSERT_EQ(running.KeepAside({Work("other.avi")}), QStringList());
    const QStringList live = keptFolders().filter("other.avi");
    ASSERT_EQ(live.size(), 1);
    ASSERT_TRUE(QDir().mkpath(Work("notes.kept-abc123")));
    QStringList users;
    for (const char* name : {"notes.kept-abc123/notes.txt", "Family.Summer.avi.avi", "trip.backup.avi.avi",
                             "4_page.jpg.avi.backup.avi.avi", "4_page.jpg.avi.backup.part"})
        users << Work(name);
    for (const QString& file : users) WriteTestFile(file, "the user's");

    mnuCreateDivX_Click(*form);
    EXPECT_TRUE(runs.contains(Work("FinalDivX.bat"))) << "built";
    EXPECT_EQ(keptFolders(), QStringList{"notes.kept-abc123"} + live);
    for (const QString& file : users) EXPECT_EQ(ReadTestFile(file), "the user's") << file.toStdString();
    EXPECT_TRUE(AviFile::Open(video));
}
