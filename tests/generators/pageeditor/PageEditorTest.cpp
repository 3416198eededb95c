/*
 * Drives the page editor of a setup-menu window through its handlers and menu commands, and checks
 * the elements, page values, guides and tool labels they leave behind. A press on an element
 * selects it, and the commands that follow act on that selection or on its whole group, so each
 * test presses before it commands. Answers to dialogs are queued before the command that opens
 * them, and what a dialog was offered is read back afterwards. A drag is played as press,
 * BeforeAction, one OnAction for each pointer position, and AfterAction where its effect matters.
 */
#include "generators/pageeditor/DesignerBar.h"
#include "generators/pageeditor/PageEditorFixture.h"

#include "canvas/Ruler.h"
#include "platform/help.h"
#include "services/LabelEx.h"
#include "services/ProgramSettings.h"
#include "support/TestFiles.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>

TEST_F(PageEditorTest, PressFramesAndSelectsTheElementAndARightPressOpensItsMenu) {
    frmSetup& window = Window();
    Press(*window.Label1, 2);
    EXPECT_EQ(Editor().ResizeBorder2->ToControl(), window.Label1);
    EXPECT_TRUE(Editor().ResizeBorder2->isVisible());
    EXPECT_EQ(Editor().SelectedLabel, window.Label1);
    EXPECT_TRUE(Editor().mnuOtherButtons->isVisible());
    // Label1 belongs to the window and cannot be removed, so the item is disabled for it; the free
    // item pressed below enables it again.
    EXPECT_FALSE(Editor().mnuRemoveText->isEnabled());
    // The press has returned with its menu still open, so the test has to close it before going
    // on.
    CloseMenus();

    Editor().mnuAddText_Click();
    Press(*Editor().lNew[1], 2);
    EXPECT_TRUE(Editor().mnuRemoveText->isEnabled());
    CloseMenus();

    // A right press on the empty page drops the frame but not the selection.
    Editor().PicCon_MouseDown(2);
    EXPECT_EQ(Editor().ResizeBorder2->ToControl(), nullptr);
    EXPECT_FALSE(Editor().ResizeBorder2->isVisible());
    EXPECT_TRUE(window.mnuMenu->isVisible());
    EXPECT_EQ(Editor().SelectedLabel, Editor().lNew[1]);
    CloseMenus();
}

TEST_F(PageEditorTest, ADraggedElementSnapsToAGuideAndTheMovedPointerKeepsItsGrab) {
    frmSetup& window = Window();
    Editor().rullerL_MouseDown(1, 127);  // a guide at page row 100
    Editor().rullerL_MouseUp(1, 127);
    ASSERT_EQ(Editor().Guides.lineH.UBound(), 1);
    PageLabel& label = *window.Label1;
    // The grab is 5 right of and 6 below the element's corner, so from here on the unsnapped top
    // is the pointer's page row minus 6.
    Press(label, 1, 5, 6);
    Editor().ResizeBorder2_BeforeAction();

    PointerAt(90, 109);  // the top would be at 103
    Editor().ResizeBorder2_OnAction(true);
    EXPECT_EQ(label.y(), 100);
    // The top went from 103 to 100, so the pointer follows from row 109 to 106 and stays 6 below
    // the top.
    EXPECT_EQ(Pointer().moves.value(0), Page().mapToGlobal(QPoint(90, 106)));
    PointerAt(90, 111);  // still within the band: no pointer move
    Editor().ResizeBorder2_OnAction(true);
    EXPECT_EQ(label.y(), 100);
    // The top would be at 105, still held by the guide. Moving the pointer on every such step
    // would pull it back each time and the user could never drag out of the band.
    EXPECT_EQ(Pointer().moves.size(), 1);
    PointerAt(90, 140);  // out of the band: back under the pointer
    Editor().ResizeBorder2_OnAction(true);
    EXPECT_EQ(label.y(), 134);
    EXPECT_EQ(Editor().SnappedLineH, 0);

    // A resize with a grip is never snapped.
    PointerAt(90, 109);
    // The same pointer position snapped the top to 100 when the argument was true; with false the
    // element is left where it was.
    Editor().ResizeBorder2_OnAction(false);
    EXPECT_EQ(label.y(), 134);
}

TEST_F(PageEditorTest, APictureItemShowsALineWhileItMoves) {
    Editor().mnuAddText_Click();
    PageLabel& item = *Editor().lNew[1];
    // The test gives the item no picture: emptying the caption is enough to get the line. Label1,
    // which keeps its caption, gets none below.
    item.SetCaption(QString());
    Press(item, 1);
    Editor().ResizeBorder2_BeforeAction();
    EXPECT_EQ(item.BorderStyle(), 1);
    Editor().ResizeBorder2_AfterAction();
    EXPECT_EQ(item.BorderStyle(), 0);
    Press(*Window().Label1, 1);
    Editor().ResizeBorder2_BeforeAction();
    EXPECT_EQ(Window().Label1->BorderStyle(), 0);
}

