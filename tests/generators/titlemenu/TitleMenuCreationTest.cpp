// Title menus made from laid-out pages: one menu per page with its video, its
// picture buttons playing the titles kept with the movie list, the page
// buttons, highlights, rings and page links, and the faults that must stop a
// run instead of reporting it done.

#include "generators/titlemenu/TitleMenuCreation.h"
#include "generators/titlemenu/TitleMenuLayout.h"

#include "canvas/ButtonEvents.h"
#include "canvas/CanvasState.h"
#include "generators/pageeditor/GeneratedMenuFacts.h"
#include "generators/pageeditor/GeneratorRun.h"
#include "generators/pageeditor/MenuVideoMaking.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/PagePictures.h"
#include "generators/titlemenu/frmManyMovies.h"
#include "generators/titlemenu/frmPreviewMenu.h"
#include "mainwindow/OpenProjectFixture.h"
#include "platform/app.h"
#include "project/ExtraInfo.h"
#include "project/ProjectTree.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"
#include "support/MediaFixtures.h"
#include "support/TestWindows.h"

#include <QDir>
#include <QFile>

namespace {

// Not a multiple of the six buttons on a page, so the pages hold 6, 6 and 1 and the last one is
// only partly filled.
constexpr int kMovies = 13;

// Picture button slot s of a page: three columns, two rows.
QRect Slot(int s) { return {40 + 200 * (s % 3), 30 + 150 * (s / 3), 120, 90}; }

// Builds a project of thirteen titles, the movie list and a request, which a test may alter before
// it calls Create(). The static helpers then read the finished menus back out of the project tree.
class TitleMenuCreationTest : public OpenProjectTest {
protected:
    void SetUp() override {
        OpenProjectTest::SetUp();
        CopyProgramData("frames");  // the title window's border picture
        MakeMenuVideosFromTheStills();
        MediaFixture fixture;
        fixture.frames = 2;
        // One short movie is made and then copied for each title, so every location in the project
        // leads to a readable file.
        ASSERT_TRUE(MakeAviFixture(TestProgramFolder() + "/m.avi", fixture));
        QByteArray xml = R"(<RidUZazadOdorezi objectID="1"><Media objectID="2">)";
        // Title t gets the ID 100 + 2t and its source the next odd number: title 1 has 102 and
        // 103, title 13 has 126 and 127.
        for (int t = 1; t <= kMovies; ++t) {
            const QString name = QString("movie%1.avi").arg(t);
            QFile::copy(TestProgramFolder() + "/m.avi", TestProgramFolder() + "/" + name);
            xml += QString(R"(<Title objectID="%1"><MediaSource objectID="%2" mediaType="featureAvi" location="%3"/>)"
                           R"(</Title>)")
                       .arg(100 + 2 * t)
                       .arg(101 + 2 * t)
                       .arg(name)
                       .toUtf8();
        }
        Open(xml + "</Media></RidUZazadOdorezi>");
        Shared().ProjectPath = TestProgramFolder() + "/project.xml";
        // Above the highest ID in the XML, 127, so new nodes can not clash with it.
        Project().NextObjectID = 200;
        // The list no longer follows the project: a movie was removed and its
        // title listed again at the end, so entry i is not title i.
        for (int t = 1; t <= kMovies; ++t) movies << ManyMoviesEntry{"", 100, QString::number(100 + 2 * t)};
        // Entry 0 is now title 2 with the ID 104, and entry 12 is title 1 with 102. Code that took
        // the title by its position in the project would play the wrong movie.
        movies.move(0, kMovies - 1);
        // The path is worked out from the ID, so it moves with its title: 104 gives (104 - 100) /
        // 2 = 2 and so movie2.avi.
        for (ManyMoviesEntry& movie : movies)
            movie.path = TestProgramFolder() + QString("/movie%1.avi").arg((movie.titleID.toInt() - 100) / 2);
        request.video = TestProgramFolder() + "/Titles.avi";
        request.menuName = "Title ";
        request.buttons = kMovies;
        request.perPage = 6;
        request.style.whatOverlay = 1;
        request.failedMenuMessage = "No menu";
    }

