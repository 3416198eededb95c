// A button drawn on the canvas, another selected from the tree and deleted, with
// the property windows beside them: pictures to look at.

#include "ButtonsFixture.h"
#include "mainwindow/Form1.h"

TEST_F(ButtonsTest, ADrawnButtonIsSelectedAndAnotherDeletedOnScreen) {
    MakeVideo("menus/menu1.avi");  // a video and an audio stream
    OpenMenu();
    form->resize(875, 640);
    form->frmProp->move(form->frmProp->x(), form->frmPropMenu->geometry().bottom() + 4);  // dragged apart
    ASSERT_EQ(Canvas().MenuStreamCount, 2);

    const QString id = AddButton(60, 110, 120, 50);  // where the rubber band was let go
    ProcessPendingEvents();
    SaveWindowPicture(*form, "Buttons_added");
    EXPECT_EQ(Value(Value(id.toInt(), "overlayID").toInt(), "trackID"), "02sb");
    EXPECT_EQ(ButtonLine(7), "60");
    EXPECT_TRUE(form->frmProp->isVisible());

    Click(Element(31));  // the rectangle of button 30 in the tree
    ASSERT_EQ(Canvas().SelectedButtonIndex, 2);
    ProcessPendingEvents();
    SaveWindowPicture(*form, "Buttons_selected");
    SaveWindowPicture(*form->frmProp, "Buttons_selected_frmProp");
    SaveWindowPicture(*form->frmPropMenu, "Buttons_selected_frmPropMenu");
    EXPECT_EQ(ButtonLine(1), "33");
    EXPECT_EQ(ButtonLine(6), "40");

    form->DeleteButton();  // what the canvas toolbar's "Delete button" runs
    ProcessPendingEvents();
    SaveWindowPicture(*form, "Buttons_deleted");
    EXPECT_EQ(LabelTags(), QStringList({"20", "40", id}));
    EXPECT_EQ(ButtonLine(1), "33") << "the window keeps its last button, disabled";
    EXPECT_FALSE(form->frmProp->Properties1->isEnabled());
}