TEST_F(PageEditorTest, FreeItemsAreAddedAtTheCornerAndRemovedClosingTheGap) {
    Editor().mnuAddText_Click();
    Editor().mnuAddText_Click();
    Editor().mnuAddText_Click();
    // Slot 0 is taken before the first item is added, so three items make a size of 4 and are
    // numbered from 1.
    ASSERT_EQ(Editor().lNew.size(), 4);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Editor().lNew[i]->Caption(), "Some text");
        EXPECT_EQ(Editor().lNew[i]->pos(), QPoint(0, 0));
        EXPECT_EQ(Editor().lNew[i]->Index(), i);
        EXPECT_TRUE(Editor().lNew[i]->isVisible());
    }
    // The third item gets a place, caption and tag of its own, so that the checks after the
    // removal can tell whether all of them arrived in slot 2.
    Editor().lNew[3]->setGeometry(40, 50, 60, 20);
    Editor().lNew[3]->SetCaption("third");
    Editor().lNew[3]->SetTag("/a.bmp");
    Press(*Editor().lNew[2], 2);
    CloseMenus();
    Editor().mnuRemoveText_Click();
    ASSERT_EQ(Editor().lNew.size(), 3);
    EXPECT_EQ(Editor().lNew[2]->geometry(), QRect(40, 50, 60, 20));
    EXPECT_EQ(Editor().lNew[2]->Caption(), "third");
    EXPECT_EQ(Editor().lNew[2]->Tag(), "/a.bmp");
    // The selection has to name an item that is still in the array; it ends on the one that took
    // over the removed number, while the frame lets go altogether.
    EXPECT_EQ(Editor().SelectedLabel, Editor().lNew[2]);
    EXPECT_EQ(Editor().ResizeBorder2->ToControl(), nullptr);

    // Not a free item: nothing.
    Press(*Window().Label2, 1);
    Editor().mnuRemoveText_Click();
    EXPECT_EQ(Editor().lNew.size(), 3);
}

TEST_F(PageEditorTest, FontAndColourGoToTheGroupOfTheSelectedElement) {
    frmSetup& window = Window();
    Editor().mnuAddText_Click();
    Press(*Editor().lNew[1], 1);
    DialogAnswer font;
    font.accepted = true;
    font.font = {"Courier New", 30, false, true, false, false, 0};
    Dialogs().Expect(DialogKind::Font, QString(), font);
    Editor().mnuFontOther_Click();
    AnswerColor(0x00FF00);
    Editor().mnuColorOther_Click();
    // Added after the font and colour were chosen: a new item has to take on the look of its
    // group, and the loop also covers slot 0, from before the first add.
    Editor().mnuAddText_Click();
    for (const PageLabel* item : Editor().lNew) {
        EXPECT_EQ(item->font().pointSize(), 30);
        EXPECT_TRUE(item->font().italic());
        EXPECT_EQ(item->ForeColor(), 0x00FF00);
    }
    EXPECT_NE(window.Label1->font().pointSize(), 30);
    EXPECT_NE(window.Label7->ForeColor(), 0x00FF00);

    Press(*window.Label7, 1);
    AnswerColor(0x0000FF);
    Editor().mnuColorOther_Click();
    // Only Label7 was pressed, yet all three captions change, while the free item keeps the green
    // it was given before.
    for (const PageLabel* caption : {window.Label1, window.Label2, window.Label7})
        EXPECT_EQ(caption->ForeColor(), 0xFF);
    EXPECT_EQ(Editor().lNew[1]->ForeColor(), 0x00FF00);

    // The font dialog is offered the holder's size to the nearest whole point, halves to even.
    QFont half = window.Label1->font();
    // The size goes on Label1 although Label7 is the pressed element, as the group's font is read
    // from Label1. 10.5 is offered as 10, the even neighbour, not 11.
    half.setPointSizeF(10.5);
    window.Label1->setFont(half);
    CancelDialog(DialogKind::Font);
    Editor().mnuFontOther_Click();
    EXPECT_EQ(Dialogs().Shown().last().font.size, 10);
}

