// A button linked to a menu without the action-list editor, as the wizard links
// the buttons of the menus it makes.

#include "MenusFixture.h"

namespace {

// The buttons start in different states: 10 has one Action, 20 has two and selects the second, 30
// has neither an Action nor selectAction, and 40 has an empty selectAction and an Action without
// objectID. The highest objectID is 41, so new elements start at 42.
QByteArray LinkProject() {
    return R"(<RidUZazadOdorezi objectID="1"><LanguageMenus objectID="2" languageCode="en">)"
           R"(<DivXMediaMenu objectID="3" menuName="Main">)"
           R"(<ButtonMenu objectID="10" selectAction="11"><MenuRectangle objectID="12"/>)"
           R"(<Action objectID="11"><PlayAction objectID="13" titleID="5" mediaObjectID="5"/>)"
           R"(<AudioSelectAction objectID="14" titleID="5" trackID="01wb"/></Action></ButtonMenu>)"
           R"(<ButtonMenu objectID="20" selectAction="22"><Action objectID="21"><PlayAction objectID="23"/></Action>)"
           R"(<Action objectID="22"><PlayAction objectID="24"/></Action></ButtonMenu>)"
           R"(<ButtonMenu objectID="30"><MenuRectangle objectID="31"/></ButtonMenu>)"
           R"(<ButtonMenu objectID="40" selectAction=""><Action><PlayAction objectID="41"/></Action></ButtonMenu>)"
           R"(</DivXMediaMenu></LanguageMenus></RidUZazadOdorezi>)";
}

// What a single call adds: number 42 goes to the Action and 43 to the transition inside it.
const char* const kNewAction = R"(<Action objectID="42"><MenuTransitionAction objectID="43" menuID="3"/></Action>)";

}  // namespace

TEST_F(MenusTest, ActionFromButtonToMenuGivesTheButtonOneNewTransition) {
    struct Case {
        const char* what;
        const char* button;
        int calls;
        QString xml;  // the button afterwards
        // A call uses two numbers, so 42 becomes 44 after one call and 46 after two. The second
        // call removes Action 42 but does not use its number again.
        int nextObjectID;
    };
    const Case cases[] = {
        {"the actions of its Action go with it", "10", 1,
         R"(<ButtonMenu objectID="10" selectAction="42"><MenuRectangle objectID="12"/>)" + QString(kNewAction) +
             "</ButtonMenu>",
         44},
        {"two calls leave the second Action", "10", 2,
         R"(<ButtonMenu objectID="10" selectAction="44"><MenuRectangle objectID="12"/>)"
         R"(<Action objectID="44"><MenuTransitionAction objectID="45" menuID="3"/></Action></ButtonMenu>)",
         46},
        {"only the last of two Actions goes", "20", 1,
         R"(<ButtonMenu objectID="20" selectAction="42"><Action objectID="21"><PlayAction objectID="23"/></Action>)" +
             QString(kNewAction) + "</ButtonMenu>",
         44},
        {"without selectAction the button names no Action", "30", 1,
         R"(<ButtonMenu objectID="30"><MenuRectangle objectID="31"/>)" + QString(kNewAction) + "</ButtonMenu>", 44},
        {"an Action without objectID stays", "40", 1,
         R"(<ButtonMenu objectID="40" selectAction="42"><Action><PlayAction objectID="41"/></Action>)" +
             QString(kNewAction) + "</ButtonMenu>",
         44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenProject(LinkProject());
        for (int i = 0; i < c.calls; ++i) form->ActionFromButtonToMenu(c.button, "3");
        EXPECT_EQ(Xml(QString(c.button).toInt()), c.xml);
        EXPECT_EQ(Project().NextObjectID, c.nextObjectID);
        // The last number handed out belongs to the transition, so this looks at element 43, or at
        // 45 after two calls.
        EXPECT_EQ(Element(c.nextObjectID - 1)->Image(), "action");
        // The call edits the tree without marking the project as changed, so a caller that wants
        // the mark has to set it.
        EXPECT_FALSE(Shared().FileChanged);
    }
}

TEST_F(MenusTest, ActionFromButtonToMenuWithoutTheButtonChangesNothing) {
    OpenProject(LinkProject());
    const QString before = Xml(1);
    // Neither an unknown nor an empty button number uses up an objectID, so the next one is still
    // 42.
    form->ActionFromButtonToMenu("99", "3");
    form->ActionFromButtonToMenu("", "3");
    EXPECT_EQ(Xml(1), before);
    EXPECT_EQ(Project().NextObjectID, 42);

    form->ActionFromButtonToMenu("30", "77");  // a menu that is not there is written as it is
    EXPECT_EQ(Project().GetPropertyInNode(Element(43), "menuID"), "77");
}
