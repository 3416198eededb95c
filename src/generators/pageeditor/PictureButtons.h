#pragma once
// The picture buttons of the title and chapter windows, which run over pages:
// the hidden template whose font and colour the captions take, the frame
// ResizeBorder1 around the button pressed, the pop-up menu "Button" of the
// buttons, and their drawing on the page.

#include "canvas/ResizeBorder.h"

#include <functional>
#include <QFontMetrics>
#include <QImage>

class PageLabel;
class QAction;
class QMenu;
class QPainter;
class QSize;
class QWidget;

// The template, element 0 of the array name: hidden, of the given size, black captions.
PageLabel* NewButtonTemplate(QWidget& canvas, const char* name, const QSize& size);

// The frame of the button pressed, grips only: a button moves when it is
// itself dragged. The window's ResizeBorder1_OnAction and
// ResizeBorder1_AfterAction follow what it does.
template <typename Window>
ResizeBorder* NewButtonFrame(QWidget& canvas, Window& window) {
    auto* frame = new ResizeBorder(&canvas);
    frame->setObjectName(QStringLiteral("ResizeBorder1"));
    frame->SetAllowMove(false);
    frame->hide();
    Window* w = &window;
    QObject::connect(frame, &ResizeBorder::OnAction, w,
                     [w](bool IsMove, int32_t, int32_t) { w->ResizeBorder1_OnAction(IsMove); });
    QObject::connect(frame, &ResizeBorder::AfterAction, w, [w](bool IsMove) { w->ResizeBorder1_AfterAction(IsMove); });
    return frame;
}

// A press on a button: framed and given the focus, "Select frame" enabled;
// the right button (2) also opens the button menu under the pointer.
void FrameButton(ResizeBorder& frame, PageLabel& button, int Button, QAction& mnuFrame, QMenu& mnuButton);
// No button framed: the frame hidden and "Select frame" disabled.
void DropButtonFrame(ResizeBorder& frame, QAction& mnuFrame);
// The index of the framed button, 0 for none.
int FramedButton(const ResizeBorder& frame);

struct ButtonMenu {
    QMenu* mnuButton = nullptr;
    QAction* mnuFrame = nullptr;  // disabled until a button is framed
    QAction* mnuShape = nullptr;
    QAction* mnuOverlay = nullptr;
    QAction* mnuButtonFont = nullptr;
    QAction* mnuButtonFontColor = nullptr;
    QAction* mnuSameSize = nullptr;  // checkable
};

struct ButtonMenuCommands {
    std::function<void()> frame;
    std::function<void()> shape;
    std::function<void()> overlay;
    std::function<void()> font;
    std::function<void()> fontColor;
    std::function<void()> sameSize;
    // The window's own items, before the same-size item.
    std::function<void(QMenu&)> ownItems;
};

// The menu, owned by window.
ButtonMenu BuildButtonMenu(QWidget& window, const ButtonMenuCommands& commands);

// Draws the shown picture buttons in the caption font and colour of their
// template: each frame inside the border picture at its button's size, its
// caption centred under it.
class PictureButtonPainter {
public:
    using BorderAtSize = std::function<QImage(const QSize&)>;
    PictureButtonPainter(QPainter& painter, const PageLabel& templ, BorderAtSize border);
    void Draw(const PageLabel& button, const QString& caption, const QImage& frame);

private:
    QPainter& painter_;
    QFontMetrics captions_;
    BorderAtSize border_;
};
