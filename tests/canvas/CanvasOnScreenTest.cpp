// A menu of eight buttons over a DivX frame, laid out, selected, dragged as a
// multi-selection and with an overlay framed: pictures to look at.

#include "build/cAVICreator.h"
#include "build/cBmp.h"
#include "canvas/ButtonEvents.h"
#include "CanvasFixture.h"
#include "mainwindow/Form1.h"
#include "overlays/OverlaysFixture.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// A still menu video of 360 x 240: a gradient with a title and two rows of places.
void WriteMenuVideo(const QString& path) {
    QImage page(360, 240, QImage::Format_RGB32);
    QPainter painter(&page);
    QLinearGradient gradient(0, 0, 360, 240);
    gradient.setColorAt(0, QColor(20, 40, 110));
    gradient.setColorAt(1, QColor(200, 120, 50));
    painter.fillRect(page.rect(), gradient);
    painter.setPen(Qt::white);
    painter.setFont(QFont("Arial", 18, QFont::Bold));
    painter.drawText(QRect(0, 8, 360, 30), Qt::AlignCenter, "My holiday");
    painter.end();
    const QString picturePath = TestProgramFolder() + "/page.png";
    page.save(picturePath);
    cBmp picture;
    picture.Load(picturePath);
    cAVICreator writer;
    writer.Filename = path;
    writer.VideoTypeFourCC = cAVICreator::FourCCFromString("vids");
    writer.VideoHandlerFourCC = cAVICreator::FourCCFromString("divx");
    writer.bitsPerPixel = 24;
    writer.FrameDuration = 1;
    writer.dwRate = 25000;
    writer.StreamCreate(picture);
    writer.StreamAdd(picture);
    writer.StreamClose();
}

}  // namespace

class CanvasOnScreenTest : public OverlaysTest {};

TEST_F(CanvasOnScreenTest, AMenuLaidOutSelectedDraggedAndFramedOnScreen) {
    QDir().mkpath(TestProgramFolder() + "/menus");
    WriteMenuVideo(TestProgramFolder() + "/menus/menu.avi");
    Bitmap("Star.bmp", 40, 40);
    LoadOverlaysToMenu(*form);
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
    for (int i : {2, 3}) Label1_MouseDown(*form, int16_t(i), 1, 2, 0, 0);
    Label1_MouseDown(*form, 1, 1, 0, 300, 300);
    Pointer().position = form->Picture1->mapToGlobal(QPoint(50, 90));
    Label1_MouseMove(*form, 1, 1, 0, 0, 0);
    ResizeBorder& frame = *form->ResizeBorder1;
    for (const QPoint step : {QPoint(60, 100), QPoint(70, 110)}) {
        Pointer().position = form->Picture1->mapToGlobal(step);
        const QPointF inside = frame.PointerInGrip(8, QPointF(Pointer().position));
        frame.GripMouseMove(8, 1, 0, float(inside.x()), float(inside.y()));
    }
    ProcessPendingEvents();
    SaveWindowPicture(*form, "Canvas_dragging");
    frame.GripMouseUp(8, 1, 0, 0, 0);
    ProcessPendingEvents();
    SaveWindowPicture(*form, "Canvas_dragged");
    EXPECT_EQ(Label(2)->pos(), QPoint(130, 90));

    Shape1_MouseDown(*form, 3, 1, 0, 0, 0);
    ProcessPendingEvents();
    SaveWindowPicture(*form, "Canvas_overlay_framed");
    EXPECT_EQ(frame.ToControl(), Overlay(3));
}
