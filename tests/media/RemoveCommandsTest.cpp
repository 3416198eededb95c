// Remove Title, Remove Language Menus and Remove Menu.

#include "canvas/Undo.h"
#include "menus/MenusFixture.h"

#include <QLabel>

namespace {

// Title 6 (name 4) has its own track 9 (lookup 10) and chapters 40 and 44,
// each announced by a comment, named by lookups 41 and 45, with a video track
// and an audio track sharing lookup 50. Title 60 has no chapters: tracks 62 and
// 63 (lookup 64). Menus: A 100 plays chapter 44 of title 6, B 110 selects an
// audio track of title 6, C 120 plays title 60; all three in English (90). D 130
// in French (91) plays chapter 40 from its own action. German (92) has no menus.
const QByteArray kTwoTitlesAndMenusProject =
    R"(<RidUZazadOdorezi objectID="1"><TranslationTable objectID="3">)"
    R"(<TranslationLookup objectID="4"><Translation objectID="5" languageCode="en" value="Feature"/></TranslationLookup>)"
    R"(<TranslationLookup objectID="10"><Translation objectID="11" languageCode="en" value="Sound"/></TranslationLookup>)"
    R"(<TranslationLookup objectID="41"><Translation objectID="42" languageCode="en" value="1"/></TranslationLookup>)"
    R"(<TranslationLookup objectID="45"><Translation objectID="46" languageCode="en" value="2"/></TranslationLookup>)"
    R"(<TranslationLookup objectID="50"><Translation objectID="51" languageCode="en" value="Au"/></TranslationLookup>)"
    R"(<TranslationLookup objectID="64"><Translation objectID="65" languageCode="en" value="Au"/></TranslationLookup>)"
    R"(</TranslationTable><Media objectID="2">)"
    R"(<Title objectID="6" translationLookupID="4"><MediaSource objectID="7" location="movie.avi"/>)"
    R"(<MediaTrack objectID="9" mediaSourceID="7" translationLookupID="10" type="audio"/>)"
    R"(<!-- -> Chapter 1 --><Chapter objectID="40" translationLookupID="41">)"
    R"(<MediaTrack objectID="47" mediaSourceID="7" startFrame="0" endFrame="99" type="video"/>)"
    R"(<MediaTrack objectID="48" mediaSourceID="7" translationLookupID="50" type="audio"/></Chapter>)"
    R"(<!-- -> Chapter 2 --><Chapter objectID="44" translationLookupID="45">)"
    R"(<MediaTrack objectID="49" mediaSourceID="7" startFrame="100" endFrame="199" type="video"/>)"
    R"(<MediaTrack objectID="52" mediaSourceID="7" translationLookupID="50" type="audio"/></Chapter></Title>)"
    R"(<Title objectID="60"><MediaSource objectID="61" location="other.avi"/>)"
    R"(<MediaTrack objectID="62" mediaSourceID="61" type="video"/>)"
    R"(<MediaTrack objectID="63" mediaSourceID="61" translationLookupID="64" type="audio"/></Title>)"
    R"(<MenuTracks objectID="12"><MediaSource objectID="80" mediaType="menuAvi" location="menu.avi"/>)"
    R"(<MediaTrack objectID="81" mediaSourceID="80" type="video"/><MediaTrack objectID="82" mediaSourceID="80"/>)"
    R"(<MediaTrack objectID="83" mediaSourceID="80"/><MediaTrack objectID="84" mediaSourceID="80"/></MenuTracks>)"
    R"(</Media><LanguageMenus objectID="90" languageCode="en" startingMenuID="100" rootMenuID="none">)"
    R"(<!-- -> Menu A --><DivXMediaMenu objectID="100" menuName="A" backgroundVideoID="81">)"
    R"(<ButtonMenu objectID="101" overlayID="none"><Action objectID="102">)"
    R"(<PlayAction objectID="103" titleID="6" mediaObjectID="44"/></Action></ButtonMenu></DivXMediaMenu>)"
    R"(<DivXMediaMenu objectID="110" menuName="B" backgroundVideoID="82">)"
    R"(<ButtonMenu objectID="111" overlayID="none"><Action objectID="112">)"
    R"(<AudioSelectAction objectID="113" titleID="6" trackID="01wb"/></Action></ButtonMenu></DivXMediaMenu>)"
    R"(<DivXMediaMenu objectID="120" menuName="C" backgroundVideoID="83">)"
    R"(<ButtonMenu objectID="121" overlayID="none"><Action objectID="122">)"
    R"(<PlayAction objectID="123" titleID="60" mediaObjectID="60"/></Action></ButtonMenu></DivXMediaMenu>)"
    R"(</LanguageMenus><LanguageMenus objectID="91" languageCode="fr" startingMenuID="130" rootMenuID="none">)"
    R"(<DivXMediaMenu objectID="130" menuName="D" backgroundVideoID="84"><Action objectID="131">)"
    R"(<PlayAction objectID="132" titleID="6" mediaObjectID="40"/></Action></DivXMediaMenu></LanguageMenus>)"
    R"(<LanguageMenus objectID="92" languageCode="de" startingMenuID="none" rootMenuID="none"/>)"
    R"(</RidUZazadOdorezi>)";

const char* const kTitleQuestion =
    "Are you sure you want to delete the selected title?\r\nAlso will be deleted any menu that is related to this "
    "title.";

class RemoveCommandsTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        OpenProject(kTwoTitlesAndMenusProject);
        // Cleared after the project is open, so that a flag found set comes from what the test
        // itself did.
        Shared().FileChanged = false;
    }

    // Keeps the IDs whose element is still in the tree, in the order given. Compared with an empty
    // list it proves that all of them are gone, compared with the same list that none is missing,
    // and a failure prints the IDs that differ.
    static QList<int> Present(std::initializer_list<int> objectIDs) {
        QList<int> present;
        for (int id : objectIDs)
            if (Element(id)) present << id;
        return present;
    }
    // Counts direct children only, adding 1 for each whose image is "comment". The element must
    // exist, because its pointer is used unchecked.
    static int Comments(int objectID) {
        int comments = 0;
        for (const TreeNode* child = Element(objectID)->Child(); child; child = child->Next())
            comments += child->Image() == QLatin1String("comment");
        return comments;
    }
    // A snapshot of the menu on the canvas, so that the stack is not empty.
    void PushUndo() {
        Click(Element(120));
        UndoAdd(*form);
        // UndoTop is the index of the newest snapshot: 0 with one, -1 with none. A failed ASSERT
        // leaves only this helper, and the calling test goes on.
        ASSERT_EQ(UndoStack().UndoTop, 0);
    }
    // Proves something only after PushUndo, since a stack that was never filled is at -1 as well.
    void ExpectNoUndo() {
        EXPECT_EQ(UndoStack().UndoTop, -1);
        EXPECT_FALSE(Enabled("mnuUndo"));
    }
};

}  // namespace

