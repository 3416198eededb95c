// The canvas lays each button's overlay out from its record.

#include "canvas/ButtonEvents.h"
#include "canvas/LabelExBorder.h"
#include "canvas/MoveResize.h"
#include "OverlaysFixture.h"

#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"

namespace {

// Opens menus whose buttons carry chosen overlay records and checks where each overlay is placed,
// what draws it and which colours it gets. The helper swaps the three record comments of the
// sample project for the given ones, and opening the result lays out overlays 1 to 3, which stay
// hidden until a button is clicked. Bitmaps named by a record have to be on disk before the menu
// is opened, since the layout loads them at once.
QByteArray ProjectWithRecords(const char* record20, const char* record30, const char* record40) {
    QByteArray xml = ButtonsProject();
    const char* originals[] = {"<!-- <Orvelline Shape='*Rect' width='3' Position='0 0 0 0'/> -->",
                               "<!-- <Orvelline Shape='*Oval' width='3' Position='6 6 -12 -12'/> -->"};
    const qsizetype first = xml.indexOf(originals[0]);
    xml.replace(first, qsizetype(strlen(originals[0])), record20);
    // The first two buttons have identical records, so this search finds the second only because
    // the first is already replaced. A record20 equal to the original text would be found again
    // instead.
    xml.replace(xml.indexOf(originals[0]), qsizetype(strlen(originals[0])), record30);
    xml.replace(xml.indexOf(originals[1]), qsizetype(strlen(originals[1])), record40);
    return xml;
}

}  // namespace

TEST_F(OverlaysTest, EachOverlayIsPlacedColouredAndDrawnFromItsRecord) {
    Bitmap("frames/Gold.bmp");
    Bitmap("rectangle_.bmp", 40, 40);
    LoadOverlaysToMenu(*form);
    OpenMenu(ProjectWithRecords("<!-- <Orvelline Shape='*Oval' width='5' Position='6 6 -12 -12'/> -->",
                                "<!-- <Orvelline width='2'/> -->",
                                "<!-- <Orvelline Shape='frames\\Gold' Position='0 0 200 0'/> -->"));
    // Button 20 at 10, 20, 100 x 40; 30 at 130, 20, 100 x 40; 40 at 250, 20, 80 x 40.
    EXPECT_EQ(Overlay(1)->geometry(), QRect(4, 14, 112, 52));
    EXPECT_EQ(ControlTag(*Overlay(1)), "6 6 -12 -12");
    EXPECT_EQ(Overlay(1)->FuncToCall(), "CreateOval");
    EXPECT_EQ(Overlay(1)->LineWidth(), 5);
    EXPECT_EQ(Overlay(1)->GetDib().Width(), 112) << "drawn at once, though hidden";
    std::vector<uint32_t> table;
    Overlay(1)->GetDib().GetColorTable(table);
    // The table holds red in the high byte, the menu's numbers hold it in the low byte: 255
    // becomes 0xFF0000, and 16711680, which is 0xFF0000, becomes 0x0000FF.
    EXPECT_EQ(table[1], 0xFF0000u) << "the menu's Color1 255 (red)";
    EXPECT_EQ(table[3], 0x0000FFu) << "Color3 16711680 (blue)";

    EXPECT_EQ(Overlay(2)->geometry(), QRect(124, 14, 112, 52)) << "no Position: 6 pixels around the button";
    EXPECT_EQ(ControlTag(*Overlay(2)), "");
    EXPECT_EQ(Overlay(2)->Filename(), Overlays() + "rectangle_.bmp") << "no Shape: the frame bitmap";

    // The width is 80 - 200 = -120, which is raised to 0; the height stays 40.
    EXPECT_EQ(Overlay(3)->geometry(), QRect(250, 20, 0, 40)) << "a width below 0 is 0";
    EXPECT_EQ(Overlay(3)->Filename(), Overlays() + "frames/Gold.bmp");
    for (int i : {1, 2, 3}) EXPECT_TRUE(Overlay(i)->isHidden());

    Label1_Click(*form, 3);
    EXPECT_EQ(CheckedItems(), QStringList({"Gold"}));
    EXPECT_FALSE(form->ToolbarPicButton("shapeLineWidth")->isEnabled());
    Label1_Click(*form, 1);
    EXPECT_EQ(CheckedItems(), QStringList({"Oval"}));
    EXPECT_TRUE(form->ToolbarPicButton("shapeLineWidth")->isEnabled());
}