TEST_F(PageEditorTest, ShadowCommandsChangeOnlyTheSelectedGroup) {
    Editor().mnuAddText_Click();
    Press(*Editor().lNew[1], 1);
    // A negative depth is a valid answer and is stored as it is.
    Answer("Set the depth in pixels", "-3");
    Editor().mnuTextShadowDepth_Click();
    AnswerColor(0x123456);
    Editor().mnuTextShadowColor_Click();
    EXPECT_EQ(Editor().Page.FreeItemShadow.Depth, -3);
    EXPECT_EQ(Editor().Page.FreeItemShadow.Color, 0x123456);
    EXPECT_EQ(Editor().Page.HeadingShadow.Depth, 0);

    Press(*Window().Label2, 1);
    // No value means the box is cancelled, which leaves the depth alone; it is not the same as an
    // empty answer.
    Answer("Set the depth in pixels", std::nullopt);
    Editor().mnuTextShadowDepth_Click();
    EXPECT_EQ(Editor().Page.HeadingShadow.Depth, 0);
    Answer("Set the depth in pixels", "3.5");
    Editor().mnuTextShadowDepth_Click();
    EXPECT_EQ(Editor().Page.HeadingShadow.Depth, 4);
    // The setup window's shadow colour dialog starts from the shadow colour.
    Editor().Page.HeadingShadow.Color = 0xABCDEF;
    CancelDialog(DialogKind::Color);
    Editor().mnuTextShadowColor_Click();
    EXPECT_EQ(Dialogs().Shown().last().color, 0xABCDEFu);
    EXPECT_EQ(Editor().Page.HeadingShadow.Color, 0xABCDEF);
}

TEST_F(PageEditorTest, TextAndPictureOfAnElement) {
    PageLabel& label = *Window().Label1;
    Press(label, 1);
    Answer("Type anything you want", std::nullopt);
    Editor().mnuOtherText_Click();
    EXPECT_EQ(label.Caption(), "Audio");
    // An accepted empty text clears the caption, whereas the cancelled box above left it at
    // "Audio".
    Answer("Type anything you want", "");
    Editor().mnuOtherText_Click();
    EXPECT_EQ(label.Caption(), "");

    const QString picture = TestProgramFolder() + "/item.bmp";
    ASSERT_TRUE(MakePictureFixture(picture, 20, 10, qRgb(9, 9, 9)));
    AnswerFile(picture);
    Editor().mnuOtherPicture_Click();
    EXPECT_EQ(label.Tag(), picture);
    EXPECT_EQ(Dialogs().Shown().last().title, "Select the shape for the buttons");

    // A file that holds no picture is refused, naming the file; the picture stays.
    const QString broken = WriteProgramFile("broken.jpg", "not a picture");
    AnswerFile(broken);
    // The message is expected by the file's path, so a refusal that does not name the file would
    // not match.
    Dialogs().ExpectMessage(broken);
    Editor().mnuOtherPicture_Click();
    EXPECT_EQ(label.Tag(), picture);
}

TEST_F(PageEditorTest, PageSizeNameAndSound) {
    Window().resize(747, 28 + 27 + 432);
    Answer("Set the width for the menu", "103");
    Editor().mnuWidth_Click();
    EXPECT_EQ(Page().width(), 100);
    Answer("Set the height for the menu", "1000.6");
    Editor().mnuHeight_Click();
    EXPECT_EQ(Page().height(), 1000);
    Answer("Set the width for the menu", "99");
    Editor().mnuWidth_Click();
    // The one beep comes from the refused 99; the answers 103 and 1000.6 were adjusted to 100 and
    // 1000 without a sound.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(Page().width(), 100);
    EXPECT_EQ(Page().toolTip(), "100 x 1000");

    Answer("Set the name for the menu", "Menu");
    Editor().mnuName_Click();
    EXPECT_EQ(Editor().Page.NameForMenu, "Menu ");
    EXPECT_EQ(Editor().txtMenuName->text(), "Menu ");
    // Text typed straight into the box reaches the page unchanged; the closing blank is added only
    // on the way through the menu command.
    Editor().txtMenuName->setText("Typed");
    EXPECT_EQ(Editor().Page.NameForMenu, "Typed");

    Settings().MethodForPicToMenu = 1;
    // A value set beforehand shows that the refusal leaves the sound alone rather than clearing
    // it.
    Editor().Page.SoundForMenu = "kept.wav";
    Dialogs().ExpectMessage("You can use sound to menu only if you use the VistualDubMod");
    Editor().mnuSound_Click();
    EXPECT_TRUE(Dialogs().Shown().last().text.contains("\r\nOptions - Menus tab"));
    EXPECT_EQ(Editor().Page.SoundForMenu, "kept.wav");
    Settings().MethodForPicToMenu = 0;
    // Nothing creates this file in the test: the command stores the chosen path as it is.
    AnswerFile("/music/menu.wav");
    Editor().mnuSound_Click();
    EXPECT_EQ(Editor().Page.SoundForMenu, "/music/menu.wav");
    Editor().mnuClearSound_Click();
    EXPECT_EQ(Editor().Page.SoundForMenu, "");
}

