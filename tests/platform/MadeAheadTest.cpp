// Values made on a thread of their own in front of their taker: in order, never
// more than the given number in front, a maker's failure handed to the taker at
// its place, and a maker still waiting stopped when the values are given up.

#include "platform/madeahead.h"

#include <gtest/gtest.h>
#include <atomic>
#include <future>
#include <stdexcept>
#include <string>

TEST(MadeAhead, ValuesComeInOrderNeverFurtherAheadThanAsked) {
    for (const size_t ahead : {size_t(1), size_t(3), size_t(20)}) {
        std::atomic<int> started{0};
        MadeAhead<std::string> values(12, ahead, [&](int index) {
            ++started;
            return std::to_string(index);
        });
        for (int taken = 0; taken < 12; ++taken) {
            EXPECT_EQ(values.Take(), std::to_string(taken)) << ahead;
            EXPECT_LE(started.load(), taken + 1 + int(ahead)) << ahead;
        }
        EXPECT_EQ(values.Take(), std::string()) << "past the last";
        EXPECT_EQ(started.load(), 12);
    }
}

// The maker goes on without being asked until it is the given number in front.
TEST(MadeAhead, MakesInFrontOfTheTakerUnasked) {
    std::promise<void> reached;
    MadeAhead<int> values(10, 3, [&](int index) {
        if (index == 2) reached.set_value();
        return index;
    });
    reached.get_future().wait();
    EXPECT_EQ(values.Take(), 0);
}

TEST(MadeAhead, AMakersFailureReachesTheTakerAtItsPlace) {
    MadeAhead<int> values(5, 2, [](int index) {
        if (index == 2) throw std::runtime_error("frame 2");
        return index * 10;
    });
    EXPECT_EQ(values.Take(), 0);
    EXPECT_EQ(values.Take(), 10);
    EXPECT_THROW(values.Take(), std::runtime_error);
}

// Given up with nothing taken, and with a maker still making: both end.
TEST(MadeAhead, GivingUpStopsAWaitingMaker) {
    {
        MadeAhead<int> waiting(100, 2, [](int index) { return index; });
    }
    std::promise<void> making;
    std::promise<void> finish;
    std::shared_future<void> finished = finish.get_future().share();
    std::atomic<int> made{0};
    {
        MadeAhead<int> busy(100, 2, [&](int index) {
            if (index == 0) {
                making.set_value();
                finished.wait();
            }
            ++made;
            return index;
        });
        making.get_future().wait();
        finish.set_value();
    }
    EXPECT_LE(made.load(), 2);
}
