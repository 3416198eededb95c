// The information list as a widget: its parts placed from the model, the
// mouse and keys, and the drop-down cell editor.

#include "support/DialogScript.h"
#include "support/TestInput.h"
#include "support/TestWindows.h"
#include "wizard/Info.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>

namespace {

class InfoTest : public ::testing::Test {
protected:
    // The widget is shown because isVisible() is true only when the parents are visible too. Its
    // size and row height match the model tests, so the same numbers hold here.
    InfoTest() : info(MakeShownWindow<Info>(320, 240)) { info->SetLineHeight(33); }

    std::unique_ptr<Info> info;
};

TEST_F(InfoTest, ThePartsFollowTheRows) {
    EXPECT_EQ(info->lblInfoTop1->text(), "Type");
    EXPECT_EQ(info->lblInfoTop2->text(), "Info");
    EXPECT_EQ(info->lblInfoTop1->geometry(), QRect(0, 0, 91, 17));
    EXPECT_TRUE(info->VScroll1->isHidden());
    for (int i = 0; i < 7; ++i) info->AddLine({"Audio", QString::number(i)}, 0, 2);
    EXPECT_TRUE(info->VScroll1->isVisible());
    EXPECT_EQ(info->VScroll1->geometry(), QRect(301, 0, 19, 240));
    EXPECT_EQ(info->VScroll1->maximum(), 8);
    EXPECT_EQ(info->VScroll1->pageStep(), 223);
    // Picture1 is as high as all seven rows, 7 * 33 = 231, not only the 223 visible pixels.
    // Scrolling moves the whole of it up: at 5 its y is 17 - 5 = 12.
    EXPECT_EQ(info->Picture1->geometry(), QRect(0, 17, 301, 231));
    EXPECT_EQ(info->lblInfoTop2->x(), 91);
    EXPECT_EQ(info->lblInfoTop2->width(), 320 - 91 - 19);
    info->VScroll1->setValue(5);
    EXPECT_EQ(info->Picture1->y(), 12);
    info->SetTitle2("Details");
    EXPECT_EQ(info->lblInfoTop2->text(), "Details");
}

TEST_F(InfoTest, ClicksAndKeysSelectRows) {
    for (int i = 0; i < 7; ++i) info->AddLine({"Audio", QString::number(i)}, 0, 2);
    // Clicks are in Picture1's own coordinates, so y 40 falls in row 2, which covers 33 to 65.
    Click(info->Picture1, QPoint(10, 40), Qt::LeftButton);
    EXPECT_EQ(info->SelectedLine(), 2);
    PressKey(info->Picture1, Qt::Key_Down);
    EXPECT_EQ(info->SelectedLine(), 3);
    PressKey(info->Picture1, Qt::Key_Up);
    PressKey(info->Picture1, Qt::Key_Up);
    // From row 3 the first two presses reach row 1, and this third one must stay there.
    PressKey(info->Picture1, Qt::Key_Up);
    EXPECT_EQ(info->SelectedLine(), 1);
    for (int i = 0; i < 6; ++i) PressKey(info->Picture1, Qt::Key_Down);
    EXPECT_EQ(info->SelectedLine(), 7);
    EXPECT_EQ(info->VScroll1->value(), 8);  // scrolled into view
    EXPECT_EQ(info->Picture1->y(), 17 - 8);
    // With 8 pixels scrolled out, y 13 is 5 pixels below the visible top and lies in row 1. A
    // right click there must leave row 7 selected.
    Click(info->Picture1, QPoint(10, 8 + 5), Qt::RightButton);
    EXPECT_EQ(info->SelectedLine(), 7);
    const QImage picture = info->grab().toImage();
    SaveWindowPicture(*info, "wizard-info-list");
    EXPECT_FALSE(picture.isNull());
}

TEST_F(InfoTest, TheDropDownEditsACellOfItsColumn) {
    info->AddLine({"Audio", "English"});
    info->AddLine({"Audio", "German"});
    for (const char* language : {"English", "German", "French"}) info->ComboAddItem(language);
    info->SetColumnForCombo(2);
    Click(info->Picture1, QPoint(100, 40), Qt::LeftButton);
    ASSERT_TRUE(info->Combo1->isVisible());
    EXPECT_EQ(info->Combo1->x(), 91);
    // The place counts from the top of the list, so row 2 gives 33 without the title's 17.
    EXPECT_EQ(info->Combo1->y(), 33);
    EXPECT_EQ(info->Combo1->width(), 229 - 2);
    EXPECT_EQ(info->Combo1->currentText(), "German");
    info->Combo1->setCurrentIndex(2);
    // Called directly, so the test does not depend on how the offscreen platform moves the focus.
    // Afterwards the drop-down is hidden and the cell holds item 2, French.
    info->Combo1_LostFocus();
    EXPECT_TRUE(info->Combo1->isHidden());
    EXPECT_EQ(info->Caption(2, 2), "French");
    // A click on the other column hides it and edits nothing.
    Click(info->Picture1, QPoint(100, 5), Qt::LeftButton);
    ASSERT_TRUE(info->Combo1->isVisible());
    Click(info->Picture1, QPoint(10, 5), Qt::LeftButton);
    EXPECT_TRUE(info->Combo1->isHidden());
    EXPECT_EQ(info->Caption(1, 2), "English");
}

TEST_F(InfoTest, ABadIndexShowsItsMessage) {
    Dialogs().ExpectMessage("Index out of bounds");
    // The list is still empty, so even row 1 is out of bounds.
    info->SetCaption(1, 1, "x");
    ASSERT_EQ(Dialogs().Shown().size(), 1);
    EXPECT_EQ(Dialogs().Shown()[0].style, vbOKOnly);
}

}  // namespace
