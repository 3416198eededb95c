// The wizard's roads as a user takes them with its own controls, each to a
// saved project that holds the menus chosen exactly once, linked to one
// another: a Create cancelled and made again, Back and Next between, the same
// movie listed more than once, no title menu, a file chosen with "..." and
// then made again by Back and Next, a movie that cannot be decoded, Cancel.

#include "WizardDesignersFixture.h"

#include "mainwindow/Form1.h"
#include "mainwindow/ProjectChecks.h"
#include "media/ChapterSupport.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>

namespace {

class WizardRoadsTest : public WizardDesignersTest {
protected:
    void SetUp() override {
        WizardDesignersTest::SetUp();
        a = Movie("a.avi", {"Audio - en", "Audio - de"});
        b = Movie("b.avi", {"Audio - en"}, {"Subtitle"});
    }

    // Chapters for movie entry as the movies page makes them: the entry
    // selected, "Create chapters", count chapters in the dialog.
    void MakeChapters(int entry, const QString& count) {
        frmWizard& wizard = Real();
        wizard.List1->setCurrentRow(entry);
        ExpectChapterDialog([&wizard, entry, count](frmChap& dialog) {
            EXPECT_EQ(dialog.Combo1->currentText().section('|', 0, 0), wizard.MovieTitleID(entry));
            EXPECT_FALSE(dialog.Combo1->isEnabled());
            dialog.txtChapters->setText(count);
            dialog.Command2->click();
        });
        wizard.Command3->click();
    }

    // Create on the preview page, through to the Finish page.
    void Create() {
        Dialogs().ExpectMessage("Menu creation finished");
        Real().btnNext->click();
        EXPECT_EQ(Real().WizardPage, 3);
    }

    // A Create whose question about an existing file is answered No and whose
    // file dialog is then cancelled.
    void CancelledCreate(const QString& existing, const QString& question) {
        WriteTestFile(existing, "old");
        Dialogs().ExpectMessage(question, vbNo);
        DialogAnswer cancel;
        Dialogs().Expect(DialogKind::SaveFile, QString(), cancel);
        Dialogs().ExpectMessage("Menu creation was cancelled. The menus made before it were removed again.");
        Real().btnNext->click();
    }

    // Saves the project as the main window's Save command does, under name in the program folder.
    QString Save(const QString& name) {
        DialogAnswer chosen;
        chosen.accepted = true;
        chosen.files = {TestProgramFolder() + "/" + name};
        Dialogs().Expect(DialogKind::SaveFile, QString(), chosen);
        form->Item("mnuSave")->trigger();
        return chosen.files.first();
    }

    // "start: menu", then per menu where each of its buttons leads: "> menu",
    // "plays T2C1" (the second title's first chapter, of the project's titles
    // in order), or the kind of its action; "?" for a button without one. A
    // menu is named by the file of its video, which each menu has of its own.
    static QString MenuMap() {
        const ProjectTree& project = Project();
        const auto element = [](const QString& id) { return GetNodeByKey("k" + id); };
        const auto property = [&](const QString& id, const char* name) {
            return project.GetPropertyInNode(element(id), name);
        };
        const auto video = [&](const QString& menu) {
            const QString source = property(property(menu, "backgroundVideoID"), "mediaSourceID");
            return GetFileNameOfPath(property(source, "location"));
        };
        const QStringList titles = project.GetAllNodesInNode(FirstChildNamed(ProjectRoot(), "Media"), "Title");
        QStringList lines;
        for (const QString& language : project.GetAllNodesInNode(ProjectRoot(), "LanguageMenus")) {
            lines << "start: " + video(property(language, "startingMenuID"));
            for (const QString& menu : project.GetAllNodesInNode(element(language), "DivXMediaMenu")) {
                QStringList targets;
                for (const QString& button : project.GetAllNodesInNode(element(menu), "ButtonMenu")) {
                    const TreeNode* action = element(property(button, "selectAction"));
                    const TreeNode* step = action ? action->Child() : nullptr;
                    while (step && step->Children() == 0) step = step->Next();
                    const QString id = step ? step->Key().mid(1) : QString();
                    if (!step) {
                        targets << "?";
                    } else if (step->Text() == "MenuTransitionAction") {
                        targets << "> " + video(property(id, "menuID"));
                    } else if (step->Text() == "PlayAction") {
                        const QString title = property(id, "titleID");
                        const int chapter =
                            project.GetAllNodesInNode(element(title), "Chapter").indexOf(property(id, "mediaObjectID"));
                        targets << QString("plays T%1").arg(titles.indexOf(title) + 1) +
                                       (chapter >= 0 ? QString("C%1").arg(chapter + 1) : QString());
                    } else {
                        targets << step->Text();
                    }
                }
                lines << video(menu) + ": " + targets.join(", ");
            }
        }
        return lines.join("\n");
    }

