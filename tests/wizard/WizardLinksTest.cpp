// The links between the menus the wizard made: title buttons to chapter
// menus, chapter pages to the title menu, the Setup button and the setup
// menu's way back; a link to or from nothing is passed over.

#include "mainwindow/OpenProjectFixture.h"
#include "project/ProjectTree.h"
#include "wizard/WizardLinks.h"

namespace {

class WizardLinksTest : public OpenProjectTest {
protected:
    // A button with an action of that kind ("" for no action).
    static QString Button(int id, const QString& action) {
        QString xml =
            QString(R"(<ButtonMenu objectID="%1" selectAction="%2">)").arg(id).arg(action.isEmpty() ? 0 : id + 1);
        if (!action.isEmpty())
            xml += QString(R"(<Action objectID="%1"><%2 objectID="%3"/></Action>)").arg(id + 1).arg(action).arg(id + 2);
        return xml + "</ButtonMenu>";
    }
    // Title pages of perPage titles for so many titles, with Previous and Next
    // buttons; page p is menu 100 p, its buttons 100 p + 10 k. Chapter menus
    // 9000 + i, setup menu 9500 with its Main button 9510, a chapter page's
    // Main button 9600 and Setup button 9610.
    void OpenMenus(int titles, int perPage, const QString& titleButtonAction = "PlayAction") {
        QString xml = R"(<RidUZazadOdorezi objectID="1"><Menus objectID="2">)";
        const int pages = (titles + perPage - 1) / perPage;
        for (int p = 1; p <= pages; ++p) {
            xml += QString(R"(<Menu objectID="%1">)").arg(100 * p);
            const int onPage = std::min(perPage, titles - (p - 1) * perPage);
            for (int k = 1; k <= onPage; ++k) xml += Button(100 * p + 10 * k, titleButtonAction);
            if (p > 1) xml += Button(100 * p + 10 * (onPage + 1), "MenuTransitionAction");
            if (p < pages) xml += Button(100 * p + 10 * (onPage + 2), "MenuTransitionAction");
            xml += "</Menu>";
        }
        for (int i = 0; i < titles; ++i) xml += QString(R"(<Menu objectID="%1"/>)").arg(9000 + i);
        xml += R"(<Menu objectID="9500">)" + Button(9510, "AudioSelectAction") + "</Menu>";
        xml += R"(<Menu objectID="9590">)" + Button(9600, "") + Button(9610, "") + "</Menu>";
        Open((xml + "</Menus></RidUZazadOdorezi>").toUtf8());
        Project().NextObjectID = 20000;
    }
    // Where a button leads: the menuID of its one action's one transition,
    // "plays" for a PlayAction, "keeps" for its own untouched action.
    static QString Target(int button) {
        ProjectTree& project = Project();
        const TreeNode* node = Element(button);
        const QStringList actions = project.GetAllNodesInNode(node, "Action");
        if (actions.size() != 1) return "actions: " + QString::number(actions.size());
        if (actions[0] == QString::number(button + 1))
            return project.Get1NodeInNode(Element(button + 1), "PlayAction").isEmpty() ? "keeps" : "plays";
        if (project.GetPropertyInNode(node, "selectAction") != actions[0]) return "selectAction not the new action";
        const TreeNode* action = Element(actions[0].toInt());
        const QStringList moves = project.GetAllNodesInNode(action, "MenuTransitionAction");
        if (moves.size() != 1 || project.GetAllNodesInNodeAll(action).size() != 1) return "not one transition";
        return project.GetPropertyInNode(Element(moves[0].toInt()), "menuID");
    }
    static QStringList ChapterMenus(int titles) {
        QStringList ids;
        for (int i = 0; i < titles; ++i) ids << QString::number(9000 + i);
        return ids;
    }
};

TEST_F(WizardLinksTest, EachTitleButtonOpensItsTitlesChapterMenu) {
    struct Case {
        int titles, perPage;
        std::vector<std::pair<int, const char*>> targets;  // button, where it leads
    };
    const Case cases[] = {
        // Eight titles at six a page: page 1's Next and page 2's Previous keep their moves.
        {8, 6, {{110, "9000"}, {160, "9005"}, {180, "keeps"}, {210, "9006"}, {220, "9007"}, {230, "keeps"}}},
        // At eight a page all are on page 1, without page buttons.
        {8, 8, {{110, "9000"}, {180, "9007"}}},
        {3, 6, {{110, "9000"}, {120, "9001"}, {130, "9002"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.titles << " at " << c.perPage);
        OpenMenus(c.titles, c.perPage);
        QStringList pages;
        for (int p = 1; p <= (c.titles + c.perPage - 1) / c.perPage; ++p) pages << QString::number(100 * p);
        LinkTitleButtonsToChapterMenus(*form, pages, ChapterMenus(c.titles), c.perPage);
        for (const auto& [button, target] : c.targets) EXPECT_EQ(Target(button), target) << button;
    }
}

TEST_F(WizardLinksTest, ATitleWithoutChapterMenuOrAButtonWithoutActionIsHandledAlone) {
    OpenMenus(3, 6, "");  // buttons without an action stand for titles too
    QStringList chapters = ChapterMenus(3);
    chapters[1].clear();                                                 // title 1 got no chapter menu
    LinkTitleButtonsToChapterMenus(*form, {"100", "404"}, chapters, 6);  // 404 names no page
    EXPECT_EQ(Target(110), "9000");
    EXPECT_EQ(Project().GetAllNodesInNode(Element(120), "Action").size(), 0);
    EXPECT_EQ(Target(130), "9002");
}

TEST_F(WizardLinksTest, ChapterSetupAndTitleMenusLinkBothWays) {
    OpenMenus(1, 6);
    LinkSetupMenu(*form, "9610", "9500", "9510", "9000");
    LinkChapterPagesToTitleMenu(*form, {"9600", ""}, "100");
    EXPECT_EQ(Target(9610), "9500");  // Setup opens the setup menu
    EXPECT_EQ(Target(9510), "9000");  // its Main-menu button the chapter menu
    EXPECT_EQ(Target(9600), "100");   // a chapter page's Main-menu button the first title page
    // The links are made in order: Action, then its transition, take the next objectIDs.
    EXPECT_EQ(Project().GetPropertyInNode(Element(9610), "selectAction"), "20000");
    EXPECT_EQ(Project().NextObjectID, 20006);
}

// Each row: what a link lacks; nothing is changed then.
TEST_F(WizardLinksTest, ALinkToOrFromNothingChangesNothing) {
    const std::pair<const char*, const char*> cases[] = {{"", "9500"}, {"9610", ""}, {"777", "9500"}, {"9610", "777"}};
    for (const auto& [button, menu] : cases) {
        OpenMenus(1, 6);
        LinkSetupMenu(*form, button, menu, "", "9000");
        EXPECT_EQ(Project().GetAllNodesInNode(Element(9610), "Action").size(), 0) << button << " " << menu;
        EXPECT_EQ(Project().NextObjectID, 20000);
    }
}

}  // namespace
