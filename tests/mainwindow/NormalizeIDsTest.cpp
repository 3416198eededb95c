// Renumbering the objectIDs of the open project.

#include "canvas/CanvasButtons.h"
#include "canvas/LabelExBorder.h"
#include "project/ProjectWindowFixture.h"

#include "canvas/Undo.h"
#include "mainwindow/NormalizeIDs.h"
#include "project/TreeViewToXml.h"

namespace {

// A project of the given elements inside the root (objectID 1), in the writer's form.
QByteArray ProjectOf(const QByteArray& inner) {
    return "<RidUZazadOdorezi menuVersion=\"1\" objectID=\"1\" defaultMenuLanguage=\"en\" version=\"1.0\">" + inner +
           "</RidUZazadOdorezi>";
}

class NormalizeIDsTest : public ProjectWindowTest {
protected:
    void Open(const QByteArray& text) {
        Shared().FileChanged = false;
        OpenFile(*form, WriteProject("project.xml", text));
    }
    static QString WholeTree() { return TreeToXmlString(Project().Tree().Item(1)); }
};

}  // namespace

// Each case: the project's elements inside the root, the same after normalising,
// the messages on the way and NextObjectID after.
TEST_F(NormalizeIDsTest, IDsBecomeOneToNInTheirOldOrderAndReferencesFollow) {
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        QStringList messages;
        int32_t nextObjectID;
    } cases[] = {
        {"gaps close",
         "<LanguageMenus objectID=\"2\" startingMenuID=\"9\" rootMenuID=\"\">"
         "<MenuTransitionAction objectID=\"5\" menuID=\"9\"/>"
         "<DivXMediaMenu objectID=\"9\" exitAction=\"none\"><ButtonMenu objectID=\"12\" selectAction=\"none\"/>"
         "</DivXMediaMenu></LanguageMenus>",
         "<LanguageMenus objectID=\"2\" startingMenuID=\"4\" rootMenuID=\"\">"
         "<MenuTransitionAction objectID=\"3\" menuID=\"4\"/>"
         "<DivXMediaMenu objectID=\"4\" exitAction=\"none\"><ButtonMenu objectID=\"5\" selectAction=\"none\"/>"
         "</DivXMediaMenu></LanguageMenus>",
         {},
         6},
        {"text order of the four-digit forms",
         "<Media objectID=\"12\"><Title objectID=\"3\" translationLookupID=\"012\"/>"
         "<Title objectID=\"10000\" translationLookupID=\"9999\"/><Title objectID=\"9999\"/></Media>",
         "<Media objectID=\"3\"><Title objectID=\"2\" translationLookupID=\"3\"/>"
         "<Title objectID=\"4\" translationLookupID=\"5\"/><Title objectID=\"5\"/></Media>",
         {},
         6},
        {"missing targets get fresh IDs",
         "<Media objectID=\"20\"><Title objectID=\"30\" translationLookupID=\"40\">"
         "<MediaTrack objectID=\"31\" mediaSourceID=\"40\" trackID=\"01wb\" sourceTrackID=\"7\" type=\"audio\"/>"
         "</Title></Media>",
         "<Media objectID=\"2\"><Title objectID=\"3\" translationLookupID=\"5\">"
         "<MediaTrack objectID=\"4\" mediaSourceID=\"6\" trackID=\"01wb\" sourceTrackID=\"7\" type=\"audio\"/>"
         "</Title></Media>",
         {"Error while normalize at ID 40. New ID for this will be 5",
          "Error while normalize at ID 40. New ID for this will be 6"},
         7},
        {"hand-edited values",
         "<Media objectID=\"4\"><Title objectID=\"7\" aID=\"abc\" bID=\"007\" cID=\"\" dID=\"NONE\""
         " eID=\"99999999999\" fID=\"1e30\"/></Media>",
         "<Media objectID=\"2\"><Title objectID=\"3\" aID=\"4\" bID=\"3\" cID=\"\" dID=\"NONE\""
         " eID=\"5\" fID=\"6\"/></Media>",
         {"Error while normalize at ID 0. New ID for this will be 4",
          "Error while normalize at ID 99999999999. New ID for this will be 5",
          "Error while normalize at ID 1E+30. New ID for this will be 6"},
         7},
        {"extra info",
         "<MenuTracks objectID=\"8\"><MediaTrack objectID=\"9\" type=\"subtitle\"><!-- <Orvelline rectID='9'/> -->"
         "</MediaTrack><MediaTrack objectID=\"11\" type=\"video\">"
         "<!-- <Orvelline Buttons='1' menuID='50' rectID='8'/> --></MediaTrack></MenuTracks>",
         "<MenuTracks objectID=\"2\"><MediaTrack objectID=\"3\" type=\"subtitle\"><!-- <Orvelline rectID=\"3\"/> -->"
         "</MediaTrack><MediaTrack objectID=\"4\" type=\"video\">"
         "<!-- <Orvelline Buttons=\"1\" menuID=\"5\" rectID=\"2\"/> --></MediaTrack></MenuTracks>",
         {"Error while normalize at ID 50 in extra info used by Orvelline. New ID for this will be 5"},
         6},
    };
    for (const Case& c : cases) {
        Open(ProjectOf(c.before));
        for (const QString& message : c.messages) Dialogs().ExpectMessage(message);
        Dialogs().ExpectMessage("Normalize complete");
        const qsizetype shownBefore = Dialogs().Shown().size();
        form->Item("mnuNormalize")->trigger();
        EXPECT_EQ(Dialogs().Shown().size() - shownBefore, c.messages.size() + 1) << c.name;
        EXPECT_EQ(WholeTree(), QString(ProjectOf(c.after))) << c.name;
        EXPECT_EQ(Project().NextObjectID, c.nextObjectID) << c.name;
        // Every element is keyed by its new objectID.
        for (int32_t id = 1; id < c.nextObjectID - static_cast<int32_t>(c.messages.size()); ++id) {
            const TreeNode* element = GetNodeByKey("k" + QString::number(id));
            ASSERT_NE(element, nullptr) << c.name << id;
            EXPECT_EQ(Project().GetPropertyInNode(element, "objectID"), QString::number(id)) << c.name;
        }
        EXPECT_TRUE(Shared().FileChanged) << c.name;
    }
}