    // The menu videos in the program folder, named after a movie.
    static QStringList MenuVideos() {
        return QDir(TestProgramFolder()).entryList({"*.avi_*"}, QDir::Files, QDir::Name);
    }
    // The menu videos the project's menus play.
    static QStringList VideosOfMenus() {
        const ProjectTree& project = Project();
        QStringList files;
        const TreeView& tree = project.Tree();
        for (int i = 1; i <= tree.Count(); ++i)
            if (tree.Item(i)->Text() == "MediaSource" &&
                project.GetPropertyInNode(tree.Item(i), "mediaType") == "menuAvi")
                files << GetFileNameOfPath(project.GetPropertyInNode(tree.Item(i), "location"));
        files.sort();
        return files;
    }

    QString a, b;
};

// Each road from the movies page to a saved project, the movies named in its
// first step; then the menus, and that every file and reference is sound.
TEST_F(WizardRoadsTest, EveryRoadEndsInOneLinkedSetOfTheMenusChosen) {
    const QString folder = TestProgramFolder() + "/";
    const QString aSetupQuestion = "The file name for setup menu a.avi_Setup.avi exist. Replace it?";
    const QString bSetupQuestion = "The file name for setup menu b.avi_Setup.avi exist. Replace it?";
    const QString allMenus =
        "start: a.avi_Title.avi\n"
        "a.avi_Title.avi: > a.avi_Chapter.avi, > b.avi_Chapter.avi\n"
        "a.avi_Chapter.avi: plays T1, > a.avi_Title.avi, > a.avi_Setup.avi\n"
        "a.avi_Setup.avi: AudioSelectAction, AudioSelectAction, > a.avi_Chapter.avi\n"
        "b.avi_Chapter.avi: plays T2, > a.avi_Title.avi, > b.avi_Setup.avi\n"
        "b.avi_Setup.avi: AudioSelectAction, SubtitleSelectAction, SubtitleSelectAction, > b.avi_Chapter.avi";
    struct Road {
        const char* name;
        std::function<void()> walk;  // from a fresh wizard to its Finish page, or closed
        QString menus;
        const char* sameFileAs = nullptr;  // a road before whose saved project this one's equals, byte for byte
    };
    const Road roads[] = {
        {"one Create",
         [&] {
             AddMovies({a, b});
             ChooseMenus(true, true, true);
             Create();
         },
         allMenus},
        {"a Create cancelled after most menus were made, then Create",
         [&] {
             AddMovies({a, b});
             ChooseMenus(true, true, true);
             CancelledCreate(folder + "b.avi_Setup.avi", bSetupQuestion);
             EXPECT_EQ(MenuMap(), "");
             EXPECT_EQ(MenuVideos(), QStringList{"b.avi_Setup.avi"});
             Dialogs().ExpectMessage(bSetupQuestion, vbYes);
             Create();
         },
         allMenus, "one Create"},
        {"Back and Next, a Create cancelled at once, Back and Next, Create",
         [&] {
             AddMovies({a, b});
             ChooseMenus(true, true, true);
             Real().btnBack->click();
             Real().btnNext->click();
             CancelledCreate(folder + "a.avi_Title.avi", "The file name for title menu a.avi_Title.avi exist.");
             Real().btnBack->click();
             Real().btnNext->click();
             Dialogs().ExpectMessage("The file name for title menu a.avi_Title.avi exist.", vbYes);
             Create();
         },
         allMenus, "one Create"},
        {"a name chosen with \"...\", then Back and Next give the default again",
         [&] {
             AddMovies({a, b});
             ChooseMenus(true, true, true);
             Real().TreeView1_NodeClick(NodeAt({2, 0}));  // Setup, a.avi
             DialogAnswer chosen;
             chosen.accepted = true;
             chosen.files = {folder + "chosen.avi"};
             Dialogs().Expect(DialogKind::SaveFile, QString(), chosen);
             Real().Command4->click();
             Real().btnBack->click();
             Real().btnNext->click();
             WriteTestFile(folder + "a.avi_Setup.avi", "old");  // asked about, being no longer chosen
             Dialogs().ExpectMessage(aSetupQuestion, vbYes);
             Create();
         },
         allMenus},
        {"two movies without a title menu",
         [&] {
             AddMovies({a, b});
             ChooseMenus(false, true, true);
             Create();
         },
         "start: a.avi_Chapter.avi\n"
         "a.avi_Chapter.avi: plays T1, > a.avi_Setup.avi\n"
         "a.avi_Setup.avi: AudioSelectAction, AudioSelectAction, > a.avi_Chapter.avi\n"
         "b.avi_Chapter.avi: plays T2, > b.avi_Setup.avi\n"
         "b.avi_Setup.avi: AudioSelectAction, SubtitleSelectAction, SubtitleSelectAction, > b.avi_Chapter.avi"},
        {"one movie twice, chapters for each its own, the first over two pages",
         [&] {
             AddMovies({a, a});
             MakeChapters(1, "2");
             MakeChapters(0, "9");
             ChooseMenus(true, true, true);
             Create();
         },
         "start: a.avi_Title.avi\n"
         "a.avi_Title.avi: > a.avi_Chapter.avi, > a.avi_2_Chapter.avi\n"
         "a.avi_Chapter.avi: plays T1C1, plays T1C2, plays T1C3, plays T1C4, plays T1C5, plays T1C6, plays T1C7, "
         "plays T1C8, > a.avi_Chapter_2.avi, > a.avi_Title.avi, > a.avi_Setup.avi\n"
         "a.avi_Chapter_2.avi: plays T1C9, > a.avi_Chapter.avi, > a.avi_Title.avi\n"
         "a.avi_Setup.avi: AudioSelectAction, AudioSelectAction, > a.avi_Chapter.avi\n"
         "a.avi_2_Chapter.avi: plays T2C1, plays T2C2, > a.avi_Title.avi, > a.avi_2_Setup.avi\n"
         "a.avi_2_Setup.avi: AudioSelectAction, AudioSelectAction, > a.avi_2_Chapter.avi"},
        {"one movie three times, the same menus each",
         [&] {
             AddMovies({b, b, b});
             ChooseMenus(false, true, false);
             Create();
         },
         "start: b.avi_Chapter.avi\n"
         "b.avi_Chapter.avi: plays T1\n"
         "b.avi_2_Chapter.avi: plays T2\n"
         "b.avi_3_Chapter.avi: plays T3"},
        {"a movie that cannot be decoded between two that can",
         [&] {
             const QString bad = WriteChapterMovie("bad.avi", 101, {0}, {"Audio - en"}, {});
             AddMovies({a, bad, b});
             Dialogs().ExpectMessage("Can not get frame of file '" + bad + "' (0)");    // its chapter picture
             Dialogs().ExpectMessage("Can not get frame of file '" + bad + "' (100)");  // its title picture
             ChooseMenus(true, true, true);
             Create();
         },
         "start: a.avi_Title.avi\n"
         "a.avi_Title.avi: > a.avi_Chapter.avi, > bad.avi_Chapter.avi, > b.avi_Chapter.avi\n"
         "a.avi_Chapter.avi: plays T1, > a.avi_Title.avi, > a.avi_Setup.avi\n"
         "a.avi_Setup.avi: AudioSelectAction, AudioSelectAction, > a.avi_Chapter.avi\n"
         "bad.avi_Chapter.avi: plays T2, > a.avi_Title.avi\n"
         "b.avi_Chapter.avi: plays T3, > a.avi_Title.avi, > b.avi_Setup.avi\n"
         "b.avi_Setup.avi: AudioSelectAction, SubtitleSelectAction, SubtitleSelectAction, > b.avi_Chapter.avi"},
        {"Cancel on the preview page",
         [&] {
             AddMovies({a, b});
             ChooseMenus(true, true, true);
             Real().CancelButton->click();
         },
         ""},
        {"no menu chosen",
         [&] {
             AddMovies({a, b});
             ChooseMenus(false, false, false);
             Create();
         },
         ""},
    };
    QMap<QString, QByteArray> saved;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        for (const QString& file : MenuVideos()) QFile::remove(folder + file);
        road.walk();
        if (Real().WizardPage == 3) Real().btnNext->click();  // Close
        Dialogs().VerifyAllShown();
        const QString file = Save(QString("road%1.xml").arg(saved.size()));
        EXPECT_EQ(MenuMap(), road.menus);
        EXPECT_TRUE(CheckForErrors(*form, false));
        EXPECT_EQ(MenuVideos(), VideosOfMenus());
        QFile project(file);
        EXPECT_TRUE(project.open(QIODevice::ReadOnly));
        saved[road.name] = project.readAll();
        if (road.sameFileAs) { EXPECT_TRUE(saved[road.name] == saved[road.sameFileAs]); }
        CloseReal();
    }
}

}  // namespace
