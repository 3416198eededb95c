// Undo snapshots of the canvas menu and the menu tracks.

#include "canvas/CanvasButtons.h"
#include "canvas/LabelExBorder.h"
#include "project/ProjectWindowFixture.h"

#include "canvas/MenuCanvas.h"
#include "canvas/Undo.h"
#include "project/ExtraInfo.h"
#include "project/TreeViewToXml.h"
#include "project/XmlToTreeView.h"

namespace {

// The hand-written project with a second language's menu 31.
QByteArray ProjectWithTwoLanguages() {
    // The closing root tag is swapped for the new language block followed by the same tag, so the
    // block becomes the last child of the root and the XML stays well formed. Menu 31 borrows
    // video 16 from the hand-written project, and its exit action leads back to itself.
    return QByteArray(HandWrittenProject())
        .replace("</RidUZazadOdorezi>",
                 "<LanguageMenus objectID=\"30\" languageCode=\"de\" startingMenuID=\"31\" rootMenuID=\"none\">"
                 "<DivXMediaMenu objectID=\"31\" backgroundVideoID=\"16\" backgroundAudioID=\"none\""
                 " menuType=\"title\" menuName=\"Zweite\" exitAction=\"32\">"
                 "<Action objectID=\"32\"><MenuTransitionAction objectID=\"33\" menuID=\"31\"/></Action>"
                 "</DivXMediaMenu></LanguageMenus></RidUZazadOdorezi>");
}

// Each case starts from a freshly opened project. Nodes are looked up by "k" plus their objectID,
// so menu 18 is "k18".
class UndoTest : public ProjectWindowTest {
protected:
    void SetUp() override {
        ProjectWindowTest::SetUp();
        Reopen();
    }

    // Opens the project afresh, dropping what the last case changed.
    void Reopen() {
        // Cleared before the open, so that a change left by an earlier case does not count against
        // the new project.
        Shared().FileChanged = false;
        OpenFile(*form, WriteProject("project.xml", ProjectWithTwoLanguages()));
    }

    // Lays the menu out on the canvas and selects it in the tree.
    void ShowMenu(const char* key) {
        // Snapshots are taken of the menu on the canvas, not of the selected one, so a case that
        // wants an undo has to lay the menu out first. The key must exist in the tree.
        TreeNode* menu = GetNodeByKey(key);
        ParceMenu(*form, menu);
        Project().Tree().SetSelectedItem(menu);
    }

    static void Rename(const char* key, const QString& name) {
        // Changes the tree only and takes no snapshot, so a caller that wants the old name back
        // must add one before this call.
        Project().UpdatePropertyInNode(GetNodeByKey(key), "menuName", name, false);
    }
    static QString NameOf(const char* key) { return Project().GetPropertyInNode(GetNodeByKey(key), "menuName"); }
    // The text holds attributes, child order and extra info, so one string comparison covers
    // everything from the first node down.
    static QString WholeTree() { return TreeToXmlString(Project().Tree().Item(1)); }

    bool UndoEnabled() const { return form->Item("mnuUndo")->isEnabled(); }
};

}  // namespace

TEST_F(UndoTest, NineChangesGiveEightUndosBackToTheStateAfterTheFirst) {
    ShowMenu("k18");
    for (int change = 1; change <= 9; ++change) {
        // Taken before the rename, so pass n stores the name of pass n - 1. Pass 1 stores the
        // original name, and that snapshot is the one pushed out by the ninth.
        UndoAddUnlessSuppressed(*form);
        Rename("k18", QString("Name %1").arg(change));
    }
    // UndoTop is the index of the newest snapshot: 7 means eight are held, -1 means none.
    EXPECT_EQ(UndoStack().UndoTop, 7);
    for (int step = 1; step <= 8; ++step) {
        EXPECT_TRUE(UndoEnabled()) << step;
        // Reset in each step, so that the check below proves this undo set the flag and not an
        // earlier one.
        Shared().FileChanged = false;
        form->Item("mnuUndo")->trigger();
        // Step 1 gives "Name 8" and step 8 gives "Name 1".
        EXPECT_EQ(NameOf("k18"), QString("Name %1").arg(9 - step));
        EXPECT_TRUE(Shared().FileChanged) << step;
    }
    EXPECT_FALSE(UndoEnabled());
    EXPECT_EQ(UndoStack().UndoTop, -1);
    // Called directly, as the disabled menu item would not trigger. With an empty stack it must
    // change neither the name nor the canvas menu nor the selection.
    UndoDo(*form);
    EXPECT_EQ(NameOf("k18"), "Name 1");
    EXPECT_EQ(Canvas().CurrentMenuID, 18);
    EXPECT_EQ(Project().Tree().SelectedItem(), GetNodeByKey("k18"));
}