    // Stands in for the real layout with fixed positions, so that the expected rectangles can be
    // written down as numbers.
    TitleMenuPage Page(int page, int count) const {
        TitleMenuPage layout;
        layout.scene.canvas = {722, 434};
        layout.scene.background.BackgroundPicture.clear();
        // Items are counted from 1 across all pages: page 2 holds 7 to 12, and page 3 would run to
        // 18 but stops at the 13 that were asked for.
        for (int i = (page - 1) * request.perPage + 1; i <= std::min(page * request.perPage, request.buttons); ++i) {
            layout.items << i;
            // The item was appended just before, so the size less one is its slot on this page,
            // from 0 to 5.
            layout.scene.buttons << TitlePageButton{Slot(int(layout.items.size()) - 1), QString::number(i), {}};
        }
        layout.previous = {40, 380, 40, 20};
        layout.next = {600, 380, 40, 20};
        layout.main = {300, 380, 100, 20};
        layout.hasMain = withMain;
        // The first page has no Previous and the last has no Next, so a single page has neither.
        layout.scene.previous.visible = page > 1;
        layout.scene.next.visible = page < count;
        layout.scene.main.visible = withMain;
        return layout;
    }

    // Reads request, movies and withMain as they stand at the call, so a test has to change them
    // first. The outcome is left in made.
    bool Create() {
        frmPreviewMenu& window = LoadPreviewMenu(*form);  // its progress panel
        GeneratorRun run(window, *form);
        PagePictures pictures;
        return CreateTitleMenus(
            *form, *form, run, request, [this](int p, int n) { return Page(p, n); }, movies, pictures, made);
    }

    // Nodes are found in the tree under "k" followed by their objectID.
    static QString Value(const QString& id, const char* name) {
        return Project().GetPropertyInNode(Project().Tree().Find("k" + id), name);
    }
    // The order is that of the tree, and the tests rely on it: picture buttons first, then the
    // page buttons.
    static QStringList Buttons(const QString& menu) {
        return Project().GetAllNodesInNode(Project().Tree().Find("k" + menu), "ButtonMenu");
    }
    // Finds the button's MenuRectangle node and joins its sides as "left top width height", so one
    // string comparison covers all four.
    static QString Rectangle(const QString& button) {
        const ProjectTree& project = Project();
        const TreeNode* rect =
            project.Tree().Find("k" + project.Get1NodeInNode(project.Tree().Find("k" + button), "MenuRectangle"));
        QStringList sides;
        for (const char* side : {"left", "top", "width", "height"}) sides << project.GetPropertyInNode(rect, side);
        return sides.join(' ');
    }
    // The select action's rows: kind and its first target.
    static QStringList Actions(const QString& button) {
        const ProjectTree& project = Project();
        const QString action = Value(button, "selectAction");
        QStringList rows;
        // A button without a select action gives an empty list and not an error, which is how the
        // test checks that Main has none.
        const TreeNode* node = action.isEmpty() ? nullptr : project.Tree().Find("k" + action);
        for (const TreeNode* child = node ? node->Child() : nullptr; child; child = child->Next()) {
            // Rows without children of their own are left out.
            if (!child->Child()) continue;
            QString row = child->Text();
            // The attributes are tried in a fixed order and empty ones are skipped, so a play row
            // reads "PlayAction titleID=104 mediaObjectID=104" and a page link shows only its
            // menuID.
            for (const char* attribute : {"titleID", "mediaObjectID", "menuID"})
                if (const QString value = project.GetPropertyInNode(child, attribute); !value.isEmpty())
                    row += QString(" %1=%2").arg(attribute, value);
            rows << row;
        }
        return rows;
    }

    QList<ManyMoviesEntry> movies;
    TitleMenuRequest request;
    TitleMenusMade made;
    // Decides both whether the page has a Main at all and whether its button is visible, so the
    // two can not disagree.
    bool withMain = true;
};

}  // namespace

TEST(TitleMenuFiles, PagesAndVideoNames) {
    // A partly filled page counts as a whole one: 13 at 6 gives 3 pages, 12 gives exactly 2, and
    // no buttons give no page.
    const struct {
        int buttons, perPage, pages;
    } counts[] = {{13, 6, 3}, {12, 6, 2}, {5, 6, 1}, {6, 6, 1}, {9, 8, 2}, {0, 6, 0}};
    for (const auto& c : counts) EXPECT_EQ(TitlePageCount(c.buttons, c.perPage), c.pages) << c.buttons;
    // Page 1 keeps the name as given. Later pages get their number before the last extension,
    // which is then written in small letters: T.AVI becomes T_3.avi, and x.divx.avi keeps its
    // inner dot.
    const struct {
        QString video;
        int page;
        QString name;
    } names[] = {{"/m/Titles.avi", 1, "/m/Titles.avi"},
                 {"/m/Titles.avi", 2, "/m/Titles_2.avi"},
                 {"/m/T.AVI", 3, "/m/T_3.avi"},
                 {"/m/x.divx.avi", 2, "/m/x.divx_2.avi"}};
    for (const auto& n : names) EXPECT_EQ(PageMenuVideo(n.video, n.page), n.name);
}

