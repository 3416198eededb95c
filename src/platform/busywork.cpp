/*
 * Runs a piece of work on a second thread while the calling thread spins an event loop, so windows
 * keep painting but take no input. A timer shows the busy state if the work outlasts it, and the
 * state is undone when the loop ends. An exception from the work is carried back to the caller.
 */
#include "platform/busywork.h"

#include <exception>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <thread>

namespace {

std::function<void(BusyWork&)>& HoldForTests() {
    static std::function<void(BusyWork&)> held;
    return held;
}

}  // namespace

BusyWork::BusyWork(std::function<void(bool)> shown, QObject* parent)
    : QObject(parent), shown_(std::move(shown)), tmrShowBusy_(new QTimer(this)) {
    tmrShowBusy_->setObjectName(QStringLiteral("tmrShowBusy"));
    tmrShowBusy_->setSingleShot(true);
    tmrShowBusy_->setInterval(kShownAfter);
    connect(tmrShowBusy_, &QTimer::timeout, this, &BusyWork::tmrShowBusy_Timer);
}

void BusyWork::tmrShowBusy_Timer() {
    if (busyShown_) return;
    busyShown_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    shown_(true);
}

void BusyWork::SetHoldForTests(std::function<void(BusyWork&)> held) { HoldForTests() = std::move(held); }

void BusyWork::Release() {
    {
        const std::lock_guard lock(mutex_);
        released_ = true;
    }
    releasedChanged_.notify_all();
}

void BusyWork::WaitForRelease() {
    std::unique_lock lock(mutex_);
    releasedChanged_.wait(lock, [this] { return released_; });
}

void BusyWork::RunToEnd(const std::function<void()>& work) {
    const std::function<void(BusyWork&)> held = HoldForTests();
    // Set before the thread exists, so it needs no lock.
    released_ = !held;
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        WaitForRelease();
        // An exception leaving a thread's function would terminate the program.
        try {
            work();
        } catch (...) { failure = std::current_exception(); }
        // Queued, so a work that ends before exec() begins still stops the loop; a direct quit
        // would be lost.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    tmrShowBusy_->start();
    if (held) QTimer::singleShot(0, &loop, [this, held] { held(*this); });
    // Painting, timers and the work's own events go on. The end signals come
    // through a socket notifier: they wait with the input.
    loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    Release();  // a work still held when the loop ended early
    // The worker uses loop and failure, so it must have ended before either is read or destroyed.
    worker.join();
    tmrShowBusy_->stop();
    if (busyShown_) {
        busyShown_ = false;
        QApplication::restoreOverrideCursor();
        shown_(false);
    }
    // Last, so the timer and cursor are already restored when the caller sees the exception.
    if (failure) std::rethrow_exception(failure);
}
