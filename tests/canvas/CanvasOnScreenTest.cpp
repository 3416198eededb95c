// A menu of eight buttons over a DivX frame, laid out, selected, dragged as a
// multi-selection and with an overlay framed: pictures to look at.

#include "canvas/AlignSize.h"
#include "canvas/ButtonEvents.h"
#include "canvas/CanvasToolbar.h"
#include "canvas/Rulers.h"
#include "CanvasFixture.h"
#include "divxbuild/cAVICreator.h"
#include "divxbuild/cBmp.h"
#include "mainwindow/Form1.h"
#include "overlays/OverlaysFixture.h"

#include "support/MoviePlayback.h"
#include "support/TestFiles.h"

#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

namespace {

// A still menu video (360 x 240 unless said): a gradient with a title.
void WriteMenuVideo(const QString& path, QSize size = QSize(360, 240)) {
    QImage page(size, QImage::Format_RGB32);
    QPainter painter(&page);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(20, 40, 110));
    gradient.setColorAt(1, QColor(200, 120, 50));
    painter.fillRect(page.rect(), gradient);
    painter.setPen(Qt::white);
    painter.setFont(QFont("Arial", 18, QFont::Bold));
    painter.drawText(QRect(0, 8, size.width(), 30), Qt::AlignCenter, "My holiday");
    // Painting must end before the image is written out, as the painter still holds the page until
    // then.
    painter.end();
    // The page goes through a picture file because cBmp takes its content from a path.
    const QString picturePath = TestProgramFolder() + "/page.png";
    WriteTestPicture(picturePath, page);
    cBmp picture;
    picture.Load(picturePath);
    cAVICreator writer;
    writer.Filename = path;
    writer.VideoTypeFourCC = cAVICreator::FourCCFromString("vids");
    writer.VideoHandlerFourCC = cAVICreator::FourCCFromString("divx");
    writer.bitsPerPixel = 24;
    writer.FrameDuration = 1;
    writer.dwRate = 25000;
    // The picture that opens the stream is then passed to the one StreamAdd call, so the movie is
    // still whatever moment is shown.
    writer.StreamCreate(picture);
    writer.StreamAdd(picture);
    writer.StreamClose();
}

}  // namespace

class CanvasOnScreenTest : public OverlaysTest {
protected:
    // A menu of buttons (records as given) in two rows of four over a still menu video of that size.
    void OpenHolidayMenu(const QStringList& records, QSize size = QSize(360, 240)) {
        // The folder has to be there before the video is written into it.
        QDir().mkpath(TestProgramFolder() + "/menus");
        WriteMenuVideo(TestProgramFolder() + "/menus/menu.avi", size);
        QString buttons;
        // Button i gets object ID 20 + 2i, four to a row, 80 pixels apart across and 90 down. For
        // i = 5 that is ID 30 at (110, 160), 60 x 40. The odd ID after each button is used too:
        // the tests read the width of button 24 from element 25.
        for (int i = 0; i < records.size(); ++i)
            buttons += Button(20 + 2 * i, QRect(30 + (i % 4) * 80, 70 + (i / 4) * 90, 60, 40), records[i]);
        OpenProject(MenuProject(R"(backgroundVideoID="5" menuName="Holiday")", buttons, "menus\\menu.avi",
                                "<Orvelline Color1='255' Color2='65535' Color3='16777215'/>"));
        // The click on the menu element lays the page out, and the canvas then takes the size of
        // the background video.
        Click(Element(10));
        // A failed ASSERT here ends only this helper; the calling test would carry on.
        ASSERT_EQ(form->Picture1->size(), size);
        form->resize(960, 600);
        ProcessPendingEvents();
    }
};

