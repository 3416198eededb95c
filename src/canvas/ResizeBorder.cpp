/*
 * Lays a frame of grips around a sibling control, with which the user resizes or moves it. Qt
 * mouse events become coordinates inside the pressed grip and go through GripMouseDown,
 * GripMouseMove and GripMouseUp, which change the target's geometry and let the frame follow.
 * Listeners get BeforeAction at a left press, OnAction after a step and AfterAction at the end; an
 * arrow key sends the last two at once. pressedGrip_ marks a press under way, dragging_ one made
 * with the left button.
 */
#include "canvas/ResizeBorder.h"

#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/pointer.h"
#include "platform/vbcompat.h"
#include "services/PropertyBag.h"

#include <algorithm>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// A pointer coordinate rounded to a whole pixel, a half to the even one, kept as the float it is stored in.
float RoundedCoordinate(double value) { return static_cast<float>(RoundHalfEven(value)); }

Qt::CursorShape GripPointer(int grip) {
    // Indexed by grip number, so the order must follow that of FrameGrips; grips four apart share
    // a pointer, as 1 and 5 do the vertical one. at() throws for -1, so the caller tests for no
    // grip first.
    static constexpr std::array<Qt::CursorShape, FrameGrips::Count> shapes = {
        Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor, Qt::SizeHorCursor, Qt::SizeFDiagCursor,
        Qt::SizeVerCursor,   Qt::SizeBDiagCursor, Qt::SizeHorCursor,   Qt::SizeAllCursor};
    return shapes.at(static_cast<size_t>(grip));
}

}  // namespace

ResizeBorder::ResizeBorder(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ResizeBorder"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is held, and the pointer would not
    // change over the grips.
    setMouseTracking(true);
    Layout();
}

void ResizeBorder::SetToControl(QWidget* control) {
    target_ = control;
    if (!control) {
        hide();
        return;
    }
    // Frame and target need the same parent, as their geometries are compared in its coordinates.
    // setParent hides a widget, so the shown state is noted before and restored after.
    if (parentWidget() != control->parentWidget()) {
        const bool shown = !isHidden();
        setParent(control->parentWidget());
        setVisible(shown);
    }
    SetPos();
    // Above the target's neighbours, so that no overlay lies over a grip.
    raise();
}

void ResizeBorder::StartActionMove(float x, float Y) {
    // x and Y count from a point GripSize inside the frame's corner and are turned into handle
    // coordinates. They may fall outside the handle, even below zero: only the distance from the
    // press matters.
    const QPoint handle = FrameGrips::Cell(FrameGrips::MoveHandle, size()).topLeft();
    GripMouseDown(FrameGrips::MoveHandle, 1, 0, x - static_cast<float>(handle.x() - FrameGrips::GripSize),
                  Y - static_cast<float>(handle.y() - FrameGrips::GripSize));
}

// Each Allow setter runs Layout, so that the mask and the picture match the grips now shown.
void ResizeBorder::SetAllowLeft(bool on) {
    allow_.left = on;
    Layout();
}
void ResizeBorder::SetAllowTop(bool on) {
    allow_.top = on;
    Layout();
}
void ResizeBorder::SetAllowWidth(bool on) {
    allow_.width = on;
    Layout();
}
void ResizeBorder::SetAllowHeight(bool on) {
    allow_.height = on;
    Layout();
}
void ResizeBorder::SetAllowMove(bool on) {
    allow_.move = on;
    Layout();
}

QString ResizeBorder::GripToolTip(int grip) const {
    const QPointF place = GripPlace(grip);
    return NumberText(place.x()) + ' ' + NumberText(place.y());
}

void ResizeBorder::GripMouseDown(int grip, int Button, int, float x, float Y) {
    // Kept for a press of any button, so that its release is recognised; only the left button goes
    // on to drag.
    pressedGrip_ = grip;
    if (Button != 1) return;
    // Sent before anything changes, so a listener can still save the old place.
    emit BeforeAction();
    CaptureMouse(*this);
    pressX_ = RoundedCoordinate(x);
    pressY_ = RoundedCoordinate(Y);
    dragging_ = true;
}

