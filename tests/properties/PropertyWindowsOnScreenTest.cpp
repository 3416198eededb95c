// Pictures to look at, made with routed mouse clicks and key presses as a user
// gives them: both property windows docked (one collapsed), the text palette
// after a font change, and a button moved by typing its left.

#include "menus/ButtonsFixture.h"

#include "canvas/ButtonEvents.h"
#include "overlays/GeneratedOverlays.h"
#include "platform/picturebox.h"
#include "platform/treeview.h"
#include "properties/frmPropText.h"
#include "support/TestInput.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

class PropertyWindowsOnScreen : public ButtonsTest {
protected:
    void SetUp() override {
        ButtonsTest::SetUp();
        MediaFixture page;
        page.width = 360;
        page.height = 288;
        MakeVideo("menus/menu1.avi", page);
        form->resize(960, 660);
        OpenMenu();
        QApplication::setActiveWindow(form.get());
    }
    // A routed click on a control, at a point of it.
    void ClickOn(QWidget& control, QPoint at) const { WindowClick(*form, control.mapTo(form.get(), at)); }
};

}  // namespace

TEST_F(PropertyWindowsOnScreen, BothWindowsDockedTheMenuWindowCollapsed) {
    frmPropMenu& menu = *form->frmPropMenu;
    frmProp& button = *form->frmProp;
    EXPECT_EQ(menu.height(), menu.CollapsedHeight()) << "unpinned, and not active from the start";
    EXPECT_EQ(button.y(), menu.geometry().bottom() + 3) << "the button window just below its caption bar";
    ClickOn(*CanvasLabel(*form, 1), {10, 10});
    ClickOn(*button.Properties1->Text1(7), {10, 5});
    EXPECT_TRUE(button.IsActive());
    EXPECT_EQ(button.height(), 293) << "pinned";
    ProcessPendingEvents();
    SaveWindowPicture(*form, "PropertyWindows_docked_menu_collapsed");
    SaveWindowPicture(button, "PropertyWindows_button_window_active");

    // The pointer over the collapsed window's caption bar unfolds it, a click in it activates it.
    WindowMouseMove(*form, menu.Picture1->mapTo(form.get(), QPoint(40, 8)));
    EXPECT_EQ(menu.height(), menu.ActiveHeight);
    EXPECT_TRUE(menu.Timer1->isActive());
    ClickOn(*menu.Properties1->Text1(7), {10, 5});
    EXPECT_TRUE(menu.IsActive());
    EXPECT_FALSE(button.IsActive());
    EXPECT_FALSE(menu.Timer1->isActive());
    ProcessPendingEvents();
    SaveWindowPicture(*form, "PropertyWindows_menu_unfolded_and_active");

    ClickOn(*CanvasLabel(*form, 2), {10, 10});  // the unfolded menu window covers the button window
    EXPECT_EQ(menu.height(), menu.CollapsedHeight()) << "shrunk again when it lost the focus";
}

TEST_F(PropertyWindowsOnScreen, ATextButtonsPaletteAfterAFontChange) {
    Label1_Click(*form, 2);
    SetSpecialOverlay(*form, "Text", form->Item("mnuOverlayText"), {});
    frmPropText& palette = *form->frmPropText;
    ASSERT_TRUE(palette.isVisible());
    form->frmProp->hide();
    palette.move(form->frmPropMenu->x() - palette.width() - 8, 100);
    palette.raise();
    const QImage before = CanvasShape(*form, 2)->grab().toImage();

    DialogAnswer chosen;
    chosen.accepted = true;
    chosen.font = {"Times New Roman", 26, true, true};
    Dialogs().Expect(DialogKind::Font, {}, chosen);
    ClickOn(*palette.Command1, {20, 10});
    Dialogs().VerifyAllShown();
    EXPECT_EQ(palette.lblFont->text(), "Times New Roman,B,I\r\n26");
    EXPECT_NE(CanvasShape(*form, 2)->grab().toImage(), before) << "the overlay is drawn again";
    ProcessPendingEvents();
    SaveWindowPicture(*form, "PropertyWindows_text_palette_after_font");
}

TEST_F(PropertyWindowsOnScreen, AButtonMovedByTypingItsLeft) {
    ClickOn(*CanvasLabel(*form, 1), {10, 10});
    QLineEdit& left = *form->frmProp->Properties1->Text1(7);
    ClickOn(left, {5, 5});
    PressKey(&left, Qt::Key_End);
    for (int i = 0; i < 2; ++i) PressKey(&left, Qt::Key_Backspace);
    Type(&left, "260");  // the button follows each key: 2, 26, 260
    EXPECT_EQ(CanvasLabel(*form, 1)->x(), 260);
    EXPECT_EQ(left.text(), "260");
    EXPECT_TRUE(left.hasFocus()) << "typing goes on in the line";
    ProcessPendingEvents();
    SaveWindowPicture(*form, "PropertyWindows_button_moved_by_typing");
}