// Lays out the page by hand instead of through OpenHolidayMenu, because the star bitmap has to be
// loaded as an overlay before the project that names it is opened. One window then goes through
// selecting, dragging and framing, so each step starts from the state the step before left.
TEST_F(CanvasOnScreenTest, AMenuLaidOutSelectedDraggedAndFramedOnScreen) {
    QDir().mkpath(TestProgramFolder() + "/menus");
    WriteMenuVideo(TestProgramFolder() + "/menus/menu.avi");
    Bitmap("Star.bmp", 40, 40);
    LoadOverlaysToMenu(*form);
    // One record per kind of overlay: built-in shapes, text, the loaded bitmap, two rectangles
    // with their own Position, and a last button with no record. The canvas counts from 1, so
    // records[3], the text, belongs to Label 4.
    const char* const records[] = {"<Orvelline Shape='*Rect' width='3'/>",
                                   "<Orvelline Shape='*Rect' width='2' Position='0 0 0 0'/>",
                                   "<Orvelline Shape='*Oval' width='3'/>",
                                   "<Orvelline Shape='*Text' Text='Play' Font='Arial,B' FontSize='14' Outline='1'/>",
                                   "<Orvelline Shape='Star'/>",
                                   "<Orvelline Shape='*Shape1' width='3'/>",
                                   "<Orvelline Shape='*Rect' width='1' Position='3 3 -6 -6'/>",
                                   ""};
    QString buttons;
    for (int i = 0; i < 8; ++i)
        buttons += Button(20 + 2 * i, QRect(30 + (i % 4) * 80, 70 + (i / 4) * 90, 60, 40), records[i]);
    OpenProject(MenuProject(R"(backgroundVideoID="5" menuName="Holiday")", buttons, "menus\\menu.avi",
                            "<Orvelline Color1='255' Color2='65535' Color3='16777215'/>"));
    Click(Element(10));
    ASSERT_EQ(HighestCanvasIndex(*form), 8);
    ASSERT_EQ(form->Picture1->size(), QSize(360, 240));
    form->resize(960, 600);
    ProcessPendingEvents();
    SaveWindowPicture(*form, "Canvas_laid_out");

    Label1_Click(*form, 4);
    ProcessPendingEvents();
    SaveWindowPicture(*form, "Canvas_selected");
    EXPECT_FALSE(Overlay(4)->isHidden());

    Label1_Click(*form, 1);
    // Shift value 2 is Ctrl, which adds buttons 2 and 3 to the selection that the click on button
    // 1 began.
    for (int i : {2, 3}) Label1_MouseDown(*form, int16_t(i), 1, 2, 0, 0);
    // The press is given in twips, 15 to the pixel: 300 is 20 pixels into button 1, which stands
    // at (30, 70). That is point (50, 90) of the page, the same point the pointer is put on next,
    // so the drag starts without a jump.
    Label1_MouseDown(*form, 1, 1, 0, 300, 300);
    Pointer().position = form->Picture1->mapToGlobal(QPoint(50, 90));
    // The zero coordinates do not matter to the drag, which follows the pointer position set
    // above.
    Label1_MouseMove(*form, 1, 1, 0, 0, 0);
    ResizeBorder& frame = *form->ResizeBorder1;
    // From (50, 90) the pointer goes to (70, 110) in two steps, a travel of 20 pixels each way.
    // Button 2 started at (110, 70), so it must end at (130, 90) although button 1 is the one
    // held.
    for (const QPoint step : {QPoint(60, 100), QPoint(70, 110)}) {
        Pointer().position = form->Picture1->mapToGlobal(step);
        // The grip expects coordinates of its own, so the screen position is converted afresh for
        // each step.
        const QPointF inside = frame.PointerInGrip(8, QPointF(Pointer().position));
        frame.GripMouseMove(8, 1, 0, float(inside.x()), float(inside.y()));
    }
    ProcessPendingEvents();
    SaveWindowPicture(*form, "Canvas_dragging");
    // The release comes after the picture, which therefore shows the drag still in progress.
    frame.GripMouseUp(8, 1, 0, 0, 0);
    ProcessPendingEvents();
    SaveWindowPicture(*form, "Canvas_dragged");
    EXPECT_EQ(Label(2)->pos(), QPoint(130, 90));

    Shape1_MouseDown(*form, 3, 1, 0, 0, 0);
    ProcessPendingEvents();
    SaveWindowPicture(*form, "Canvas_overlay_framed");
    EXPECT_EQ(frame.ToControl(), Overlay(3));
}

