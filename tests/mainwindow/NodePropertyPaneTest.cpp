#include "canvas/CanvasButtons.h"
#include "canvas/LabelExBorder.h"
#include "OpenProjectFixture.h"

#include "helpviewer/TextFormat.h"
#include "properties/Properties.h"

#include <QComboBox>
#include <QLabel>

namespace {

// Two language menus, one with the menus 12 and 30, and a translation whose value holds a "=".
const char* kLanguagesProject =
    "<RidUZazadOdorezi menuVersion=\"1\" objectID=\"1\" defaultMenuLanguage=\"en\" version=\"1.0\">"
    "<TranslationTable objectID=\"3\"><TranslationLookup objectID=\"4\">"
    "<Translation objectID=\"5\" languageCode=\"en\" value=\"a = b\"/></TranslationLookup></TranslationTable>"
    "<Media objectID=\"2\"><MenuTracks objectID=\"6\"/></Media>"
    "<LanguageMenus objectID=\"7\" languageCode=\"en\" startingMenuID=\"30\" rootMenuID=\"none\">"
    "<DivXMediaMenu objectID=\"12\" backgroundVideoID=\"none\" backgroundAudioID=\"none\" menuType=\"title\""
    " menuName=\"One\" exitAction=\"none\"/>"
    "<DivXMediaMenu objectID=\"30\" backgroundVideoID=\"none\" backgroundAudioID=\"none\" menuType=\"other\""
    " menuName=\"Two\" exitAction=\"none\"/>"
    "</LanguageMenus>"
    "<LanguageMenus objectID=\"8\" languageCode=\"de\" startingMenuID=\"none\" rootMenuID=\"none\"/>"
    "</RidUZazadOdorezi>";

QStringList Choices(const Properties& list, int line) {
    QStringList items;
    for (int i = 0; i < list.Combo1(line)->count(); ++i) items << list.Combo1(line)->itemText(i);
    return items;
}

}  // namespace

using PropertyPane = OpenProjectTest;

TEST_F(PropertyPane, LanguageMenusChooseTheirStartingAndRootMenuAmongTheirMenus) {
    Open(kLanguagesProject);
    Click(Element(7));
    const Properties& list = *form->Properties1;
    for (int line : {3, 4}) {
        EXPECT_EQ(list.ItemType(line), -1);
        EXPECT_EQ(Choices(list, line), QStringList({"none", "12", "30"}));
    }
    EXPECT_EQ(list.Caption(3, 2), "30");
    EXPECT_EQ(list.Caption(4, 2), "none");
    EXPECT_EQ(list.ItemType(2), 0);

    Click(Element(8));
    EXPECT_EQ(Choices(list, 3), QStringList({"none"}));
    EXPECT_EQ(Choices(list, 4), QStringList({"none"}));
    EXPECT_EQ(list.Caption(3, 2), "none");
}

TEST_F(PropertyPane, AValueWithAnEqualsSignKeepsEverythingAfterTheFirst) {
    Open(kLanguagesProject);
    Click(Element(5));
    EXPECT_EQ(form->Properties1->Caption(3, 1), "value");
    EXPECT_EQ(form->Properties1->Caption(3, 2), "a = b");
    EXPECT_EQ(form->Properties1->ItemType(3), 0);
    EXPECT_TRUE(form->TextFormat1->Text().endsWith("<value> [a100]The name\r\n[a0]\r\n"));
}

TEST_F(PropertyPane, AnElementWithoutHelpKeepsThePreviousSection) {
    Open(
        "<RidUZazadOdorezi objectID=\"1\"><Media objectID=\"2\"><Title objectID=\"3\"><Chapter objectID=\"4\">"
        "<PlayFromCurrentOffsetAction objectID=\"5\" titleID=\"3\"/></Chapter></Title></Media></RidUZazadOdorezi>");
    Click(Element(4));
    const QString chapterHelp = form->TextFormat1->Text();
    Click(Element(5));
    EXPECT_EQ(form->lblPropFor->text(), "PlayFromCurrentOffsetAction properties");
    EXPECT_EQ(form->Properties1->LinesCount(), 2);
    EXPECT_EQ(form->TextFormat1->Text(), chapterHelp);
}

TEST_F(PropertyPane, AMovedButtonIsWrittenIntoItsMenuRectangle) {
    Open(HandWrittenProject());
    Click(Element(18));
    QWidget* button = CanvasButtons(*form).value(0);
    ASSERT_TRUE(button);
    button->setGeometry(40, 60, 100, 40);
    form->UpDateTree(button, true, true);
    QStringList leaves;
    for (const TreeNode* leaf = Element(20)->Child(); leaf; leaf = leaf->Next()) leaves << leaf->Text();
    EXPECT_EQ(leaves, QStringList({"objectID = 20", "left = 40", "top = 60", "width = 100", "height = 40"}));
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(PropertyPane, AButtonWithoutMenuRectangleIsOnlyRefreshed) {
    Open(
        "<RidUZazadOdorezi objectID=\"1\"><LanguageMenus objectID=\"2\"><DivXMediaMenu objectID=\"3\">"
        "<ButtonMenu objectID=\"4\" overlayID=\"none\"/></DivXMediaMenu></LanguageMenus></RidUZazadOdorezi>");
    Click(Element(3));
    ASSERT_TRUE(CanvasButtons(*form).isEmpty()) << "the layout makes no button without a rectangle";
    LabelExBorder* button = CanvasLabel(*form, LoadCanvasButton(*form));
    SetControlTag(*button, "4");
    form->UpDateTree(button, false, true);
    EXPECT_EQ(Element(4)->Children(), 2);
    EXPECT_EQ(Element(4)->LastChild()->Text(), "overlayID = none");
}

TEST_F(PropertyPane, PictureOfThePaneForATitle) {
    Open(HandWrittenProject());
    Click(Element(6));
    SaveWindowPicture(*form, "property_pane_title");
    EXPECT_TRUE(form->Properties1->isVisible());
    EXPECT_TRUE(form->TextFormat1->isVisible());
}
