// The wizard's hidden designers and its tree of menu pages: which designers
// are prepared and how, the nodes and their keys, the default menu files, and
// going back and forth between the pages.

#include "WizardDesignersFixture.h"

#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/DesignerBar.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/setupmenu/frmSetup.h"
#include "generators/titlemenu/frmManyMovies.h"
#include "generators/titlemenu/frmPreviewMenu.h"
#include "services/LabelEx.h"

#include <QComboBox>
#include <QPushButton>
#include <QSet>

namespace {

TEST_F(WizardDesignersTest, TheTitleMenuListsAllMoviesAndTheTitleWindowIsRestoredAfterwards) {
    const QString first = Movie("z.avi", {"Audio - en"});
    AddMovies({first, Movie("y.avi", {"Audio - en"})});
    ChooseMenus(true, true, false);
    frmWizard& wizard = Real();
    frmPreviewMenu& designer = LoadPreviewMenu(*form);
    EXPECT_EQ(TreeShape(), "Titles{Page 1} Chapters{z.avi[k0]{Page 1},y.avi[k1]{Page 1}} Setup");
    EXPECT_EQ(wizard.TitleMenuFile, first + "_Title.avi");
    EXPECT_EQ(designer.NumOfChapters, 2);
    EXPECT_TRUE(designer.isHidden());
    EXPECT_TRUE(designer.Label7->isHidden() && designer.Bar->LabelEx1[2]->isHidden());
    EXPECT_FALSE(wizard.ChapterDesigners[0]->Label7->isHidden());
    ASSERT_NE(LoadedManyMovies(), nullptr);
    EXPECT_EQ(LoadedManyMovies()->Movies().size(), 2);

    wizard.CancelButton->click();
    EXPECT_EQ(LoadedManyMovies(), nullptr);
    frmPreviewMenu& again = LoadPreviewMenu(*form);
    EXPECT_FALSE(again.Label7->isHidden() || again.Bar->LabelEx1[2]->isHidden());
}

TEST_F(WizardDesignersTest, ThePreviewTreeListsThePagesOfTheChosenMenus) {
    const QString two = Movie("two.avi", {"Audio - en", "Audio - de"});
    const QString one = Movie("one.avi", {"Audio - en"});
    const QString subtitled = Movie("sub.avi", {"Audio - en"}, {"Subtitle - en"});
    AddMovies({two, one, subtitled});
    ChooseMenus(false, true, true);
    frmWizard& wizard = Real();

    EXPECT_EQ(TreeShape(),
              "Titles Chapters{two.avi[k0]{Page 1},one.avi[k1]{Page 1},sub.avi[k2]{Page 1}} "
              "Setup{two.avi[k_0],sub.avi[k_2]}");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(wizard.TreeView1->topLevelItem(i)->isExpanded());
    EXPECT_EQ(wizard.btnNext->text(), "Create >");
    EXPECT_TRUE(wizard.picMsg->isHidden());
    // Every movie gets its files, also the one that offers no choice of tracks.
    const QString folder = TestProgramFolder() + "/";
    EXPECT_EQ(wizard.ChapterMenuFiles, (QStringList{folder + "two.avi_Chapter.avi", folder + "one.avi_Chapter.avi",
                                                    folder + "sub.avi_Chapter.avi"}));
    EXPECT_EQ(wizard.SetupMenuFiles,
              (QStringList{folder + "two.avi_Setup.avi", folder + "one.avi_Setup.avi", folder + "sub.avi_Setup.avi"}));
    const QStringList names = {"two.avi", "one.avi", "sub.avi"};
    for (int i = 0; i < 3; ++i) {
        frmVisualMenuForChapters& chapters = *wizard.ChapterDesigners[i];
        frmSetup& setup = *wizard.SetupDesigners[i];
        EXPECT_TRUE(chapters.isHidden() && setup.isHidden());
        EXPECT_EQ(chapters.Combo1->currentText().section('|', 0, 0), wizard.MovieTitleID(i));
        EXPECT_EQ(setup.Combo1->currentText().section('|', 0, 0), wizard.MovieTitleID(i));
        EXPECT_FALSE(chapters.Combo1->isEnabled() || setup.Combo1->isEnabled());
        EXPECT_TRUE(chapters.Bar->LabelEx1[2]->isHidden() && setup.Bar->LabelEx1[2]->isHidden());
        EXPECT_EQ(chapters.Label11->isHidden(), i == 1) << i;  // Setup only where a setup menu is made
        EXPECT_TRUE(chapters.Label7->isHidden());              // no title menu for a Main-menu button
        EXPECT_EQ(chapters.Label1->Caption(), "Select chapter for " + names[i]);
    }
    EXPECT_TRUE(wizard.ChapterDesignersLoaded);

    // Back and Next again: the same tree from the same designers, the files back to their defaults.
    const QList<QPointer<frmVisualMenuForChapters>> designers = wizard.ChapterDesigners;
    wizard.ChapterMenuFiles[0] = "/elsewhere.avi";
    wizard.btnBack_Click();
    wizard.btnNext_Click();
    EXPECT_EQ(TreeShape(),
              "Titles Chapters{two.avi[k0]{Page 1},one.avi[k1]{Page 1},sub.avi[k2]{Page 1}} "
              "Setup{two.avi[k_0],sub.avi[k_2]}");
    EXPECT_EQ(wizard.ChapterDesigners, designers);
    EXPECT_EQ(wizard.ChapterMenuFiles[0], folder + "two.avi_Chapter.avi");
}

// Movies named as the menus of another would be: no menu is proposed a
// movie's file, nor another menu's, so Create makes every menu without a
// refusal and leaves the movies as they were.
TEST_F(WizardDesignersTest, NoMenuIsProposedTheFileOfAMovieOrOfAnotherMenu) {
    const QString folder = TestProgramFolder() + "/";
    const QStringList movies = {Movie("a.avi", {"Audio - en", "Audio - de"}), Movie("a.avi_Title.avi", {"Audio - en"}),
                                Movie("a.avi_Chapter.avi", {"Audio - en"}), Movie("a.avi_Setup.avi", {"Audio - en"})};
    QList<QByteArray> before;
    for (const QString& movie : movies) before << ReadTestFile(movie);
    AddMovies(movies);
    ChooseMenus(true, true, true);
    frmWizard& wizard = Real();
    EXPECT_EQ(wizard.TitleMenuFile, folder + "a.avi_2_Title.avi");
    EXPECT_EQ(wizard.ChapterMenuFiles[0], folder + "a.avi_2_Chapter.avi");
    EXPECT_EQ(wizard.SetupMenuFiles[0], folder + "a.avi_2_Setup.avi");
    const QStringList proposed = QStringList{wizard.TitleMenuFile} + wizard.ChapterMenuFiles + wizard.SetupMenuFiles;
    EXPECT_EQ(QSet<QString>(proposed.begin(), proposed.end()).size(), proposed.size())
        << proposed.join(", ").toStdString();

    Dialogs().ExpectMessage("Menu creation finished");
    wizard.btnNext_Click();

    EXPECT_EQ(wizard.WizardPage, 3);
    for (qsizetype i = 0; i < movies.size(); ++i)
        EXPECT_TRUE(ReadTestFile(movies[i]) == before[i]) << movies[i].toStdString();
}

// Each row, in turn on one wizard going back to the movies page: the menus
// chosen for a movie of two audio tracks, then the tree and the items its
// chapter designer shows. A designer is made when first needed.
TEST_F(WizardDesignersTest, OneMovieGetsTheMenusChosen) {
    struct Case {
        bool title, chapters, setup;
        const char* tree;
        bool setupItem, mainItem;
    };
    const Case cases[] = {
        {false, false, false, "Titles Chapters Setup", false, false},
        {false, true, false, "Titles Chapters{m.avi[k0]{Page 1}} Setup", false, false},
        {false, true, true, "Titles Chapters{m.avi[k0]{Page 1}} Setup{m.avi[k_0]}", true, false},
        {true, true, false, "Titles{Page 1} Chapters{m.avi[k0]{Page 1}} Setup", false, true},
        {true, false, false, "Titles{Page 1} Chapters Setup", false, true},
    };
    AddMovies({Movie("m.avi", {"Audio - en", "Audio - de"})});
    frmWizard& wizard = Real();
    bool setupMade = false, chaptersMade = false;  // designers are kept from the rows before
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        ChooseMenus(c.title, c.chapters, c.setup);
        setupMade = setupMade || c.setup;
        chaptersMade = chaptersMade || c.chapters;
        EXPECT_EQ(TreeShape(), c.tree);
        EXPECT_EQ(bool(wizard.SetupDesigners[0]), setupMade);
        EXPECT_EQ(bool(wizard.ChapterDesigners[0]), chaptersMade);
        if (wizard.ChapterDesigners[0]) {
            EXPECT_EQ(!wizard.ChapterDesigners[0]->Label11->isHidden(), c.setupItem);
            EXPECT_EQ(!wizard.ChapterDesigners[0]->Label7->isHidden(), c.mainItem);
        }
        wizard.btnBack_Click();
        wizard.btnBack_Click();
    }
}

// Two titles of one movie file: each list entry keeps its own title, so the
// nodes have their own keys and each designer shows its own title.
TEST_F(WizardDesignersTest, TwoTitlesOfOneMovieKeepTheirOwnNodesAndDesigners) {
    const QString movie = Movie("same.avi", {"Audio - en", "Audio - de"});
    AddMovies({movie, movie});
    ChooseMenus(false, true, true);
    frmWizard& wizard = Real();
    EXPECT_EQ(TreeShape(),
              "Titles Chapters{same.avi[k0]{Page 1},same.avi[k1]{Page 1}} "
              "Setup{same.avi[k_0],same.avi[k_1]}");
    ASSERT_NE(wizard.MovieTitleID(0), wizard.MovieTitleID(1));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(wizard.ChapterDesigners[i]->Combo1->currentText().section('|', 0, 0), wizard.MovieTitleID(i));
        EXPECT_EQ(wizard.SetupDesigners[i]->Combo1->currentText().section('|', 0, 0), wizard.MovieTitleID(i));
    }
}

}  // namespace
