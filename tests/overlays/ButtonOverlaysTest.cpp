/*
 * Tests how picking an overlay from the menu, by item or by path, rewrites the XML record in a
 * button's element tag and loads the matching bitmap into its overlay. The fixture puts bitmaps on
 * disk and fills the menu from them; each test then sets up a target, calls a handler and checks
 * the result. Record, overlay file, check mark, undo stack and changed flag are compared
 * separately, because some calls move only part of that state.
 */
#include "canvas/ButtonEvents.h"
#include "canvas/LabelExBorder.h"
#include "OverlaysFixture.h"

#include "canvas/CanvasState.h"
#include "canvas/Undo.h"
#include "overlays/ButtonOverlays.h"
#include "project/ExtraInfo.h"

class ApplyOverlaysTest : public OverlaysTest {
protected:
    void SetUp() override {
        OverlaysTest::SetUp();
        // The bitmaps must exist before LoadOverlaysToMenu runs. The tests rely on the resulting
        // order, which ignores case: root item 0 is arrow and 1 is Star; in folder 1, item 0 is
        // gold and 1 is silver.
        Bitmap("Star.bmp");
        Bitmap("arrow.bmp");
        Bitmap("frames/gold.bmp");
        Bitmap("frames/silver.bmp");
        OpenMenu();
        LoadOverlaysToMenu(*form);
        // Cleared last, so that a true value later comes from the test's own action and not from
        // the setup.
        Shared().FileChanged = false;
    }

    // Takes an element ID, while Label, Overlay and FileOf take a button index. Button 1 has
    // element 20, button 2 has 30 and button 3 has 40.
    QString Record(int objectID) const { return Element(objectID)->Tag(); }
    QString ShapeOf(int objectID) const { return ExtraInfoAttr(Record(objectID), "Shape"); }
    QString FileOf(int index) const { return Overlay(index)->Filename(); }
    bool LineWidthEnabled() const { return form->ToolbarPicButton("shapeLineWidth")->isEnabled(); }
};

TEST_F(ApplyOverlaysTest, ARootItemGoesToTheSelectedButtonAndOnlyItsShapeChanges) {
    Label1_Click(*form, 2);
    // Enabled by hand first, so that finding it disabled below proves the click did it.
    form->ToolbarPicButton("shapeLineWidth")->setEnabled(true);
    form->Item("mnuOverlay", 1)->trigger();  // "Star"

    EXPECT_EQ(Record(30), R"(<Orvelline Shape="Star" width="3" Position="0 0 0 0"/>)");
    EXPECT_EQ(FileOf(2), Overlays() + "Star.bmp");
    EXPECT_EQ(Overlay(2)->GetDib().Width(), 100) << "drawn at the overlay's size";
    EXPECT_EQ(ShapeOf(20), "*Rect") << "other buttons keep theirs";
    EXPECT_EQ(Canvas().CurrentShapeName, "Star");
    EXPECT_EQ(CheckedItems(), QStringList({"Star"}));
    EXPECT_EQ(Canvas().CheckedOverlayItem, form->Item("mnuOverlay", 1));
    EXPECT_FALSE(LineWidthEnabled());
    // UndoTop is the index of the newest snapshot: -1 means none, so 0 means exactly one was
    // taken.
    EXPECT_EQ(UndoStack().UndoTop, 0);
    EXPECT_TRUE(Shared().FileChanged);
}

TEST_F(ApplyOverlaysTest, AMultiSelectionTakesOneSnapshotAndEveryButtonChanges) {
    Label1_Click(*form, 1);
    // The selection is built by hand: Appearance marks each label, and SelectedCount has to agree
    // with the number marked.
    for (int i : {1, 2, 3}) Label(i)->setProperty("Appearance", 1);
    Canvas().SelectedCount = 3;
    Element(30)->SetTag("");  // an empty record is started anew: Shape, then Position from the overlay's tag
    SetControlTag(*Overlay(2), "2 2 -4 -4");

    SetOverlayInFolder(*form, 1, FolderItem(1, 1));

    EXPECT_EQ(UndoStack().UndoTop, 0);
    EXPECT_EQ(Record(20), R"(<Orvelline Shape="frames\silver" width="3" Position="0 0 0 0"/>)");
    EXPECT_EQ(Record(30), R"(<Orvelline Shape="frames\silver" Position="2 2 -4 -4"/>)");
    // This record still parses, so its own width and Position survive and only Shape is replaced.
    EXPECT_EQ(Record(40), R"(<Orvelline Shape="frames\silver" width="3" Position="6 6 -12 -12"/>)");
    for (int i : {1, 2, 3}) EXPECT_EQ(FileOf(i), Overlays() + "frames/silver.bmp");
    EXPECT_EQ(CheckedItems(), QStringList({"silver"}));
    UndoDo(*form);
    EXPECT_EQ(ShapeOf(40), "*Oval") << "one undo puts all three back";
}

TEST_F(ApplyOverlaysTest, TheOverlayPressedLastIsTheTargetWithoutASelectedButton) {
    Canvas().SelectedShapeIndex = 3;
    mnuOverlay_Click(*form, 0);
    EXPECT_EQ(ShapeOf(40), "arrow");
    EXPECT_EQ(ShapeOf(20), "*Rect");
}