// The three menus that go name title 6 in different ways: A plays its chapter 44 from a button, B
// selects a track by titleID, and D plays chapter 40 from an action directly under the menu. Each
// takes its own background track with it, 81, 82 and 84.
TEST_F(RemoveCommandsTest, RemoveTitleTakesItsChaptersTranslationsSourceAndEveryMenuNamingIt) {
    PushUndo();
    Click(Element(6));
    Dialogs().ExpectMessage(kTitleQuestion, vbYes);
    // Goes through the menu item's action and not straight to the handler. The answer has to be
    // queued before, because the question is asked inside this call.
    form->Item("mnuRemoveTitle")->trigger();

    EXPECT_EQ(Present({6, 7, 9, 40, 44, 47, 48, 49, 52, 4, 41, 45, 50, 100, 110, 130, 81, 82, 84}), QList<int>());
    // What is still in use stays: source 80 serves track 83 of menu C. The French language menu 91
    // remains too, although its only menu is gone.
    EXPECT_EQ(Present({10, 60, 61, 62, 63, 64, 120, 83, 80, 90, 91, 92}),
              (QList<int>{10, 60, 61, 62, 63, 64, 120, 83, 80, 90, 91, 92}))
        << "the title's own track's lookup stays; menu C names title 60, not 6";
    EXPECT_EQ(Comments(2), 0);
    // The comment that announces menu A is a sibling before the menu, not a child of it, so it
    // does not vanish with node 100 and has to be removed on its own.
    EXPECT_EQ(Comments(90), 0);
    EXPECT_TRUE(Shared().FileChanged);
    ExpectNoUndo();
    // The selected title no longer exists, so the selection moves to its parent, Media, and the
    // properties pane follows.
    EXPECT_EQ(Project().Tree().SelectedItem(), Element(2)) << "the dispatcher runs on a node still in the tree";
    EXPECT_EQ(form->lblPropFor->text(), "Media properties");
    SaveWindowPicture(*form, "Form1_after_remove_title");
}

TEST_F(RemoveCommandsTest, RemoveTitleFromATitlesLeafOrOfATitleWithoutChapters) {
    // A leaf such as objectID stands for the element that holds it, so title 60 is removed
    // although the title node itself is not selected.
    Click(Leaf(60, "objectID"));
    Dialogs().ExpectMessage(kTitleQuestion, vbYes);
    form->mnuRemoveTitle_Click();
    // Lookup 64 goes here while lookup 10 stayed in the test above: the lookup of a track directly
    // under the title is removed when the title has no chapters.
    EXPECT_EQ(Present({60, 61, 62, 63, 64, 120}), QList<int>()) << "its tracks' lookups go first";
    EXPECT_EQ(Present({6, 10, 100, 110}), (QList<int>{6, 10, 100, 110}));

    // A title without MediaSource, whose lookup names Media and whose first child is a chapter.
    Shared().FileChanged = false;
    // The constant is copied because replace edits in place. The closing quote belongs to the
    // pattern for lookup 4; without it 41 and 45 would match too. With the source, track 9 and the
    // comment cut out, chapter 40 comes first.
    OpenProject(
        QByteArray(kTwoTitlesAndMenusProject)
            .replace(R"(<MediaSource objectID="7" location="movie.avi"/>)", "")
            .replace(R"(<MediaTrack objectID="9" mediaSourceID="7" translationLookupID="10" type="audio"/>)", "")
            .replace("<!-- -> Chapter 1 -->", "")
            .replace(R"(translationLookupID="4")", R"(translationLookupID="2")"));
    Click(Element(6));
    Dialogs().ExpectMessage(kTitleQuestion, vbYes);
    form->mnuRemoveTitle_Click();
    EXPECT_EQ(Present({6, 40, 44, 100, 110, 130}), QList<int>());
    // The title's lookup ID now points at Media, which must survive: an ID alone is not enough to
    // delete an element as a lookup. Lookup 4, which nothing names any more, stays as well.
    EXPECT_EQ(Present({2, 4, 60}), (QList<int>{2, 4, 60}));
}

