// The new-project wizard to the DivX file: movies added on its first page,
// chapters made there, the menus it proposes made and linked by it, a save,
// and Create DivX with our own tool programs. The built file plays, and in its
// menu structure each title button opens its own movie's chapter menu, each
// chapter page's Main-menu button the title menu, its Setup button the
// movie's setup menu and the setup menu's Main-menu button the chapter menu
// again; so also after a Create cancelled and made again, and for one movie
// listed twice, whose chapter pages each show their own title's chapters. A
// setup menu unticked after a chapter page was previewed leaves no button
// without a place to go. With cli.exe as the menu videos' encoder, the user's
// files beside the movie under the names of that encoder's side files stay as
// they were.

#include "EndToEndFixture.h"

#include "media/ChapterSupport.h"
#include "media/NewTitleSupport.h"
#include "platform/aviframes.h"
#include "platform/gdi.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"
#include "support/EndTest.h"
#include "wizard/frmWizard.h"

#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTreeWidget>

namespace {

class WizardToDivXTest : public EndToEndTest {
protected:
    // The menus of the project by the file name of their video.
    static QMap<QString, QString> MenusByVideo() {
        ProjectTree& project = Project();
        QMap<QString, QString> menus;
        const TreeView& tree = project.Tree();
        for (int i = 1; i <= tree.Count(); ++i) {
            const TreeNode* menu = tree.Item(i);
            if (menu->Text() != "DivXMediaMenu") continue;
            const TreeNode* video = Element(project.GetPropertyInNode(menu, "backgroundVideoID").toInt());
            const TreeNode* source =
                video ? Element(project.GetPropertyInNode(video, "mediaSourceID").toInt()) : nullptr;
            if (source) menus[GetFileNameOfPath(project.GetPropertyInNode(source, "location"))] = menu->Key().mid(1);
        }
        return menus;
    }
    // Where each button of the built file leads: the menu of its select action, by button.
    static QMap<QString, QString> ButtonTargets(const QString& structure) {
        QMap<QString, QString> selects, moves, targets;
        static const QRegularExpression button(R"(^\s*button (\d+) at .*select (\d+)$)");
        static const QRegularExpression action(R"(^\s*action (\d+): menu (\d+)$)");
        for (const QString& line : structure.split('\n')) {
            if (const auto match = button.match(line); match.hasMatch()) selects[match.captured(1)] = match.captured(2);
            if (const auto match = action.match(line); match.hasMatch()) moves[match.captured(1)] = match.captured(2);
        }
        for (auto select = selects.cbegin(); select != selects.cend(); ++select)
            targets[select.key()] = moves.value(select.value());
        return targets;
    }
    static QStringList ButtonsOf(const QString& menuID) {
        return Project().GetAllNodesInNode(Element(menuID.toInt()), "ButtonMenu");
    }
    // The menus the buttons of a menu lead to in the built file.
    static QStringList TargetsOf(const QMap<QString, QString>& targets, const QString& menuID) {
        QStringList menus;
        for (const QString& button : ButtonsOf(menuID)) menus << targets.value(button);
        return menus;
    }

    // A movie in "My Disc" of numbered frames, long enough for the frame the title menu shows of it (100).
    static QString MakeMovie(const QString& name, const QStringList& audio, const QStringList& subtitles) {
        MediaFixture fixture;
        fixture.frames = 101;
        fixture.keyInterval = 10;
        fixture.numberedFrames = true;
        fixture.audioNames = audio;
        fixture.subtitleNames = subtitles;
        const QString path = AppPath() + "/My Disc/" + name;
        EndTestUnless(MakeAviFixture(path, fixture), path.toStdString() + " was not made");
        return path;
    }

