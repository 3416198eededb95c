#include "platform/painthelpers.h"

#include <memory>
#include <QSemaphore>
#include <QThreadPool>

namespace {

// A helper the system refuses to start never runs; the program goes on without it after this.
constexpr int kHelperStartMs = 5000;

}  // namespace

void KeepPaintHelpersStarted() {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);  // an idle helper stays
    // Each holds its thread until all have been handed theirs, so that each takes a thread of its own.
    // The program goes on once each runs: a thread takes a descriptor for its event loop as it starts,
    // and one that starts later, when the account is out of descriptors, ends the program.
    const int helpers = pool->maxThreadCount();
    const auto running = std::make_shared<QSemaphore>(), handedOut = std::make_shared<QSemaphore>();
    for (int i = 0; i < helpers; ++i)
        pool->start([running, handedOut] {
            running->release();
            handedOut->acquire();
        });
    running->tryAcquire(helpers, kHelperStartMs);
    handedOut->release(helpers);
}