TEST_F(TitleMenuCreationTest, ThirteenMoviesAtSixAPageGiveThreeLinkedMenusPlayingTheirOwnTitles) {
    ASSERT_TRUE(Create());
    // The button left selected shows the action and links written after it was selected.
    const SelectedButtonValues selected = SelectedButtonValuesOf(*form);
    // Without this check two empty lists would compare as equal below and prove nothing.
    ASSERT_FALSE(selected.held.isEmpty());
    EXPECT_FALSE(selected.held.first().isEmpty());
    EXPECT_EQ(selected.shown, selected.held);
    ASSERT_EQ(made.menus.size(), 3);
    const QStringList types = {"title", "other", "other"};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(Value(made.menus[p], "menuName"), QString("Title %1").arg(p + 1));
        EXPECT_EQ(Value(made.menus[p], "menuType"), types[p]);
        EXPECT_TRUE(QFile::exists(PageMenuVideo(request.video, p + 1)));
    }
    // The working files in the tmp folder have to be gone once the run has succeeded.
    EXPECT_EQ(QDir(AppPath() + "/tmp").entryList({"picformenu*"}, QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(Settings().DefOverlayPos, 0) << "restored";

    // Picture buttons, then Previous, Next and Main where the page has them.
    const QList<int> pictures = {6, 6, 1};
    const QList<QStringList> pageButtons = {{"N", "M"}, {"P", "N", "M"}, {"P", "M"}};
    // Runs on across the pages, because the movie list is not split: page 2 starts with movies[6].
    int item = 0;
    for (int p = 0; p < 3; ++p) {
        const QStringList buttons = Buttons(made.menus[p]);
        // Ends the test on a wrong count, since the loops below index the buttons by these
        // numbers.
        ASSERT_EQ(buttons.size(), pictures[p] + pageButtons[p].size()) << "page " << p + 1;
        EXPECT_EQ(made.mains[p], buttons.last());
        // Gives each button ID a short name, so the rings can be compared as text although the IDs
        // are only known after the run.
        QMap<QString, QString> role;
        for (int b = 0; b < pictures[p]; ++b) role[buttons[b]] = QString("b%1").arg(b + 1);
        for (int b = 0; b < pageButtons[p].size(); ++b) role[buttons[pictures[p] + b]] = pageButtons[p][b];
        for (int b = 0; b < pictures[p]; ++b) {
            const ManyMoviesEntry& movie = movies[item++];
            const QRect slot = Slot(b);
            // The project holds one more than the slot's width: slot 0 is written as "40 30 121
            // 90".
            EXPECT_EQ(Rectangle(buttons[b]),
                      QString("%1 %2 %3 %4").arg(slot.x()).arg(slot.y()).arg(slot.width() + 1).arg(slot.height()));
            // Both attributes hold the ID of the title kept with the movie entry, so the first
            // button plays 104 and not the project's first title.
            EXPECT_EQ(Actions(buttons[b]),
                      QStringList{QString("PlayAction titleID=%1 mediaObjectID=%1").arg(movie.titleID)})
                << "item " << item;
            EXPECT_EQ(ExtraInfo(Project().Tree().Find("k" + buttons[b])->Tag()).Attr("Shape"), "*Text");
        }
        // From the layout's 300, 380, 100 and 20: 300 - 5 = 295, 380 - 3 = 377, 100 + 10 = 110 and
        // 20 + 6 = 26.
        EXPECT_EQ(Rectangle(made.mains[p]), "295 377 110 26") << "Main grown by 5, 3, 10 and 6";
        // The ring, as right-hand neighbours.
        QStringList ring;
        // Each entry reads "from>to". Followed from b1, a ring passes every button once and
        // returns: page 2 goes b1 to b6, then P, M, N and b1 again.
        for (const QString& button : buttons) ring << role[button] + ">" + role[Value(button, "rightAction")];
        const QStringList rings[] = {{"b1>b2", "b2>b3", "b3>b4", "b4>b5", "b5>b6", "b6>M", "N>b1", "M>N"},
                                     {"b1>b2", "b2>b3", "b3>b4", "b4>b5", "b5>b6", "b6>P", "P>M", "N>b1", "M>N"},
                                     {"b1>P", "P>M", "M>b1"}};
        EXPECT_EQ(ring, rings[p]) << "page " << p + 1;
        // Down from the last picture button leads to Main, whether the page is full or holds a
        // single movie.
        EXPECT_EQ(Value(buttons[pictures[p] - 1], "downAction"), made.mains[p]);
    }
    // Next and Previous go to the neighbouring pages' menus.
    const QStringList page2 = Buttons(made.menus[1]);
    // Index 6 is the first button after six pictures: Next on page 1, but Previous on page 2,
    // where Next follows at 7. Page 3 has one picture, so its Previous is at 1.
    EXPECT_EQ(Actions(Buttons(made.menus[0])[6]), QStringList{"MenuTransitionAction menuID=" + made.menus[1]});
    EXPECT_EQ(Actions(page2[6]), QStringList{"MenuTransitionAction menuID=" + made.menus[0]});
    EXPECT_EQ(Actions(page2[7]), QStringList{"MenuTransitionAction menuID=" + made.menus[2]});
    EXPECT_EQ(Actions(Buttons(made.menus[2])[1]), QStringList{"MenuTransitionAction menuID=" + made.menus[1]});
    EXPECT_TRUE(Actions(made.mains[0]).isEmpty()) << "Main keeps no action of its own";

    // From here on nothing is checked; page 2 is selected on the canvas and saved as a picture to
    // look at.
    form->resize(1400, 800);
    Click(Project().Tree().Find("k" + made.menus[1]));
    ProcessPendingEvents();
    Label1_Click(*form, 2);
    SaveWindowPicture(*form, "title-menu-page-2-on-the-canvas");
}

TEST_F(TitleMenuCreationTest, APageWithoutMainGetsNoMainButtonAndAnEmptySlot) {
    // Set before Create(), because the layout is asked for during the run.
    withMain = false;
    request.buttons = 6;
    ASSERT_TRUE(Create());
    // Six buttons fill one page exactly, so there is neither Previous nor Next, and only picture
    // buttons can remain.
    ASSERT_EQ(made.menus.size(), 1);
    // The list keeps one slot for each menu, so mains[p] still belongs to menus[p] when a page has
    // no Main.
    EXPECT_EQ(made.mains, QStringList{""});
    const QStringList buttons = Buttons(made.menus[0]);
    EXPECT_EQ(buttons.size(), 6);
    // Without a Main there is no target below, so the link stays empty and does not point at a
    // missing button.
    for (const QString& button : buttons) EXPECT_TRUE(Value(button, "downAction").isEmpty());
}

TEST_F(TitleMenuCreationTest, AMenuVideoThatCanNotBeMadeStopsTheRunWithoutAMenu) {
    // Takes effect after SetUp has chosen working videos, so it has to be called here, before
    // Create().
    UseAFailingEncoder();
    Dialogs().ExpectMessage("The menu video was not made, so the creation stopped: ");
    const int nodes = Project().Tree().Count();
    EXPECT_FALSE(Create());
    Dialogs().VerifyAllShown();
    EXPECT_TRUE(made.menus.isEmpty());
    // The video is made before the menu enters the project, so a failure leaves no node behind.
    EXPECT_EQ(Project().Tree().Count(), nodes);
    EXPECT_EQ(Settings().DefOverlayPos, 0);
}

TEST_F(TitleMenuCreationTest, AnErrorPartWayIsReportedAndTheOverlayPositionRestored) {
    Project().NextObjectID = 102;  // the first title's: the new menu's key clashes
    // The request's own message comes first and the cause follows on the next line.
    Dialogs().ExpectMessage("No menu\r\nKey is not unique");
    EXPECT_FALSE(Create());
    Dialogs().VerifyAllShown();
    // The clash hits the very first menu, so none is reported as made.
    EXPECT_TRUE(made.menus.isEmpty());
    // The position has to come back after an error as well as after a finished run, since it is a
    // setting that outlives the call.
    EXPECT_EQ(Settings().DefOverlayPos, 0);
}
