// Adding a button to the menu on the canvas: its elements, its canvas controls,
// its default overlay and its overlay track.

#include "ButtonsFixture.h"
#include "canvas/ButtonEvents.h"
#include "canvas/LabelExBorder.h"
#include "canvas/Undo.h"
#include "mainwindow/Form1.h"
#include "project/ExtraInfo.h"
#include "services/ProgramSettings.h"

#include <QAction>
#include <QListWidget>

namespace {

// The last track of the menu opened by the tests, with the closing part of its element. The new
// overlay track is expected directly behind it, one frame later: 3 after 2.
const QString kMenuTracksEnd =
    R"(<MediaTrack objectID="43" mediaSourceID="4" sourceTrackID="none" trackID="01sb" startFrame="2" endFrame="2" type="subtitle"/>)";

}  // namespace

TEST_F(ButtonsTest, AButtonTakesThreeObjectIDsAndGoesAfterTheLastButton) {
    OpenMenu();
    // 17 to 19 lie below the existing buttons 20, 30 and 40, so the expected IDs can be written
    // out: 17 for the button, 18 for its rectangle and 19 for its overlay track.
    Project().NextObjectID = 17;
    Shared().FileChanged = false;

    EXPECT_EQ(AddButton(10, 20, 100, 40), "17");

    EXPECT_TRUE(Xml(10).contains(R"(<ButtonMenu objectID="17" overlayID="19" selectAction="">)"
                                 R"(<!-- <Orvelline Shape='*Rect' width='3' Position='0 0 0 0'/> -->)"
                                 R"(<MenuRectangle objectID="18" left="10" top="20" width="100" height="40"/>)"
                                 R"(</ButtonMenu>)"))
        << Xml(10).toStdString();
    EXPECT_EQ(Element(17)->Previous(), Element(40));
    EXPECT_EQ(Element(17)->Next(), Element(11)) << "before the menu's own actions";
    EXPECT_TRUE(Xml(3).endsWith(
        kMenuTracksEnd +
        R"(<MediaTrack objectID="19" mediaSourceID="4" sourceTrackID="none" trackID="02sb" startFrame="3" endFrame="3" type="subtitle">)"
        R"(<!-- <Orvelline rectID='18'/> --></MediaTrack></MenuTracks>)"))
        << Xml(3).toStdString();
    // An entry reads as track ID, a bar, source ID, the file name in brackets, then the stream
    // type and track name.
    EXPECT_EQ(Menus().MenuTrackItems.Item("19"), "19|4(menu1.avi)-subtitle 02sb");
    // The count is kept in the extra info of the background video 5 and rises from 3 to 4.
    EXPECT_EQ(ExtraInfoAttr(Element(5)->Tag(), "Buttons"), "4");
    EXPECT_EQ(Project().NextObjectID, 20);
    EXPECT_EQ(Canvas().ButtonsCount, 4);
    EXPECT_EQ(Value(10, "startingMenuItemID"), "20") << "not the menu's first button";
    EXPECT_TRUE(Shared().FileChanged);

    // Labels, MenuButtonIDs and ButtonsCount have to agree: the new button is last in each, at
    // canvas index 4, although its objectID is the lowest.
    EXPECT_EQ(LabelTags(), QStringList({"20", "30", "40", "17"}));
    EXPECT_EQ(Label(4)->Caption(), "17");
    EXPECT_EQ(Label(4)->geometry(), Rect(10, 20, 100, 40));
    EXPECT_TRUE(Label(4)->isVisible());
    EXPECT_EQ(Canvas().MenuButtonIDs, QStringList({"20", "30", "40", "17"}));
    // Selected, with the property windows filled.
    EXPECT_EQ(Canvas().SelectedButtonIndex, 4);
    EXPECT_TRUE(Overlay(4)->isVisible());
    std::vector<uint32_t> table;
    Overlay(4)->GetDib().GetColorTable(table);
    EXPECT_EQ(table[2], 0x00FF00u) << "the menu's colours";
    EXPECT_EQ(ButtonLine(1), "19");
    EXPECT_EQ(ButtonLine(9), "100");
    // The caption is set to 17 and read back to see that the property list offers the new button.
    // The menu's own list gets the same check below.
    form->frmProp->Properties1->SetCaption(3, 2, "17");
    EXPECT_EQ(ButtonLine(3), "17") << "the new button is a navigation choice";
    form->frmPropMenu->Properties1->SetCaption(3, 2, "17");
    EXPECT_EQ(MenuLine(3), "17");
}