    // The start frames of title's chapters, as the pictures on its chapter
    // page show them: read from the built file's copy of that page's video
    // at each chapter button's place.
    static QList<int> ThumbnailFrames(const QString& output, const QString& chapterMenu) {
        const ProjectTree& project = Project();
        const TreeNode* menu = Element(chapterMenu.toInt());
        const TreeNode* video = Element(project.GetPropertyInNode(menu, "backgroundVideoID").toInt());
        const QString page = Extracted(output, project.GetPropertyInNode(video, "mediaSourceID"));
        const auto file = AviFile::Open(page);
        if (!file) return {};
        const AviRect size = file->StreamInfo(0).frame;
        const auto decoder = AviFrameDecoder::Open(page, 0, size.right - size.left, size.bottom - size.top);
        const std::optional<DibImage> frame = decoder ? decoder->Frame(0) : std::nullopt;
        if (!frame) return {};
        const QImage picture = DibToImage(*frame);
        QList<int> numbers;
        for (const QString& button : project.GetAllNodesInNode(menu, "ButtonMenu")) {
            const TreeNode* rect = Element(project.Get1NodeInNode(Element(button.toInt()), "MenuRectangle").toInt());
            const auto value = [&](const char* name) { return project.GetPropertyInNode(rect, name).toInt(); };
            const QRect place(value("left"), value("top"), value("width"), value("height"));
            if (place.height() < 60) continue;              // a text button: Main menu, Setup
            numbers << FrameNumberOf(picture.copy(place));  // the picture fills it, under its frame's edges
        }
        return numbers;
    }

    // The video start frames of a title's chapters.
    static QList<int> ChapterStarts(const QString& titleID) {
        const ProjectTree& project = Project();
        QList<int> starts;
        for (const QString& chapter : project.GetAllNodesInNode(Element(titleID.toInt()), "Chapter"))
            for (const QString& track : project.GetAllNodesInNode(Element(chapter.toInt()), "MediaTrack"))
                if (project.GetPropertyInNode(Element(track.toInt()), "type") == "video")
                    starts << project.GetPropertyInNode(Element(track.toInt()), "startFrame").toInt();
        return starts.isEmpty() ? QList<int>{0} : starts;  // no chapters: one picture of the title's start
    }

    // Saves and builds the project, and reads the built file back: it plays,
    // and holds exactly a title menu and a chapter and a setup menu for each
    // listing (named by the file names of their videos' stems, "a.avi",
    // "a.avi_2"), linked both ways; the title menu is the starting menu, and
    // each chapter page's pictures are its own title's chapters.
    void ExpectOneLinkedSetBuilt(const QStringList& listings) {
        const QString output = SaveAndCreateDivX();
        ASSERT_TRUE(QFile::exists(output));
        ExpectPlayable(output);
        const QMap<QString, QString> menus = MenusByVideo();
        QStringList expected{listings.first() + "_Title.avi"};
        for (const QString& listing : listings) expected << listing + "_Chapter.avi" << listing + "_Setup.avi";
        expected.sort();
        ASSERT_EQ(menus.keys(), expected);
        const QString title = menus.value(listings.first() + "_Title.avi");
        const TreeNode* language = Element(Project().Get1NodeInNode(ProjectRoot(), "LanguageMenus").toInt());
        EXPECT_EQ(Project().GetPropertyInNode(language, "startingMenuID"), title);

        const QMap<QString, QString> targets = ButtonTargets(Inspect(output).structure);
        const QStringList titles = Project().GetAllNodesInNode(FirstChildNamed(ProjectRoot(), "Media"), "Title");
        QStringList chapters;
        for (const QString& listing : listings) chapters << menus.value(listing + "_Chapter.avi");
        EXPECT_EQ(TargetsOf(targets, title), chapters);  // the titles on one page: no page buttons
        for (qsizetype t = 0; t < listings.size(); ++t) {
            SCOPED_TRACE(listings[t].toStdString());
            const QString setup = menus.value(listings[t] + "_Setup.avi");
            const QStringList fromChapters = TargetsOf(targets, chapters[t]);
            EXPECT_TRUE(fromChapters.contains(title));
            EXPECT_TRUE(fromChapters.contains(setup));
            EXPECT_TRUE(TargetsOf(targets, setup).contains(chapters[t]));
            EXPECT_EQ(ThumbnailFrames(output, chapters[t]), ChapterStarts(titles[t]));
        }
    }
};

}  // namespace

