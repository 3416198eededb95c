#pragma once
// The move-and-resize frame: placed around a control of the same container (its
// target), it shows eight grips on its edges and corners and a move handle in
// its middle. Dragging a grip resizes or moves the target, the arrow keys move
// it (with Shift alone, resize it) by one pixel, and the frame reports each step
// and the end of each change to its host. Only the grips are drawn and only they
// take the mouse: the target and whatever lies between the grips stay visible
// and can be clicked. Pixels throughout.
//
// Between a press and its release the frame holds the mouse, and drag positions
// are kept inside the container (the pointer itself cannot be confined).

#include "canvas/FrameGrips.h"

#include <cstdint>
#include <QPointer>
#include <QString>
#include <QWidget>

class PropertyBag;

class ResizeBorder : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("UserControl", "true")

public:
    explicit ResizeBorder(QWidget* parent = nullptr);

    // The target; setting one moves the frame into its container and places it
    // around it, keeping the frame's visibility; none hides the frame.
    QWidget* ToControl() const { return target_; }
    void SetToControl(QWidget* control);
    // Starts a move drag as if the move handle had been pressed with the left
    // button at (x, Y), in pixels from the target's top-left corner (measured, as
    // every drag position, from the whole pixel the handle is drawn on).
    void StartActionMove(float x, float Y);

    bool HandleArrows() const { return handleArrows_; }
    void SetHandleArrows(bool on) { handleArrows_ = on; }
    // The container is redrawn after every drag step.
    bool RefreshContainer() const { return refreshContainer_; }
    void SetRefreshContainer(bool on) { refreshContainer_ = on; }
    // Which grips show: AllowLeft grips 7 and (with Top, Height) 0 and 6,
    // AllowTop 1 and (with Left, Width) 0 and 2, AllowWidth 3 and (with Top,
    // Height) 2 and 4, AllowHeight 5 and (with Width, Left) 4 and 6, AllowMove 8.
    bool AllowLeft() const { return allow_.left; }
    void SetAllowLeft(bool on);
    bool AllowTop() const { return allow_.top; }
    void SetAllowTop(bool on);
    bool AllowWidth() const { return allow_.width; }
    void SetAllowWidth(bool on);
    bool AllowHeight() const { return allow_.height; }
    void SetAllowHeight(bool on);
    bool AllowMove() const { return allow_.move; }
    void SetAllowMove(bool on);

    // Whether grip g (0 to 8) shows, where it lies in the frame, and its tooltip.
    bool GripShown(int grip) const { return FrameGrips::Shown(allow_)[static_cast<size_t>(grip)]; }
    QPointF GripPlace(int grip) const { return FrameGrips::Place(grip, size()); }
    QString GripToolTip(int grip) const;
    // The grip being pressed; -1 between presses.
    int PressedGrip() const { return pressedGrip_; }

    // The mouse on grip g, as the grip receives it: Button 1 left, 2 right, 4
    // middle; Shift 1 shift, 2 ctrl, 4 alt; x, Y inside the grip in pixels.
    void GripMouseDown(int grip, int Button, int Shift, float x, float Y);
    void GripMouseMove(int grip, int Button, int Shift, float x, float Y);
    void GripMouseUp(int grip, int Button, int Shift, float x, float Y);
    // Where a pointer at a global position lies inside grip g, kept within the
    // container, measured from the whole pixel the grip is drawn on. During a
    // drag the frame is first placed around its target again, which the host
    // may have moved since the last step.
    QPointF PointerInGrip(int grip, const QPointF& global);
    // A key while the frame has the focus: arrows move or resize, then every key is reported.
    void HandleKeyDown(int KeyCode, int Shift);

    // Missing entries take their defaults: true, RefreshContainer false.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

signals:
    // A left press on a grip (also StartActionMove), before anything else happens.
    void BeforeAction();
    // The end of a change with a target: a release over the pressed grip, or an arrow-key step.
    void AfterAction(bool IsMove);
    // A drag step or arrow-key step that changed something, with the changes applied.
    void OnAction(bool IsMove, int32_t dX, int32_t dY);
    void KeyDown(int16_t KeyCode, int16_t Shift);
    void KeyUp(int16_t KeyCode, int16_t Shift);
    void KeyPress(int16_t KeyAscii);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // The frame around the target.
    void SetPos();
    // The grips' mask and pointer shapes after the frame's size or the grips shown changed.
    void Layout();
    int GripAt(const QPoint& point) const;

    QPointer<QWidget> target_;
    FrameGrips::Allow allow_;
    bool handleArrows_ = true;
    bool refreshContainer_ = false;
    int pressedGrip_ = -1;
    bool dragging_ = false;  // the pressed grip was pressed with the left button
    float pressX_ = 0;
    float pressY_ = 0;
};
