// Deleting a menu: its comment, its buttons' overlay tracks, its background tracks
// and the sources no remaining menu uses, and the language menu's starting menu.

#include "canvas/CanvasButtons.h"
#include "canvas/Undo.h"
#include "mainwindow/Form1.h"
#include "MenusFixture.h"

namespace {

// English: menus 10 (comment, tracks 11 and 12 of source 13, button 14 with
// overlay 15), 20 (comment, tracks 21 and 22 of source 23, buttons 24 and 27 with
// overlays 25 and 28) and 30 (no comment before it; its own track 31 of 20's
// source 23). French: menu 40 alone (track 41 of source 43).
QByteArray MenusToDelete() {
    // The menus differ in how they hold their sources: 10 is alone on 13, while 20 and 30 share
    // 23, so that source may go only with the second of them. Menu 40 is the only one of its
    // language, which leaves no successor as starting menu.
    return R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"><MenuTracks objectID="3">)"
           R"(<MediaSource objectID="13" mediaType="menuAvi" location="menus\a.avi"/>)"
           R"(<MediaTrack objectID="11" mediaSourceID="13" trackID="00dc" type="video"/>)"
           R"(<MediaTrack objectID="12" mediaSourceID="13" trackID="01wb" type="audio"/>)"
           R"(<MediaTrack objectID="15" mediaSourceID="13" trackID="02sb" type="subtitle"/>)"
           R"(<MediaSource objectID="23" mediaType="menuAvi" location="menus\b.avi"/>)"
           R"(<MediaTrack objectID="21" mediaSourceID="23" trackID="00dc" type="video"/>)"
           R"(<MediaTrack objectID="22" mediaSourceID="23" trackID="01wb" type="audio"/>)"
           R"(<MediaTrack objectID="25" mediaSourceID="23" trackID="02sb" type="subtitle"/>)"
           R"(<MediaTrack objectID="28" mediaSourceID="23" trackID="02sb" type="subtitle"/>)"
           R"(<MediaTrack objectID="31" mediaSourceID="23" trackID="00dc" type="video"/>)"
           R"(<MediaSource objectID="43" mediaType="menuAvi" location="c.avi"/>)"
           R"(<MediaTrack objectID="41" mediaSourceID="43" trackID="00dc" type="video"/>)"
           R"(</MenuTracks></Media>)"
           R"(<LanguageMenus objectID="6" languageCode="en" startingMenuID="10" rootMenuID="none">)"
           R"(<!-- -> Menu A (title) -->)"
           R"(<DivXMediaMenu objectID="10" backgroundVideoID="11" backgroundAudioID="12">)"
           R"(<ButtonMenu objectID="14" overlayID="15"/></DivXMediaMenu>)"
           R"(<!-- -> Menu B (other) -->)"
           R"(<DivXMediaMenu objectID="20" backgroundVideoID="21" backgroundAudioID="22">)"
           R"(<ButtonMenu objectID="24" overlayID="25"/><ButtonMenu objectID="27" overlayID="28"/></DivXMediaMenu>)"
           R"(<DivXMediaMenu objectID="30" backgroundVideoID="31" backgroundAudioID="none"/>)"
           R"(</LanguageMenus>)"
           R"(<LanguageMenus objectID="7" languageCode="fr" startingMenuID="40" rootMenuID="none">)"
           R"(<!-- -> Menu C (title) -->)"
           R"(<DivXMediaMenu objectID="40" backgroundVideoID="41" backgroundAudioID="none"/>)"
           R"(</LanguageMenus></RidUZazadOdorezi>)";
}

// Opens the two-language project without showing any menu, so a test that depends on the canvas
// clicks a menu first. The helpers read the tree after a deletion.
class DeleteMenus : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        OpenProject(MenusToDelete());
    }

    // Which of the objectIDs are still elements of the tree.
    static QList<int> Present(std::initializer_list<int> objectIDs) {
        // Keeps the order of the arguments, so an expected list must name the survivors in that
        // same order.
        QList<int> present;
        for (int id : objectIDs)
            if (Element(id)) present << id;
        return present;
    }
    // Takes the objectID of a language menu, 6 for English or 7 for French, as does Comments.
    static QString Starting(int language) { return Project().GetPropertyInNode(Element(language), "startingMenuID"); }
    // A menu's comment is its preceding sibling and therefore a direct child of the language;
    // comments deeper down are not counted. Each comparison adds 1 or 0.
    static int Comments(int language) {
        int comments = 0;
        for (const TreeNode* child = Element(language)->Child(); child; child = child->Next())
            comments += child->Image() == QLatin1String("comment");
        return comments;
    }
};

}  // namespace

TEST_F(DeleteMenus, TheMenuGoesWithItsCommentTracksAndSource) {
    Shared().FileChanged = false;
    // Set to a nonzero value so that the reset by the deletion can be seen.
    Canvas().SelectedButtonIndex = 2;
    form->DeleteMenu("10");
    EXPECT_EQ(Present({10, 11, 12, 13, 14, 15}), QList<int>());
    // The language had two comments; the one before menu 10 went with it, and the one before menu
    // 20 stays.
    EXPECT_EQ(Comments(6), 1);
    EXPECT_EQ(Starting(6), "20") << "the first other menu starts the language";
    EXPECT_FALSE(Menus().MenuTrackItems.Contains("15"));
    EXPECT_TRUE(Menus().MenuTrackItems.Contains("11")) << "background entries stay until the next rebuild";
    EXPECT_TRUE(Shared().FileChanged);
    EXPECT_EQ(Canvas().SelectedButtonIndex, 0);
}