TEST_F(WizardToDivXTest, TheWizardsMenusReachEachOtherInTheDivXFile) {
    ASSERT_TRUE(QDir().mkpath(AppPath() + "/My Disc"));
    CopyProgramData("frames");  // the chapter buttons' default border
    const QStringList movies = {MakeMovie("a.avi", {"Audio - en", "Audio - de"}, {}),
                                MakeMovie("b.avi", {"Audio - en"}, {"Subtitle - en"})};
    // A new user's way through the wizard: Add both movies, chapters for all,
    // Next with the menus it proposes, Create, Close.
    RunWizard(movies, [](frmWizard& wizard) {
        wizard.List1->setCurrentRow(0);
        wizard.Command3->click();
        for (int page = 1; page <= 3; ++page) wizard.btnNext->click();
    });
    ExpectChapterDialog([](frmChap& dialog) {
        dialog.chkAll->setChecked(true);
        CountChapters(0, "2")(dialog);
    });
    Dialogs().ExpectMessage("Menu creation finished");
    form->Item("mnuNewWizard")->trigger();
    Dialogs().VerifyAllShown();
    EXPECT_EQ(LoadedWizard(), nullptr);
    ExpectOneLinkedSetBuilt({"a.avi", "b.avi"});
}

// Movie b's setup file is there already: Create, No to replacing it, and
// Cancel in the file dialog; then Create again, Yes.
TEST_F(WizardToDivXTest, ACreateCancelledAndMadeAgainBuildsOneLinkedSet) {
    ASSERT_TRUE(QDir().mkpath(AppPath() + "/My Disc"));
    CopyProgramData("frames");
    const QStringList movies = {MakeMovie("a.avi", {"Audio - en", "Audio - de"}, {}),
                                MakeMovie("b.avi", {"Audio - en"}, {"Subtitle - en"})};
    WriteTestFile(AppPath() + "/My Disc/b.avi_Setup.avi", "old");
    RunWizard(movies, [](frmWizard& wizard) {
        wizard.List1->setCurrentRow(1);
        wizard.Command3->click();
        for (int page = 1; page <= 3; ++page) wizard.btnNext->click();  // the last cancelled
        EXPECT_EQ(wizard.WizardPage, 2);
        wizard.btnNext->click();
    });
    ExpectChapterDialog(CountChapters(1, "3"));
    const QString question = "The file name for setup menu b.avi_Setup.avi exist. Replace it?";
    Dialogs().ExpectMessage(question, vbNo);
    Dialogs().Expect(DialogKind::SaveFile, QString(), DialogAnswer());
    Dialogs().ExpectMessage("Menu creation was cancelled.\r\nThe menus made before it were removed again.");
    Dialogs().ExpectMessage(question, vbYes);
    Dialogs().ExpectMessage("Menu creation finished");
    form->Item("mnuNewWizard")->trigger();
    Dialogs().VerifyAllShown();
    ExpectOneLinkedSetBuilt({"a.avi", "b.avi"});
}

// Chapters for the second listing only: its chapter page shows its three
// chapters, the first listing's page the one picture of its title's start.
TEST_F(WizardToDivXTest, OneMovieListedTwiceBuildsMenusOfItsOwnForEachListing) {
    ASSERT_TRUE(QDir().mkpath(AppPath() + "/My Disc"));
    CopyProgramData("frames");
    const QString movie = MakeMovie("a.avi", {"Audio - en", "Audio - de"}, {});
    RunWizard({movie, movie}, [](frmWizard& wizard) {
        wizard.List1->setCurrentRow(1);
        wizard.Command3->click();
        for (int page = 1; page <= 3; ++page) wizard.btnNext->click();
    });
    ExpectChapterDialog([](frmChap& dialog) {
        dialog.txtChapters->setText("3");
        dialog.Command2->click();
    });
    Dialogs().ExpectMessage("Menu creation finished");
    form->Item("mnuNewWizard")->trigger();
    Dialogs().VerifyAllShown();
    ExpectOneLinkedSetBuilt({"a.avi", "a.avi_2"});
}

