/*
 * Picks the screen a wanted frame would land on, then limits each axis separately to that screen's
 * available area before moving the window.
 */
#include "platform/windowplacement.h"

#include <algorithm>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// The screen under the middle of the frame, else the window's own.
const QScreen* ScreenOf(const QWidget& window, const QRect& frame) {
    if (const QScreen* screen = QGuiApplication::screenAt(frame.center())) return screen;
    if (const QScreen* screen = window.screen()) return screen;
    return QGuiApplication::primaryScreen();
}

int Clamped(int wanted, int size, int first, int room) {
    // The outer max lets the near edge win when the frame is too large: size 500 in room 400 from
    // 0 gives min(50, -100), then 0.
    return std::max(first, std::min(wanted, first + room - size));
}

}  // namespace

QPoint OnScreenTopLeft(const QPoint& wanted, const QSize& frameSize, const QRect& available) {
    return {Clamped(wanted.x(), frameSize.width(), available.left(), available.width()),
            Clamped(wanted.y(), frameSize.height(), available.top(), available.height())};
}

void MoveWindowOnScreen(QWidget& window, const QPoint& wanted) {
    // Caption and borders count here, as move() also places the frame's corner.
    const QSize frameSize = window.frameGeometry().size();
    const QScreen* screen = ScreenOf(window, QRect(wanted, frameSize));
    window.move(screen ? OnScreenTopLeft(wanted, frameSize, screen->availableGeometry()) : wanted);
}
