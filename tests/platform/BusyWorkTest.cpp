// Work on a thread of its own while the windows keep painting: the pointer shows
// the program busy once the work has gone on for its time, and goes back when
// it ends; what the work made, or what it threw, comes back to the caller.

#include "platform/busywork.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <functional>
#include <future>
#include <QApplication>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <stdexcept>
#include <vector>

namespace {

class CountedPaints : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

}  // namespace

TEST(BusyWork, TheWindowsPaintWhileItRunsAndThePointerShowsItBusyOnceItTakesLong) {
    auto window = MakeShownWindow<CountedPaints>(200, 100);
    std::vector<bool> shown;
    BusyWork busy([&](bool on) { shown.push_back(on); });
    const QTimer* timer = busy.findChild<QTimer*>("tmrShowBusy");
    ASSERT_NE(timer, nullptr);
    std::promise<void> go;
    bool paintedMeanwhile = false;
    QTimer::singleShot(0, &busy, [&] {
        EXPECT_EQ(PointerShape(), std::nullopt) << "not before its time";
        EXPECT_TRUE(shown.empty());
        EXPECT_TRUE(timer->isActive()) << "its time runs from the work's start";
        EXPECT_EQ(timer->intervalAsDuration(), BusyWork::kShownAfter);
        EXPECT_TRUE(timer->isSingleShot());
        busy.tmrShowBusy_Timer();  // as when the time has passed
        EXPECT_EQ(PointerShape(), Qt::WaitCursor);
        EXPECT_EQ(shown, std::vector<bool>{true});
        const int before = window->paints;
        window->update();
        LookUntil([&, before] { return paintedMeanwhile = window->paints > before; }, [&] { go.set_value(); });
    });
    const int made = busy.Run<int>([&] {
        go.get_future().wait();
        return 7;
    });
    EXPECT_EQ(made, 7);
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(paintedMeanwhile);
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    EXPECT_EQ(PointerShape(), std::nullopt);
}

TEST(BusyWork, WhatTheWorkThrowsReachesTheCallerWithThePointerGivenBack) {
    BusyWork busy([](bool) {});
    std::promise<void> shown;
    QTimer::singleShot(0, &busy, [&] {
        busy.tmrShowBusy_Timer();
        shown.set_value();
    });
    EXPECT_THROW(busy.Run<int>([&]() -> int {
        shown.get_future().wait();
        throw std::runtime_error("unreadable");
    }),
                 std::runtime_error);
    EXPECT_EQ(PointerShape(), std::nullopt);
}
