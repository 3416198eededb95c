#include "generators/chaptermenu/SparePictures.h"

#include <algorithm>
#include <atomic>
#include <utility>

void SparePictures::Keep(const QImage& picture) {
    if (picture.isNull() || kept_.size() >= most_) return;
    const qint64 key = picture.cacheKey();
    if (std::none_of(kept_.begin(), kept_.end(), [key](const QImage& kept) { return kept.cacheKey() == key; }))
        kept_.push_back(picture);
}

QImage SparePictures::Free(const QSize& size) {
    const auto free = std::find_if(kept_.begin(), kept_.end(),
                                   [&](const QImage& kept) { return kept.size() == size && kept.isDetached(); });
    if (free == kept_.end()) return QImage();
    // Whoever held it last, maybe on another thread, is done with its pixels before they are written over.
    std::atomic_thread_fence(std::memory_order_acquire);
    QImage picture = std::move(*free);
    kept_.erase(free);
    return picture;
}