TEST_F(NormalizeIDsTest, ALeafWithoutBlanksGetsOneAndALeafsTagStays) {
    Open(ProjectOf("<Media objectID=\"5\"><Title objectID=\"9\"/></Media>"));
    TreeNode* leaf = Project().Tree().Add(GetNodeByKey("k9"), tvwChild, QString(), "menuID=9", "prop");
    leaf->SetTag("<Orvelline rectID='9'/>");
    Dialogs().ExpectMessage("Normalize complete");
    NormalizeFile(*form);
    EXPECT_EQ(leaf->Text(), "menuID= 3");
    EXPECT_EQ(leaf->Tag(), "<Orvelline rectID='9'/>");
}

// A project whose keys and objectIDs disagree is not touched: after renumbering
// two elements could share a key, or a key name the wrong element.
TEST_F(NormalizeIDsTest, DisagreeingKeysAndObjectIDsAreRefusedWithNothingChanged) {
    struct Case {
        const char* name;
        const char* project;
        std::function<void()> spoil;
        const char* why;
    } cases[] = {
        {"one ID twice", "<Media objectID=\"7\"><Title objectID=\"007\"/></Media>", [] {},
         "The ID 7 is held by more than one element."},
        {"objectID edited", "<Media objectID=\"7\"><Title objectID=\"9\"/></Media>",
         [] { Project().UpdatePropertyInNode(GetNodeByKey("k9"), "objectID", "3", false); },
         "The objectID 3 does not match the key of its element."},
        {"objectID removed", "<Media objectID=\"7\"><Title objectID=\"9\" titleID=\"7\"/></Media>",
         [] { Project().UpdatePropertyInNode(GetNodeByKey("k9"), "objectID", "<none>", false); },
         "An element's key matches no objectID."},
    };
    for (const Case& c : cases) {
        Open(ProjectOf(c.project));
        c.spoil();
        const QString before = WholeTree();
        const int32_t nextObjectID = Project().NextObjectID;
        Dialogs().ExpectMessage(QString("The IDs cannot be normalized: ") + c.why + " Nothing was changed.");
        NormalizeFile(*form);
        EXPECT_EQ(WholeTree(), before) << c.name;
        EXPECT_EQ(Project().NextObjectID, nextObjectID) << c.name;
        EXPECT_FALSE(Shared().FileChanged) << c.name;
    }
}

TEST_F(NormalizeIDsTest, AnEmptyTreeIsLeftWithoutAMessage) {
    NormalizeFile(*form);
    EXPECT_EQ(Project().Tree().Count(), 0);
    EXPECT_TRUE(Dialogs().Shown().isEmpty());
}

// The hand-written project without its chapter (12 and 13): the menu on the
// canvas follows its new number, undo is emptied, and what was normalised is
// what a save writes and the next opening reads.
TEST_F(NormalizeIDsTest, AnEditedProjectIsRenumberedWithItsCanvasMenuAndSurvivesSaveAndReopen) {
    Open(HandWrittenProject());
    Project().Tree().Remove(GetNodeByKey("k12"));
    TreeNode* menu = GetNodeByKey("k18");
    Project().Tree().SetSelectedItem(menu);
    form->TreeView1_NodeClick(menu);
    UndoAdd(*form);
    ASSERT_TRUE(form->Item("mnuUndo")->isEnabled());

    Dialogs().ExpectMessage("Error while normalize at ID 12. New ID for this will be 24");
    Dialogs().ExpectMessage("Normalize complete");
    NormalizeFile(*form);
    EXPECT_EQ(Canvas().CurrentMenuID, 16);
    EXPECT_EQ(GetNodeByKey("k16"), menu);
    EXPECT_EQ(ControlTag(*CanvasButtons(*form).value(0)), "17");                         // button 19, laid out again
    EXPECT_EQ(Project().GetPropertyInNode(GetNodeByKey("k22"), "mediaObjectID"), "24");  // PlayAction, was 24
    EXPECT_EQ(Project().NextObjectID, 25);
    EXPECT_FALSE(form->Item("mnuUndo")->isEnabled());
    EXPECT_EQ(UndoStack().UndoTop, -1);

    form->Item("mnuSave")->trigger();
    const QString normalised = WholeTree();
    Open(ReadTestFile(Shared().ProjectPath));
    EXPECT_EQ(WholeTree(), normalised);
    EXPECT_EQ(Project().NextObjectID, 24);  // the fresh 24 names no element
}

// A canvas menu number that names no menu any more is dropped, lest it name
// another element after renumbering.
TEST_F(NormalizeIDsTest, AStaleCanvasMenuNumberIsDropped) {
    Open(ProjectOf("<Media objectID=\"5\"><Title objectID=\"9\"/></Media>"));
    Canvas().CurrentMenuID = 9;  // a Title now
    Dialogs().ExpectMessage("Normalize complete");
    NormalizeFile(*form);
    EXPECT_EQ(Canvas().CurrentMenuID, 0);
}
