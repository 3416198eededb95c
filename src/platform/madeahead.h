#pragma once
// Values made one after another on a thread of their own while their taker
// works on the ones before: the maker is at most `ahead` values in front of the
// taker, so what waits between them stays the same however many values there
// are. The maker runs only on that thread and the taker only on its own; an
// exception the maker throws is thrown again to the taker, at the value it
// would have made. Destroying it stops the maker after the value it is making.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>

template <typename T>
class MadeAhead {
public:
    // Makes make(0) to make(count - 1) in that order.
    MadeAhead(int count, size_t ahead, std::function<T(int index)> make)
        : make_(std::move(make)),
          count_(count),
          ahead_(ahead < 1 ? 1 : ahead),
          maker_([this](std::stop_token stop) { Make(stop); }) {}
    MadeAhead(const MadeAhead&) = delete;
    MadeAhead& operator=(const MadeAhead&) = delete;
    ~MadeAhead() {
        maker_.request_stop();
        maker_.join();
    }

    // The next value in order, once it is made; past the last, a value-initialised one.
    T Take() {
        std::unique_lock lock(mutex_);
        if (taken_ >= count_) return T();
        made_.wait(lock, [this] { return !ready_.empty() || failure_; });
        if (ready_.empty()) std::rethrow_exception(failure_);
        T value = std::move(ready_.front());
        ready_.pop_front();
        ++taken_;
        lock.unlock();
        room_.notify_one();
        return value;
    }

private:
    void Make(const std::stop_token& stop) {
        for (int index = 0; index < count_; ++index) {
            {
                std::unique_lock lock(mutex_);
                room_.wait(lock, stop, [this] { return ready_.size() < ahead_; });
                if (stop.stop_requested()) return;
            }
            bool failed = false;
            try {
                T value = make_(index);
                const std::lock_guard lock(mutex_);
                ready_.push_back(std::move(value));
            } catch (...) {
                const std::lock_guard lock(mutex_);
                failure_ = std::current_exception();
                failed = true;
            }
            made_.notify_one();
            if (failed) return;
        }
    }

    std::function<T(int index)> make_;
    const int count_;
    const size_t ahead_;
    std::mutex mutex_;
    std::condition_variable made_;
    std::condition_variable_any room_;
    std::deque<T> ready_;
    std::exception_ptr failure_;
    int taken_ = 0;
    // Last, so that it starts once everything above is made and stops before any of it goes.
    std::jthread maker_;
};