namespace {

// The first three fields set up the settings and the menu; the others are what the new button must
// have afterwards.
struct DefOverlayCase {
    const char* defOverlay;
    int position;             // DefOverlayPos
    const char* overlayItem;  // caption of an mnuOverlay item the menu has; none when empty
    QRect overlayAt;
    QString extraInfo;
    QString overlayTag;
    QString generator;  // empty: the bitmap file below
    QString file;       // below the program folder
    // Name of the menu item that must be checked once the new button is selected.
    const char* ticked;
};

// GoogleTest finds this overload by the type of its argument and uses it to describe a failing
// case.
void PrintTo(const DefOverlayCase& c, std::ostream* out) { *out << c.defOverlay << " at " << c.position; }

class DefaultOverlay : public ButtonsTest, public ::testing::WithParamInterface<DefOverlayCase> {};

const QString kRect0 = "<Orvelline Shape='*Rect' width='3' Position='0 0 0 0'/>";
const QString kRect6 = "<Orvelline Shape='*Rect' width='3' Position='6 6 -12 -12'/>";
// The overlay on the button has its very rectangle. With the position 6 6 -12 -12 it stands out by
// 6 on each side: left 10 - 6 = 4, top 20 - 6 = 14, width 100 + 12 = 112, height 40 + 12 = 52.
const QRect kOnButton(10, 20, 100, 40), kAroundButton(4, 14, 112, 52);

// A leading bar names a generated shape, whatever its letter case; an unknown shape such as Star
// becomes a rectangle but keeps the chosen position. A bitmap name needs an mnuOverlay item with
// that caption, again in any letter case, and otherwise falls back to the rectangle too. Bitmap
// overlays write their extra info with double quotes, generated ones with single quotes.
const DefOverlayCase kDefOverlays[] = {
    {"|Rectangle", 1, "", kOnButton, kRect0, "0 0 0 0", "CreateRect", "", "mnuOverlayRect"},
    {"|Oval", 0, "", kAroundButton, "<Orvelline Shape='*Oval' width='3' Position='6 6 -12 -12'/>", "6 6 -12 -12",
     "CreateOval", "", "mnuOverlayOval"},
    {"|SHAPE1", 1, "", kOnButton, "<Orvelline Shape='*Shape1' width='3' Position='0 0 0 0'/>", "0 0 0 0",
     "CreateShape1", "", "mnuShape1"},
    {"|Star", 0, "", kAroundButton, kRect6, "6 6 -12 -12", "CreateRect", "", "mnuOverlayRect"},
    {"Star.bmp", 0, "star", kAroundButton, "<Orvelline Shape=\"star\" width=\"3\" Position=\"6 6 -12 -12\"/>",
     "6 6 -12 -12", "", "/overlays/star.bmp", "mnuOverlay"},
    {"Star.bmp", 1, "arrow", kOnButton, kRect0, "0 0 0 0", "CreateRect", "", "mnuOverlayRect"},
    {"bmp", 1, "", kOnButton, kRect0, "0 0 0 0", "CreateRect", "", "mnuOverlayRect"},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Buttons, DefaultOverlay, ::testing::ValuesIn(kDefOverlays));

TEST_P(DefaultOverlay, IsGivenToTheNewButtonAlone) {
    const DefOverlayCase& c = GetParam();
    Settings().DefOverlay = c.defOverlay;
    Settings().DefOverlayPos = c.position;
    OpenMenu();
    // Tests the first character, so an empty caption adds no item and the bitmap name finds no
    // match.
    if (*c.overlayItem) AddOverlayFile(c.overlayItem);
    // Two buttons in a multi-selection, as while copied buttons are pasted.
    for (int i : {1, 2}) Label(i)->setProperty("Appearance", 1);
    // Applying an overlay to a selection of several buttons would reach buttons 1 and 2 as well;
    // the loop at the end checks that the default overlay does not.
    Canvas().SelectedCount = 2;

    const QString id = AddButton();

    EXPECT_EQ(Overlay(4)->geometry(), c.overlayAt);
    EXPECT_EQ(Element(id.toInt())->Tag(), c.extraInfo);
    EXPECT_EQ(ControlTag(*Overlay(4)), c.overlayTag);
    EXPECT_EQ(Overlay(4)->FuncToCall(), c.generator);
    EXPECT_EQ(Overlay(4)->Filename(), c.file.isEmpty() ? QString() : TestProgramFolder() + c.file);
    // If the form has an item with this name and index 0, that item is asked; otherwise the item
    // is looked up by name alone.
    EXPECT_TRUE(form->Item(c.ticked, 0) ? form->Item(c.ticked, 0)->isChecked() : Checked(c.ticked)) << c.ticked;
    EXPECT_EQ(Canvas().SelectedButtonIndex, 4);
    for (int i : {1, 2}) {
        EXPECT_EQ(Overlay(i)->FuncToCall(), "CreateRect") << "the selected buttons keep their overlays";
        // Canvas index i belongs to objectID i * 10 + 10, so 1 is button 20 and 2 is button 30.
        EXPECT_EQ(Element(i * 10 + 10)->Tag().trimmed(), kRect0);
    }
}

// The menu has an exit action but no button. The new button must go in after the attributes and
// ahead of action 12, and as the first button it also becomes startingMenuItemID.
TEST_F(ButtonsTest, TheFirstButtonGoesBeforeTheMenusActionsAndStartsTheMenu) {
    OpenMenu(R"(<RidUZazadOdorezi objectID="1"><LanguageMenus objectID="6" languageCode="en">)"
             R"(<DivXMediaMenu objectID="10" backgroundVideoID="none" menuType="title" exitAction="12">)"
             R"(<Action objectID="12"><MenuTransitionAction objectID="14" menuID="10"/></Action>)"
             R"(</DivXMediaMenu></LanguageMenus></RidUZazadOdorezi>)");
    const QString id = AddButton();
    EXPECT_TRUE(Xml(10).startsWith(R"(<DivXMediaMenu objectID="10" backgroundVideoID="none" menuType="title")"
                                   R"( exitAction="12" startingMenuItemID=")" +
                                   id + R"("><ButtonMenu objectID=")" + id))
        << Xml(10).toStdString();
    EXPECT_EQ(Element(id.toInt())->Next(), Element(12));
    EXPECT_EQ(MenuLine(3), id);
}

