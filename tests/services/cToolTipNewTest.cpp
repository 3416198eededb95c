/*
 * Exercises the tooltip manager on a real window: controls are registered with it, pointer moves
 * are sent through the window system's route, and the tip label is then inspected. The tests call
 * the manager's timer handlers themselves instead of waiting for the delay or the visible time to
 * run out. A typical test sets a caption, points at a control, fires the delay handler and looks
 * at the label's text and geometry. Others delete the control or the owner window first and check
 * that the manager lets go of it.
 */
#include "services/cToolTipNew.h"
#include "support/TestInput.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

namespace {

// This is 0xFF0000 with blue in the high byte, so it must come out as Qt::blue; read in Qt's own
// RGB order it would be red.
constexpr int32_t kBlue = 16711680;

// A window with a list and a button, each registered with the window's tooltip
// manager, as the action-list editor sets its one up.
struct TipHost {
    TipHost() {
        window.resize(300, 200);
        List1 = new QListWidget(&window);
        List1->setGeometry(10, 10, 150, 120);
        List1->addItems({"Play", "Menu transition", "Audio select"});
        cmdOK = new QPushButton("OK", &window);
        cmdOK->setGeometry(200, 150, 80, 26);
        // Create comes before the settings because without a tip window they are dropped: a delay
        // set then reads back as 0.
        tips.Create(&window, false);
        tips.SetDelayTime(1000);
        tips.SetMaxWidth(400);
        tips.SetVisibleTime(3000);
        tips.SetTextColor(kBlue);
        tips.AddControl(List1, "", false);
        // The last argument asks for a tip centred below the control; List1, added without it,
        // gets its tip beside the pointer.
        tips.AddControl(cmdOK, "Accept", true);
        // The pointer helpers send their events to the window's native handle, which exists once
        // the window has been shown.
        window.show();
        ProcessPendingEvents();
    }
    QLabel* Tip() const { return tips.TipWindow(); }
    bool Shown() const { return Tip() && Tip()->isVisible(); }
    // Takes a point in the control's own coordinates and maps it to the window's, which the mouse
    // event needs.
    void PointAt(QWidget* control, QPoint at = {20, 20}) { WindowMouseMove(window, control->mapTo(&window, at)); }
    // This point is on bare window: the list ends before x = 160 and the button starts at y = 150.
    void PointAway() { WindowMouseMove(window, {295, 5}); }

