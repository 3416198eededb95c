#pragma once
// The user's mouse and keys on a generator window, delivered as the window
// system delivers them: each event enters through the window, which gives it
// to the open popup menu while one is open, else to the widget under the
// pointer; after a press that widget keeps the mouse until the release, even
// when the pointer leaves it. A selection frame that holds the mouse while it
// drags gets the moves and the release itself. The test pointer follows every
// event, so that the guides' snapping reads where it is.

#include "canvas/FrameGrips.h"
#include "canvas/ResizeBorder.h"
#include "generators/pageeditor/PageEditor.h"
#include "platform/picturebox.h"
#include "platform/pointer.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <QAction>
#include <QApplication>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QTest>
#include <QWindow>
#include <vector>

class PageMouse {
public:
    // A press at a point of widget's, which must be what lies there (or the
    // open popup menu takes it).
    void Press(QWidget& widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint global = widget.mapToGlobal(at);
        if (!QApplication::activePopupWidget()) {
            EXPECT_EQ(UnderPointer(widget.window(), global), &widget) << "something lies over the point pressed";
        }
        Pointer().position = global;
        window_ = widget.window()->windowHandle();
        button_ = button;
        QTest::mousePress(window_, button, {}, window_->mapFromGlobal(global));
    }
    // The held button moved to a point of the screen.
    void MoveTo(QPoint global) {
        Pointer().position = global;
        if (QWidget* holder = MouseCaptureHolder()) QTest::mouseMove(holder, holder->mapFromGlobal(global));
        else
            QTest::mouseMove(window_, window_->mapFromGlobal(global));
    }
    // The held button released where the pointer is.
    void Release() {
        const QPoint global = Pointer().position;
        if (QWidget* holder = MouseCaptureHolder())
            QTest::mouseRelease(holder, button_, {}, holder->mapFromGlobal(global));
        else
            QTest::mouseRelease(window_, button_, {}, window_->mapFromGlobal(global));
    }
    void Click(QWidget& widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        Press(widget, at, button);
        Release();
    }
    // The left button pressed at a point of widget's, moved by (dx, dy) in
    // steps of at most 4 pixels, and released.
    void Drag(QWidget& widget, QPoint at, int dx, int dy) {
        // The widget moves with the pointer: the way is set out on the screen.
        const QPoint start = widget.mapToGlobal(at);
        Press(widget, at);
        const int steps = std::max({1, std::abs(dx) / 4, std::abs(dy) / 4});
        for (int k = 1; k <= steps; ++k) MoveTo(start + QPoint(dx * k / steps, dy * k / steps));
        Release();
    }
    // The same from the middle of one of a frame's grips (0 top-left, 1 top, ..., 7 left).
    void DragGrip(ResizeBorder& frame, int grip, int dx, int dy) {
        Drag(frame, FrameGrips::Cell(grip, frame.size()).center(), dx, dy);
    }
    // A click on an element, then a drag of a grip of the frame it gets.
    void Resize(QWidget& element, ResizeBorder& frame, int grip, int dx, int dy) {
        Click(element, kGrab);
        DragGrip(frame, grip, dx, dy);
    }
    // A click on an element, then the keys, each to the widget that has its window's focus.
    void Keys(QWidget& element, std::initializer_list<Qt::Key> keys) {
        Click(element, kGrab);
        for (const Qt::Key key : keys) QTest::keyClick(element.window()->focusWidget(), key);
    }
    // Escape pressed while a popup menu is open.
    void Escape() { QTest::keyClick(window_, Qt::Key_Escape); }
    // The pointer brought onto an item of the open popup menu, and a click there.
    void Choose(QAction& item) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no popup menu is open";
        const QPoint at = menu->actionGeometry(&item).center();
        window_ = menu->windowHandle();
        Pointer().position = menu->mapToGlobal(at);
        QTest::mouseMove(window_, window_->mapFromGlobal(Pointer().position));
        Click(*menu, at);
    }

    // Where the changes below take hold of an element.
    static constexpr QPoint kGrab{5, 5};

private:
    static QWidget* UnderPointer(QWidget* window, QPoint global) {
        QWidget* under = window->childAt(window->mapFromGlobal(global));
        return under ? under : window;
    }

    // The window the last press entered through.
    QPointer<QWindow> window_;
    Qt::MouseButton button_ = Qt::LeftButton;
};

// The frame is around the element, shown, and has its window's focus, so that
// the arrow keys go to it.
inline void ExpectFramed(const ResizeBorder& frame, const QWidget& element) {
    EXPECT_EQ(frame.ToControl(), &element);
    EXPECT_FALSE(frame.isHidden());
    EXPECT_EQ(frame.window()->focusWidget(), &frame);
}

// A point of the page near its bottom-right corner, where no element lies.
inline QPoint BarePoint(const QWidget& page) {
    const QPoint point(page.width() - 5, page.height() - 5);
    EXPECT_EQ(page.childAt(point), nullptr);
    return point;
}

// One change the user makes to a page element, and where it leaves the
// element, from its place before.
struct ElementChange {
    const char* what;
    QWidget* element;
    std::function<void(QWidget&)> make;
    std::function<QRect(QRect)> placed;
};

// Makes the changes in turn, each checked on the page; the places they leave.
inline QList<QRect> MakeChanges(const std::vector<ElementChange>& changes) {
    QList<QRect> places;
    for (const ElementChange& change : changes) {
        const QRect before = change.element->geometry();
        change.make(*change.element);
        places << change.placed(before);
        EXPECT_EQ(change.element->geometry(), places.last()) << change.what;
    }
    return places;
}

// How the user leaves the page menu that a right click on the bare page opened.
enum class MenuExit { Escape, ItemChosenWithTheMouse };

// The element clicked and framed; a right click on the bare page drops the
// frame and opens the page menu, which takes the release; the user leaves
// the menu (the item chosen is "Clear sound for menu", which asks nothing);
// then the first click on the element frames it again.
inline void ClickAroundThePageMenu(PageMouse& mouse, PageEditor& editor, QMenu& menu, MenuExit exit, QWidget& element,
                                   ResizeBorder& frame) {
    SCOPED_TRACE(element.objectName().toStdString() + (exit == MenuExit::Escape ? " after Escape" : " after an item"));
    mouse.Click(element, PageMouse::kGrab);
    ExpectFramed(frame, element);
    mouse.Click(*editor.PicCon, BarePoint(*editor.PicCon), Qt::RightButton);
    EXPECT_TRUE(frame.isHidden()) << "the right press dropped it";
    ASSERT_TRUE(menu.isVisible()) << "the release leaves the menu open";
    if (exit == MenuExit::Escape) {
        mouse.Escape();
    } else {
        editor.Page.SoundForMenu = QStringLiteral("sound.wav");
        mouse.Choose(*menu.findChild<QAction*>(QStringLiteral("mnuClearSound")));
        EXPECT_EQ(editor.Page.SoundForMenu, QString()) << "the item ran";
    }
    EXPECT_FALSE(menu.isVisible());
    mouse.Click(element, PageMouse::kGrab);
    ExpectFramed(frame, element);
}