// A deleted menu returns before the sibling that followed it, or last when it was
// last or that sibling is gone; MenuTracks returns as the last child of Media.
TEST_F(UndoTest, ADeletedMenuReturnsToItsPlaceAndMenuTracksLastInMedia) {
    struct Case {
        const char* menu;
        const char* alsoRemoved;
        const char* expectedNext;  // nullptr: the menu is the last child
    } cases[] = {{"k18", nullptr, "k40"}, {"k40", nullptr, nullptr}, {"k18", "k40", nullptr}};
    for (const Case& c : cases) {
        Reopen();
        TreeView& tree = Project().Tree();
        // Menu 40 goes right after menu 18, which gives 18 a following sibling and makes 40 the
        // last child.
        ASSERT_TRUE(LoadXmlStringToTree("<DivXMediaMenu objectID=\"40\" menuName=\"Next\"/>", tree, GetNodeByKey("k18"),
                                        tvwNext));
        // With this Title behind it, MenuTracks is no longer the last child of Media, so finding
        // it last afterwards shows that the undo put it back there.
        tree.Add(GetNodeByKey("k2"), tvwChild, "k41", "Title", "movie");  // after MenuTracks
        tree.Add(GetNodeByKey("k41"), tvwChild, QString(), "objectID = 41", "objectid");
        ShowMenu(c.menu);
        UndoAdd(*form);
        tree.Remove(GetNodeByKey(c.menu));
        // Removed after the snapshot, so the sibling that followed the menu then can no longer
        // mark its place.
        if (c.alsoRemoved) tree.Remove(GetNodeByKey(c.alsoRemoved));
        UndoDo(*form);
        TreeNode* menu = GetNodeByKey(c.menu);
        ASSERT_NE(menu, nullptr) << c.menu;
        EXPECT_EQ(menu->Parent(), GetNodeByKey("k17")) << c.menu;
        EXPECT_EQ(menu->Next(), c.expectedNext ? GetNodeByKey(c.expectedNext) : nullptr) << c.menu;
        EXPECT_EQ(GetNodeByKey("k2")->LastChild(), GetNodeByKey("k14")) << c.menu;
    }
}

TEST_F(UndoTest, UndoGivesTheMenuAndTracksBackWithTheirExtraInfoByteForByte) {
    const QString before = WholeTree();
    ShowMenu("k18");
    UndoAdd(*form);
    SetExtraInfoAttr(*GetNodeByKey("k18"), "Color1", "1");
    SetExtraInfoAttr(*GetNodeByKey("k19"), "Shape", "*Oval");
    SetExtraInfoAttr(*GetNodeByKey("k21"), "rectID", "99");
    Project().Tree().Remove(GetNodeByKey("k24"));
    Rename("k18", "Changed");
    UndoDo(*form);
    EXPECT_EQ(WholeTree(), before);
}

TEST_F(UndoTest, ABatchOfChangesIsUndoneInOneStep) {
    const QString before = WholeTree();
    ShowMenu("k18");
    {
        // The batch keeps one snapshot of the state before "A" and suppresses the three adds
        // inside it. The block ends its life before the checks that follow.
        const UndoBatch paste(*form);
        for (const char* name : {"A", "B", "C"}) {
            UndoAddUnlessSuppressed(*form);
            Rename("k18", name);
        }
        EXPECT_TRUE(UndoStack().SuppressUndo);
    }
    EXPECT_FALSE(UndoStack().SuppressUndo);
    EXPECT_EQ(UndoStack().UndoTop, 0);
    UndoDo(*form);
    EXPECT_EQ(WholeTree(), before);
    EXPECT_FALSE(UndoStack().SuppressUndo);

    // A guard gives back the value it found.
    {
        // The inner guard must restore true, the value it found, and only the outer one restores
        // false.
        const SuppressUndoGuard outer;
        { const SuppressUndoGuard inner; }
        EXPECT_TRUE(UndoStack().SuppressUndo);
    }
    EXPECT_FALSE(UndoStack().SuppressUndo);
}