    QWidget window;
    QListWidget* List1;
    QPushButton* cmdOK;
    // Declared after the window, so it is destroyed before the window and its controls.
    cToolTipNew tips;
};

TEST(cToolTipNew, SettingsAreLimitedAndReadBackAsSet) {
    TipHost host;
    EXPECT_EQ(host.tips.DelayTime(), 1000);
    EXPECT_EQ(host.tips.MaxWidth(), 80);  // AddControl replaces the 400 set before it
    host.tips.SetDelayTime(40000);
    // 40000 is cut to 32767, the largest signed 16-bit number.
    EXPECT_EQ(host.tips.DelayTime(), 32767);
    host.tips.SetVisibleTime(-5);
    EXPECT_EQ(host.tips.VisibleTime(), 0);
    EXPECT_EQ(host.tips.TextColor(), kBlue);
    host.tips.SetBackColor(0x80FFFF);
    EXPECT_EQ(host.tips.BackColor(), 0x80FFFF);
    host.tips.SetMaxWidth(400);
    EXPECT_EQ(host.tips.MaxWidth(), 400);
}

TEST(cToolTipNew, WithoutATipWindowNothingHappens) {
    QPushButton button;
    cToolTipNew tips;
    tips.AddControl(&button, "tip", false);
    tips.SetDelayTime(100);
    EXPECT_EQ(tips.DelayTime(), 0);
    EXPECT_FALSE(tips.ToolTipCaption(&button, "tip"));
    tips.ShowToolTip(&button);
    tips.tmrDelay_Timer();
    EXPECT_EQ(tips.TipWindow(), nullptr);

    tips.Create(&button, true);
    tips.AddControl(&button, "tip", false);
    tips.Destroy();
    EXPECT_EQ(tips.TipWindow(), nullptr);
    // Destroy also drops the registrations, so a caption for the same button is refused.
    EXPECT_FALSE(tips.ToolTipCaption(&button, "again"));
}

TEST(cToolTipNew, ShowsPlainTextAfterTheDelayAlsoOverAnInactiveWindow) {
    TipHost host;
    QWidget other;
    other.show();
    other.activateWindow();
    ProcessPendingEvents();
    // Without this the test could pass with an active window and prove nothing about an inactive
    // one.
    ASSERT_FALSE(host.window.isActiveWindow());
    EXPECT_TRUE(host.tips.ToolTipCaption(host.List1, "<b>x</b> & y"));
    host.PointAt(host.List1);
    EXPECT_FALSE(host.Shown());
    host.tips.tmrDelay_Timer();
    ASSERT_TRUE(host.Shown());
    EXPECT_EQ(host.Tip()->text(), "<b>x</b> & y");
    EXPECT_EQ(host.Tip()->textFormat(), Qt::PlainText);
    EXPECT_EQ(host.Tip()->palette().color(QPalette::WindowText), QColor(Qt::blue));
    // The tip's corner lies 2 pixels right of the pointer and 16 below it: pointing at (20, 20)
    // puts it at (22, 36) in the list's coordinates.
    EXPECT_EQ(host.Tip()->geometry().topLeft(), host.List1->mapToGlobal(QPoint(20, 20)) + QPoint(2, 16));
    SaveWindowPicture(*host.Tip(), "cToolTipNew_plain_text");
}

TEST(cToolTipNew, CaptionChangesReachAShownTipAndAnEmptyTextShowsNone) {
    TipHost host;
    QLabel unregistered;
    EXPECT_FALSE(host.tips.ToolTipCaption(&unregistered, "never"));

    host.tips.ToolTipCaption(host.List1, "Play");
    host.PointAt(host.List1);
    host.tips.tmrDelay_Timer();
    const int oneLine = host.Tip()->height();
    EXPECT_TRUE(host.tips.ToolTipCaption(host.List1, "Go to the menu that the chosen button links to"));
    EXPECT_TRUE(host.Shown());
    EXPECT_EQ(host.Tip()->text(), "Go to the menu that the chosen button links to");
    EXPECT_GT(host.Tip()->height(), oneLine);  // wrapped at 80 pixels
    // The maximum width bounds the text alone; frame and margin are added on both sides.
    EXPECT_LE(host.Tip()->width(), 80 + 2 * (host.Tip()->frameWidth() + host.Tip()->margin()));

    EXPECT_TRUE(host.tips.ToolTipCaption(host.List1, ""));
    EXPECT_FALSE(host.Shown());
    // A fresh move and a fired delay must not bring up a tip without text.
    host.PointAt(host.List1, {25, 30});
    host.tips.tmrDelay_Timer();
    EXPECT_FALSE(host.Shown());
}

TEST(cToolTipNew, ATipWrapsOnlyUnderAMaximumWidth) {
    TipHost host;
    const QString text = "A tip text that is much longer than eighty pixels\r\nand has a second line";
    host.tips.ToolTipCaption(host.List1, text);
    // -1 lifts the limit of 80 that AddControl set, so that just the line break in the text splits
    // it.
    host.tips.SetMaxWidth(-1);
    host.PointAt(host.List1);
    host.tips.tmrDelay_Timer();
    const int line = host.Tip()->fontMetrics().lineSpacing();
    EXPECT_GT(host.Tip()->width(), 200);
    EXPECT_GT(host.Tip()->height(), 2 * line - 2);
    EXPECT_LT(host.Tip()->height(), 3 * line);  // its own two lines
    // A new limit applies to the tip already on screen, which wraps again at once.
    host.tips.SetMaxWidth(80);
    EXPECT_GT(host.Tip()->height(), 3 * line);
}

TEST(cToolTipNew, ATipGoesAfterItsTimeAndComesBackOnlyAfterThePointerLeft) {
    TipHost host;
    host.tips.ToolTipCaption(host.List1, "Play");
    host.PointAt(host.List1);
    host.tips.tmrDelay_Timer();
    ASSERT_TRUE(host.Shown());
    host.tips.tmrVisible_Timer();
    EXPECT_FALSE(host.Shown());
    // Moving within the same control does not arm the tip again; the pointer has to leave first.
    host.PointAt(host.List1, {30, 40});
    host.tips.tmrDelay_Timer();
    EXPECT_FALSE(host.Shown());

    host.PointAway();
    host.PointAt(host.List1);
    host.tips.tmrDelay_Timer();
    EXPECT_TRUE(host.Shown());
    host.PointAway();
    EXPECT_FALSE(host.Shown());
}

TEST(cToolTipNew, ACentredTipSitsCentredBelowItsControl) {
    TipHost host;
    host.PointAt(host.cmdOK, {3, 3});
    host.tips.tmrDelay_Timer();
    ASSERT_TRUE(host.Shown());
    const QRect tip = host.Tip()->geometry();
    const QPoint bottomCentre = host.cmdOK->mapToGlobal(QPoint(host.cmdOK->width() / 2, host.cmdOK->height()));
    EXPECT_EQ(tip.top(), bottomCentre.y());
    // Halving an odd width rounds down, so the centres may differ by one pixel.
    EXPECT_LE(std::abs(tip.left() + tip.width() / 2 - bottomCentre.x()), 1);
    // Showing the tip directly gives the same place, as a centred tip depends on the control and
    // not on the pointer.
    host.tips.ShowToolTip(host.cmdOK);
    EXPECT_EQ(host.Tip()->geometry(), tip);
}

TEST(cToolTipNew, AControlDeletedFirstLeavesNothingBehind) {
    TipHost host;
    host.PointAt(host.cmdOK, {3, 3});
    host.tips.tmrDelay_Timer();
    ASSERT_TRUE(host.Shown());
    // Keeps the address to look up after the button is gone.
    const QWidget* gone = host.cmdOK;
    delete host.cmdOK;
    EXPECT_FALSE(host.Shown());
    host.tips.tmrDelay_Timer();
    host.tips.ShowToolTip(gone);
    EXPECT_FALSE(host.Shown());
    EXPECT_FALSE(host.tips.ToolTipCaption(gone, "Accept"));
}

TEST(cToolTipNew, AnOwnerWindowDeletedFirstTakesTheTipWindowWithIt) {
    auto window = std::make_unique<QWidget>();
    auto* button = new QPushButton(window.get());
    cToolTipNew tips;
    tips.Create(window.get(), false);
    tips.AddControl(button, "tip", false);
    // Deletes the button and the tip window along with the owner, while the manager lives on and
    // must answer as if it had none.
    window.reset();
    EXPECT_EQ(tips.TipWindow(), nullptr);
    EXPECT_FALSE(tips.ToolTipCaption(button, "tip"));
    tips.tmrDelay_Timer();
}

TEST(cToolTipNew, PictureOfABlueTipOverAListEntry) {
    TipHost host;
    host.window.resize(260, 160);
    host.tips.ToolTipCaption(host.List1, "Plays a title or a chapter of a title");
    host.PointAt(host.List1, {30, 8});
    host.tips.tmrDelay_Timer();
    ASSERT_TRUE(host.Shown());
    // The tip is a window of its own and is missing from this grab, so it is painted in at its
    // place on the window.
    QPixmap scene = host.window.grab();
    {
        QPainter painter(&scene);
        painter.drawPixmap(host.window.mapFromGlobal(host.Tip()->geometry().topLeft()), host.Tip()->grab());
    }
    QLabel picture;
    picture.setPixmap(scene);
    picture.resize(scene.size());
    SaveWindowPicture(picture, "cToolTipNew_over_list");
}

}  // namespace