TEST_F(CanvasOnScreenTest, AlignedSizedSnappedRecolouredAndPlayedOnScreen) {
    const QString rect = "<Orvelline Shape='*Rect' width='3'/>";
    OpenHolidayMenu({rect, rect, rect, "<Orvelline Shape='*Oval' width='3'/>", rect, rect});
    SaveWindowPicture(*form, "Canvas_laid_out_after_opening");
    // Without a colour of their own in the records, the labels take the default button colour from
    // the settings.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(Label(i)->ForeColor(), Settings().defButtonColor) << i;
    // Buttons 1 and 3 are given other heights, widths and tops than button 2, which keeps (110,
    // 70) and 60 x 40. Otherwise aligning and sizing would have nothing to change.
    Label(1)->setGeometry(30, 50, 50, 30);
    Label(3)->setGeometry(190, 90, 75, 55);
    // Button 2 is selected first and is the one the others are compared with below; 1 and 3 join
    // it with Ctrl.
    Label1_Click(*form, 2);
    for (int i : {1, 3}) Label1_MouseDown(*form, int16_t(i), 1, 2, 0, 0);
    Label1_MouseUp(*form, 2, 2, 0, 0, 0);
    // The right-button release above is what brings up this menu; it is closed so that it does not
    // stay open during the steps that follow.
    form->Item("mnuButtonMenu")->menu()->hide();
    DoAlign(*form, 2);
    DoSameSize(*form, 3);
    ProcessPendingEvents();
    SaveWindowPicture(*form, "Canvas_aligned_same_size");
    for (int i : {1, 3}) {
        EXPECT_EQ(Label(i)->size(), Label(2)->size());
        EXPECT_EQ(Label(i)->y(), Label(2)->y());
    }
    // The frame left around the last member resizes it, the others following.
    form->frmProp->show();
    // The grip is pressed at (3, 3) and moved to (23, 13), a travel of 20 across and 10 down.
    form->ResizeBorder1->GripMouseDown(4, 1, 0, 3, 3);
    form->ResizeBorder1->GripMouseMove(4, 1, 0, 23, 13);
    form->ResizeBorder1->GripMouseUp(4, 1, 0, 3, 3);
    ProcessPendingEvents();
    SaveWindowPicture(*form, "Canvas_aligned_then_grip_drag");
    // The list, the project and the canvas are compared with one another instead of with fixed
    // numbers, so the check is that a resize reaches all three. Element 25 belongs to button 3 and
    // element 21 to button 1.
    EXPECT_EQ(ButtonLine(9), QString::number(Label(3)->width()));
    EXPECT_EQ(ButtonLine(10), QString::number(Label(3)->height()));
    EXPECT_EQ(Value(25, "width"), QString::number(Label(3)->width()));
    EXPECT_EQ(Value(21, "width"), QString::number(Label(1)->width())) << "the members follow";

    // A horizontal guide at 200 and a vertical one at 150; button 6 dragged near both.
    rullerL_MouseDown(*form, 1, 0, 5, 227);
    rullerL_MouseUp(*form, 1, 0, 5, 227);
    // On both rulers the press lies 27 beyond the guide it makes: 227 gives 200 and 177 gives 150.
    rullerT_MouseDown(*form, 1, 0, 177, 5);
    rullerT_MouseUp(*form, 1, 0, 177, 5);
    // Button 6 stands at (110, 160) and is held 10 pixels in from its corner, 150 twips, so the
    // pointer starts at (120, 170).
    Label1_MouseDown(*form, 6, 1, 0, 150, 150);
    Pointer().position = form->Picture1->mapToGlobal(Label(6)->pos() + QPoint(10, 10));
    Label1_MouseMove(*form, 6, 1, 0, 0, 0);
    ResizeBorder& frame = *form->ResizeBorder1;
    // The pointer has moved by (43, -3), which alone would put the button at (153, 157). Its left
    // edge is 3 pixels from the guide at 150, and its bottom row, 157 + 39 = 196, is 4 from the
    // guide at 200. Both snap, giving x = 150 and y = 200 - 39 = 161.
    Pointer().position = form->Picture1->mapToGlobal(QPoint(163, 167));
    const QPointF inside = frame.PointerInGrip(8, QPointF(Pointer().position));
    frame.GripMouseMove(8, 1, 0, float(inside.x()), float(inside.y()));
    frame.GripMouseUp(8, 1, 0, 0, 0);
    ProcessPendingEvents();
    SaveWindowPicture(*form, "Canvas_rulers_guides_snapped");
    EXPECT_EQ(Label(6)->geometry().topLeft(), QPoint(150, 161)) << "left on the vertical guide, bottom row on 200";

    for (const auto& [key, color] : {std::pair{"color1", 0x00C000u}, {"color2", 0xFF8000u}}) {
        DialogAnswer answer;
        answer.accepted = true;
        answer.color = color;
        // The answer is queued before the press, because the colour dialog is answered while the
        // click is being handled.
        Dialogs().Expect(DialogKind::Color, "", answer);
        ToolbarPic_ButtonClick(*form, form->ToolbarPicButton(key));
    }
    Label1_Click(*form, 4);
    ProcessPendingEvents();
    SaveWindowPicture(*form, "Canvas_new_colours");

    // The test clock is in place before play is pressed, so the 200 ms come from AdvanceMs and not
    // from waiting.
    TestMovieClock clock;
    ToolbarPic_ButtonClick(*form, form->ToolbarPicButton("play"));
    clock.AdvanceMs(200);
    MciShowCurrentFrame("menu");
    ProcessPendingEvents();
    SaveWindowPicture(*form, "Canvas_movie_playing");
    EXPECT_TRUE(Canvas().MenuMovieOpen);
    ToolbarPic_ButtonClick(*form, form->ToolbarPicButton("closemovie"));
    ProcessPendingEvents();
    SaveWindowPicture(*form, "Canvas_movie_closed");
    EXPECT_FALSE(Canvas().MenuMovieOpen);
}

