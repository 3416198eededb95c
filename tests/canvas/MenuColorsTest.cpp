// The menu's highlight colours: the swatches on the canvas toolbar and the
// choice of a colour, stored with the menu and given to every overlay.

#include "canvas/CanvasToolbar.h"
#include "canvas/MenuColors.h"
#include "CanvasFixture.h"
#include "mainwindow/Form1.h"
#include "project/ExtraInfo.h"

#include <vector>

// Drives the colour buttons of the canvas toolbar through a form and checks what one choice leaves
// behind: the menu's colour value, its record in the tree, the swatch, the tooltip and the
// overlays' palettes. The colour dialog is answered from a queue, so the answer is set up before
// the button is pressed. Colours are whole numbers with red in the lowest byte, while Qt's pixels
// keep blue there.
class MenuColorsTest : public CanvasTest {
protected:
    QImage Swatch(const char* key) const { return form->ImageList1.Icon(key).pixmap(16, 16).toImage(); }
    QString ToolTip(const char* key) const { return form->ToolbarPicButton(key)->toolTip(); }
    // Palette entry n of an overlay's picture as red, green, blue.
    static QRgb Entry(TransPaint& overlay, int n) {
        // The mask drops the top byte, so entries compare by colour alone; at() throws if the
        // palette is shorter than n + 1 entries.
        std::vector<uint32_t> table;
        overlay.GetDib().GetColorTable(table);
        return table.at(n) & 0xFFFFFF;
    }
    void Choose(const char* key, uint32_t color, bool accepted = true) {
        DialogAnswer answer;
        answer.accepted = accepted;
        answer.color = color;
        // Queued before the click, because the handler asks for the colour while it runs.
        Dialogs().Expect(DialogKind::Color, "", answer);
        ToolbarPic_ButtonClick(*form, form->ToolbarPicButton(key));
    }
};

TEST_F(MenuColorsTest, TheSwatchesShowTheColoursInsideABlackEdgeWithTheirValuesAsTooltips) {
    // With red in the lowest byte, 16711680 (0xFF0000) is pure blue: 0, 0, 255.
    CreateColorButtons(*form, 0, 16777215, 16711680);
    const QImage black = Swatch("color1");
    const QImage blue = Swatch("color3");
    ASSERT_EQ(black.size(), QSize(16, 16));
    for (int i = 0; i < 16; ++i)
        for (const QPoint edge : {QPoint(i, 0), QPoint(i, 15), QPoint(0, i), QPoint(15, i)})
            EXPECT_EQ(blue.pixel(edge) & 0xFFFFFF, 0u) << edge.x() << "," << edge.y();
    EXPECT_EQ(QColor(blue.pixel(1, 1)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(blue.pixel(14, 14)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(Swatch("color2").pixel(7, 7)), QColor(255, 255, 255));
    EXPECT_EQ(QColor(black.pixel(7, 7)), QColor(0, 0, 0)) << "black to its edge";
    EXPECT_EQ(ToolTip("color1"), "2nd color in palette RGB = (0, 0, 0)");
    EXPECT_EQ(ToolTip("color2"), "3rd color in palette RGB = (255, 255, 255)");
    EXPECT_EQ(ToolTip("color3"), "4th color in palette RGB = (0, 0, 255)");
    EXPECT_EQ(form->ToolbarPicButton("color3")->icon().pixmap(16, 16).toImage().pixel(7, 7), blue.pixel(7, 7));
}

TEST_F(MenuColorsTest, AChosenColourIsStoredShownAndGivenToEveryOverlay) {
    OpenMenu();
    // Cleared after opening, so that the flag found below can come from the choice alone.
    Shared().FileChanged = false;
    Choose("color2", 0x00FF00);
    EXPECT_EQ(Canvas().MenuColor2, 0x00FF00);
    EXPECT_EQ(ExtraInfoAttr(Element(10)->Tag(), "Color2"), "65280");
    EXPECT_EQ(ExtraInfoAttr(Element(10)->Tag(), "frame"), "0") << "the other attributes kept";
    EXPECT_EQ(QColor(Swatch("color2").pixel(7, 7)), QColor(0, 255, 0));
    EXPECT_EQ(ToolTip("color2"), "3rd color in palette RGB = (0, 255, 0)");
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Entry(*Overlay(i), 2), qRgb(0, 255, 0) & 0xFFFFFF) << i;
    EXPECT_TRUE(Shared().FileChanged) << "saved with the project, so closing asks";
    EXPECT_EQ(UndoStack().UndoTop, -1);
}

TEST_F(MenuColorsTest, CancelChangesNothingAndTheSameColourIsWrittenAgain) {
    OpenMenu();
    const QString record = Element(10)->Tag();
    Shared().FileChanged = false;
    // The refused answer still carries a new colour, which shows that the handler goes by the
    // refusal and not by the colour.
    Choose("color3", 0x123456, false);
    EXPECT_EQ(Canvas().MenuColor3, 16711680);
    EXPECT_EQ(Element(10)->Tag(), record);
    EXPECT_FALSE(Shared().FileChanged);
    Choose("color3", 16711680);  // the colour already shown is written all the same
    EXPECT_TRUE(Shared().FileChanged);
}

TEST_F(MenuColorsTest, AMenuWithoutARecordGetsJustTheThreeColours) {
    OpenMenu(MenuProject(R"(menuName="Bare")", {}));
    // 0x0000FF is 255, pure red in this byte order, hence the red swatch below.
    Choose("color1", 0x0000FF);
    const ExtraInfo record(Element(10)->Tag());
    ASSERT_TRUE(record.Parsed());
    QStringList names;
    for (const pugi::xml_attribute attribute : record.Root().attributes()) names << attribute.name();
    // Comparing the whole list also rules out further attributes and fixes their order.
    EXPECT_EQ(names, QStringList({"Color1", "Color2", "Color3"}));
    EXPECT_EQ(record.Attr("Color1"), "255");
    EXPECT_EQ(QColor(Swatch("color1").pixel(7, 7)), QColor(255, 0, 0)) << "no buttons: only the swatch";
}