void ResizeBorder::GripMouseMove(int grip, int Button, int, float x, float Y) {
    if (!dragging_ || grip != pressedGrip_ || Button != 1) return;
    // With a target the press point stays fixed because the grip follows the pointer: pressed at 3
    // and moved to 8, dx is 5, the target changes by 5, and the pointer is at 3 again in the
    // shifted grip.
    const int dx = static_cast<int>(RoundedCoordinate(x) - pressX_);
    const int dy = static_cast<int>(RoundedCoordinate(Y) - pressY_);
    QRect place = target_ ? target_->geometry() : QRect();
    const std::optional<FrameGrips::Change> change = FrameGrips::Drag(grip, dx, dy, place);
    if (!change) return;
    if (MouseCaptureHolder() != this) CaptureMouse(*this);
    // Out of the way while the target moves; GripMouseUp shows the frame again.
    if (grip == FrameGrips::MoveHandle) hide();
    if (target_) {
        target_->setGeometry(place);
        SetPos();
    } else {
        // Without a target only the grip moves, under the pointer.
        pressX_ += static_cast<float>(dx);
        pressY_ += static_cast<float>(dy);
    }
    emit OnAction(change->isMove, change->dX, change->dY);
    if (refreshContainer_ && parentWidget()) parentWidget()->update();
}

void ResizeBorder::GripMouseUp(int grip, int, int, float, float) {
    // A release without a press on a grip is ignored; after one, the release of any button ends
    // the drag.
    if (pressedGrip_ < 0) return;
    pressedGrip_ = -1;
    dragging_ = false;
    ReleaseMouseCapture();
    if (target_) SetPos();
    Layout();
    show();
    setFocus();
    if (target_) emit AfterAction(grip == FrameGrips::MoveHandle);
}

void ResizeBorder::HandleKeyDown(int KeyCode, int Shift) {
    const std::optional<FrameGrips::Change> change =
        handleArrows_ ? FrameGrips::ArrowKey(KeyCode, Shift) : std::nullopt;
    // A key step is a whole action: no BeforeAction, but AfterAction at once. The frame takes the
    // same change itself, so it moves even without a target.
    if (change) {
        QRect frame = geometry();
        FrameGrips::Apply(*change, frame);
        setGeometry(frame);
        Layout();
        if (target_) {
            QRect place = target_->geometry();
            FrameGrips::Apply(*change, place);
            target_->setGeometry(place);
        }
        emit OnAction(change->isMove, change->dX, change->dY);
        emit AfterAction(change->isMove);
    }
    emit KeyDown(static_cast<int16_t>(KeyCode), static_cast<int16_t>(Shift));
}

void ResizeBorder::ReadProperties(const PropertyBag& bag) {
    handleArrows_ = bag.ReadProperty(QStringLiteral("HandleArrows"), true).toBool();
    SetAllowLeft(bag.ReadProperty(QStringLiteral("AllowLeft"), true).toBool());
    SetAllowTop(bag.ReadProperty(QStringLiteral("AllowTop"), true).toBool());
    SetAllowWidth(bag.ReadProperty(QStringLiteral("AllowWidth"), true).toBool());
    SetAllowHeight(bag.ReadProperty(QStringLiteral("AllowHeight"), true).toBool());
    SetAllowMove(bag.ReadProperty(QStringLiteral("AllowMove"), true).toBool());
    refreshContainer_ = bag.ReadProperty(QStringLiteral("RefreshContainer"), false).toBool();
}

void ResizeBorder::WriteProperties(PropertyBag& bag) const {
    // The defaults must equal those in ReadProperties, so that a missing entry reads back as the
    // value it stood for.
    bag.WriteProperty(QStringLiteral("HandleArrows"), handleArrows_, true);
    bag.WriteProperty(QStringLiteral("AllowLeft"), allow_.left, true);
    bag.WriteProperty(QStringLiteral("AllowTop"), allow_.top, true);
    bag.WriteProperty(QStringLiteral("AllowWidth"), allow_.width, true);
    bag.WriteProperty(QStringLiteral("AllowHeight"), allow_.height, true);
    bag.WriteProperty(QStringLiteral("AllowMove"), allow_.move, true);
    bag.WriteProperty(QStringLiteral("RefreshContainer"), refreshContainer_, false);
}

// Needs a target, which the callers check. Layout is called outright because Qt holds back the
// resize event of a hidden widget, and the frame is hidden during a move.
void ResizeBorder::SetPos() {
    setGeometry(FrameGrips::Around(target_->geometry()));
    Layout();
}