TEST_F(ApplyOverlaysTest, WithoutATargetOnlyTheSnapshotIsTaken) {
    // Stays enabled only if the click stops before it applies a shape.
    form->ToolbarPicButton("shapeLineWidth")->setEnabled(true);
    const QString before = Record(20) + Record(30) + Record(40);
    mnuOverlay_Click(*form, 1);
    EXPECT_EQ(UndoStack().UndoTop, 0);
    EXPECT_EQ(Record(20) + Record(30) + Record(40), before);
    EXPECT_TRUE(LineWidthEnabled());
    EXPECT_FALSE(Shared().FileChanged);
    EXPECT_EQ(CheckedItems(), QStringList());
}

TEST_F(ApplyOverlaysTest, SetThisOverlayFindsItemsWithoutRegardToCaseAndUsesTheirCaptions) {
    Label1_Click(*form, 1);
    // The record gets the caption's spelling, frames\gold, not the capitals passed in, so the file
    // name built from it also matches the one on disk.
    SetThisOverlay(*form, "FRAMES\\GOLD.BMP");
    EXPECT_EQ(ShapeOf(20), "frames\\gold");
    EXPECT_EQ(FileOf(1), Overlays() + "frames/gold.bmp");
    EXPECT_EQ(CheckedItems(), QStringList({"gold"}));

    SetThisOverlay(*form, "STAR.bmp");
    EXPECT_EQ(ShapeOf(20), "Star");
    EXPECT_EQ(UndoStack().UndoTop, 1);

    // Paths no item lists: no snapshot, no check mark moved, no button changed.
    Bitmap("ninth/gold.bmp");
    // The ninth folder was created after the menu was filled, so a file on disk is not enough. The
    // others fail on an unknown name, a forward slash, a missing folder or an empty path.
    for (const char* path : {"ninth\\gold.bmp", "frames\\copper.bmp", "frames/gold.bmp", "*Oval.bmp", "gold.bmp", ""})
        SetThisOverlay(*form, path);
    EXPECT_EQ(UndoStack().UndoTop, 1);
    EXPECT_EQ(ShapeOf(20), "Star");
    EXPECT_EQ(CheckedItems(), QStringList({"Star"}));
}

// Unlike mnuOverlay_Click without a target, which leaves the check marks alone.
TEST_F(ApplyOverlaysTest, SetThisOverlayMovesTheCheckMarkEvenWithoutAButton) {
    SetThisOverlay(*form, "frames\\silver.bmp");
    EXPECT_EQ(CheckedItems(), QStringList({"silver"}));
    EXPECT_EQ(UndoStack().UndoTop, 0);
    EXPECT_EQ(ShapeOf(20), "*Rect");
}

TEST_F(ApplyOverlaysTest, FolderNumbersOutsideOneToSevenChangeNothing) {
    Label1_Click(*form, 1);
    // The item passed is a real one, so only the folder number can cause the refusal.
    for (int number : {0, 8, -1}) SetOverlayInFolder(*form, number, FolderItem(1, 0));
    mnuOverlaysInFolder_Click(*form, 1, 5);  // no such item
    EXPECT_EQ(UndoStack().UndoTop, -1);
    EXPECT_EQ(ShapeOf(20), "*Rect");
    mnuOverlaysInFolder_Click(*form, 1, 0);
    EXPECT_EQ(ShapeOf(20), "frames\\gold");
}

TEST_F(ApplyOverlaysTest, RecordsThatDoNotParseAreReplacedAndReservedCharactersEscaped) {
    Bitmap("it's & <b>.bmp");
    // SetUp filled the menu before this bitmap existed, so it has to be loaded again.
    LoadOverlaysToMenu(*form);
    Label1_Click(*form, 1);
    Element(20)->SetTag("<Orvelline Shape='x' width=");
    SetThisOverlay(*form, "it's & <b>.bmp");
    // Only the ampersand and the less-than sign are escaped here; the file name below keeps the
    // plain characters.
    EXPECT_EQ(Record(20), R"(<Orvelline Shape="it's &amp; &lt;b>" Position="0 0 0 0"/>)");
    EXPECT_EQ(FileOf(1), Overlays() + "it's & <b>.bmp");
}

TEST_F(ApplyOverlaysTest, AMissingBitmapIsReportedAndStillRecorded) {
    Label1_Click(*form, 1);
    // Removed after the menu was filled, so the item is still there to click.
    ASSERT_TRUE(QFile::remove(Overlays() + "arrow.bmp"));
    Dialogs().ExpectMessage("File '" + Overlays() + "arrow.bmp' not found");
    mnuOverlay_Click(*form, 0);
    EXPECT_EQ(ShapeOf(20), "arrow");
}

TEST_F(ApplyOverlaysTest, OneButtonAloneTakesARootItemWhateverTheSelection) {
    Label1_Click(*form, 1);
    for (int i : {1, 2}) Label(i)->setProperty("Appearance", 1);
    Canvas().SelectedCount = 2;
    // The second argument is the root item, the third the button: Star goes to button 3, although
    // 1 and 2 are selected.
    SetOverlayOfOneButton(*form, 1, 3);
    EXPECT_EQ(ShapeOf(40), "Star");
    EXPECT_EQ(ShapeOf(20), "*Rect");
    EXPECT_EQ(ShapeOf(30), "*Rect");
    EXPECT_EQ(UndoStack().UndoTop, -1) << "the caller's own snapshot covers it";
    EXPECT_EQ(CheckedItems(), QStringList({"Star"}));
    SetOverlayOfOneButton(*form, 1, 9);
    SetOverlayOfOneButton(*form, 7, 3);
    EXPECT_EQ(ShapeOf(40), "Star");
}