TEST_F(DeleteMenus, ASourceStaysWhileAnotherMenuUsesIt) {
    form->DeleteMenu("20");
    // Menu 20's own tracks go, but track 31 of menu 30 still names source 23.
    EXPECT_EQ(Present({20, 21, 22, 23, 25, 28}), QList<int>({23})) << "menu 30 plays source 23";
    EXPECT_EQ(Comments(6), 1);
    // Menu 10 was the start and is not the one deleted, so the value is left as it was.
    EXPECT_EQ(Starting(6), "10");
    EXPECT_FALSE(Menus().MenuTrackItems.Contains("25"));
    EXPECT_FALSE(Menus().MenuTrackItems.Contains("28"));
    EXPECT_TRUE(Menus().MenuTrackItems.Contains("21"));

    form->DeleteMenu("30");
    EXPECT_EQ(Present({23, 30, 31}), QList<int>());
    // Once menu 20 and its comment are gone, menu 30 directly follows menu 10. The remaining
    // comment is menu 10's and must not be taken for menu 30's.
    EXPECT_EQ(Comments(6), 1) << "menu 30 had no comment of its own";
}

TEST_F(DeleteMenus, AnOnlyMenuLeavesItsLanguageStartingWithNone) {
    form->DeleteMenu("40");
    EXPECT_EQ(Present({40, 41, 43}), QList<int>());
    // The language keeps its attribute with the word "none", where a menu that loses its last
    // button loses the start attribute itself.
    EXPECT_EQ(Starting(7), "none");
    EXPECT_EQ(Comments(7), 0);
}

TEST_F(DeleteMenus, TracksAndSourcesThatOtherMenusNameStay) {
    // Menus 20 and 30 now share audio track 22, so deleting 20 may take only the video track 21.
    Project().UpdatePropertyInNode(Element(30), "backgroundAudioID", "22", false);  // 20's own audio track
    Project().UpdatePropertyInNode(Element(41), "mediaSourceID", "13", false);      // another language plays 13
    form->DeleteMenu("20");
    // Source 23 stays for two reasons: the surviving track 22 and menu 30's track 31 both name it.
    EXPECT_EQ(Present({21, 22, 23}), QList<int>({22, 23}));
    form->DeleteMenu("10");
    // Tracks 11 and 12 go with menu 10, yet track 41 of the French menu names source 13, so the
    // search for users has to span all languages.
    EXPECT_EQ(Present({11, 12, 13}), QList<int>({13}));
}

TEST_F(DeleteMenus, AnIDOfNoMenuChangesNothing) {
    const QString before = Xml(1);
    // 99 is no element, 13 is an element but a media source, and the empty string is no ID: being
    // found in the tree is not enough to be deleted as a menu.
    for (const char* id : {"99", "13", ""}) {
        Shared().FileChanged = false;
        form->DeleteMenu(id);
        EXPECT_EQ(Xml(1), before) << id;
        EXPECT_FALSE(Shared().FileChanged);
    }
}

TEST_F(DeleteMenus, TheNodeTheTreeSelectsAfterwardsIsShown) {
    Click(Element(30));
    ASSERT_EQ(Canvas().CurrentMenuID, 30);
    // Moves the selection away from the menu about to be deleted, so a selected node is left to
    // show afterwards.
    Project().Tree().SetSelectedItem(Element(7));
    // Counted after the click and the new selection, so the one extra visit comes from the
    // deletion.
    const int visits = form->History().Count();
    form->DeleteMenu("30");
    EXPECT_EQ(form->History().Count(), visits + 1);
    EXPECT_FALSE(form->PicCon->isVisible()) << "a language menu shows its property pane";

    Click(Element(20));
    form->DeleteMenu("20");  // the selected node goes with it: nothing is dispatched
    EXPECT_EQ(Project().Tree().SelectedItem(), nullptr);
    // One visit came from the deletion of menu 30 and one from the click on menu 20; deleting menu
    // 20 added none.
    EXPECT_EQ(form->History().Count(), visits + 2);
    // Nor is the menu that went shown any longer.
    EXPECT_EQ(Canvas().CurrentMenuID, 0);
    EXPECT_TRUE(form->PicCon->isHidden());
    EXPECT_TRUE(CanvasButtons(*form).isEmpty());
}

// The snapshot is of the menu deleted, whichever menu the canvas shows.
TEST_F(DeleteMenus, EachDeletionTakesOneSnapshotOfItsMenuUnlessUndoIsSuppressed) {
    // The canvas shows menu 10 while menu 20 is deleted, so a snapshot of the shown menu could not
    // restore the tree.
    Click(Element(10));
    const QString before = TreeToXmlString(Element(1));
    form->DeleteMenu("20");
    EXPECT_EQ(UndoStack().UndoTop, 0);
    UndoDo(*form);
    // The comparison covers the whole project, so the undo must also bring back the menu's comment
    // and its tracks under the media element.
    EXPECT_EQ(TreeToXmlString(Element(1)), before);
    // In force until the end of the test. The undo emptied the stack, so UndoTop stays at -1 only
    // if the second deletion takes no snapshot.
    const SuppressUndoGuard suppressed;
    form->DeleteMenu("30");
    EXPECT_EQ(UndoStack().UndoTop, -1);
}