// The mask cuts the frame down to its grips, so the target between them stays visible and open to
// the mouse.
void ResizeBorder::Layout() {
    QRegion grips;
    for (int grip = 0; grip < FrameGrips::Count; ++grip)
        if (GripShown(grip)) grips += FrameGrips::Cell(grip, size());
    // An empty mask would let the whole frame take the mouse.
    setAttribute(Qt::WA_TransparentForMouseEvents, grips.isEmpty());
    if (!grips.isEmpty()) setMask(grips);
    update();
}

int ResizeBorder::GripAt(const QPoint& point) const {
    // Runs against the painting order, so where cells overlap on a small frame the grip drawn on
    // top is found.
    for (int grip = FrameGrips::Count - 1; grip >= 0; --grip)
        if (GripShown(grip) && FrameGrips::Cell(grip, size()).contains(point)) return grip;
    return -1;
}

QPointF ResizeBorder::PointerInGrip(int grip, const QPointF& global) {
    // An OnAction listener may have moved the target, as snapping to the guides does; the frame
    // must catch up before the pointer is measured against it.
    if (dragging_ && target_ && geometry() != FrameGrips::Around(target_->geometry())) SetPos();
    QPointF at = global;
    if (const QWidget* container = parentWidget()) {
        const QRectF screen(container->mapToGlobal(QPointF(0, 0)), QSizeF(container->size()));
        // The far limits are the last pixel inside: a container at 100 and 200 wide allows 100 to
        // 299.
        at.setX(std::clamp(at.x(), screen.left(), screen.right() - 1));
        at.setY(std::clamp(at.y(), screen.top(), screen.bottom() - 1));
    }
    return mapFromGlobal(at) - QPointF(FrameGrips::Cell(grip, size()).topLeft());
}

bool ResizeBorder::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int grip = GripAt(help->pos());
        if (grip >= 0) QToolTip::showText(help->globalPos(), GripToolTip(grip), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void ResizeBorder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int grip = 0; grip < FrameGrips::Count; ++grip) {
        if (!GripShown(grip)) continue;
        const QRect cell = FrameGrips::Cell(grip, size());
        painter.fillRect(cell, SystemColor(SysColor::Highlight));
        painter.setPen(SystemColor(SysColor::HighlightText));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

void ResizeBorder::resizeEvent(QResizeEvent*) { Layout(); }

void ResizeBorder::mousePressEvent(QMouseEvent* event) {
    const int grip = GripAt(event->position().toPoint());
    if (grip < 0) return;
    const QPointF inside = event->position() - QPointF(FrameGrips::Cell(grip, size()).topLeft());
    GripMouseDown(grip, ButtonNumber(*event), ShiftState(event->modifiers()), static_cast<float>(inside.x()),
                  static_cast<float>(inside.y()));
}

void ResizeBorder::mouseMoveEvent(QMouseEvent* event) {
    if (pressedGrip_ < 0) {
        const int grip = GripAt(event->position().toPoint());
        setCursor(grip < 0 ? Qt::ArrowCursor : GripPointer(grip));
        return;
    }
    const QPointF inside = PointerInGrip(pressedGrip_, event->globalPosition());
    GripMouseMove(pressedGrip_, ButtonNumber(*event), ShiftState(event->modifiers()), static_cast<float>(inside.x()),
                  static_cast<float>(inside.y()));
}

void ResizeBorder::mouseReleaseEvent(QMouseEvent* event) {
    // With no press the grip is -1, which has no cell, so 0 is used for the coordinates;
    // GripMouseUp still gets -1 and returns.
    const QPointF inside = PointerInGrip(std::max(pressedGrip_, 0), event->globalPosition());
    GripMouseUp(pressedGrip_, ButtonNumber(*event), ShiftState(event->modifiers()), static_cast<float>(inside.x()),
                static_cast<float>(inside.y()));
}

void ResizeBorder::keyPressEvent(QKeyEvent* event) {
    const int code = VirtualKeyCode(*event);
    HandleKeyDown(code, ShiftState(event->modifiers()));
    if (!event->text().isEmpty()) emit KeyPress(static_cast<int16_t>(event->text().at(0).unicode()));
    // Asked with no shift state, so an arrow key is kept from the window even with Shift or Ctrl
    // held, or with HandleArrows off.
    if (FrameGrips::ArrowKey(code, 0)) event->accept();
    else
        event->ignore();  // the window's own keys (Ctrl+C, Ctrl+V) go on to it
}

void ResizeBorder::keyReleaseEvent(QKeyEvent* event) {
    emit KeyUp(static_cast<int16_t>(VirtualKeyCode(*event)), static_cast<int16_t>(ShiftState(event->modifiers())));
    event->ignore();
}