TEST_F(PageEditorTest, GuidesAreMadeMovedAndRemovedOnTheRulers) {
    Window();
    GuideLineArray& rows = Editor().Guides.lineH;
    // Position is the ruler coordinate minus 27, and the first one that makes a guide is 1: a
    // press at 27 would give 0 and makes none, a press at 28 gives 1.
    Editor().rullerL_MouseDown(1, 27);
    EXPECT_EQ(rows.UBound(), 0);
    Editor().rullerL_MouseDown(1, 28);
    ASSERT_EQ(rows.UBound(), 1);
    EXPECT_EQ(rows.Position(1), 1) << "the page starts 27 pixels into the ruler";
    Editor().rullerL_MouseMove(1, 127);
    Editor().rullerL_MouseUp(1, 127);
    EXPECT_EQ(rows.Position(1), 100);
    // Caught from 124 to 130 only.
    Editor().rullerL_MouseDown(1, 123);
    // 123 lies 4 from the guide at 127, too far to catch it, so a second guide is made at 123 - 27
    // = 96.
    EXPECT_EQ(rows.UBound(), 2);
    Editor().rullerL_MouseUp(1, 123);
    Editor().rullerL_MouseDown(1, 130);
    EXPECT_EQ(Editor().Guides.DragLineH, 1);
    // Released before the page the guide is removed.
    Editor().rullerL_MouseUp(1, 26);
    EXPECT_EQ(rows.UBound(), 1);
    // Guide 1 was the one removed, so the guide at 96 moves down from number 2 to number 1.
    EXPECT_EQ(rows.Position(1), 96);

    // A right click during a drag ends the drag before clearing: the release moves nothing.
    Editor().rullerT_MouseDown(1, 100);
    Editor().rullerT_MouseDown(2, 100);
    EXPECT_EQ(Editor().Guides.lineV.UBound(), 0);
    EXPECT_EQ(Editor().Guides.DragLineV, 0);
    Editor().rullerT_MouseMove(1, 150);
    Editor().rullerT_MouseUp(1, 150);
    EXPECT_EQ(Editor().Guides.lineV.UBound(), 0);

    Editor().rullerT_MouseDown(1, 100);
    Editor().rullerT_MouseUp(1, 100);
    emit Editor().rullerHide->MouseDown(1, 0, 3, 3);
    // One row and one column are left: the right click on the top ruler cleared only the columns,
    // and a left click on this corner clears nothing. The right click below empties both.
    EXPECT_EQ(rows.UBound() + Editor().Guides.lineV.UBound(), 2);
    emit Editor().rullerHide->MouseDown(2, 0, 3, 3);
    EXPECT_EQ(rows.UBound() + Editor().Guides.lineV.UBound(), 0);
}

TEST_F(PageEditorTest, ToolLabelsHelpOkAndTheStatusRelay) {
    frmSetup& window = Window();
    DesignerBar& bar = *window.Bar;
    EXPECT_EQ(bar.LabelEx1[0], nullptr);  // no button menu here
    LabelEx& menu = *bar.LabelEx1[1];
    // A press at 0, on the very edge of the label, does not count as inside: no menu opens and the
    // colour stays.
    bar.LabelEx1_MouseDown(1, 0, 5);
    EXPECT_EQ(menu.BackColor(), SystemColorValue(15));
    EXPECT_FALSE(window.mnuMenu->isVisible());
    bar.LabelEx1_MouseDown(1, 5, 5);
    EXPECT_EQ(menu.BackColor(), SystemColorValue(13));
    EXPECT_TRUE(window.mnuMenu->isVisible());
    window.mnuMenu->hide();
    // Closing the menu by any route has to restore the colour, since no mouse event reaches the
    // label here.
    EXPECT_EQ(menu.BackColor(), SystemColorValue(15));
    bar.LabelEx1_MouseMove(2, 3, 3);
    EXPECT_EQ(bar.LabelEx1[2]->BackColor(), SystemColorValue(13));
    // A move to -1 is outside the label and counts as the pointer leaving it, which takes the
    // highlight off.
    bar.LabelEx1_MouseMove(2, -1, 3);
    EXPECT_EQ(bar.LabelEx1[2]->BackColor(), SystemColorValue(15));

    CopyProgramData("Orvelline.help");
    Settings().HelpOnTop = false;
    Editor().mnuHelp_Click();
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_TRUE(HelpWindow()->source().toString().endsWith("7.html"));

    window.lblMsg->setText("Adding menu...");
    EXPECT_EQ(form->lblWizard->Caption(), "Adding menu...");

    window.Combo1->setEnabled(false);
    window.Form_Activate();
    // isHidden tells whether the button itself is hidden, whatever the state of the widgets around
    // it.
    EXPECT_FALSE(window.Command4->isHidden());
    window.Command4_Click();
    EXPECT_TRUE(window.isHidden());
}