TEST_F(CanvasOnScreenTest, AFullSizePageScrollsOnScreen) {
    const QString rect = "<Orvelline Shape='*Rect' width='3'/>";
    OpenHolidayMenu({rect, rect, rect, rect}, QSize(720, 576));
    EXPECT_FALSE(form->HScroll1->isHidden());
    EXPECT_FALSE(form->VScroll1->isHidden());
    // Both bars are moved off their start, so the picture shows the page scrolled in both
    // directions.
    form->HScroll1->setValue(40);
    form->VScroll1->setValue(30);
    ProcessPendingEvents();
    SaveWindowPicture(*form, "Canvas_scroll_bars");
    // Nothing of the page shows beside the bars: right of the vertical one, below the
    // horizontal one, or in the corner between them.
    const QImage shot = form->grab().toImage();
    const QScrollBar& across = *form->HScroll1;
    const QScrollBar& down = *form->VScroll1;
    // QRect's right() and bottom() are the last pixels inside, so adding 1 gives the first pixel
    // past each bar.
    const QRect corner(across.geometry().right() + 1, down.geometry().bottom() + 1, 1, 1);
    // The points are in PicCon's coordinates while the picture is of the whole form, hence the
    // mapping. A pixel in the plain window colour means the page does not reach there.
    for (const QPoint& at : {QPoint(down.geometry().right() + 1, down.y() + 60),
                             QPoint(across.x() + 60, across.geometry().bottom() + 1), corner.topLeft()})
        EXPECT_EQ(shot.pixelColor(form->PicCon->mapTo(&*form, at)), form->palette().color(QPalette::Window))
            << at.x() << "," << at.y();
}
