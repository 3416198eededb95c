// Windows the program places stay where their caption can be reached.

#include "platform/windowplacement.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

TEST(WindowPlacement, AFrameMovesTheLeastIntoTheAvailableArea) {
    const QRect available(0, 30, 800, 570);  // a panel along the top
    struct Case {
        const char* what;
        QPoint wanted;
        QSize frame;
        QPoint placed;
    };
    // The area spans 0 to 800 across and 30 to 600 down. A 300 by 200 frame wanted at (700, 500)
    // therefore goes to (800 - 300, 600 - 200), that is (500, 400). A frame too large to fit keeps
    // its top or left edge inside and runs over the opposite one.
    const Case cases[] = {
        {"inside stays", {100, 100}, {300, 200}, {100, 100}},
        {"above the panel", {100, -40}, {300, 200}, {100, 30}},
        {"past the right and bottom edges", {700, 500}, {300, 200}, {500, 400}},
        {"left of the screen", {-50, 100}, {300, 200}, {0, 100}},
        {"taller than the screen: caption at the top", {100, -100}, {300, 700}, {100, 30}},
        {"wider than the screen: its left edge at the left", {-20, 40}, {900, 200}, {0, 40}},
        {"exactly the area", {0, 30}, {800, 570}, {0, 30}},
    };
    for (const Case& c : cases) EXPECT_EQ(OnScreenTopLeft(c.wanted, c.frame, available), c.placed) << c.what;
}

TEST(WindowPlacement, AWindowIsMovedOntoItsScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    // Taller than the screen on purpose: no height fits, so the top edge must win over the bottom
    // one.
    window.resize(200, screen.height() + 100);
    MoveWindowOnScreen(window, screen.topLeft() + QPoint(50, -300));
    // Only the height is out of bounds, so the x offset of 50 is kept.
    EXPECT_EQ(window.pos(), screen.topLeft() + QPoint(50, 0));
    window.resize(200, 100);
    MoveWindowOnScreen(window, screen.topLeft() + QPoint(30, 40));
    EXPECT_EQ(window.pos(), screen.topLeft() + QPoint(30, 40)) << "a place on the screen is kept";
}