// Two movies of ten chapters with two audio tracks each; page 2 of a chapter
// menu previewed, then Back, the setup menu unticked, Next and Create. Every
// button of the built file leads somewhere (no Setup button leads nowhere),
// and every menu is reached from the starting menu.
TEST_F(WizardToDivXTest, TheSetupMenuUntickedAfterAPagePreviewBuildsOnlyButtonsThatLeadSomewhere) {
    ASSERT_TRUE(QDir().mkpath(AppPath() + "/My Disc"));
    CopyProgramData("frames");
    const QStringList movies = {MakeMovie("a.avi", {"Audio - en", "Audio - de"}, {}),
                                MakeMovie("b.avi", {"Audio - en", "Audio - fr"}, {})};
    RunWizard(movies, [](frmWizard& wizard) {
        wizard.List1->setCurrentRow(0);
        wizard.Command3->click();
        wizard.btnNext->click();
        wizard.btnNext->click();
        wizard.TreeView1->setCurrentItem(wizard.TreeView1->topLevelItem(1)->child(0)->child(1));
        wizard.TreeView1_NodeClick(wizard.TreeView1->currentItem());  // Chapters, a.avi, Page 2
        wizard.btnBack->click();
        wizard.chkCreateSetupMenu->click();
        wizard.btnNext->click();
        wizard.btnNext->click();  // Create
    });
    ExpectChapterDialog([](frmChap& dialog) {
        dialog.chkAll->setChecked(true);
        CountChapters(0, "10")(dialog);
    });
    Dialogs().ExpectMessage("Menu creation finished");
    form->Item("mnuNewWizard")->trigger();
    Dialogs().VerifyAllShown();
    const QString output = SaveAndCreateDivX();
    ASSERT_TRUE(QFile::exists(output));
    ExpectPlayable(output);

    // From the inspector's text: each menu's buttons, where they lead, and the starting menu.
    const QStringList lines = Inspect(output).structure.split('\n');
    static const QRegularExpression start(R"(^language \S+: starting menu (\d+))");
    static const QRegularExpression menu(R"(^  menu (\d+) )");
    static const QRegularExpression button(R"(^    button (\d+) at .*select (\S+)$)");
    static const QRegularExpression action(R"(^      action (\d+): (.*)$)");
    QString first, current;
    QMap<QString, QStringList> leadsTo;
    QStringList selects, actions;
    for (const QString& line : lines) {
        if (const auto match = start.match(line); match.hasMatch()) first = match.captured(1);
        if (const auto match = menu.match(line); match.hasMatch()) leadsTo[current = match.captured(1)];
        if (const auto match = button.match(line); match.hasMatch()) selects << match.captured(2);
        if (const auto match = action.match(line); match.hasMatch()) {
            actions << match.captured(1);
            for (const QString& step : match.captured(2).split("; "))
                if (step.startsWith("menu ")) leadsTo[current] << step.mid(5);
        }
    }
    EXPECT_EQ(leadsTo.size(), 5) << "a title menu and two chapter menus of two pages each";
    EXPECT_EQ(selects.size(), 2 + 2 * (8 + 1 + 1) + 2 * (2 + 1 + 1));
    for (const QString& select : std::as_const(selects)) EXPECT_TRUE(actions.contains(select)) << select.toStdString();
    QSet<QString> reached;
    for (QStringList pending{first}; !pending.isEmpty();) {
        const QString next = pending.takeLast();
        if (!reached.contains(next)) pending << leadsTo.value(next);
        reached.insert(next);
    }
    EXPECT_EQ(reached.size(), leadsTo.size());
}

TEST_F(WizardToDivXTest, WithTheCliEncoderTheUsersFilesNamedAsItsSideFilesStay) {
    const QString folder = AppPath() + "/My Disc";
    ASSERT_TRUE(QDir().mkpath(folder));
    CopyProgramData("frames");
    const QString movie = MakeMovie("a.avi", {"Audio - en", "Audio - de"}, {});
    const QMap<QString, QByteArray> users = WriteUsersFilesOfSideFileNames(folder);
    Settings().MethodForPicToMenu = 1;  // cli.exe in the program folder encodes
    RunWizard({movie}, [](frmWizard& wizard) {
        for (int page = 1; page <= 3; ++page) wizard.btnNext->click();
    });
    Dialogs().ExpectMessage("Menu creation finished");
    form->Item("mnuNewWizard")->trigger();
    Dialogs().VerifyAllShown();
    const QStringList menus = MenusByVideo().keys();
    EXPECT_EQ(menus, QStringList({"a.avi_Chapter.avi", "a.avi_Setup.avi"}));
    for (const QString& menu : menus) ExpectPlayable(folder + "/" + menu);
    ExpectAsTheyWere(users);
}
