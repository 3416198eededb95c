#pragma once
// The menu of three buttons (20, 30, 40; see menus/ButtonsFixture.h) on the
// canvas, with a test pointer that the drags read, guide lines on the page, and
// menus of its own made from a few lines of XML.

#include "canvas/ButtonEvents.h"
#include "canvas/CanvasState.h"
#include "canvas/MoveResize.h"
#include "canvas/PageSelection.h"
#include "canvas/ResizeBorder.h"
#include "canvas/RulerGuides.h"
#include "canvas/Undo.h"
#include "menus/ButtonsFixture.h"
#include "platform/picturebox.h"
#include "platform/pointer.h"
#include "services/ProgramSettings.h"

#include <QMenu>

// A project of one menu (objectID 10) with the given leaves, children and
// ExtraInfo, and a background source 4 at location (track 5) unless it is empty.
inline QByteArray MenuProject(const QString& menuLeaves, const QString& children, const QString& location = {},
                              const QString& menuRecord = {}) {
    QString media;
    if (!location.isEmpty())
        media = QString(R"(<MediaSource objectID="4" mediaType="menuAvi" location="%1"/>)"
                        R"(<MediaTrack objectID="5" mediaSourceID="4" sourceTrackID="none" trackID="00dc")"
                        R"( startFrame="2" endFrame="7" type="video"/>)")
                    .arg(location);
    const QString record = menuRecord.isEmpty() ? QString() : "<!-- " + menuRecord + " -->";
    return QString(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"><MenuTracks objectID="3">%1)"
                   R"(</MenuTracks></Media><LanguageMenus objectID="6" languageCode="en" startingMenuID="10")"
                   R"( rootMenuID="none"><DivXMediaMenu objectID="10" %2>%3%4</DivXMediaMenu></LanguageMenus>)"
                   R"(</RidUZazadOdorezi>)")
        .arg(media, menuLeaves, record, children)
        .toUtf8();
}
// ButtonsProject with a second menu (50, "Second") on the same background that has
// one button of its own (51); it becomes the starting menu when menu 10 goes.
inline QByteArray TwoMenusProject() {
    QByteArray xml = ButtonsProject();
    xml.replace(R"(</DivXMediaMenu></LanguageMenus>)",
                R"(</DivXMediaMenu><!-- -> Menu Second (title) -->)"
                R"(<DivXMediaMenu objectID="50" backgroundVideoID="5" backgroundAudioID="none")"
                R"( menuType="title" menuName="Second" startingMenuItemID="51">)"
                R"(<ButtonMenu objectID="51" overlayID="none"><!-- <Orvelline Shape='*Rect' width='3'/> -->)"
                R"(<MenuRectangle objectID="52" left="300" top="200" width="50" height="30"/></ButtonMenu>)"
                R"(</DivXMediaMenu></LanguageMenus>)");
    return xml;
}
// A ButtonMenu with a MenuRectangle and an optional record.
inline QString Button(int id, const QRect& rect, const QString& record = {}) {
    return QString(R"(<ButtonMenu objectID="%1" overlayID="none">%2)"
                   R"(<MenuRectangle objectID="%3" left="%4" top="%5" width="%6" height="%7"/></ButtonMenu>)")
        .arg(id)
        .arg(record.isEmpty() ? QString() : "<!-- " + record + " -->")
        .arg(id + 1)
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

class CanvasTest : public ButtonsTest {
protected:
    ResizeBorder& Frame() const { return *form->ResizeBorder1; }

    // A guide line lineH (horizontal) or lineV at a page position, as the next element of its array.
    void AddGuide(bool horizontal, float position) {
        GuideLineArray& lines = horizontal ? form->Guides().lineH : form->Guides().lineV;
        lines.Place(lines.Load(), position, 10);
    }

    // A left press on button i at a point of it (pixels), and the first move that starts its drag.
    void StartDrag(int i, QPointF at, int16_t shift = 0) {
        Label1_MouseDown(*form, int16_t(i), 1, shift, float(at.x() * TwipsPerPixel), float(at.y() * TwipsPerPixel));
        PointTo(Label(i)->geometry().topLeft() + at);
        Label1_MouseMove(*form, int16_t(i), 1, shift, 0, 0);
    }
    // The pointer to a point of the page, and the move handle told, as the mouse moves it there.
    void MoveTo(QPointF page) {
        PointTo(page);
        const QPointF inside = Frame().PointerInGrip(FrameGrips::MoveHandle, QPointF(Pointer().position));
        Frame().GripMouseMove(FrameGrips::MoveHandle, 1, 0, float(inside.x()), float(inside.y()));
    }
    void Release() { Frame().GripMouseUp(Frame().PressedGrip(), 1, 0, 0, 0); }
    // One drag of the frame's grip by (dx, dy) from a point inside it, and the release.
    void DragGrip(int grip, int dx, int dy) {
        Frame().GripMouseDown(grip, 1, 0, 3, 3);
        Frame().GripMouseMove(grip, 1, 0, float(3 + dx), float(3 + dy));
        Frame().GripMouseUp(grip, 1, 0, 3, 3);
    }
    // A fresh selection: button `anchor` clicked, the others added with Ctrl, then a right click on the anchor.
    void MultiSelect(std::initializer_list<int> others, int anchor) {
        Picture1_MouseDown(*form, 1, 0, 0, 0);
        Label1_Click(*form, int16_t(anchor));
        for (const int i : others) Label1_MouseDown(*form, int16_t(i), 1, 2, 0, 0);
        Label1_MouseUp(*form, int16_t(anchor), 2, 0, 0, 0);
        form->Item("mnuButtonMenu")->menu()->hide();
    }
    void PointTo(QPointF page) { Pointer().position = form->Picture1->mapToGlobal(page.toPoint()); }
    QPoint PointerOnPage() const { return form->Picture1->mapFromGlobal(Pointer().position); }

    static QString TreeText() { return TreeToXmlString(Project().Tree().Item(1)); }
    QRect Rectangle(int objectID) const {
        return QRect(Value(objectID, "left").toInt(), Value(objectID, "top").toInt(), Value(objectID, "width").toInt(),
                     Value(objectID, "height").toInt());
    }
};
