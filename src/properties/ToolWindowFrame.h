#pragma once
// The frame of the button and menu property windows, small tool windows docked
// in the main window without a title bar of their own. The frame draws a
// caption bar (a gradient with the window's title, a pin and a close button,
// each with a normal, hot and pressed look), a coloured border inside a sizing
// border, moves the window by its caption bar, hides it on close, and lays out
// the property list and the action frame below whenever the size changes.
//
// Auto-hide: an unpinned window shrinks to its caption bar when it loses the
// focus (a docked window has no activation of its own: the focus entering and
// leaving it stands for that, and a press elsewhere in the program takes the
// focus out of it), unfolds to ActiveHeight when the pointer moves
// over the caption bar of the inactive window, and shrinks again at the first
// tick of Timer1 (300 ms) that finds the pointer outside.
//
// Sizes are pixels. The window is the outer rectangle; its inner (client) area
// lies SizingBorder pixels inside it on every side.

#include "properties/ControlsOnDemand.h"
#include "properties/DockedWindow.h"

#include <cstdint>
#include <optional>
#include <QFrame>
#include <QList>
#include <utility>

class cToolTipNew;
class PictureBox;
class Properties;
class QLabel;
class QListWidget;
class QTimer;

// The coloured border of a tool window: a rectangle outline BorderWidth pixels
// wide inside its own bounds. It takes no mouse events.
class FrameShape : public QWidget {
    Q_OBJECT

public:
    explicit FrameShape(QWidget* parent);
    int32_t BorderColor() const { return borderColor_; }
    void SetBorderColor(int32_t color);
    int BorderWidth() const { return 3; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t borderColor_ = 0;
};

class ToolWindowFrame : public QFrame, public ControlsOnDemand {
    Q_OBJECT
    Q_CLASSINFO("Form", "true")  // docked in the main window, but a window with texts of its own

public:
    static constexpr int SizingBorder = 3;

    // The outer height while unfolded; the settings keep it for an unpinned window.
    int32_t ActiveHeight = 0;
    // The pin's rectangle on the caption bar.
    int32_t PinLeft = 97;
    int32_t PinTop = 3;
    int32_t PinRight = 109;
    int32_t PinBottom = 14;

    // Pinned ("1" in PicAutoHide's tag): the window keeps its height. Unpinned
    // (an empty tag): auto-hide. Switching redraws the caption bar; the height
    // changes at the next activation, deactivation or hover.
    bool Pinned() const;
    void SetPinned(bool pinned);
    bool IsActive() const { return isActive_; }
    // The outer height shrunk to the caption bar.
    int CollapsedHeight() const;

    // Places the window in its parent (outer rectangle) and lays it out, also while hidden.
    void MoveWindow(int left, int top, int width, int height);
    // The program's own unload (at shut-down): the window closes instead of hiding.
    void Unload();

    void Picture1_Paint();
    void DoThePaint(bool IsPined, bool DrawAlsoPin);
    void PaintTheX(bool AlsoLine);
    void PicX_Paint();

    void Form_Activate();
    void Form_Deactivate();
    void Form_Paint();
    // UnloadMode 0 is the window's own close command: hidden and cancelled.
    void Form_QueryUnload(bool& Cancel, int UnloadMode);
    void Form_Resize();
    void Timer1_Timer();
    // Button 1 left, 2 right; Shift 1 shift, 2 ctrl, 4 alt; X and Y pixels of the control.
    void Picture1_MouseDown(int Button, int Shift, float X, float Y);
    void Picture1_MouseMove(int Button, int Shift, float X, float Y);
    void Picture1_MouseUp(int Button, int Shift, float X, float Y);
    void PicX_MouseDown(int Button, int Shift, float X, float Y);
    void PicX_MouseMove(int Button, int Shift, float X, float Y);
    void PicX_MouseUp(int Button, int Shift, float X, float Y);

    PictureBox* Picture1;     // the caption bar
    PictureBox* PicX;         // the close button
    PictureBox* PicAutoHide;  // never shown: its tag is the pin state, its width places the pin
    FrameShape* Shape1;
    QWidget* Picture4;  // the content panel: the property list and the action frame
    Properties* Properties1;
    QTimer* Timer1;
    cToolTipNew* TipManager;

protected:
    // title: the hidden label whose caption the caption bar shows ("Label1" or "Label3").
    ToolWindowFrame(QWidget* parent, const char* titleName, const QString& title);

    // The place of the frame below the property list: its left and height. The
    // property list makes room for it whether the frame is made yet or not.
    void SetActionFramePlace(int left, int height);
    // The frame, once made, and the lists in it that follow its width.
    void SetActionFrame(QWidget* frame, const QList<QListWidget*>& lists);
    // The frame's part of the load: tips, pin rectangle, ActiveHeight, places, caption bar.
    void SetUpFrame();
    QLabel* TitleLabel() const { return title_; }

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The sizing border.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Sizing {
        Qt::Edges edges;
        QPoint pointerStart;
        QRect start;
    };

    void SetColors(int32_t back, int32_t fore);
    void SetOuterHeight(int height);
    void ShowCloseLook(int Button);
    void ShowNormalClose();
    void DrawPinFrame();
    void ShowPressedPin();
    bool OnPin(float X, float Y) const;
    void FocusChanged(QWidget* old, QWidget* now);
    void PressElsewhere(QObject* target, const QPoint& global);
    bool Contains(const QWidget* widget) const;
    void PlaceActionFrame(int innerHeight);
    Qt::Edges EdgesAt(const QPoint& at) const;

    QLabel* title_ = nullptr;
    PictureBox* client_ = nullptr;  // the inner area, inside the sizing border
    QSize gradientSize_;            // the size of the inner area when its gradient was last drawn
    std::optional<std::pair<bool, bool>> pendingCaption_;  // the caption bar asked for while hidden
    bool pendingClose_ = false;                            // and the close button
    int actionFrameLeft_ = 0;
    int actionFrameHeight_ = 0;  // 0: no action frame
    QWidget* actionFrame_ = nullptr;
    QList<QListWidget*> actionLists_;
    bool isActive_ = false;
    bool unloading_ = false;
    WindowDrag drag_;
    Sizing sizing_;
};
