#pragma once
// Work that would hold the window too long runs on a thread of its own while
// the program's windows keep painting and their timers run: the user's input,
// and a request to end the program, wait until the work has ended, as they would
// while the window's thread did the work. Once the work has gone on for about a
// second, the pointer shows the program busy and the caller says what it does,
// until the work ends.
//
// The work touches no window and nothing the window's events touch: it reads
// and makes data of its own, which the caller puts in place once it has ended.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <QObject>
#include <utility>

class QTimer;

class BusyWork : public QObject {
public:
    static constexpr std::chrono::milliseconds kShownAfter{1000};

    // shown(true) once a work has gone on for kShownAfter, shown(false) when it ends after that.
    explicit BusyWork(std::function<void(bool shown)> shown, QObject* parent = nullptr);

    // Runs work to its end and gives what it made; an exception it throws is
    // thrown here.
    template <typename T>
    T Run(const std::function<T()>& work) {
        std::optional<T> made;
        RunToEnd([&] { made.emplace(work()); });
        return std::move(*made);
    }

    // The handler of the timer that shows the work busy.
    void tmrShowBusy_Timer();

    // While held is set, each work waits to start until Release(), and held runs
    // in the wait, on the window's thread: tests look at a work under way.
    static void SetHoldForTests(std::function<void(BusyWork&)> held);
    void Release();

private:
    void RunToEnd(const std::function<void()>& work);
    void WaitForRelease();

    std::function<void(bool)> shown_;
    QTimer* tmrShowBusy_;
    bool busyShown_ = false;
    std::mutex mutex_;
    std::condition_variable releasedChanged_;
    bool released_ = true;
};
