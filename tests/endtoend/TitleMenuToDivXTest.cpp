// Title menus in the DivX file: a project made from seven movies in the
// several-movies dialog, its title menus made by the title window's Create at
// six a page, a save, and Create DivX with our own tool programs. The built
// file plays, and its menu structure holds two pages whose picture buttons
// each play their own movie's title and whose Next and Previous buttons lead
// to each other's page.

#include "EndToEndFixture.h"

#include "canvas/ButtonEvents.h"
#include "generators/titlemenu/frmManyMovies.h"
#include "generators/titlemenu/frmPreviewMenu.h"
#include "media/NewTitleSupport.h"
#include "project/ProjectTree.h"
#include "support/TestWindows.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kMovies = 7;

class TitleMenuToDivXTest : public EndToEndTest {
protected:
    // The line of the structure that starts with start, after the indent.
    QString Line(const QString& structure, const QString& start) {
        for (const QString& line : structure.split('\n'))
            if (line.trimmed().startsWith(start)) return line.trimmed();
        ADD_FAILURE() << "no line " << start.toStdString();
        return QString();
    }
    // What button's select action does, as the inspector writes it.
    QString Does(const QString& structure, const QString& button) {
        const QString select = Project().GetPropertyInNode(Element(button.toInt()), "selectAction");
        return Line(structure, "action " + select + ":").section(": ", 1);
    }
};

}  // namespace

TEST_F(TitleMenuToDivXTest, EachPictureButtonPlaysItsOwnTitleAndThePagesLeadToEachOther) {
    ASSERT_TRUE(QDir().mkpath(AppPath() + "/My Disc"));
    CopyProgramData("frames");
    CopyProgramData("overlays");  // the border picture's highlight bitmap
    MediaFixture fixture;
    fixture.numberedFrames = true;
    QStringList movies;
    for (int m = 1; m <= kMovies; ++m) {
        movies << AppPath() + QString("/movie%1.avi").arg(m);
        ASSERT_TRUE(MakeAviFixture(movies.last(), fixture));
    }
    frmManyMovies& list = LoadManyMovies(*form);
    DialogAnswer chosen;
    chosen.accepted = true;
    chosen.files = movies;
    Dialogs().Expect(DialogKind::OpenFile, QString(), chosen);
    for (int m = 0; m < kMovies; ++m) ExpectNewTitleWindow(PressOk);
    list.Command1->click();
    ASSERT_EQ(list.Movies().size(), kMovies);
    for (int m = 0; m < kMovies; ++m) list.SetMovieFrame(m, m);  // the movies are shorter than frame 100

    frmPreviewMenu& window = LoadPreviewMenu(*form);
    window.LoadImages();
    window.Option1->click();  // 6 a page
    window.show();
    SaveWindowPicture(window, "title-window-before-create");
    window.SetPage(2);
    QString name = AppPath() + "/My Disc/Titles";
    QStringList mains;
    QStringList menus;
    Dialogs().ExpectMessage("Creating menu for titles done.");
    window.CreateFile(name, &mains, &menus, true);
    ASSERT_EQ(menus.size(), 3) << "index 0 and the two pages";
    EXPECT_EQ(window.CurrentPage, 2) << "the page shown before";
    EXPECT_TRUE(list.HasCreateMenu);
    for (int page = 1; page <= 2; ++page) form->ActionFromButtonToMenu(mains[page], menus[1]);
    form->resize(1400, 800);
    Click(Element(menus[2].toInt()));
    Label1_Click(*form, 1);
    SaveWindowPicture(*form, "title-menu-page-2-with-highlights");

    const QString output = SaveAndCreateDivX();
    ASSERT_TRUE(QFile::exists(output));
    ExpectPlayable(output);
    const Inspection inspection = Inspect(output);
    EXPECT_EQ(inspection.avis.size(), kMovies + 2) << "the titles and the two pages";
    const QString& structure = inspection.structure;
    EXPECT_TRUE(Line(structure, "menu " + menus[1]).startsWith("menu " + menus[1] + " \"Title 1\" (title)"));
    EXPECT_TRUE(Line(structure, "menu " + menus[2]).startsWith("menu " + menus[2] + " \"Title 2\" (other)"));

    const QList<ManyMoviesEntry> entries = list.Movies();
    const QList<int> pictures = {6, 1};
    int item = 0;
    for (int page = 1; page <= 2; ++page) {
        const QStringList buttons = Project().GetAllNodesInNode(Element(menus[page].toInt()), "ButtonMenu");
        for (int b = 0; b < pictures[page - 1]; ++b, ++item)
            EXPECT_TRUE(Does(structure, buttons[b]).startsWith("play title " + entries[item].titleID + " "))
                << "item " << item + 1 << ": " << Does(structure, buttons[b]).toStdString();
        const QString pageButton = buttons[pictures[page - 1]];  // Next on page 1, Previous on page 2
        EXPECT_EQ(Does(structure, pageButton), "menu " + menus[page == 1 ? 2 : 1]);
    }
}
