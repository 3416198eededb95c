// Pictures to look at: a text overlay beside the text palette, and a gradient.

#include "canvas/ButtonEvents.h"
#include "OverlaysFixture.h"

#include "overlays/GeneratedOverlays.h"
#include "overlays/modGradient.h"
#include "platform/picturebox.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "properties/frmPropText.h"

TEST_F(OverlaysTest, ATextOverlayWithOutlineAndShadowBesideThePaletteOnScreen) {
    QByteArray xml = ButtonsProject();
    xml.replace("Color3=\"16711680\"", "Color3=\"16777215\"");  // a white shadow
    OpenMenu(xml);
    Element(30)->SetTag(
        "<Orvelline Shape='*Rect' Position='6 6 -12 -12' Text='Play' Outline='2' Shadow='3RB' "
        "Font='Arial,B' FontSize='20'/>");
    Label1_Click(*form, 2);
    SetSpecialOverlay(*form, "Text", form->Item("mnuOverlayText"), {});
    ASSERT_TRUE(form->frmPropText->isVisible());
    // The palette beside the canvas, the other property windows out of the way.
    form->frmProp->hide();
    form->frmPropMenu->hide();
    form->frmPropText->move(form->Client()->width() - form->frmPropText->width() - 4, 60);
    form->frmPropText->raise();
    Overlay(2)->raise();
    EXPECT_FALSE(PixelsOfIndex(Overlay(2)->GetDib(), 2).isEmpty()) << "the outline";
    EXPECT_FALSE(PixelsOfIndex(Overlay(2)->GetDib(), 3).isEmpty()) << "the shadow";
    ProcessPendingEvents();
    SaveWindowPicture(*form, "TextOverlay_with_palette");
}

TEST(GradientOnScreen, AFiveColourGradient) {
    PictureBox box;
    box.SetSize(300, 200);
    int32_t x = 0, y = 0, width = -1, height = -1;
    // Red, green, blue and yellow corners and a white centre.
    PaintGradient(box, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFFFF, x, y, width, height, 0, 0);
    const QColor centre = box.Image().pixelColor(150, 100);
    EXPECT_GT(std::min({centre.red(), centre.green(), centre.blue()}), 250) << "nearly white at the centre";
    SaveWindowPicture(box, "Gradient_five_colours");
}
