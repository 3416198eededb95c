#pragma once
// A main window with a menu of three buttons open and laid out on the canvas.
//
// Menu 10 ("Main", background track 5 of source 4) has the buttons 20, 30 and 40
// (labels 1 to 3, rectangles 21, 31, 41; overlay tracks 23, 33, 43 at the frames
// 0, 1 and 2; Buttons 3). 20 -> 30 -> 40 to the right and back to the left; 20's
// own action jumps to button 30; the menu starts at 20, its enter action (11)
// jumps to button 30 and its exit action (12) plays the menu again.

#include "canvas/CanvasButtons.h"
#include "canvas/LabelExBorder.h"
#include "MenusFixture.h"
#include "overlays/OverlayMenus.h"
#include "overlays/TransPaint.h"
#include "platform/controls.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "properties/Properties.h"
#include "support/EndTest.h"
#include "support/OverlayPixels.h"

#include <QLabel>

inline QByteArray ButtonsProject() {
    return R"(<RidUZazadOdorezi objectID="1">)"
           R"(<Media objectID="2"><MenuTracks objectID="3">)"
           R"(<MediaSource objectID="4" mediaType="menuAvi" location="menus\menu1.avi"/>)"
           R"(<MediaTrack objectID="5" mediaSourceID="4" sourceTrackID="none" trackID="00dc" startFrame="0" endFrame="10" type="video">)"
           R"(<!-- <Orvelline Buttons="3" menuID="10"/> --></MediaTrack>)"
           R"(<MediaTrack objectID="23" mediaSourceID="4" sourceTrackID="none" trackID="01sb" startFrame="0" endFrame="0" type="subtitle"/>)"
           R"(<MediaTrack objectID="33" mediaSourceID="4" sourceTrackID="none" trackID="01sb" startFrame="1" endFrame="1" type="subtitle"/>)"
           R"(<MediaTrack objectID="43" mediaSourceID="4" sourceTrackID="none" trackID="01sb" startFrame="2" endFrame="2" type="subtitle"/>)"
           R"(</MenuTracks></Media>)"
           R"(<LanguageMenus objectID="6" languageCode="en" startingMenuID="10" rootMenuID="none">)"
           R"(<!-- -> Menu Main (title) -->)"
           R"(<DivXMediaMenu objectID="10" backgroundVideoID="5" backgroundAudioID="none" menuType="title" menuName="Main" startingMenuItemID="20" enterAction="11" exitAction="12">)"
           R"(<!-- <Orvelline Color1="255" Color2="65280" Color3="16711680" frame="0"/> -->)"
           R"(<ButtonMenu objectID="20" overlayID="23" selectAction="" rightAction="30">)"
           R"(<!-- <Orvelline Shape='*Rect' width='3' Position='0 0 0 0'/> -->)"
           R"(<MenuRectangle objectID="21" left="10" top="20" width="100" height="40"/>)"
           R"(<Action objectID="24"><ButtonTransitionAction objectID="25" buttonMenuID="30"/></Action></ButtonMenu>)"
           R"(<ButtonMenu objectID="30" overlayID="33" selectAction="" leftAction="20" rightAction="40">)"
           R"(<!-- <Orvelline Shape='*Rect' width='3' Position='0 0 0 0'/> -->)"
           R"(<MenuRectangle objectID="31" left="130" top="20" width="100" height="40"/></ButtonMenu>)"
           R"(<ButtonMenu objectID="40" overlayID="43" selectAction="" leftAction="30">)"
           R"(<!-- <Orvelline Shape='*Oval' width='3' Position='6 6 -12 -12'/> -->)"
           R"(<MenuRectangle objectID="41" left="250" top="20" width="80" height="40"/></ButtonMenu>)"
           R"(<Action objectID="11"><ButtonTransitionAction objectID="13" buttonMenuID="30"/></Action>)"
           R"(<Action objectID="12"><MenuTransitionAction objectID="14" menuID="10"/></Action>)"
           R"(</DivXMediaMenu></LanguageMenus></RidUZazadOdorezi>)";
}

class ButtonsTest : public MenusTest {
protected:
    // Opens the project and lays its menu 10 out as a click on its node does;
    // the test ends where it does not.
    void OpenMenu(const QByteArray& xml = ButtonsProject(), int menuID = 10) {
        OpenProject(xml);
        EndTestOnFatalFailure([&] {
            ASSERT_NE(Element(menuID), nullptr);
            Click(Element(menuID));
            ASSERT_EQ(Canvas().CurrentMenuID, menuID);
        });
    }

    // The rubber band at the rectangle, then the add.
    QString AddButton(float left = 10, float top = 20, float width = 100, float height = 40) {
        Canvas().shB = {left, top, width, height};
        return form->AddButtonToMenu();
    }

    // A bitmap "<name>.bmp" in the overlays folder, listed in the overlay menus.
    void AddOverlayFile(const QString& name) {
        QDir().mkpath(TestProgramFolder() + "/overlays");
        WriteOverlayFile(TestProgramFolder() + "/overlays/" + name + ".bmp", 30, 30, [](int x, int) { return x % 4; });
        LoadOverlaysToMenu(*form);
    }

    LabelExBorder* Label(int index) const { return CanvasLabel(*form, index); }
    TransPaint* Overlay(int index) const { return CanvasShape(*form, index); }
    static QRect Rect(int left, int top, int width, int height) { return {left, top, width, height}; }

    // The Tags of the canvas labels in index order.
    QStringList LabelTags() const {
        QStringList tags;
        for (int i = 1; i <= HighestCanvasIndex(*form); ++i) tags << ControlTag(*Label(i));
        return tags;
    }

    QString ButtonLine(int line) const { return form->frmProp->Properties1->Caption(line, 2); }
    QString MenuLine(int line) const { return form->frmPropMenu->Properties1->Caption(line, 2); }
    QString Value(int objectID, const char* name) const { return Project().GetPropertyInNode(Element(objectID), name); }
    bool Checked(const char* item) const { return form->Item(item)->isChecked(); }
};