// The node in front of the new button is a comment here, not a button. That must not make the new
// one count as the menu's first, so the menu still starts at 20.
TEST_F(ButtonsTest, ACommentAfterTheLastButtonMakesTheNextNoFirstButton) {
    OpenMenu();
    TreeNode* comment = Project().Tree().Add(Element(40), tvwNext, QString(), " note", "comment");
    const QString id = AddButton();
    EXPECT_EQ(Element(id.toInt())->Previous(), comment) << "inserted where the walk stopped";
    EXPECT_EQ(Value(10, "startingMenuItemID"), "20");
}

TEST_F(ButtonsTest, AMenuWithoutLeavesGetsTheButtonFirst) {
    OpenMenu(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"><MenuTracks objectID="3"/></Media>)"
             R"(<LanguageMenus objectID="6" languageCode="en"><DivXMediaMenu objectID="10"/></LanguageMenus>)"
             R"(</RidUZazadOdorezi>)");
    TreeNode* menu = Element(10);
    // Attributes are leaves of the element in the tree, and the insertion normally follows one of
    // them. With the only leaf gone there is no node to go after, so the button has to become the
    // first child.
    Project().Tree().Remove(menu->Child());  // its objectID leaf: no leaf at all
    const QString id = AddButton();
    EXPECT_EQ(menu->Child(), Element(id.toInt()));
    EXPECT_EQ(Value(10, "startingMenuItemID"), id);
}

// Creating the missing MenuTracks takes objectIDs of its own. It has to happen before the button's
// three are taken, so that the overlay's ID is the last one used and the counter stands just
// behind it.
TEST_F(ButtonsTest, WithoutMenuTracksTheyAreMadeBeforeTheButtonTakesItsIDs) {
    OpenMenu(R"(<RidUZazadOdorezi objectID="1"><LanguageMenus objectID="6" languageCode="en">)"
             R"(<DivXMediaMenu objectID="10" backgroundVideoID="none"/></LanguageMenus></RidUZazadOdorezi>)");
    const QString id = AddButton();
    const QString overlayID = Value(id.toInt(), "overlayID");
    const TreeNode* track = Element(overlayID.toInt());
    // Stops the test here when the track is absent, since the next lines read through the pointer.
    ASSERT_TRUE(track);
    EXPECT_EQ(track->Text(), "MediaTrack");
    EXPECT_EQ(track->Parent()->Text(), "MenuTracks");
    EXPECT_EQ(Project().NextObjectID, overlayID.toInt() + 1) << "no later element can take the overlay's objectID";
}