// Snapshot A of menu 31, then snapshot B of menu 18 spoilt as each case says: B's
// undo reports it, changes nothing and is dropped; A's undo then works.
TEST_F(UndoTest, ASnapshotThatCannotGoBackLeavesTheTreeAsItWasAndIsDropped) {
    // Each spoil runs once both snapshots exist: index 0 is A, index 1 is B. Some damage the
    // stored text, others change the tree the snapshot has to fit into.
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* message;
    } cases[] = {
        {"menu text", [] { UndoStack().Snapshots[1].Menus[0].MenuXml.chop(3); }, "Error trying to undo"},
        {"tracks text", [] { UndoStack().Snapshots[1].MenuTracksXml = "<MenuTracks objectID=\"14\">"; },
         "Error trying to undo"},
        {"objectID out of range",
         [] { UndoStack().Snapshots[1].Menus[0].MenuXml.replace("objectID=\"19\"", "objectID=\"99999999999\""); },
         "Error trying to undo\r\nThe objectID 99999999999 is out of range."},
        {"parent removed", [] { Project().Tree().Remove(GetNodeByKey("k17")); },
         "Error trying to undo\r\nThe element that held the menu is gone."},
        {"key taken",
         [] {
             // The new Title lies outside menu 18 and MenuTracks, so it still holds k19 when the
             // stored menu brings its own element 19 back.
             TreeView& tree = Project().Tree();
             tree.Remove(GetNodeByKey("k19"));
             tree.Add(GetNodeByKey("k2"), tvwChild, "k19", "Title", "movie");
             tree.Add(GetNodeByKey("k19"), tvwChild, QString(), "objectID = 19", "objectid");
         },
         "Error trying to undo\r\nThe objectID 19 is used by another element."},
    };
    for (const Case& c : cases) {
        Reopen();
        ShowMenu("k31");
        UndoAdd(*form);
        Rename("k31", "Zweite changed");
        ShowMenu("k18");
        UndoAdd(*form);
        Rename("k18", "Main changed");
        c.spoil();
        // Read after the spoiling, since some cases change the tree themselves; the failed undo
        // must leave that state alone.
        const QString before = WholeTree();
        Shared().FileChanged = false;
        Dialogs().ExpectMessage(c.message);
        UndoDo(*form);
        EXPECT_EQ(Dialogs().Shown().last().text, c.message) << c.name;
        EXPECT_EQ(WholeTree(), before) << c.name;
        EXPECT_FALSE(Shared().FileChanged) << c.name;
        EXPECT_EQ(UndoStack().UndoTop, 0) << c.name;
        EXPECT_TRUE(UndoEnabled()) << c.name;

        // This works even where k17 was removed, because menu 31 hangs under the other language's
        // element.
        UndoDo(*form);
        EXPECT_EQ(NameOf("k31"), "Zweite") << c.name;
        EXPECT_FALSE(UndoEnabled()) << c.name;
    }
}

TEST_F(UndoTest, NoSnapshotIsTakenWithoutAMenuOnTheCanvasOrItsTracks) {
    // The first case selects menu 18 without laying it out, which shows that a selection alone is
    // not enough.
    struct Case {
        const char* name;
        std::function<void()> setUp;
    } cases[] = {
        {"no canvas menu", [] { Project().Tree().SetSelectedItem(GetNodeByKey("k18")); }},
        {"menu removed", [this] { ShowMenu("k18"), Project().Tree().Remove(GetNodeByKey("k18")); }},
        {"no MenuTracks", [this] { ShowMenu("k18"), Project().Tree().Remove(GetNodeByKey("k14")); }},
    };
    for (const Case& c : cases) {
        Reopen();
        c.setUp();
        UndoAdd(*form);
        EXPECT_EQ(UndoStack().UndoTop, -1) << c.name;
        EXPECT_FALSE(UndoEnabled()) << c.name;
    }
}

TEST_F(UndoTest, ASnapshotOfAClosedProjectIsReportedAndDropped) {
    ShowMenu("k18");
    UndoAdd(*form);
    // Clearing the tree leaves the snapshot on the stack, so the undo runs and finds no Media to
    // put the tracks into.
    Project().Tree().Clear();
    Dialogs().ExpectMessage("Error trying to undo\r\nThe project has no Media element.");
    UndoDo(*form);
    EXPECT_EQ(Project().Tree().Count(), 0);
    EXPECT_EQ(UndoStack().UndoTop, -1);
}

// A selected node with neither children nor parent (a comment outside the root)
// is reported, and the snapshot is still taken.
TEST_F(UndoTest, ASnapshotTakenWithALoneLeafSelectedIsReportedAndStillTaken) {
    ShowMenu("k18");
    // Added without a parent and given no children. Only the selection moves; menu 18 stays on the
    // canvas, so there is still something to snapshot.
    Project().Tree().SetSelectedItem(Project().Tree().Add(nullptr, tvwChild, "c99", "comment", "comment"));
    Dialogs().ExpectMessage("Error in undo");
    UndoAdd(*form);
    EXPECT_EQ(UndoStack().UndoTop, 0);
    EXPECT_TRUE(UndoEnabled());
}
