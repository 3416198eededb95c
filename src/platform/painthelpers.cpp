#include "platform/painthelpers.h"

#include <memory>
#include <QSemaphore>
#include <QThreadPool>

void KeepPaintHelpersStarted() {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);  // an idle helper stays
    // Each holds its thread until all have been handed theirs, so that each takes a thread of its own.
    const int helpers = pool->maxThreadCount();
    const auto handedOut = std::make_shared<QSemaphore>();
    for (int i = 0; i < helpers; ++i) pool->start([handedOut] { handedOut->acquire(); });
    handedOut->release(helpers);
}