TEST_F(ButtonsTest, WithoutABackgroundVideoTheTrackNamesAnErrorAndNothingIsCounted) {
    OpenMenu(ButtonsProject().replace(R"(backgroundVideoID="5")", R"(backgroundVideoID="none")"));
    // With a stream count of 1 the subtitle track is expected as 01sb, where the complete menu
    // gave 02sb.
    Canvas().MenuStreamCount = 1;
    Project().NextObjectID = 17;
    AddButton();
    EXPECT_EQ(Value(19, "mediaSourceID"), "<error>");
    EXPECT_EQ(Value(19, "trackID"), "01sb");
    EXPECT_EQ(Menus().MenuTrackItems.Item("19"), "19|<error>(<error>)-subtitle 01sb");
    // The menu no longer names track 5 as its background, so its count stays at 3.
    EXPECT_EQ(ExtraInfoAttr(Element(5)->Tag(), "Buttons"), "3");

    // A video track known, its source not.
    Canvas().MenuVideoTrackNode = TreeNodeRef(Element(5));
    // The two references are used separately: the known video track is enough to raise its count
    // to 4, while the unknown source still puts the error text into the list entry. The IDs taken
    // are 50, 51 and 52, the last one for the track.
    Canvas().MenuVideoSourceNode = TreeNodeRef();
    Project().NextObjectID = 50;
    AddButton();
    EXPECT_EQ(Menus().MenuTrackItems.Item("52"), "52|<error>(<error>)-subtitle 01sb");
    EXPECT_EQ(ExtraInfoAttr(Element(5)->Tag(), "Buttons"), "4");
}

// The count is read from the tag of the video track and raised by one. Text that is no number
// counts as 0 and gives 1, an empty or broken tag is replaced by a new one with a count of 1 and
// the current menu's ID, and an existing menuID is kept. A readable tag without a count does not
// get one.
TEST_F(ButtonsTest, TheMenuVideoCountsTheButton) {
    struct Case {
        const char* tag;
        const char* buttons;  // afterwards
        const char* menuID;
    };
    const Case cases[] = {
        {"<Orvelline Buttons='2' menuID='10'/>", "3", "10"},
        {"", "1", "10"},
        {"<Orvelline Buttons", "1", "10"},
        {"<Orvelline Buttons='x' menuID='7'/>", "1", "7"},
        {"<Orvelline menuID='7'/>", "", "7"},
    };
    OpenMenu();
    for (const Case& c : cases) {
        // Buttons pile up on the canvas from case to case, but the expected count follows from
        // this tag and not from their number.
        Element(5)->SetTag(c.tag);
        AddButton();
        EXPECT_EQ(ExtraInfoAttr(Element(5)->Tag(), "Buttons"), c.buttons) << c.tag;
        EXPECT_EQ(ExtraInfoAttr(Element(5)->Tag(), "menuID"), c.menuID) << c.tag;
    }
}

TEST_F(ButtonsTest, InLinkModeTheNewButtonIsStillSelected) {
    OpenMenu();
    Label1_Click(*form, 1);
    Canvas().PickButtonMode = true;
    // Colours label 4 by hand, so the test can see that leaving link mode sets the colour back to
    // 0.
    form->frmProp->Properties1->SetLabelForeColor(4, 16711680);
    AddButton();
    EXPECT_EQ(Canvas().SelectedButtonIndex, 4);
    EXPECT_FALSE(Canvas().PickButtonMode);
    EXPECT_EQ(form->frmProp->Properties1->LabelForeColor(4), 0);
}

TEST_F(ButtonsTest, WithoutAMenuOnTheCanvasNothingChanges) {
    OpenMenu();
    const int next = Project().NextObjectID;
    for (int menuID : {0, 99, 20}) {  // none, no element, not a menu
        // Each of these IDs must be turned down before an objectID is taken, a control is made or
        // FileChanged is set.
        Canvas().CurrentMenuID = menuID;
        Shared().FileChanged = false;
        EXPECT_EQ(AddButton(), "");
        EXPECT_FALSE(Shared().FileChanged);
        EXPECT_EQ(Project().NextObjectID, next);
        EXPECT_EQ(HighestCanvasIndex(*form), 3);
    }
}

TEST_F(ButtonsTest, EachAddIsOneUndoStepAlsoWithABitmapOverlay) {
    Settings().DefOverlay = "star.bmp";
    OpenMenu();
    AddOverlayFile("star");
    const QString before = Xml(1);

    AddButton();
    // UndoTop is the index of the latest snapshot: 0 means exactly one, and -1 below means none.
    EXPECT_EQ(UndoStack().UndoTop, 0) << "the bitmap takes no snapshot of its own";
    EXPECT_TRUE(Overlay(4)->Filename().endsWith("/overlays/star.bmp"));
    UndoDo(*form);
    EXPECT_EQ(Xml(1), before);
    EXPECT_EQ(LabelTags(), QStringList({"20", "30", "40"}));

    {
        // Snapshots are held back while this guard lives, which is why it has a block of its own.
        // The undo before it emptied the stack, so -1 afterwards shows that neither add left a
        // step.
        const SuppressUndoGuard pasting;
        AddButton();
        AddButton();
    }
    EXPECT_EQ(UndoStack().UndoTop, -1);
}
