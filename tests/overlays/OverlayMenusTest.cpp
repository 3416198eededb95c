/*
 * Checks the menus that list overlays, using real files and folders. The tests lay out bitmaps,
 * call LoadOverlaysToMenu and then read captions, visibility and enabled states. The menus show
 * the disk as it was at the last load, so a change to the files needs another load before it can
 * be seen. Lookup is covered in both directions, from a Shape value to its item and back.
 */
#include "canvas/ButtonEvents.h"
#include "OverlaysFixture.h"

#include "canvas/CanvasState.h"
#include "canvas/Undo.h"
#include "project/ExtraInfo.h"

#include <QFile>

TEST_F(OverlaysTest, EightSubFoldersListSevenSortedWithOneMessage) {
    // Folder names don't count here: these land in the root menu, except notes.txt, which is not a
    // bitmap.
    for (const char* name : {"b.bmp", "Arrow.BMP", "a.bmp", "notes.txt", "star.bmp"}) Bitmap(name);
    const QStringList folders = {"zeta", "Alpha", "beta", "Delta", "eta", "Gamma", "iota", "theta"};
    for (const QString& folder : folders) Bitmap(folder + "/" + folder + "1.bmp");
    Bitmap("Alpha/Two.bmp");
    Bitmap("Alpha/one.bmp");
    Folder("Alpha/deeper.bmp");  // a folder is not a bitmap
    Dialogs().ExpectMessage("Only 7 sub folders are supported inside overlays folder. Others will be ignored");

    LoadOverlaysToMenu(*form);

    EXPECT_EQ(Dialogs().Shown().size(), 1);
    EXPECT_EQ(ShownFolders(), QStringList({"Alpha", "beta", "Delta", "eta", "Gamma", "iota", "theta"}));
    // Sorting ignores letter case; by character code Two would come before one.
    EXPECT_EQ(Captions("mnuOverlaysInFolder1"), QStringList({"Alpha1", "one", "Two"}));
    EXPECT_EQ(Captions("mnuOverlaysInFolder7"), QStringList({"theta1"}));
    EXPECT_EQ(Captions("mnuOverlay"), QStringList({"a", "Arrow", "b", "star"})) << "'.BMP' too, one letter too";
    EXPECT_EQ(OverlayFileItem(*form, "zeta", "zeta1"), nullptr) << "the eighth folder cannot be chosen";
    // The first root item is remembered as the checked one, although the build does not show a
    // mark on it.
    EXPECT_EQ(Canvas().CheckedOverlayItem, form->Item("mnuOverlay", 0));
    EXPECT_EQ(CheckedItems(), QStringList()) << "the build puts no check mark";

    // A rebuild after the folders lost bitmaps: exactly what is left.
    ASSERT_TRUE(QFile::remove(Overlays() + "Alpha/Two.bmp"));
    ASSERT_TRUE(QFile::remove(Overlays() + "Alpha/one.bmp"));
    // With zeta gone seven folders are left, so the next load has nothing to report, and no second
    // message is queued.
    ASSERT_TRUE(QDir(Overlays() + "zeta").removeRecursively());
    LoadOverlaysToMenu(*form);
    EXPECT_EQ(Captions("mnuOverlaysInFolder1"), QStringList({"Alpha1"}));
    EXPECT_EQ(ShownFolders().size(), 7);
}

TEST_F(OverlaysTest, EmptyFoldersShowADisabledNoOverlaysUntilTheyHoldBitmaps) {
    OpenMenu();
    Folder("empty");
    LoadOverlaysToMenu(*form);
    EXPECT_EQ(ShownFolders(), QStringList({"empty"}));
    // Folder numbers start at 1 and item numbers at 0, so these are the first items of the
    // folder's menu and of the root menu.
    for (QAction* item : {FolderItem(1, 0), form->Item("mnuOverlay", 0)}) {
        EXPECT_EQ(item->text(), "No overlays");
        EXPECT_FALSE(item->isEnabled());
    }
    Shared().FileChanged = false;
    // With a button selected, a click that got through would have a target to change, so the
    // unchanged flag and undo stack mean something.
    Label1_Click(*form, 1);
    FolderItem(1, 0)->trigger();
    EXPECT_FALSE(Shared().FileChanged) << "a click on a disabled item does nothing";
    EXPECT_EQ(UndoStack().UndoTop, -1);

    Bitmap("empty/First.bmp");
    Bitmap("Root.bmp");
    LoadOverlaysToMenu(*form);
    for (QAction* item : {FolderItem(1, 0), form->Item("mnuOverlay", 0)}) EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(FolderItem(1, 0)->text(), "First");
    EXPECT_EQ(form->Item("mnuOverlay", 0)->text(), "Root");
    // The same item that carried the placeholder now applies a bitmap, and the button selected
    // before the rebuild is still its target.
    FolderItem(1, 0)->trigger();
    EXPECT_EQ(ExtraInfoAttr(Element(20)->Tag(), "Shape"), "empty\\First") << "the item now applies its bitmap";
}

TEST_F(OverlaysTest, WithoutAnOverlaysFolderEveryFolderMenuIsHidden) {
    Folder("one");
    Bitmap("one/x.bmp");
    // Loaded once with the folder in place, so that the second load has a visible menu to hide.
    LoadOverlaysToMenu(*form);
    ASSERT_TRUE(QDir(Overlays()).removeRecursively());
    LoadOverlaysToMenu(*form);
    EXPECT_EQ(ShownFolders(), QStringList());
    EXPECT_EQ(form->Item("mnuoverlaysFolder1")->text(), "one") << "hiding keeps the caption";
    EXPECT_EQ(OverlayMenuItem(*form, "one\\x"), nullptr) << "a hidden folder lists nothing";
    EXPECT_EQ(Captions("mnuOverlay"), QStringList({"No overlays"}));
}

TEST_F(OverlaysTest, ShapeValuesNameTheirItems) {
    Bitmap("Star.bmp");
    Bitmap("frames/Gold.bmp");
    Bitmap("frames/Silver.bmp");
    LoadOverlaysToMenu(*form);
    // Names of bitmaps match in any letter case, names with * only exactly. A star does not lead
    // to a bitmap, and one inside a folder is found only with that folder in front: Gold alone
    // gives nothing, and neither does frames\Star, as Star is in the root.
    const std::pair<const char*, QAction*> cases[] = {{"Star", form->Item("mnuOverlay", 0)},
                                                      {"STAR", form->Item("mnuOverlay", 0)},
                                                      {"FRAMES\\silver", FolderItem(1, 1)},
                                                      {"frames\\Gold", FolderItem(1, 0)},
                                                      {"*Shape1", form->Item("mnuShape1")},
                                                      {"*Oval", form->Item("mnuOverlayOval")},
                                                      {"*Rect", form->Item("mnuOverlayRect")},
                                                      {"*Text", form->Item("mnuOverlayText")},
                                                      {"*oval", nullptr},
                                                      {"*Star", nullptr},
                                                      {"Gold", nullptr},
                                                      {"nothere\\Gold", nullptr},
                                                      {"frames\\Star", nullptr},
                                                      {"No overlays", nullptr}};
    for (const auto& [shape, item] : cases) EXPECT_EQ(OverlayMenuItem(*form, shape), item) << shape;
    // The way back gives the spelling on disk, not the one a lookup was made with.
    EXPECT_EQ(OverlayShapeOf(*form, *FolderItem(1, 1)), "frames\\Silver");
    EXPECT_EQ(OverlayShapeOf(*form, *form->Item("mnuOverlay", 0)), "Star");
}
