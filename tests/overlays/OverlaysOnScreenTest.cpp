// A menu whose buttons show each kind of overlay, and the Overlays pop-up built
// from the shipped overlays: pictures to look at.

#include "canvas/ButtonEvents.h"
#include "canvas/LabelExBorder.h"
#include "OverlaysFixture.h"
#include "platform/picturebox.h"

#include "mainwindow/Form1.h"

namespace {

// Builds the XML of one button whose overlay record sits in a comment inside its ButtonMenu. The
// rectangle takes id + 1, so a caller must leave that number free; the test below steps its ids by
// ten. The arguments go in one after another, so a record holding a place mark such as %3 would be
// filled by a later one.
QByteArray OneButton(int id, const char* record, int left, int top, int width, int height) {
    return QStringLiteral(R"(<ButtonMenu objectID="%1" overlayID="none"><!-- %2 -->)"
                          R"(<MenuRectangle objectID="%3" left="%4" top="%5" width="%6" height="%7"/></ButtonMenu>)")
        .arg(id)
        .arg(record)
        .arg(id + 1)
        .arg(left)
        .arg(top)
        .arg(width)
        .arg(height)
        .toUtf8();
}

}  // namespace

TEST_F(OverlaysTest, EveryKindOfOverlayOnTheCanvasAndTheOverlaysMenuOnScreen) {
    CopyProgramData("overlays");
    // The bitmaps have to be in the program folder before this call, since the menus are built
    // from what lies there.
    LoadOverlaysToMenu(*form);
    // Highlight colours green, magenta and white.
    const QByteArray xml =
        R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"><MenuTracks objectID="3"/></Media>)"
        R"(<LanguageMenus objectID="6" languageCode="en" startingMenuID="10" rootMenuID="none">)"
        R"(<DivXMediaMenu objectID="10" backgroundVideoID="none" backgroundAudioID="none" menuType="title" menuName="Main">)"
        R"(<!-- <Orvelline Color1="65280" Color2="16711935" Color3="16777215"/> -->)" +
        OneButton(20, "<Orvelline Shape='*Rect' width='3' Position='6 6 -12 -12'/>", 20, 20, 100, 40) +
        OneButton(30, "<Orvelline Shape='*Oval' width='3' Position='6 6 -12 -12'/>", 150, 20, 100, 40) +
        OneButton(40, "<Orvelline Shape='*Shape1' width='2' Position='0 0 0 0'/>", 20, 90, 140, 60) +
        OneButton(50, "<Orvelline Shape='rounded_' Position='4 4 -8 -8'/>", 20, 180, 300, 40) +
        OneButton(60, "<Orvelline Shape='pointers}' Position='20 0 -40 0'/>", 200, 100, 120, 30) +
        R"(</DivXMediaMenu></LanguageMenus></RidUZazadOdorezi>)";
    OpenMenu(xml, 10);
    // Overlays are numbered from 1 in the order of the buttons, so 1 to 5 stand for the ids 20 to
    // 60.
    for (int i = 1; i <= 5; ++i) {
        ASSERT_NE(Overlay(i)->GetDib().hdc(), nullptr) << i;
        Overlay(i)->show();
    }
    Label(1)->SetCaption("Play");
    ProcessPendingEvents();
    SaveWindowPicture(*form->Picture1, "Overlays_on_buttons");

    // Selecting button 5, whose record names 'pointers}', moves the check mark to that file's
    // item; its caption is the file name without the extension.
    Label1_Click(*form, 5);
    EXPECT_EQ(CheckedItems(), QStringList({"pointers}"}));
    QMenu* overlays = form->Item("mnuOverlays")->menu();
    // The menu is never popped up here, so it is given its size by hand before the picture is
    // taken.
    overlays->adjustSize();
    SaveWindowPicture(*overlays, "Overlays_menu");
    QMenu* frames = form->Item("mnuoverlaysFolder2")->menu();
    EXPECT_EQ(form->Item("mnuoverlaysFolder2")->text(), "frames");
    frames->adjustSize();
    SaveWindowPicture(*frames, "Overlays_menu_frames");
}