TEST_F(OverlaysTest, RecordsThatAreEmptyBrokenOrNameNoBitmapStillLayTheMenuOut) {
    // Announced before the menu is opened, because the message appears during the layout.
    Dialogs().ExpectMessage("File '" + Overlays() + "frames/Lost.bmp' not found");
    OpenMenu(ProjectWithRecords("", "<!-- <Orvelline Shape='x -->", "<!-- <Orvelline Shape='frames\\Lost'/> -->"));
    for (int i : {1, 2}) {
        EXPECT_EQ(Overlay(i)->FuncToCall(), "CreateRect");
        EXPECT_EQ(Overlay(i)->LineWidth(), 3);
        EXPECT_EQ(Overlay(i)->geometry(), Label(i)->geometry().adjusted(-6, -6, 6, 6));
    }
    EXPECT_EQ(Overlay(3)->GetDib().hdc(), nullptr) << "a bitmap not on disk: reported once, no picture";

    OpenMenu(ProjectWithRecords("", "", "<!-- <Orvelline width='2'/> -->"));
    EXPECT_EQ(Overlay(3)->Filename(), "") << "no Shape and no rectangle_.bmp: no picture";
    EXPECT_EQ(Overlay(3)->FuncToCall(), "");
}

// Button 1 is at 10, 20 and measures 100 x 40. With the tag "3 4 -10 -20" the place is 10 - 3 = 7
// and 20 - 4 = 16, and the full size is 100 + 10 = 110 by 40 + 20 = 60.
TEST_F(OverlaysTest, PlaceShapeFromTagMovesOnlyWhenAskedTo) {
    OpenMenu();
    SetControlTag(*Overlay(1), "3 4 -10 -20");
    PlaceShapeFromTag(*form, 1, true);
    EXPECT_EQ(Overlay(1)->geometry(), QRect(7, 16, 100, 40)) << "moved, size kept";
    PlaceShapeFromTag(*form, 1, false);
    EXPECT_EQ(Overlay(1)->geometry(), QRect(7, 16, 110, 60));
    EXPECT_EQ(Overlay(1)->GetDib().Height(), 60);
    SetControlTag(*Overlay(1), "");
    PlaceShapeFromTag(*form, 1, false);
    // Here the default is written back into an empty tag, whereas laying out a record without
    // Position leaves the tag empty.
    EXPECT_EQ(ControlTag(*Overlay(1)), "6 6 -12 -12");
    EXPECT_EQ(Overlay(1)->geometry(), QRect(4, 14, 112, 52));
}

TEST_F(OverlaysTest, TheHiddenShape1ZeroDrawsForTheBuild) {
    // Fetched before any menu is opened, so the comparison below can tell a kept control from a
    // newly made one.
    TransPaint* drawing = CanvasShape(*form, 0);
    ASSERT_NE(drawing, nullptr);
    EXPECT_TRUE(drawing->isHidden());
    OpenMenu();
    EXPECT_EQ(CanvasShape(*form, 0), drawing) << "laying a menu out keeps it";
    drawing->SetDIBFromFunc("CreateShape1", 2);
    // Resizing after the generator is set draws the picture again at the new size.
    drawing->Move(0, 0, 120, 48);
    EXPECT_EQ(drawing->GetDib().Width(), 120);
    EXPECT_EQ(drawing->GetDib().Height(), 48);
    EXPECT_EQ(IndexAt(drawing->GetDib(), 0, 10), 1);
}