TEST_F(RemoveCommandsTest, RemoveTitleRefusesOtherNodesAndNoChangesNothing) {
    const QString before = Xml(1);
    Click(Element(9));  // a MediaTrack: it has children of its own
    Dialogs().ExpectMessage("Please select a Title node");
    form->mnuRemoveTitle_Click();
    Click(Element(90));
    Dialogs().ExpectMessage("Please select a Title node");
    form->mnuRemoveTitle_Click();
    Click(Element(6));
    Dialogs().ExpectMessage(kTitleQuestion, vbNo);
    form->mnuRemoveTitle_Click();
    // With no node selected the command returns silently, so neither the question nor the refusal
    // is queued.
    Project().Tree().SetSelectedItem(nullptr);
    form->mnuRemoveTitle_Click();
    EXPECT_EQ(Xml(1), before);
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(RemoveCommandsTest, RemoveLanguageMenusTakesEveryMenuOfTheSelectedOne) {
    PushUndo();
    Click(Leaf(90, "languageCode"));
    Dialogs().ExpectMessage("Are you sure you want to delete the Language Menu?", vbYes);
    form->Item("mnuRemoveLang")->trigger();
    EXPECT_EQ(Present({90, 100, 110, 120, 81, 82, 83}), QList<int>());
    EXPECT_EQ(Present({6, 91, 130, 84, 80}), (QList<int>{6, 91, 130, 84, 80})) << "the French menu keeps the source";
    // All six lookups, 4, 10, 41, 45, 50 and 64, are still in the table. The pattern includes
    // objectID, so it counts opening tags only.
    EXPECT_EQ(Xml(3).count("TranslationLookup objectID"), 6) << "no translation is touched";
    EXPECT_TRUE(Shared().FileChanged);
    ExpectNoUndo();
    EXPECT_EQ(Project().Tree().SelectedItem(), Element(1));
    EXPECT_EQ(form->lblPropFor->text(), "RidUZazadOdorezi properties");

    Click(Element(92));
    Dialogs().ExpectMessage("Are you sure you want to delete the Language Menu?", vbYes);
    form->mnuRemoveLang_Click();
    EXPECT_EQ(Element(92), nullptr) << "a language menu without menus";
}

TEST_F(RemoveCommandsTest, RemoveLanguageMenusRefusesOtherNodesAndNoChangesNothing) {
    const QString before = Xml(1);
    // A menu inside the language menu does not stand for it, unlike the languageCode leaf that the
    // test above clicks.
    for (int selected : {100, 6}) {  // one of its menus; a title
        Click(Element(selected));
        Dialogs().ExpectMessage("Please select a Language Menu node");
        form->mnuRemoveLang_Click();
    }
    Click(Element(91));
    Dialogs().ExpectMessage("Are you sure you want to delete the Language Menu?", vbNo);
    form->mnuRemoveLang_Click();
    Project().Tree().SetSelectedItem(nullptr);
    form->mnuRemoveLang_Click();
    EXPECT_EQ(Xml(1), before);
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(RemoveCommandsTest, RemoveMenuDeletesTheMenuOnTheCanvasWithOneUndoStep) {
    const QString before = Xml(1);
    // 0 means that no menu is on the canvas, and the command then does nothing. It asks no
    // question in either case.
    Canvas().CurrentMenuID = 0;
    form->mnuRemoveMenu_Click();
    EXPECT_EQ(Xml(1), before);
    EXPECT_FALSE(Shared().FileChanged);

    Click(Element(110));
    ASSERT_EQ(Canvas().CurrentMenuID, 110);
    form->Item("mnuRemoveMenu")->trigger();
    EXPECT_EQ(Present({110, 82}), QList<int>());
    EXPECT_TRUE(Shared().FileChanged);
    // Index 0 is the one snapshot taken for the removal. The commands for titles and language
    // menus leave the stack empty, but this one can be undone.
    EXPECT_EQ(UndoStack().UndoTop, 0);
    form->mnuUndo_Click();
    EXPECT_NE(Element(110), nullptr);
}
